#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;

/// A directional light shining along its transform's forward (+Z). The first one enabled lights
/// the scene; with none, the RenderWorld's default light does.
class Light : public Component
{
public:
    /// Colour of the light.
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    /// Brightness multiplier.
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    /// Unit direction the light travels in world space.
    Vector3 Direction() const;

    /// Scene-data registration: "color", "intensity".
    static void Register(Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_color{1, 0.97f, 0.92f, 1};
    float m_intensity = 1;
};

} // namespace engine
