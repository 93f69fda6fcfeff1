#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine
{

class Registry;

/// A soft dark ellipse on a flat ground under its object: it shrinks and fades as the object
/// rises, so heights read during a flight. Cheaper than real shadows; drawn blended, after meshes.
class BlobShadow : public Renderer
{
public:
    /// Half sizes of the ellipse along the object's x and z axes when it stands on the ground.
    float RadiusX() const { return m_radiusX; }
    float RadiusZ() const { return m_radiusZ; }
    void SetRadii(float x, float z);
    /// World height of the ground the shadow lies on.
    float GroundHeight() const { return m_groundHeight; }
    void SetGroundHeight(float y) { m_groundHeight = y; }
    /// Height above the ground where the shadow has faded out (at least 0.01).
    float FadeHeight() const { return m_fadeHeight; }
    void SetFadeHeight(float h);
    /// Colour at ground contact (alpha = darkness).
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }

    /// How dark (0..1 of the colour's alpha) and how large (scale of the radii) the shadow is at
    /// `height` above the ground; below the ground it is hidden.
    static float AlphaAt(float height, float fadeHeight);
    static float ScaleAt(float height, float fadeHeight);

    /// Adds the ellipse (nothing once it has faded out).
    void Collect(FrameBuilder& builder) override;

    /// Scene-data registration: "radiusX", "radiusZ", "groundHeight", "fadeHeight", "color".
    static void Register(Registry& r);

private:
    float m_radiusX = 0.5f;
    float m_radiusZ = 0.5f;
    float m_groundHeight = 0;
    float m_fadeHeight = 10;
    Color m_color{0, 0, 0, 0.35f};
};

} // namespace engine
