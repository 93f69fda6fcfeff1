#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Registry;

/// A camera drawing the whole screen. It looks along its transform's +Z with +Y up and +X to the
/// right of the picture. Screen points are pixels (origin bottom-left, y up) of Screen's size; their
/// z is the depth in world units along the camera's forward.
class Camera : public Component
{
public:
    /// Scene-data fields: fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize,
    /// backgroundColor, depth.
    static void Register(Registry& r);

    /// The enabled camera on an active object tagged "MainCamera" with the highest depth (the first
    /// enabled among equals), or null. A camera switched on for a while (a map) takes over that way.
    static Camera* Main();

    /// Priority among main cameras.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    /// Vertical field of view in degrees (perspective).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    /// Distance of the near plane along forward.
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float d) { m_nearClipPlane = d; }
    /// Distance of the far plane along forward.
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float d) { m_farClipPlane = d; }
    /// True for a parallel projection.
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    /// Half the view's height in world units (orthographic).
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    /// Colour the picture is cleared to.
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }
    /// Width / height of the screen.
    float Aspect() const;

    /// World to view space in the OpenGL convention (view space looks along -Z).
    Matrix4x4 ViewMatrix() const;
    /// View to clip space (OpenGL: depth -1 at the near plane, 1 at the far plane).
    Matrix4x4 ProjectionMatrix() const;

    /// Pixel position (x, y) of a world point, and its depth along the camera's forward (z).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at pixel (x, y) and depth z along the camera's forward.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near plane through a pixel.
    Ray ScreenPointToRay(const Vector2& pixel) const;
    /// The ray through pixel (x, y); z is ignored.
    Ray ScreenPointToRay(const Vector3& pixel) const { return ScreenPointToRay(Vector2{pixel.x, pixel.y}); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Point in camera space (+Z forward) of a pixel at `depth`.
    Vector3 CameraSpacePoint(const Vector2& pixel, float depth) const;

    float m_fieldOfView = 60;
    float m_depth = 0;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000;
    bool m_orthographic = false;
    float m_orthographicSize = 5;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1};
};

} // namespace engine
