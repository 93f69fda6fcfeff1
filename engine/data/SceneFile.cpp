/*
 * Loads a scene in two passes: the file is first read into a TreePlan, and objects are built from
 * that plan once reading gave no errors. Check stops after the first pass, so it reports the same
 * reading errors as Load without needing a scene.
 */
#include "engine/data/SceneFile.h"

#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/JsonFile.h"
#include "engine/data/internal/LoadContext.h"
#include "engine/data/internal/PlanBuilder.h"
#include "engine/data/internal/PlanReader.h"

namespace engine
{

namespace
{

bool ReadPlan(std::string_view contentPath, AssetDatabase& assets, std::vector<std::string>& errors,
              TreePlan& plan)
{
    // Success is judged by growth, so errors the caller collected earlier do not count as a
    // failure here.
    const std::size_t before = errors.size();
    // Registry problems make the result false, but the file is still read so its errors are
    // reported with them.
    for (const auto& p : assets.GetRegistry().Problems())
        errors.push_back("registry: " + p);
    const std::string file = assets.FullPath(contentPath);
    std::shared_ptr<const Json> doc = ReadJsonFile(file, errors);
    if (!doc) return false;
    LoadContext ctx(assets, file, errors);
    PlanReader(ctx).ReadScene(doc, plan);
    return errors.size() == before;
}

} // namespace

std::string SceneFile::PathOf(std::string_view name)
{
    return "scenes/" + std::string(name) + ".json";
}

bool SceneFile::Check(std::string_view contentPath, AssetDatabase& assets, std::vector<std::string>& errors)
{
    TreePlan plan;
    return ReadPlan(contentPath, assets, errors, plan);
}

bool SceneFile::Load(std::string_view contentPath, Scene& scene, AssetDatabase& assets,
                     std::vector<std::string>& errors)
{
    TreePlan plan;
    if (!ReadPlan(contentPath, assets, errors, plan)) return false;
    const std::size_t before = errors.size();
    // Declared before the builder, so the batch is destroyed after it and is still open while
    // Create and Finish run.
    Runtime::LifecycleBatch batch;
    LoadContext ctx(assets, plan.file, errors);
    PlanBuilder builder(ctx, scene);
    std::vector<SceneObject*> roots;
    builder.Create(plan, nullptr, roots);
    builder.Finish();
    return errors.size() == before;
}

} // namespace engine
