/*
 * Combine runs in two passes. The first files every sub-mesh of every usable renderer into a batch
 * through AddToBatches and disposes of that renderer; the second turns each batch into one new
 * object through MakeMerged. Between the passes a batch keeps a shared pointer to each source mesh
 * and a copy of its world matrix, so merging no longer needs the source filters or transforms.
 */
#include "game/ambience/MeshCombineUtility.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace game
{

int MeshCombineUtility::GetExistingRenderBatch(const std::vector<RenderBatchData>& renderBatches,
                                               const engine::Material* mat, const engine::MeshRenderer& ren,
                                               int submeshIndex)
{
    for (std::size_t i = 0; i < renderBatches.size(); ++i)
    {
        const RenderBatchData& b = renderBatches[i];
        // One renderer has one material and one pair of shadow settings here, so pieces differing
        // in any of them cannot share a batch. The sub-mesh index counts too: two sub-meshes of
        // one mesh with the same material still make two batches.
        if (b.material == mat && b.submeshIndex == submeshIndex && b.shadowMode == ren.ShadowCasting() &&
            b.receiveShadows == ren.ReceiveShadows())
            return static_cast<int>(i);
    }
    return -1;
}

void MeshCombineUtility::AddToBatches(std::vector<RenderBatchData>& batches, engine::MeshRenderer& r,
                                      const std::shared_ptr<const engine::Mesh>& mesh)
{
    const engine::Transform& t = r.GetTransform();
    // World placement goes into the matrix, because MakeMerged gives the new object no position of
    // its own.
    const engine::Matrix4x4 trs = engine::Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
    const auto& materials = r.SharedMaterials();
    for (std::size_t k = 0; k < mesh->SubMeshes().size(); ++k)
    {
        // With fewer materials than sub-meshes the last one serves the rest, as it does when drawn.
        if (materials.empty()) break;
        // With three sub-meshes and two materials, k = 2 gives min(2, 1) = 1, the second material.
        engine::Material* mat = materials[std::min(k, materials.size() - 1)].Get();
        if (!mat) continue;
        const int sub = static_cast<int>(k);
        int index = GetExistingRenderBatch(batches, mat, r, sub);
        if (index < 0)
        {
            RenderBatchData b;
            b.material = mat;
            b.submeshIndex = sub;
            b.shadowMode = r.ShadowCasting();
            b.receiveShadows = r.ReceiveShadows();
            batches.push_back(std::move(b));
            index = static_cast<int>(batches.size()) - 1;
        }
        // The batch is reached by index because push_back may move the vector's elements.
        batches[static_cast<std::size_t>(index)].meshesWithTRS.push_back({mesh, trs});
    }
}

void MeshCombineUtility::Dispose(engine::MeshRenderer& r, RendererDisposeMethod method)
{
    switch (method)
    {
    case RendererDisposeMethod::DestroySceneObject:
        engine::SceneObject::Destroy(&r.GetObject());
        break;
    case RendererDisposeMethod::DestroyRendererAndFilter:
        // The filter is found through the renderer, so it is dealt with before the renderer is
        // destroyed.
        if (engine::MeshFilter* f = r.Filter()) engine::SceneObject::Destroy(f);
        engine::SceneObject::Destroy(&r);
        break;
    case RendererDisposeMethod::DisableSceneObject:
        r.GetObject().SetActive(false);
        break;
    case RendererDisposeMethod::DisableRenderer:
        r.SetEnabled(false);
        break;
    }
}

engine::SceneObject* MeshCombineUtility::MakeMerged(const RenderBatchData& batch, const std::string& name)
{
    auto merged = std::make_shared<engine::Mesh>();
    for (const MeshAndTRS& piece : batch.meshesWithTRS)
        merged->AppendSubMesh(*piece.mesh, static_cast<std::size_t>(batch.submeshIndex), piece.trs, 0);
    engine::SceneObject* o = engine::SceneObject::Create(name);
    auto& filter = o->AddComponent<engine::MeshFilter>();
    filter.SetPrimitive(engine::PrimitiveType::None);
    filter.SetSharedMesh(std::move(merged));
    auto& renderer = o->AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(batch.material);
    renderer.SetShadowCasting(batch.shadowMode);
    // Batches are split by receiving too, so the merged renderer keeps that setting.
    renderer.SetReceiveShadows(batch.receiveShadows);
    return o;
}

std::vector<engine::SceneObject*>
MeshCombineUtility::Combine(const std::vector<engine::MeshRenderer*>& renderers,
                            RendererDisposeMethod disposeMethod, const std::string& newObjectName)
{
    std::vector<RenderBatchData> batches;
    std::vector<const engine::MeshRenderer*> seen;
    for (engine::MeshRenderer* r : renderers)
    {
        // A repeated renderer would otherwise add its geometry twice and be disposed of twice.
        if (!r || std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
        seen.push_back(r);
        engine::MeshFilter* filter = r->Filter();
        std::shared_ptr<const engine::Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
        // A renderer without a filter or mesh is left as it was, not disposed of.
        if (!mesh) continue;
        // Batching reads the renderer's transform, materials and shadow settings, so it has to
        // come before disposal.
        AddToBatches(batches, *r, mesh);
        Dispose(*r, disposeMethod);
    }
    // Objects are built only after the whole list is filed, since any later renderer may still add
    // to an earlier batch. They come out in the order their batches first appeared.
    std::vector<engine::SceneObject*> made;
    for (const RenderBatchData& b : batches)
        made.push_back(MakeMerged(b, newObjectName));
    return made;
}

} // namespace game
