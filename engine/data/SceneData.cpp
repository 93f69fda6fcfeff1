/*
 * Connects a scene manager to the content directory: it sets the asset root, installs a loader
 * that reads scene files on request, then hands over the build list.
 */
#include "engine/data/SceneData.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"

namespace engine
{

namespace
{

std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

} // namespace

bool InstallSceneData(SceneManager& scenes, AssetDatabase& assets, const std::string& contentDir,
                      std::vector<std::string>& errors)
{
    // Must come first: the path of build.json below is resolved against this root.
    assets.SetContentRoot(contentDir);
    // The loader keeps a reference to assets, so assets must outlive any use of the loader by
    // scenes.
    scenes.SetSceneLoader(
        [&assets](std::string_view name, Scene& scene, std::string& error)
        {
            std::vector<std::string> errs;
            const bool ok = SceneFile::Load(SceneFile::PathOf(name), scene, assets, errs);
            error = Join(errs);
            return ok;
        });
    std::vector<std::string> names;
    // On failure SetBuildList is not reached, so no partly read list is handed over.
    if (!BuildList::Load(assets.FullPath("build.json"), names, errors)) return false;
    scenes.SetBuildList(std::move(names));
    return true;
}

bool InstallSceneData(Runtime& runtime, const std::filesystem::path& contentDir, std::string& error)
{
    std::vector<std::string> errors;
    const bool ok = InstallSceneData(runtime.Scenes(), AssetDatabase::Global(), contentDir.string(), errors);
    error = Join(errors);
    return ok;
}

} // namespace engine
