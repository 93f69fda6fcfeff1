/*
 * Turns a RenderFrame into OpenGL calls. Render clears the target, then runs the mesh, effect and
 * overlay passes in that order, because effects are tested against mesh depth and the overlay must
 * land on top. Mesh instances and overlay quads are gathered into vectors kept in Impl, uploaded
 * to streaming buffers and drawn in as few calls as their order allows; effect geometry is
 * uploaded straight from the frame. The passes share the caches, the frame counter that stamps
 * cache use, and the draw call count. Until Initialize has succeeded, Render returns without
 * drawing.
 */
#include "engine/render/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/GlMeshCache.h"
#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlShaders.h"
#include "engine/render/internal/GlTextureCache.h"
#include "engine/render/internal/TextCache.h"

namespace engine
{

using namespace render_detail;

namespace
{

constexpr int k_InstanceFloats = 24; // model 16, base colour 4, emission 3 + unlit flag
constexpr int k_OverlayFloats = 8;   // position 2, uv 2, colour 4
// Both values count rendered frames, not time: the caches are swept on frames 60, 120, 180 and so
// on.
constexpr std::int64_t k_EvictEvery = 60;
constexpr std::int64_t k_MaxUnusedFrames = 300;
// Seven floats are three for position and four for colour; padding or a new field would no longer
// match the attribute offsets set in Initialize.
static_assert(sizeof(RenderFrame::EffectVertex) == 7 * sizeof(float),
              "effect vertices are uploaded as they are");

// With a buffer bound, GL reads the pointer argument of attribute and draw calls as a byte offset
// into that buffer.
void* Offset(std::size_t bytes)
{
    return reinterpret_cast<void*>(bytes);
}

// Leaves `buffer` bound to `target`. For GL_ELEMENT_ARRAY_BUFFER that binding belongs to the
// current vertex array, so the right one must be bound before the call.
void UploadStream(GLenum target, GLuint buffer, std::size_t bytes, const void* data)
{
    glBindBuffer(target, buffer);
    // Orphaning: the driver hands out fresh storage instead of waiting for the last frame's draws.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// The threshold sits a little under 1 so that an alpha such as 0.9995 still takes the instanced,
// depth-writing path, while 0.99 is blended.
bool Opaque(const RenderFrame::MeshDraw& d)
{
    return d.baseColor.a >= 0.999f;
}

} // namespace

struct GlRenderBackend::Impl
{
    // Set only at the end of a successful Initialize; Render and Release do nothing while it is
    // false.
    bool ready = false;
    std::string description;
    GlProgram lit, effect, overlay;
    // GL ignores writes to uniform location -1, so a uniform that was not found costs nothing at
    // draw time.
    GLint litViewProjection = -1, litLightDirection = -1, litLightColor = -1, litSky = -1, litGround = -1;
    GLint effectViewProjection = -1, overlayScreen = -1, overlayTexture = -1;
    GLuint instanceBuffer = 0;
    GLuint effectVao = 0, effectVbo = 0, effectEbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;
    // One white pixel, bound for overlay quads that have no texture so they can share the program
    // and path of textured ones.
    GLuint whiteTexture = 0;
    GlMeshCache meshes;
    GlTextureCache textures;
    TextCache texts;
    // Raised at the start of Render, so the first frame drawn is number 1; handed to the caches
    // with each lookup.
    std::int64_t frame = 0;
    int drawCalls = 0;

    // Scratch lists, cleared and refilled by the passes; as members they keep their capacity from
    // frame to frame.
    std::vector<std::uint32_t> order;
    std::vector<float> instances;
    // A stretch of overlayIndices drawn with one texture; `first` and `count` are in indices, not
    // bytes.
    struct OverlayRun
    {
        GLuint texture;
        std::uint32_t first, count;
    };
    std::vector<float> overlayVertices;
    std::vector<std::uint32_t> overlayIndices;
    std::vector<OverlayRun> overlayRuns;

