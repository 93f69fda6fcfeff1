/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. Setters write local values and mark the subtree dirty; the next world read
 * rebuilds the chain from the topmost dirty ancestor down. World-space setters first convert their
 * input through the parent. Each change also takes a number from one global counter, which change
 * stamps compare independently of the dirty flags. Reparenting ties this together with scene
 * ownership and active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine
{

void Transform::UpdateWorld() const
{
    if (!m_dirty) return;
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent)
    {
        // The parent is brought up to date first, since its world matrix and rotation are read
        // next. This also means a clean transform has only clean ancestors, which MarkDirty relies
        // on.
        m_parent->UpdateWorld();
        m_world = m_parent->m_world * local;
        // Rotation is composed apart from the matrix so scale does not enter it; normalizing stops
        // rounding errors from building up down the chain.
        m_worldRotation = (m_parent->m_worldRotation * m_localRotation).Normalized();
    }
    else
    {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_inverseKnown = false;
    m_dirty = false;
}

const Matrix4x4& Transform::WorldToLocal() const
{
    UpdateWorld();
    // Kept until the world matrix changes: the children of a still parent are set through it.
    if (!m_inverseKnown)
    {
        m_worldInverse = m_world.Inverse();
        m_inverseKnown = true;
    }
    return m_worldInverse;
}

void Transform::Invalidate()
{
    // The stamp is taken even when the transform is already dirty and MarkDirty stops at once, so
    // two moves without a read between them still give different stamps.
    m_changedAt = ++s_lastChange;
    MarkDirty();
}

void Transform::MarkDirty()
{
    // A dirty transform's descendants are dirty already.
    if (m_dirty) return;
    m_dirty = true;
    for (Transform* c : m_children)
        c->MarkDirty();
}

// The walk ends before `stop`, whose own changes do not count. With stamps 5 here, 9 on the parent
// and 7 above it, a null `stop` gives 9 and the parent as `stop` gives 5.
std::uint64_t Transform::LatestChange(const Transform* stop) const
{
    std::uint64_t latest = 0;
    for (const Transform* t = this; t && t != stop; t = t->m_parent)
        latest = std::max(latest, t->m_changedAt);
    return latest;
}

const Matrix4x4& Transform::LocalToWorld() const
{
    UpdateWorld();
    return m_world;
}

// A root's world pose is its local one: no matrix needed to read it.
Vector3 Transform::Position() const
{
    if (!m_parent) return m_localPosition;
    UpdateWorld();
    return m_world.GetPosition();
}

Quaternion Transform::Rotation() const
{
    if (!m_parent) return m_localRotation;
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetPosition(const Vector3& p)
{
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

void Transform::SetLocalPosition(const Vector3& p)
{
    m_localPosition = p;
    Invalidate();
}

void Transform::SetRotation(const Quaternion& r)
{
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 90 degrees about Y, a world turn of 120 about Y is stored as 30.
    SetLocalRotation(m_parent ? (m_parent->Rotation().Inverse() * r).Normalized() : r.Normalized());
}

void Transform::SetLocalRotation(const Quaternion& r)
{
    m_localRotation = r;
    Invalidate();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r)
{
    // With a parent, both values need converting; a root can store them directly and invalidate
    // once.
    if (m_parent)
    {
        SetPosition(p);
        SetRotation(r);
        return;
    }
    m_localPosition = p;
    m_localRotation = r.Normalized();
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r)
{
    m_localPosition = p;
    m_localRotation = r;
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_localScale = s;
    ++s_scaleVersion;
    Invalidate();
}

// Multiplies scales per axis up the chain and ignores rotation: a parent of (2, 1, 1) and a local
// (3, 1, 1) give (6, 1, 1).
Vector3 Transform::LossyScale() const
{
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    return WorldToLocal().MultiplyPoint3x4(p);
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

int Transform::SiblingIndex() const
{
    // Roots have no sibling list here, so each of them reports 0.
    if (!m_parent) return 0;
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

// Each name is matched against direct children only, and the first match is final: with two
// children named "a", "a/b" searches just the first. A trailing slash is ignored, and an empty
// path gives nullptr rather than this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* t = this;
    while (!path.empty() && t)
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->GetObject().Name() == name)
            {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp)
{
    const Vector3 dir = target - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Leaves the cached world values untouched; SetParent invalidates them after linking the new
// parent.
void Transform::DetachFromParent()
{
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::MoveSubtreeToScene(Scene& scene)
{
    SceneObject& o = GetObject();
    if (&o.GetScene() != &scene)
        if (auto owned = o.GetScene().Release(o)) scene.Adopt(std::move(owned));
    // Children are visited even if this object was already in the target scene, as each object is
    // owned by its scene separately.
    for (Transform* c : m_children)
        c->MoveSubtreeToScene(scene);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too.
    if (parent && parent->IsChildOf(*this))
    {
        Log::Error("SetParent would make " + Name() + " its own ancestor");
        return;
    }
    // Read before detaching, because these values depend on the old parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent)
    {
        parent->m_children.push_back(this);
        if (&parent->GetObject().GetScene() != &GetObject().GetScene())
            MoveSubtreeToScene(parent->GetObject().GetScene());
    }
    m_dirty = false; // force the walk below to reach every descendant
    ++s_scaleVersion;
    Invalidate();
    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // Turns world scale back into local: 6 under a parent scale of 2 becomes 3. On an axis
        // where the parent scale is 0, the world value is used as is to avoid dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    SceneObject& o = GetObject();
    // Done last, so steps triggered by a change of active state see the final parent, scene and
    // pose.
    Lifecycle::PropagateActive(o, parent ? parent->GetObject().ActiveInHierarchy() : true);
}

} // namespace engine
