#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshRenderer.h"

namespace engine
{
class Material;
class Mesh;
class SceneObject;
} // namespace engine

namespace game
{

// Merges static scenery: one new mesh per material, sub-mesh and shadow settings.
class MeshCombineUtility
{
public:
    enum class RendererDisposeMethod
    {
        DestroySceneObject = 0,
        DestroyRendererAndFilter = 1,
        DisableSceneObject = 2,
        DisableRenderer = 3,
    };

    struct MeshAndTRS
    {
        std::shared_ptr<const engine::Mesh> mesh;
        engine::Matrix4x4 trs;
    };

    struct RenderBatchData
    {
        engine::Material* material = nullptr;
        int submeshIndex = 0;
        engine::ShadowCastingMode shadowMode = engine::ShadowCastingMode::On;
        bool receiveShadows = true;
        int motionVectors = 0;
        std::vector<MeshAndTRS> meshesWithTRS;
    };

    // Merges `renderers` (each once, whatever the list repeats) and disposes of the merged ones;
    // returns the new objects, one per batch, all named `newObjectName`.
    static std::vector<engine::SceneObject*> Combine(const std::vector<engine::MeshRenderer*>& renderers,
                                                     RendererDisposeMethod disposeMethod,
                                                     const std::string& newObjectName);

    // Index of the first batch of this material, sub-mesh and `ren`'s shadow settings; -1 if none.
    static int GetExistingRenderBatch(const std::vector<RenderBatchData>& renderBatches,
                                      const engine::Material* mat, const engine::MeshRenderer& ren,
                                      int submeshIndex);

private:
    static void AddToBatches(std::vector<RenderBatchData>& batches, engine::MeshRenderer& r,
                             const std::shared_ptr<const engine::Mesh>& mesh);
    static void Dispose(engine::MeshRenderer& r, RendererDisposeMethod method);
    static engine::SceneObject* MakeMerged(const RenderBatchData& batch, const std::string& name);
};

} // namespace game