    bool Initialize(std::string& error);
    void Release();
    void DrawMeshes(const RenderFrame& f);
    void DrawEffects(const RenderFrame& f);
    void DrawOverlay(const RenderFrame& f);
    void AddOverlayQuad(const OverlayBatch::Quad& q, GLuint texture);
};

bool GlRenderBackend::Impl::Initialize(std::string& error)
{
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version)
    {
        error = "no OpenGL context is current";
        return false;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    description = std::string(reinterpret_cast<const char*>(version)) + " | " +
                  (renderer ? reinterpret_cast<const char*>(renderer) : "unknown renderer");
    if (!lit.Build(k_LitVertex, k_LitFragment, error) ||
        !effect.Build(k_EffectVertex, k_EffectFragment, error) ||
        !overlay.Build(k_OverlayVertex, k_OverlayFragment, error))
        return false;
    litViewProjection = lit.Uniform("uViewProjection");
    litLightDirection = lit.Uniform("uLightDirection");
    litLightColor = lit.Uniform("uLightColor");
    litSky = lit.Uniform("uAmbientSky");
    litGround = lit.Uniform("uAmbientGround");
    effectViewProjection = effect.Uniform("uViewProjection");
    overlayScreen = overlay.Uniform("uScreenSize");
    overlayTexture = overlay.Uniform("uTexture");

    glGenBuffers(1, &instanceBuffer);

    // The vertex array records the attribute layout and the element buffer by name. UploadStream
    // later replaces the storage but keeps the names, so this setup is needed only once.
    glGenVertexArrays(1, &effectVao);
    glGenBuffers(1, &effectVbo);
    glGenBuffers(1, &effectEbo);
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo);
    const GLsizei effectStride = sizeof(RenderFrame::EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, effectStride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, effectStride, Offset(3 * sizeof(float)));

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayEbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    const GLsizei overlayStride = k_OverlayFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride, Offset(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, overlayStride, Offset(4 * sizeof(float)));
    // Unbound so that later element buffer binds cannot change the overlay's vertex array.
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // GL holds an error until it is read, so one check here covers the setup calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
    {
        error = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    ready = true;
    return true;
}

void GlRenderBackend::Impl::Release()
{
    // Makes repeated calls harmless: an explicit Release followed by the destructor frees the
    // objects once.
    if (!ready) return;
    meshes.Release();
    textures.Release();
    lit.Release();
    effect.Release();
    overlay.Release();
    const GLuint buffers[] = {instanceBuffer, effectVbo, effectEbo, overlayVbo, overlayEbo};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {effectVao, overlayVao};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &whiteTexture);
    ready = false;
}

// Works on indices into f.meshes: filter, split into opaque and blended, sort each part, upload
// the instances in that order, then draw runs of them. A position in `order` is therefore also the
// instance's position in the buffer.
void GlRenderBackend::Impl::DrawMeshes(const RenderFrame& f)
{
    order.clear();
    for (std::uint32_t i = 0; i < f.meshes.size(); ++i)
    {
        const RenderFrame::MeshDraw& d = f.meshes[i];
        // The sort and draw loops below dereference the mesh and index its sub-meshes unchecked,
        // so they rely on this filter.
        if (d.mesh && d.subMesh < d.mesh->SubMeshes().size() && d.mesh->SubMeshes()[d.subMesh].indexCount > 0)
            order.push_back(i);
    }
    // Opaque draws come first because they write the depth that hides blended surfaces behind
    // them. The sorts below only reorder elements, so blendedBegin stays valid.
    const auto blendedBegin = std::stable_partition(order.begin(), order.end(),
                                                    [&](std::uint32_t i) { return Opaque(f.meshes[i]); });
    // Opaque draws grouped so each (mesh, sub-mesh, winding) is one instanced call; mesh ids
    // rather than addresses keep the order the same on every run.
    std::sort(order.begin(), blendedBegin,
              [&](std::uint32_t a, std::uint32_t b)
              {
                  const auto &x = f.meshes[a], &y = f.meshes[b];
                  if (x.mesh->Id() != y.mesh->Id()) return x.mesh->Id() < y.mesh->Id();
                  if (x.subMesh != y.subMesh) return x.subMesh < y.subMesh;
                  if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
                  // std::sort is not stable; the index settles ties so that equal draws keep the
                  // order they were added in.
                  return a < b;
              });
    // Blended ones far to near so what is behind shows through.
    std::stable_sort(blendedBegin, order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return f.meshes[a].depth > f.meshes[b].depth; });
    if (order.empty()) return;

    instances.clear();
    for (std::uint32_t i : order)
    {
        const RenderFrame::MeshDraw& d = f.meshes[i];
        // 24 floats per instance, in the order the attribute pointers below expect: matrix, base
        // colour, then emission with the unlit flag in its fourth component.
        instances.insert(instances.end(), d.model.m, d.model.m + 16);
        instances.insert(instances.end(),
                         {d.baseColor.r, d.baseColor.g, d.baseColor.b, d.baseColor.a, d.emissionColor.r,
                          d.emissionColor.g, d.emissionColor.b, d.unlit ? 1.0f : 0.0f});
    }
    UploadStream(GL_ARRAY_BUFFER, instanceBuffer, instances.size() * sizeof(float), instances.data());

