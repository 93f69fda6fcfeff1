/*
 * Checks a content folder and returns the messages found. The registry's own problems come first,
 * then the build list, the scenes, and finally the templates and assets. One AssetDatabase serves
 * the scene checks and the later loads, so a file loaded in one step is answered from the cache in
 * the next. It is local to the call, so whatever was loaded is freed on return.
 */
#include "engine/data/ContentValidator.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/AssetDatabase.h"
#include "engine/data/BuildList.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneFile.h"
#include "engine/data/internal/LoadContext.h"

namespace engine
{

namespace
{

namespace fs = std::filesystem;

// Content paths of the .json files under `dir` (relative to `root`), sorted for a stable report.
std::vector<std::string> JsonFilesUnder(const fs::path& root, const std::string& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A missing folder gives an empty list, not an error.
    if (!fs::is_directory(root / dir, ec)) return out;
    // The error_code forms end the walk on a failure instead of throwing.
    for (fs::recursive_directory_iterator it(root / dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<std::string> ContentValidator::Validate(const std::string& contentDir, Registry& registry)
{
    std::vector<std::string> errors;
    for (const auto& p : registry.Problems())
        AppendUnique(errors, {"registry: " + p});

    // A database of its own: checking never touches what the running game has loaded.
    AssetDatabase assets(registry);
    assets.SetContentRoot(contentDir);
    const fs::path root(contentDir);

    std::vector<std::string> scenes;
    std::vector<std::string> listErrors;
    const std::string buildFile = assets.FullPath("build.json");
    // On failure scenes stays empty, and the files in the scenes folder are still checked below.
    if (BuildList::Load(buildFile, scenes, listErrors))
    {
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (!fs::is_regular_file(root / SceneFile::PathOf(scenes[i])))
                listErrors.push_back(buildFile + ": /scenes/" + std::to_string(i) + ": no scene file " +
                                     assets.FullPath(SceneFile::PathOf(scenes[i])));
    }
    AppendUnique(errors, listErrors);

    std::vector<std::string> sceneFiles;
    // Listed scenes go first, in build order; missing ones were already reported above.
    for (const auto& s : scenes)
        if (fs::is_regular_file(root / SceneFile::PathOf(s))) sceneFiles.push_back(SceneFile::PathOf(s));
    for (const auto& f : JsonFilesUnder(root, "scenes"))
        if (std::find(sceneFiles.begin(), sceneFiles.end(), f) == sceneFiles.end()) sceneFiles.push_back(f);

    for (const auto& f : sceneFiles)
    {
        std::vector<std::string> e;
        SceneFile::Check(f, assets, e);
        AppendUnique(errors, e);
    }
    for (const char* dir : {"templates", "assets"})
        for (const auto& f : JsonFilesUnder(root, dir))
        {
            std::vector<std::string> e;
            // Only the messages matter here. This is a full load, so an asset whose fields pass
            // the checks also runs its OnLoaded and CheckLoaded.
            assets.LoadAsset(f, e);
            AppendUnique(errors, e);
        }
    return errors;
}

std::vector<std::string> ValidateContent(const std::filesystem::path& contentDir)
{
    return ContentValidator::Validate(contentDir.string(), Registry::Global());
}

} // namespace engine
