/*
 * Keeps a per-runtime list of enabled cameras, picks the main one from it, and converts between
 * world, view, clip and pixel coordinates. OnEnable and OnDisable maintain the list that Main
 * searches. The matrices serve drawing, while the point and ray methods do the same projection by
 * hand in camera space with +Z forward. Both sides must agree on field of view, aspect and
 * orthographic size, or picking drifts away from the picture.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace engine
{
namespace
{

// The enabled cameras of a runtime, in enable order (Main() runs every frame; no scene walk).
class CameraList final : public RuntimeModule
{
public:
    std::vector<Ref<Camera>> cameras;
};

} // namespace

void Camera::Register(Registry& r)
{
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::m_fieldOfView)
        .Field("nearClipPlane", &Camera::m_nearClipPlane)
        .Field("farClipPlane", &Camera::m_farClipPlane)
        .Field("orthographic", &Camera::m_orthographic)
        .Field("orthographicSize", &Camera::m_orthographicSize)
        .Field("backgroundColor", &Camera::m_backgroundColor)
        .Field("depth", &Camera::m_depth);
}

void Camera::OnEnable()
{
    // Module is used here and FindModule elsewhere, so that looking for a camera or leaving the
    // list copes with there being no list.
    Runtime::Current().Module<CameraList>().cameras.emplace_back(this);
}

void Camera::OnDisable()
{
    // Entries whose camera is gone are swept out in the same pass.
    if (auto* list = Runtime::Current().FindModule<CameraList>())
        std::erase_if(list->cameras, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

Camera* Camera::Main()
{
    if (!Runtime::HasCurrent()) return nullptr;
    auto* list = Runtime::Current().FindModule<CameraList>();
    if (!list) return nullptr;
    // The strict comparison below lets the earlier entry win a tie: depths 0, 2, 2 give the second
    // camera.
    Camera* best = nullptr;
    for (const Ref<Camera>& c : list->cameras)
        if (Camera* cam = c.Get(); cam && cam->IsActiveAndEnabled() && cam->CompareTag("MainCamera"))
            if (!best || cam->m_depth > best->m_depth) best = cam;
    return best;
}

float Camera::Aspect() const
{
    return Screen::Aspect();
}

Matrix4x4 Camera::ViewMatrix() const
{
    const Transform& t = GetTransform();
    // Scale is fixed at one, so a scaled camera object does not stretch the view.
    Matrix4x4 view = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
    // Camera space has +Z forward; OpenGL's view space looks along -Z: mirror Z only, keeping +X right.
    for (int col = 0; col < 4; ++col)
        view(2, col) = -view(2, col);
    return view;
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    if (m_orthographic)
    {
        // The size is half the height; size 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
        const float h = m_orthographicSize, w = m_orthographicSize * aspect;
        return Matrix4x4::Orthographic(-w, w, -h, h, m_nearClipPlane, m_farClipPlane);
    }
    return Matrix4x4::Perspective(m_fieldOfView, aspect, m_nearClipPlane, m_farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Transform& t = GetTransform();
    // Undoes the camera's position, then its rotation, leaving local.z as the depth along forward.
    const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    const float aspect = Aspect();
    float nx, ny;
    if (m_orthographic)
    {
        nx = local.x / (m_orthographicSize * aspect);
        ny = local.y / m_orthographicSize;
    }
    else
    {
        const float tanHalf = std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
        // Keeps a point in the camera's own plane from dividing by zero. Points behind the camera
        // keep their negative z, which flips x and y; the returned z tells them apart.
        const float z = std::fabs(local.z) > 1e-12f ? local.z : 1e-12f;
        nx = local.x / (z * tanHalf * aspect);
        ny = local.y / (z * tanHalf);
    }
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

Vector3 Camera::CameraSpacePoint(const Vector2& pixel, float depth) const
{
    // Maps pixels to -1..1, the inverse of the last step in WorldToScreenPoint: pixel 600 of 800
    // gives 0.5.
    const float nx = pixel.x / static_cast<float>(Screen::Width()) * 2 - 1;
    const float ny = pixel.y / static_cast<float>(Screen::Height()) * 2 - 1;
    const float aspect = Aspect();
    if (m_orthographic) return {nx * m_orthographicSize * aspect, ny * m_orthographicSize, depth};
    // Half the view's height at depth 1; for 60 degrees it is about 0.577, so about 5.77 units at
    // depth 10.
    const float tanHalf = std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {nx * depth * tanHalf * aspect, ny * depth * tanHalf, depth};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * CameraSpacePoint({screen.x, screen.y}, screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const
{
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position() + t.Rotation() * CameraSpacePoint(pixel, m_nearClipPlane);
    // Parallel projection has one direction for the whole screen; only the origin moves with the
    // pixel.
    if (m_orthographic) return Ray(origin, t.Forward());
    return Ray(origin, t.Rotation() * CameraSpacePoint(pixel, 1)); // still right with a near plane of 0
}

} // namespace engine