    // The view matrix applies first, then the projection.
    const Matrix4x4 viewProjection = f.projection * f.view;
    lit.Use();
    glUniformMatrix4fv(litViewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(litLightDirection, f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    glUniform3f(litLightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
    glUniform3f(litSky, f.ambientSky.r, f.ambientSky.g, f.ambientSky.b);
    glUniform3f(litGround, f.ambientGround.r, f.ambientGround.g, f.ambientGround.b);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    const std::size_t opaqueCount = static_cast<std::size_t>(blendedBegin - order.begin());
    const GLsizei stride = k_InstanceFloats * sizeof(float);
    std::size_t start = 0;
    // One draw call per pass of the loop. With three opaque draws of one cube, one of a sphere and
    // two blended ones, the runs are 0-2, 3, 4 and 5: four calls for six draws.
    while (start < order.size())
    {
        const bool blended = start >= opaqueCount;
        const RenderFrame::MeshDraw& first = f.meshes[order[start]];
        std::size_t end = start + 1;
        // Blended draws stay one per call, since merging equal meshes could break the far-to-near
        // order.
        if (!blended)
            while (end < opaqueCount)
            {
                const RenderFrame::MeshDraw& d = f.meshes[order[end]];
                if (d.mesh != first.mesh || d.subMesh != first.subMesh || d.mirrored != first.mirrored) break;
                ++end;
            }
        // Tested before `start == 0` on purpose: with no opaque draws both are true, and blending
        // must win. With no blended draws the loop ends before start reaches opaqueCount.
        if (start == opaqueCount)
        {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        else if (start == 0)
        {
            // The overlay or effects of the previous frame leave blending on.
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        const GlMeshCache::Entry& gpu = meshes.Get(*first.mesh, frame);
        glBindVertexArray(gpu.vao);
        // glVertexAttribPointer captures the buffer bound at that moment, so the instance buffer
        // is bound again after the mesh lookup.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL 3.3 has no base-instance draw, so the pointers are moved to the run's first
        // instance instead. The stride is 96 bytes: a run starting at instance 2 begins at byte
        // 192, with its base colour at 256 and its emission at 272.
        const std::size_t base = start * static_cast<std::size_t>(stride);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + c * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 16 * sizeof(float)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 20 * sizeof(float)));
        // A mirroring transform reverses the winding on screen; without the switch, back-face
        // culling would remove the visible side. This is also why `mirrored` splits runs.
        glFrontFace(first.mirrored ? GL_CW : GL_CCW);
        const Mesh::SubMesh& sm = first.mesh->SubMeshes()[first.subMesh];
        // indexStart counts 32-bit indices while GL wants bytes: index 36 becomes offset 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                Offset(sm.indexStart * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(end - start));
        ++drawCalls;
        start = end;
    }
    // Back to the GL defaults; a depth mask left off would also block a depth clear.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

// Draws all effect triangles in one call. They blend in the order they were added to the frame, as
// nothing is sorted by depth here.
void GlRenderBackend::Impl::DrawEffects(const RenderFrame& f)
{
    if (f.effectIndices.empty()) return;
    // Must come before the index upload, which would otherwise attach effectEbo to whichever
    // vertex array was bound last.
    glBindVertexArray(effectVao);
    UploadStream(GL_ARRAY_BUFFER, effectVbo, f.effectVertices.size() * sizeof(RenderFrame::EffectVertex),
                 f.effectVertices.data());
    UploadStream(GL_ELEMENT_ARRAY_BUFFER, effectEbo, f.effectIndices.size() * sizeof(std::uint32_t),
                 f.effectIndices.data());
    const Matrix4x4 viewProjection = f.projection * f.view;
    effect.Use();
    glUniformMatrix4fv(effectViewProjection, 1, GL_FALSE, viewProjection.m);
    glEnable(GL_DEPTH_TEST);
    // With culling off, the winding of effect triangles does not matter.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Effects are seen through each other: test depth against the meshes but do not write it.
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(f.effectIndices.size()), GL_UNSIGNED_INT, Offset(0));
    ++drawCalls;
    glDepthMask(GL_TRUE);
}

// Appends the quad as two triangles sharing the diagonal from corner 0 to corner 2, so the corners
// must go round the outline. The second quad has base 4 and gets indices 4, 5, 6, 4, 6, 7.
void GlRenderBackend::Impl::AddOverlayQuad(const OverlayBatch::Quad& q, GLuint texture)
{
    const auto base = static_cast<std::uint32_t>(overlayVertices.size() / k_OverlayFloats);
    for (int i = 0; i < 4; ++i)
        overlayVertices.insert(overlayVertices.end(), {q.corners[i].x, q.corners[i].y, q.uvs[i].x, q.uvs[i].y,
                                                       q.color.r, q.color.g, q.color.b, q.color.a});
    // Only neighbours with the same texture share a run, which keeps later items on top of earlier
    // ones. Textures A, A, B, A give three runs: indices 0-11, 12-17 and 18-23.
    if (overlayRuns.empty() || overlayRuns.back().texture != texture)
        overlayRuns.push_back({texture, static_cast<std::uint32_t>(overlayIndices.size()), 0});
    overlayIndices.insert(overlayIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    overlayRuns.back().count += 6;
}

// Walks the items in batch order, turning quads and texts alike into textured quads, then uploads
// everything once and draws run by run.
void GlRenderBackend::Impl::DrawOverlay(const RenderFrame& f)
{
    if (!f.overlay || f.overlay->Empty()) return;
    const OverlayBatch& batch = *f.overlay;
    overlayVertices.clear();
    overlayIndices.clear();
    overlayRuns.clear();
    for (const OverlayBatch::Item& item : batch.Items())
    {
        if (!item.isText)
        {
            const OverlayBatch::Quad& q = batch.Quads()[item.index];
            AddOverlayQuad(q, q.texture ? textures.Get(*q.texture, frame) : whiteTexture);
            continue;
        }
        const OverlayBatch::Text& t = batch.Texts()[item.index];
        const Font& font = t.font ? *t.font : Font::Default();
        const TextCache::Entry* e = texts.Get(font, batch.TextOf(t), t.pixelSize, frame);
        // Without an entry there is nothing to draw for this text.
        if (!e) continue;
        // Drawn at a whole pixel size, then scaled to the size asked for.
        const float scale = t.pixelSize / static_cast<float>(std::max(1L, std::lround(t.pixelSize)));
        const Vector2 size = e->size * scale;
        // The pivot is a fraction of the text's size: at x 100 with pivot 0.5 and width 40, the
        // text starts at 80.
        const Vector2 origin{t.position.x - t.pivot.x * size.x, t.position.y - t.pivot.y * size.y};
        OverlayBatch::Quad q;
        q.corners[0] = origin;
        q.corners[1] = {origin.x + size.x, origin.y};
        q.corners[2] = origin + size;
        q.corners[3] = {origin.x, origin.y + size.y};
        q.uvs[0] = {0, 0};
        q.uvs[1] = {1, 0};
        q.uvs[2] = {1, 1};
        q.uvs[3] = {0, 1};
        q.color = t.color;
        AddOverlayQuad(q, textures.Get(*e->texture, frame));
    }
    // Still possible with a non-empty batch, when all its items are texts that were skipped.
    if (overlayRuns.empty()) return;
    glBindVertexArray(overlayVao);
    UploadStream(GL_ARRAY_BUFFER, overlayVbo, overlayVertices.size() * sizeof(float), overlayVertices.data());
    UploadStream(GL_ELEMENT_ARRAY_BUFFER, overlayEbo, overlayIndices.size() * sizeof(std::uint32_t),
                 overlayIndices.data());
    overlay.Use();
    glUniform2f(overlayScreen, static_cast<float>(f.width), static_cast<float>(f.height));
    glUniform1i(overlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    // The overlay covers the scene whatever its depth; with the test off, GL writes no depth
    // either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const OverlayRun& run : overlayRuns)
    {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                       Offset(run.first * sizeof(std::uint32_t)));
        ++drawCalls;
    }
}

GlRenderBackend::GlRenderBackend() : m_impl(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend()
{
    m_impl->Release();
}

bool GlRenderBackend::Initialize(std::string& error)
{
    // Frees the objects of an earlier successful call before their names are overwritten; on first
    // use it does nothing.
    m_impl->Release();
    return m_impl->Initialize(error);
}

bool GlRenderBackend::IsInitialized() const
{
    return m_impl->ready;
}

void GlRenderBackend::Release()
{
    m_impl->Release();
}

// The count restarts in Render and grows in the three passes; a Render that returns early for lack
// of setup leaves it unchanged.
int GlRenderBackend::LastDrawCalls() const
{
    return m_impl->drawCalls;
}

const std::string& GlRenderBackend::Description() const
{
    return m_impl->description;
}

void GlRenderBackend::Render(const RenderFrame& frame)
{
    Impl& s = *m_impl;
    if (!s.ready) return;
    ++s.frame;
    s.drawCalls = 0;
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the scissor test and the write masks, so state left by other users of the
    // context could keep parts of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Meshes and effects need the view and projection; the overlay does not, so it is drawn even
    // without a camera.
    if (frame.hasCamera)
    {
        s.DrawMeshes(frame);
        s.DrawEffects(frame);
    }
    s.DrawOverlay(frame);
    glBindVertexArray(0);
    // Sweeping comes after the passes, so no texture or vertex array can be dropped while this
    // frame still draws with it.
    if (s.frame % k_EvictEvery == 0)
    {
        s.meshes.Evict(s.frame, k_MaxUnusedFrames);
        s.textures.Evict(s.frame, k_MaxUnusedFrames);
        s.texts.Evict(s.frame, k_MaxUnusedFrames);
    }
}

} // namespace engine
