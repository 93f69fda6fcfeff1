#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Mesh;
class OverlayBatch;

/// Everything a backend needs to draw one frame, rebuilt every frame. Pointers in it are valid
/// only until the frame is drawn.
struct RenderFrame
{
    /// One sub-mesh of one renderer with its resolved colours.
    struct MeshDraw
    {
        const Mesh* mesh = nullptr; ///< the mesh (alive for the frame)
        std::uint32_t subMesh = 0;  ///< which index run
        Matrix4x4 model;            ///< object to world
        Color baseColor;            ///< material colour with overrides applied
        Color emissionColor;        ///< added after lighting
        bool unlit = false;         ///< base colour shown without lighting
        /// The model-view transform mirrors (front faces wind the other way on screen).
        bool mirrored = false;
        /// Distance from the camera along its forward (blended draws go far to near).
        float depth = 0;
    };
    /// A vertex of unlit coloured geometry (lines, trails, particles) in world space.
    struct EffectVertex
    {
        Vector3 position; ///< world space
        Color color;      ///< with alpha
    };

    /// Target size in pixels.
    int width = 1;
    int height = 1;
    /// False when no camera is on: only the clear colour (and the overlay) is drawn.
    bool hasCamera = false;
    /// World to view and view to clip (OpenGL conventions), the camera's place and background.
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    Color clearColor{0, 0, 0, 1};

    /// Direction the light travels (unit) and its colour times intensity.
    Vector3 lightDirection{0, -1, 0};
    Color lightColor{1, 1, 1, 1};
    /// Ambient light from above and from below (blended by the surface normal).
    Color ambientSky{0.4f, 0.4f, 0.4f, 1};
    Color ambientGround{0.4f, 0.4f, 0.4f, 1};

    /// Mesh draws in the order renderers added them.
    std::vector<MeshDraw> meshes;
    /// Triangles of unlit, alpha-blended geometry drawn after the meshes.
    std::vector<EffectVertex> effectVertices;
    std::vector<std::uint32_t> effectIndices;
    /// Screen-space quads and text drawn last (may be null).
    const OverlayBatch* overlay = nullptr;

    /// Empties the lists, keeping their storage.
    void Clear()
    {
        meshes.clear();
        effectVertices.clear();
        effectIndices.clear();
        overlay = nullptr;
        hasCamera = false;
    }
};

} // namespace engine
