#pragma once
#include <span>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace engine
{

class Transform;

namespace detail
{
/// How a tweened value type maps onto float lanes.
template <class V> struct TweenLanes;
/// A float: one lane.
template <> struct TweenLanes<float>
{
    static constexpr int k_Count = 1;
    static void Store(float v, float* l) { l[0] = v; }
    static float Load(const float* l) { return l[0]; }
};
/// A Vector2: x, y.
template <> struct TweenLanes<Vector2>
{
    static constexpr int k_Count = 2;
    static void Store(const Vector2& v, float* l)
    {
        l[0] = v.x;
        l[1] = v.y;
    }
    static Vector2 Load(const float* l) { return {l[0], l[1]}; }
};
/// A Vector3: x, y, z.
template <> struct TweenLanes<Vector3>
{
    static constexpr int k_Count = 3;
    static void Store(const Vector3& v, float* l)
    {
        l[0] = v.x;
        l[1] = v.y;
        l[2] = v.z;
    }
    static Vector3 Load(const float* l) { return {l[0], l[1], l[2]}; }
};
/// A Color: r, g, b, a.
template <> struct TweenLanes<Color>
{
    static constexpr int k_Count = 4;
    static void Store(const Color& c, float* l)
    {
        l[0] = c.r;
        l[1] = c.g;
        l[2] = c.b;
        l[3] = c.a;
    }
    static Color Load(const float* l) { return {l[0], l[1], l[2], l[3]}; }
};
} // namespace detail

/// The tween library's entry points. Every tween runs on scaled time at FrameStage::LateUpdate of
/// the current runtime, eases with OutQuad unless told otherwise, reads its start value when it
/// starts (after its delay) and is removed when it completes. A tween with a target is killed,
/// without touching anything, once its target is destroyed.
class Tween
{
public:
    /// Tweens a value read by `getter` and written by `setter` to `end` over `duration` seconds.
    template <class G, class S> static TweenHandle To(G&& getter, S&& setter, float end, float duration)
    {
        return Make<float>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A Vector2 through getter/setter.
    template <class G, class S>
    static TweenHandle To(G&& getter, S&& setter, const Vector2& end, float duration)
    {
        return Make<Vector2>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A Vector3 through getter/setter.
    template <class G, class S>
    static TweenHandle To(G&& getter, S&& setter, const Vector3& end, float duration)
    {
        return Make<Vector3>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A Color through getter/setter.
    template <class G, class S>
    static TweenHandle To(G&& getter, S&& setter, const Color& end, float duration)
    {
        return Make<Color>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// As above, owned by `target`: killed silently once `target` is destroyed; Kill(target) finds it.
    template <class G, class S>
    static TweenHandle To(Object* target, G&& getter, S&& setter, float end, float duration)
    {
        return Make<float>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A Vector2 owned by `target`.
    template <class G, class S>
    static TweenHandle To(Object* target, G&& getter, S&& setter, const Vector2& end, float duration)
    {
        return Make<Vector2>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A Vector3 owned by `target`.
    template <class G, class S>
    static TweenHandle To(Object* target, G&& getter, S&& setter, const Vector3& end, float duration)
    {
        return Make<Vector3>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A Color owned by `target`.
    template <class G, class S>
    static TweenHandle To(Object* target, G&& getter, S&& setter, const Color& end, float duration)
    {
        return Make<Color>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }

    /// World position of `t`.
    static TweenHandle Move(Transform& t, const Vector3& end, float duration);
    /// Local position of `t`.
    static TweenHandle MoveLocal(Transform& t, const Vector3& end, float duration);
    /// World x of `t`; y and z are left as they are at every step.
    static TweenHandle MoveX(Transform& t, float endX, float duration);
    /// Local scale of `t`.
    static TweenHandle Scale(Transform& t, const Vector3& end, float duration);
    /// World rotation of `t`.
    static TweenHandle Rotate(Transform& t, const Quaternion& end, float duration);
    /// Turns `t` (all axes) until its forward faces `towards`, fixed when the tween starts.
    static TweenHandle LookAt(Transform& t, const Vector3& towards, float duration,
                              const Vector3& up = Vector3::Up());
    /// Shakes the local position by up to `strength`, `vibrato` times, decaying back exactly to the start.
    static TweenHandle PunchPosition(Transform& t, const Vector3& strength, float duration, int vibrato = 10,
                                     float elasticity = 1);
    /// Shakes the local scale like PunchPosition.
    static TweenHandle PunchScale(Transform& t, const Vector3& strength, float duration, int vibrato = 10,
                                  float elasticity = 1);
    /// Moves the world position along a Catmull-Rom curve from where `t` is when the tween starts
    /// through every point of `points` (up to 15; a first point equal to the start is skipped), at
    /// constant speed; `resolution` = samples per segment.
    static TweenHandle PathPosition(Transform& t, std::span<const Vector3> points, float duration,
                                    int resolution = 10);

    /// A colour read and written through getter/setter, owned by `target`.
    template <class G, class S>
    static TweenHandle ColorTo(Object* target, G&& getter, S&& setter, const Color& end, float duration)
    {
        return Make<Color>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// Only the alpha of a colour (r, g, b are read back at every step and left as they are).
    template <class G, class S>
    static TweenHandle Alpha(Object* target, G&& getter, S&& setter, float endAlpha, float duration)
    {
        TweenSetup s;
        s.target = target;
        s.lanes = 1;
        s.end[0] = endAlpha;
        s.duration = duration;
        s.read = [g = getter](Object*, float* l) mutable { l[0] = static_cast<Color>(g()).a; };
        s.write = [g = std::forward<G>(getter), st = std::forward<S>(setter)](Object*, const float* l) mutable
        {
            Color c = g();
            c.a = l[0];
            st(c);
        };
        return TweenManager::Current().Create(std::move(s));
    }
    /// An image fill amount (a float) through getter/setter, owned by `target`.
    template <class G, class S>
    static TweenHandle FillAmount(Object* target, G&& getter, S&& setter, float end, float duration)
    {
        return Make<float>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A UI rectangle's anchored position through getter/setter, owned by `target`.
    template <class G, class S>
    static TweenHandle AnchoredPosition(Object* target, G&& getter, S&& setter, const Vector2& end,
                                        float duration)
    {
        return Make<Vector2>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }

    /// Kills every tween of `target` (jumping each to its end and completing it when `complete`).
    static int Kill(const Object* target, bool complete = false);
    /// Restarts every tween of `target` from its start value (delays included when `includeDelay`).
    static int Restart(const Object* target, bool includeDelay = true);
    /// True when some tween of `target` exists.
    static bool IsTweening(const Object* target);
    /// Kills every tween of the current runtime.
    static void KillAll(bool complete = false);
    /// Tweens alive in the current runtime.
    static int ActiveCount();

private:
    template <class V, class G, class S>
    static TweenHandle Make(Object* target, G&& getter, S&& setter, const V& end, float duration)
    {
        TweenSetup s;
        s.target = target;
        s.lanes = detail::TweenLanes<V>::k_Count;
        detail::TweenLanes<V>::Store(end, s.end);
        s.duration = duration;
        s.read = [g = std::forward<G>(getter)](Object*, float* l) mutable
        { detail::TweenLanes<V>::Store(static_cast<V>(g()), l); };
        s.write = [st = std::forward<S>(setter)](Object*, const float* l) mutable
        { st(detail::TweenLanes<V>::Load(l)); };
        return TweenManager::Current().Create(std::move(s));
    }
};

} // namespace engine
