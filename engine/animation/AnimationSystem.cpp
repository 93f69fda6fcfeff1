/*
 * Holds the lists of enabled animators and players and advances them once per update stage,
 * animators first. Components may come and go while a list is being walked, so removal only
 * empties an entry. Sweep erases the empty entries later, when no walk is running.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace engine
{
namespace
{

template <class T> void AddOnce(std::vector<Ref<T>>& list, T* item)
{
    // Skips an item already listed, which would otherwise advance twice per frame.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

// Removal only clears the entry: a step may disable another component while the list is walked.
template <class T> bool Clear(std::vector<Ref<T>>& list, const T* item)
{
    for (Ref<T>& r : list)
        if (r.Get() == item)
        {
            r.Reset();
            return true;
        }
    return false;
}

} // namespace

AnimationSystem& AnimationSystem::Current()
{
    return Runtime::Current().Module<AnimationSystem>();
}

void AnimationSystem::Add(Animator* animator)
{
    AddOnce(m_animators, animator);
}
void AnimationSystem::Add(AnimationPlayer* player)
{
    AddOnce(m_players, player);
}
void AnimationSystem::Remove(const Animator* animator)
{
    // The flag is or-ed in, so a removal that finds nothing does not cancel a sweep still owed.
    m_dirty |= Clear(m_animators, animator);
    Sweep();
}
void AnimationSystem::Remove(const AnimationPlayer* player)
{
    m_dirty |= Clear(m_players, player);
    Sweep();
}

void AnimationSystem::OnStage(FrameStage stage, float dt)
{
    if (stage == FrameStage::Update) Update(dt);
}

void AnimationSystem::Update(float dt)
{
    // A depth, not a flag, so that a nested Update cannot sweep the lists under the outer one.
    ++m_depth;
    // The size is fixed up front, so an animator added during the walk first advances in the next
    // update. Indexing stays valid if that addition reallocates the list.
    for (std::size_t i = 0, n = m_animators.size(); i < n; ++i)
    {
        Animator* a = m_animators[i].Get();
        if (!a)
            m_dirty = true;
        else if (a->IsActiveAndEnabled())
            a->Advance(dt);
    }
    for (std::size_t i = 0, n = m_players.size(); i < n; ++i)
    {
        AnimationPlayer* p = m_players[i].Get();
        if (!p)
            m_dirty = true;
        else if (p->IsActiveAndEnabled())
            p->Advance(dt);
    }
    --m_depth;
    Sweep();
}

void AnimationSystem::Sweep()
{
    // Erasing during a walk would shift entries and leave the loop's saved size too large, so the
    // outermost Update sweeps at its end.
    if (m_depth > 0 || !m_dirty) return;
    std::erase_if(m_animators, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(m_players, [](const Ref<AnimationPlayer>& r) { return !r; });
    m_dirty = false;
}

} // namespace engine
