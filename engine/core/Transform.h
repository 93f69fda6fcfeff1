#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Scene;

/// Position, rotation and scale of a SceneObject relative to its parent; world values are cached.
class Transform final : public Component
{
public:
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& r);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);
    /// Euler angles in degrees.
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    /// World scale (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    /// World +Z, +X and +Y axes.
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Transform* Parent() const { return m_parent; }
    /// Reparents; `worldPositionStays` keeps the world pose, otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(static_cast<std::size_t>(index)); }
    /// Child by name, or by a path of names "a/b/c"; nullptr if none.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    /// True if this is `other` or one of its descendants.
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    /// Turns forward (+Z) towards `target`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());
    /// Moves by `delta` in world space.
    void TranslateWorld(const Vector3& delta) { SetPosition(Position() + delta); }
    /// Moves by `delta` along the object's own axes.
    void Translate(const Vector3& delta) { SetPosition(Position() + Rotation() * delta); }
    /// Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(const Vector3& eulerDegrees)
    {
        SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees));
    }

    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Rotation().Inverse() * d; }
    const Matrix4x4& LocalToWorld() const;
    /// The inverse of LocalToWorld.
    const Matrix4x4& WorldToLocal() const;

    /// Changes whenever this transform or an ancestor changes (cheap change detection).
    std::uint32_t ChangeStamp() const
    {
        return static_cast<std::uint32_t>(m_parent ? LatestChange(nullptr) : m_changedAt);
    }
    /// Like ChangeStamp, but blind to changes of `ancestor` and above it: whether this transform
    /// moved relative to `ancestor`.
    std::uint32_t ChangeStampBelow(const Transform& ancestor) const
    {
        return static_cast<std::uint32_t>(LatestChange(&ancestor));
    }
    /// Changes whenever some transform's local scale or parent changes, anywhere: until it does,
    /// no LossyScale can have changed.
    static std::uint32_t ScaleVersion() { return s_scaleVersion; }
    /// Moves on with every change of any transform: until it does, no ChangeStamp has changed.
    static std::uint64_t ChangeCount() { return s_lastChange; }

private:
    friend class SceneObject;
    friend class Lifecycle;
    void Invalidate();
    void MarkDirty();
    std::uint64_t LatestChange(const Transform* stop) const;
    void UpdateWorld() const;
    void DetachFromParent();
    void MoveSubtreeToScene(Scene& scene);

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Matrix4x4 m_world;
    mutable Quaternion m_worldRotation;
    mutable Matrix4x4 m_worldInverse;
    mutable bool m_dirty = true;
    mutable bool m_inverseKnown = false;
    // When this transform itself last changed, from one counter for all of them: the latest along
    // the parent chain tells whether a transform moved, even while a dirty middle one would stop a
    // walk down the tree.
    std::uint64_t m_changedAt = 0;
    static inline std::uint64_t s_lastChange = 0;
    static inline std::uint32_t s_scaleVersion = 0;
};

} // namespace engine
