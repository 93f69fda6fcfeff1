#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine
{

class Registry;

/// The scene's ambient light: a sky colour lighting faces that look up and a ground colour for
/// faces that look down, blended in between. The first one enabled wins; with none, the
/// RenderWorld's defaults apply.
class AmbientLight : public Component
{
public:
    /// Ambient light from above.
    const Color& SkyColor() const { return m_skyColor; }
    void SetSkyColor(const Color& c) { m_skyColor = c; }
    /// Ambient light from below.
    const Color& GroundColor() const { return m_groundColor; }
    void SetGroundColor(const Color& c) { m_groundColor = c; }

    /// Scene-data registration: "skyColor", "groundColor".
    static void Register(Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_skyColor{0.5f, 0.53f, 0.6f, 1};
    Color m_groundColor{0.32f, 0.3f, 0.3f, 1};
};

} // namespace engine
