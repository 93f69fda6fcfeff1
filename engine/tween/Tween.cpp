/*
 * Turns each transform tween request into a TweenSetup and hands it to the current TweenManager,
 * which owns and runs the tween. A setup carries the goal as float lanes plus two callables, one
 * reading the live value into lanes and one writing lanes back, so the manager can animate a
 * position, scale or rotation without knowing which it is. The kind chosen here decides how the
 * manager interprets the end lanes: a final value, a point to face or a punch strength. Nothing is
 * read from the transform at this stage, since the manager does that when the tween starts. The
 * calls that take a target only forward to the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/SceneObject.h" // (with Transform: Transform.h first trips a core header cycle)

namespace engine
{
namespace
{

using Lanes3 = detail::TweenLanes<Vector3>;

// The cast is unchecked. It holds because TransformSetup stores a Transform as the target and the
// manager passes that same target to the callables.
Transform& T(Object* o)
{
    return *static_cast<Transform*>(o);
}

void StoreQuaternion(const Quaternion& q, float* l)
{
    l[0] = q.x;
    l[1] = q.y;
    l[2] = q.z;
    l[3] = q.w;
}
// Interpolated lanes may drift from unit length, so they are normalized before they reach the
// transform: (0, 0, 0, 2) becomes (0, 0, 0, 1).
Quaternion LoadQuaternion(const float* l)
{
    return Quaternion{l[0], l[1], l[2], l[3]}.Normalized();
}

// Transform tweens always have their transform as target, so the accessors need no captures.
TweenSetup TransformSetup(Transform& t, TweenKind kind, int lanes, float duration)
{
    // Fields not set here keep the defaults of TweenSetup; the caller still has to fill the end
    // lanes or path points and install read and write.
    TweenSetup s;
    s.target = &t;
    s.kind = kind;
    s.lanes = lanes;
    s.duration = duration;
    return s;
}

void UsePosition(TweenSetup& s)
{
    s.read = [](Object* o, float* l) { Lanes3::Store(T(o).Position(), l); };
    s.write = [](Object* o, const float* l) { T(o).SetPosition(Lanes3::Load(l)); };
}
void UseLocalPosition(TweenSetup& s)
{
    s.read = [](Object* o, float* l) { Lanes3::Store(T(o).LocalPosition(), l); };
    s.write = [](Object* o, const float* l) { T(o).SetLocalPosition(Lanes3::Load(l)); };
}
void UseLocalScale(TweenSetup& s)
{
    s.read = [](Object* o, float* l) { Lanes3::Store(T(o).LocalScale(), l); };
    s.write = [](Object* o, const float* l) { T(o).SetLocalScale(Lanes3::Load(l)); };
}
// Serves both Rotate and LookAt, so a setup using it needs four lanes.
void UseRotation(TweenSetup& s)
{
    s.read = [](Object* o, float* l) { StoreQuaternion(T(o).Rotation(), l); };
    s.write = [](Object* o, const float* l) { T(o).SetRotation(LoadQuaternion(l)); };
}

} // namespace

TweenHandle Tween::Move(Transform& t, const Vector3& end, float duration)
{
    TweenSetup s = TransformSetup(t, TweenKind::Value, 3, duration);
    Lanes3::Store(end, s.end);
    UsePosition(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::MoveLocal(Transform& t, const Vector3& end, float duration)
{
    TweenSetup s = TransformSetup(t, TweenKind::Value, 3, duration);
    Lanes3::Store(end, s.end);
    UseLocalPosition(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::MoveX(Transform& t, float endX, float duration)
{
    TweenSetup s = TransformSetup(t, TweenKind::Value, 1, duration);
    s.end[0] = endX;
    s.read = [](Object* o, float* l) { l[0] = T(o).Position().x; };
    s.write = [](Object* o, const float* l)
    {
        // The whole position is read again at each step and only x replaced, so y and z changes
        // made elsewhere during the tween survive.
        Vector3 p = T(o).Position();
        p.x = l[0];
        T(o).SetPosition(p);
    };
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::Scale(Transform& t, const Vector3& end, float duration)
{
    TweenSetup s = TransformSetup(t, TweenKind::Value, 3, duration);
    Lanes3::Store(end, s.end);
    UseLocalScale(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::Rotate(Transform& t, const Quaternion& end, float duration)
{
    // The Rotation kind makes the manager use Slerp on the four lanes together instead of blending
    // each lane separately.
    TweenSetup s = TransformSetup(t, TweenKind::Rotation, 4, duration);
    StoreQuaternion(end, s.end);
    UseRotation(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::LookAt(Transform& t, const Vector3& towards, float duration, const Vector3& up)
{
    TweenSetup s = TransformSetup(t, TweenKind::LookAt, 4, duration);
    // Three end lanes hold a world point for now, although the tween has four. The manager
    // replaces them with the goal rotation when the tween starts.
    Lanes3::Store(towards, s.end);
    s.up = up;
    UseRotation(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::PunchPosition(Transform& t, const Vector3& strength, float duration, int vibrato,
                                 float elasticity)
{
    TweenSetup s = TransformSetup(t, TweenKind::Punch, 3, duration);
    // For a punch the end lanes are an offset, not a destination: the manager adds a decaying
    // fraction of them to the start value.
    Lanes3::Store(strength, s.end);
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    UseLocalPosition(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::PunchScale(Transform& t, const Vector3& strength, float duration, int vibrato,
                              float elasticity)
{
    TweenSetup s = TransformSetup(t, TweenKind::Punch, 3, duration);
    Lanes3::Store(strength, s.end);
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    UseLocalScale(s);
    return TweenManager::Current().Create(std::move(s));
}

TweenHandle Tween::PathPosition(Transform& t, std::span<const Vector3> points, float duration, int resolution)
{
    TweenSetup s = TransformSetup(t, TweenKind::Path, 3, duration);
    // End lanes stay unused for a path. The span goes to the path's Build inside Create, and the
    // start point is added in front once the tween begins.
    s.pathPoints = points;
    s.pathResolution = resolution;
    UsePosition(s);
    return TweenManager::Current().Create(std::move(s));
}

int Tween::Kill(const Object* target, bool complete)
{
    return TweenManager::Current().KillTarget(target, complete);
}
int Tween::Restart(const Object* target, bool includeDelay)
{
    return TweenManager::Current().RestartTarget(target, includeDelay);
}
bool Tween::IsTweening(const Object* target)
{
    return TweenManager::Current().IsTweening(target);
}
void Tween::KillAll(bool complete)
{
    TweenManager::Current().KillAll(complete);
}
int Tween::ActiveCount()
{
    return TweenManager::Current().ActiveCount();
}

} // namespace engine
