/*
 * Keeps tweens in reusable slots and advances them once per LateUpdate. Create fills a slot and
 * lists it in m_active; Update then calls Step, which waits out the delay, captures start values
 * through Begin, writes a value through Apply and ends through Finish and Free. A slot's
 * generation ties it to its handles and list entries: freeing sets it to 0, so old references stop
 * matching at once. Callbacks may create, kill or restart tweens in the middle of a pass, so
 * m_updateDepth marks a running pass and Sweep postpones slot reuse and list cleanup until the
 * outermost one ends.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine
{
namespace
{

// Process-wide, so a handle kept from an earlier runtime never matches a slot of a later one.
std::uint32_t NextGeneration()
{
    static std::uint32_t next = 0;
    // Zero marks a free slot and an empty handle, so the counter skips it when it wraps.
    if (++next == 0) ++next;
    return next;
}

Quaternion ToQuaternion(const float* l)
{
    return {l[0], l[1], l[2], l[3]};
}
void FromQuaternion(const Quaternion& q, float* l)
{
    l[0] = q.x;
    l[1] = q.y;
    l[2] = q.z;
    l[3] = q.w;
}

// A sine with `vibrato` full swings, shrunk linearly to nothing at t = 1, with `elasticity`
// scaling only the negative half. With vibrato 10 and elasticity 0.5, t = 0.025 gives 1 * 0.975 =
// 0.975 and t = 0.075 gives -0.5 * 0.925 = -0.4625. Elasticity 0 keeps the motion on one side.
float PunchWave(float t, int vibrato, float elasticity)
{
    float s = std::sin(2.0f * Mathf::PI * static_cast<float>(vibrato) * t);
    if (s < 0) s *= elasticity;
    return s * (1.0f - t);
}

// From swaps start and end, which needs an end of the same sort as the start. A punch strength, a
// point to face or a path does not qualify.
bool TakesFrom(TweenKind kind)
{
    return kind == TweenKind::Value || kind == TweenKind::Rotation;
}

} // namespace

TweenManager::TweenManager()
{
    AddBlock();
}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current()
{
    return Runtime::Current().Module<TweenManager>();
}

void TweenManager::AddBlock()
{
    // Taken before the push, so it is the index of the new block's first slot.
    const auto base = static_cast<std::uint32_t>(Capacity());
    // Each block is its own allocation, so a Slot reference stays valid when a callback creates
    // tweens and m_blocks grows.
    m_blocks.push_back(std::make_unique<Slot[]>(k_BlockSize));
    const std::size_t capacity = Capacity();
    // Reserving up front keeps later pushes to the free lists from allocating. m_active gets twice
    // the capacity because it also holds stale entries until a sweep.
    m_free.reserve(capacity);
    m_pendingFree.reserve(capacity);
    m_active.reserve(capacity * 2);
    // Pushed from high to low so that the lowest index is on top and is handed out first.
    for (std::uint32_t i = k_BlockSize; i > 0; --i)
        m_free.push_back(base + i - 1);
}

TweenManager::Slot* TweenManager::Find(TweenHandle h) const
{
    // The index is checked before At uses it, and generation 0 is refused because it would
    // otherwise match a free slot.
    if (h.Generation() == 0 || h.Index() >= Capacity()) return nullptr;
    Slot& s = At(h.Index());
    return s.generation == h.Generation() ? &s : nullptr;
}

// Gives an index rather than a pointer, because growing m_paths can move the paths.
std::int32_t TweenManager::AllocPath()
{
    if (m_freePaths.empty())
    {
        m_paths.emplace_back();
        // Makes room for every path index now, so that Free can return one without allocating.
        m_freePaths.reserve(m_paths.capacity());
        return static_cast<std::int32_t>(m_paths.size() - 1);
    }
    const std::int32_t i = m_freePaths.back();
    m_freePaths.pop_back();
    return i;
}

TweenHandle TweenManager::Create(TweenSetup&& setup)
{
    // A full list is first cleared of stale entries, which may avoid growing it. During a pass
    // this must not happen, as the loops walk the list by position.
    if (m_updateDepth == 0 && m_active.size() >= m_active.capacity()) Sweep();
    if (m_free.empty()) AddBlock();
    const std::uint32_t index = m_free.back();
    m_free.pop_back();
    Slot& s = At(index);
    // A reused slot gets a new generation, so handles to its former tween do not match. Every
    // other field is also set again here, since the slot still holds old values.
    s.generation = NextGeneration();
    s.kind = setup.kind;
    // The start, end and scratch arrays hold four floats, so the lane count must stay within 1 to
    // 4.
    s.lanes = static_cast<std::uint8_t>(std::clamp(setup.lanes, 1, 4));
    s.ease = Ease::OutQuad;
    s.loopType = LoopType::Restart;
    s.hasTarget = setup.target != nullptr;
    s.target.Reset(setup.target);
    s.started = s.from = s.paused = s.ignoreTimeScale = false;
    s.loops = 1;
    s.vibrato = setup.vibrato;
    s.elasticity = setup.elasticity;
    s.duration = setup.duration;
    s.delay = 0;
    s.elapsed = 0;
    std::copy(setup.end, setup.end + 4, s.end);
    std::fill(s.start, s.start + 4, 0.0f);
    s.up = setup.up;
    s.resolution = setup.pathResolution;
    s.path = -1;
    if (s.kind == TweenKind::Path)
    {
        s.path = AllocPath();
        // One place is left free for the start point that Begin puts in front; points beyond the
        // limit are dropped. Resolution 1 will do here because Begin builds the path again with
        // the real one.
        const int count = std::min(static_cast<int>(setup.pathPoints.size()), TweenPath::k_MaxPoints - 1);
        m_paths[static_cast<std::size_t>(s.path)].Build(setup.pathPoints.data(), count, 1);
    }
    s.read = std::move(setup.read);
    s.write = std::move(setup.write);
    s.onUpdate.Reset();
    s.onComplete.Reset();
    m_active.push_back({index, s.generation});
    ++m_liveCount;
    return {index, s.generation};
}

void TweenManager::OnStage(FrameStage stage, float dt)
{
    if (stage == FrameStage::LateUpdate) Update(dt, Runtime::Current().GetClock().unscaledDeltaTime);
}

void TweenManager::Update(float dt, float unscaledDt)
{
    // While this is above zero, Free keeps callables alive and Sweep returns early, so nothing
    // running is destroyed and no slot is reused.
    ++m_updateDepth;
    // Tweens made by callbacks during this pass start with the next one.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Copied, not referenced: a callback that creates a tween can make m_active reallocate.
        const Entry e = m_active[i];
        Slot& s = At(e.index);
        if (s.generation != e.generation) continue;
        Step(s, e.index, s.ignoreTimeScale ? unscaledDt : dt);
    }
    --m_updateDepth;
    Sweep();
}

// Captures what is only known once the delay is over. It runs once per tween, as `started` stays
// set through a restart; a second LookAt run would take the stored rotation for a point.
void TweenManager::Begin(Slot& s)
{
    s.started = true;
    // SetFrom has already filled both start and end.
    if (s.from) return;
    Object* target = s.target.Get();
    switch (s.kind)
    {
    case TweenKind::Value:
    case TweenKind::Rotation:
    case TweenKind::Punch:
        s.read(target, s.start);
        break;
    case TweenKind::LookAt:
    {
        s.read(target, s.start);
        auto* t = static_cast<Transform*>(target);
        const Vector3 towards{s.end[0], s.end[1], s.end[2]};
        const Vector3 dir = t ? towards - t->Position() : Vector3::Forward();
        // A transform already at the point has no direction to face, so its start rotation becomes
        // the end and it holds still.
        FromQuaternion(dir.SqrMagnitude() > 0 ? Quaternion::LookRotation(dir, s.up) : ToQuaternion(s.start),
                       s.end);
        break;
    }
    case TweenKind::Path:
    {
        s.read(target, s.start);
        TweenPath& path = m_paths[static_cast<std::size_t>(s.path)];
        // Points are gathered in a local array because Build overwrites the path they are read
        // from. With the start at (0, 0, 0) and points (0, 0, 0) and (1, 0, 0), the first is
        // skipped and two points remain.
        Vector3 points[TweenPath::k_MaxPoints];
        points[0] = {s.start[0], s.start[1], s.start[2]};
        int count = 1;
        for (int i = 0; i < path.PointCount(); ++i)
            if (i > 0 || path.Point(i) != points[0]) points[count++] = path.Point(i); // start given twice
        path.Build(points, count, s.resolution);
        break;
    }
    }
}

void TweenManager::Apply(Slot& s, float local)
{
    // The ends bypass the ease, so progress 0 and 1 give exactly 0 and 1.
    const float e = local >= 1 ? 1.0f : (local <= 0 ? 0.0f : EaseValue(s.ease, local));
    float v[4] = {};
    switch (s.kind)
    {
    case TweenKind::Value:
        // The end lanes are copied at e = 1 because start + (end - start) can round to something
        // else. Between, start 10, end 20 and e 0.75 give 17.5. An eased value above 1 overshoots
        // here, whereas rotations stop at the end.
        for (int i = 0; i < s.lanes; ++i)
            v[i] = e == 1 ? s.end[i] : (e == 0 ? s.start[i] : s.start[i] + (s.end[i] - s.start[i]) * e);
        break;
    case TweenKind::Rotation:
    case TweenKind::LookAt:
    {
        const Quaternion a = ToQuaternion(s.start), b = ToQuaternion(s.end);
        FromQuaternion(e >= 1 ? b : (e <= 0 ? a : Quaternion::Slerp(a, b, e)), v);
        break;
    }
    case TweenKind::Punch:
    {
        // The eased progress drives the wave. At the end it is forced to zero, so the start value
        // returns exactly, without sine rounding.
        const float w = local >= 1 ? 0.0f : PunchWave(e, s.vibrato, s.elasticity);
        for (int i = 0; i < s.lanes; ++i)
            v[i] = w == 0 ? s.start[i] : s.start[i] + s.end[i] * w;
        break;
    }
    case TweenKind::Path:
    {
        const Vector3 p = m_paths[static_cast<std::size_t>(s.path)].Evaluate(e);
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
        break;
    }
    }
    s.write(s.target.Get(), v);
}

void TweenManager::Step(Slot& s, std::uint32_t index, float dt)
{
    if (s.paused) return;
    if (s.hasTarget && !s.target)
    {
        Free(s, index); // its target is gone: never touch it again
        return;
    }
    // Elapsed time includes the delay and stands still while paused.
    s.elapsed += dt;
    if (s.elapsed + 1e-6 < s.delay) return;
    if (!s.started) Begin(s);

    const double active = std::max(0.0, s.elapsed - s.delay);
    // Within a microsecond of the end counts as the end, whatever the rounding of the frame times.
    const double progress =
        s.duration > 0 ? (active + 1e-6) / s.duration : std::numeric_limits<double>::infinity();
    bool done = false;
    float local = 1;
    long loop = 0;
    // Endless loops have no `done` state. With no duration, local stays 1 and the end value is
    // written at every step.
    if (s.loops < 0)
    {
        if (s.duration > 0)
        {
            loop = static_cast<long>(std::floor(progress));
            local = static_cast<float>(progress - static_cast<double>(loop));
        }
    }
    else
    {
        // Whole part of progress is the loop, the rest the position in it. Duration 2 and 2.5
        // active seconds give progress 1.25: loop 1, local 0.25, which Yoyo turns into 0.75. A
        // finished tween reports its last loop with local 1, so Yoyo with two loops ends on the
        // start value.
        const int total = std::max(s.loops, 1);
        if (progress >= static_cast<double>(total))
        {
            done = true;
            loop = total - 1;
        }
        else
        {
            loop = static_cast<long>(progress);
            local = static_cast<float>(progress - static_cast<double>(loop));
        }
    }
    if (s.loopType == LoopType::Yoyo && (loop & 1)) local = 1 - local;

    // Remembered for the check after the callback: a kill clears the generation and a restart
    // rewinds the elapsed time. Going on regardless would free the slot twice or end a tween that
    // was just restarted.
    const std::uint32_t generation = s.generation;
    const double elapsed = s.elapsed;
    Apply(s, local);
    if (s.onUpdate) s.onUpdate();
    // The step callback may have killed or restarted this tween.
    if (s.generation != generation || s.elapsed != elapsed) return;
    if (done) Finish(s, index, false, true);
}

// Step passes jumpToEnd false because it has just written the last value; a completing kill passes
// true. With a destroyed target, neither the write nor the completion callback happens.
void TweenManager::Finish(Slot& s, std::uint32_t index, bool jumpToEnd, bool runComplete)
{
    const bool targetAlive = !s.hasTarget || s.target;
    if (jumpToEnd && targetAlive)
    {
        // A tween killed during its delay has no start values yet, and Apply needs them.
        if (!s.started) Begin(s);
        // Matches where Step would stop: an even number of Yoyo loops ends at the start. Endless
        // loops count as ending at the end value.
        const bool endsAtStart =
            s.loops > 1 && s.loopType == LoopType::Yoyo && ((std::max(s.loops, 1) - 1) & 1) != 0;
        Apply(s, endsAtStart ? 0.0f : 1.0f);
    }
    TweenCallback complete;
    // Moved out before Free, which may reset it, and called after it, so the callback finds the
    // tween already inactive and can create a new one.
    if (runComplete && targetAlive) complete = std::move(s.onComplete);
    Free(s, index);
    if (complete) complete();
}

void TweenManager::Free(Slot& s, std::uint32_t index)
{
    // Invalidates handles and list entries at once; the m_active entry itself remains until the
    // next sweep.
    s.generation = 0;
    s.target.Reset();
    --m_liveCount;
    if (s.path >= 0)
    {
        m_freePaths.push_back(s.path);
        s.path = -1;
    }
    // A callable may be running right now (a step callback killing its own tween): keep the slot's
    // callables until the pass is over.
    if (m_updateDepth > 0)
    {
        m_pendingFree.push_back(index);
        return;
    }
    s.read.Reset();
    s.write.Reset();
    s.onUpdate.Reset();
    s.onComplete.Reset();
    m_free.push_back(index);
}

// Does nothing inside a pass, so nested calls are harmless and the outermost one cleans up. Slots
// freed during the pass drop their callables and become reusable only here.
void TweenManager::Sweep()
{
    if (m_updateDepth > 0) return;
    for (std::uint32_t index : m_pendingFree)
    {
        Slot& s = At(index);
        s.read.Reset();
        s.write.Reset();
        s.onUpdate.Reset();
        s.onComplete.Reset();
        m_free.push_back(index);
    }
    m_pendingFree.clear();
    std::erase_if(m_active, [this](const Entry& e) { return At(e.index).generation != e.generation; });
}

void TweenManager::RestartSlot(Slot& s, bool includeDelay)
{
    // Without the delay, elapsed is set to its end, which makes the active time 0.
    s.elapsed = includeDelay ? 0 : s.delay;
    // Before the tween has started, the start lanes are still zeros unless From filled them, and
    // writing those would move the target.
    if ((s.started || s.from) && (!s.hasTarget || s.target))
    {
        float v[4];
        std::copy(s.start, s.start + 4, v);
        s.write(s.target.Get(), v);
    }
}

bool TweenManager::IsActive(TweenHandle h) const
{
    return Find(h) != nullptr;
}

void TweenManager::SetEase(TweenHandle h, Ease ease)
{
    if (Slot* s = Find(h)) s->ease = ease;
}
void TweenManager::SetDelay(TweenHandle h, float seconds)
{
    // Active time is elapsed minus delay, so changing the delay of a running tween shifts its
    // progress.
    if (Slot* s = Find(h)) s->delay = std::max(0.0f, seconds);
}
void TweenManager::SetLoops(TweenHandle h, int loops, LoopType type)
{
    if (Slot* s = Find(h))
    {
        // Any negative count means forever, and 0 counts as 1.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
}
void TweenManager::SetIgnoreTimeScale(TweenHandle h, bool ignore)
{
    if (Slot* s = Find(h)) s->ignoreTimeScale = ignore;
}
void TweenManager::SetPaused(TweenHandle h, bool paused)
{
    if (Slot* s = Find(h)) s->paused = paused;
}
void TweenManager::SetOnUpdate(TweenHandle h, TweenCallback fn)
{
    if (Slot* s = Find(h)) s->onUpdate = std::move(fn);
}
void TweenManager::SetOnComplete(TweenHandle h, TweenCallback fn)
{
    if (Slot* s = Find(h)) s->onComplete = std::move(fn);
}

// Swaps the roles of the two ends: with x at 2 and a goal of 5, start becomes 5, end becomes 2 and
// x jumps to 5, staying there through any delay. A second call or one after the start is ignored,
// since it would swap again.
void TweenManager::SetFrom(TweenHandle h)
{
    Slot* s = Find(h);
    if (!s || s->from || s->started || !TakesFrom(s->kind)) return;
    if (s->hasTarget && !s->target) return;
    float current[4] = {};
    s->read(s->target.Get(), current);
    std::copy(s->end, s->end + 4, s->start);
    std::copy(current, current + 4, s->end);
    s->from = true;
    float v[4];
    std::copy(s->start, s->start + 4, v);
    s->write(s->target.Get(), v); // jump now, so the end value never shows before the tween runs
}

void TweenManager::Kill(TweenHandle h, bool complete)
{
    if (Slot* s = Find(h)) Finish(*s, h.Index(), complete, complete);
}

void TweenManager::Restart(TweenHandle h, bool includeDelay)
{
    if (Slot* s = Find(h)) RestartSlot(*s, includeDelay);
}

int TweenManager::KillTarget(const Object* target, bool complete)
{
    // Null is not a way to reach tweens without a target; they are left alone.
    if (!target) return 0;
    int n = 0;
    ++m_updateDepth; // completion callbacks may make or kill tweens while we walk the list
    // The count is fixed beforehand, so tweens that completion callbacks create for this target
    // survive.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Entry e = m_active[i];
        Slot& s = At(e.index);
        if (s.generation != e.generation || !s.hasTarget || s.target.Get() != target) continue;
        Finish(s, e.index, complete, complete);
        ++n;
    }
    --m_updateDepth;
    Sweep();
    return n;
}

int TweenManager::RestartTarget(const Object* target, bool includeDelay)
{
    if (!target) return 0;
    int n = 0;
    // The setters called by RestartSlot may run caller code that kills or creates tweens, so this
    // walk is guarded as a pass too.
    ++m_updateDepth;
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Entry e = m_active[i];
        Slot& s = At(e.index);
        if (s.generation != e.generation || !s.hasTarget || s.target.Get() != target) continue;
        RestartSlot(s, includeDelay);
        ++n;
    }
    --m_updateDepth;
    Sweep();
    return n;
}

bool TweenManager::IsTweening(const Object* target) const
{
    if (!target) return false;
    for (const Entry& e : m_active)
    {
        const Slot& s = At(e.index);
        // Entries of ended tweens linger until a sweep, so the generation must match before the
        // target counts.
        if (s.generation == e.generation && s.hasTarget && s.target.Get() == target) return true;
    }
    return false;
}

void TweenManager::KillAll(bool complete)
{
    ++m_updateDepth;
    // Tweens created by completion callbacks lie beyond this count and stay alive.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Entry e = m_active[i];
        Slot& s = At(e.index);
        if (s.generation == e.generation) Finish(s, e.index, complete, complete);
    }
    --m_updateDepth;
    Sweep();
}

} // namespace engine
