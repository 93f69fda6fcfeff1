#include "engine/animation/PoseSystem.h"

#include "engine/animation/PoseFollower.h"
#include "engine/core/Runtime.h"

namespace engine
{

PoseSystem& PoseSystem::Current()
{
    return Runtime::Current().Module<PoseSystem>();
}

void PoseSystem::Add(PoseFollower& follower)
{
    if (follower.m_poseSlot >= 0) return;
    follower.m_poseSlot = static_cast<int>(m_followers.size());
    m_followers.push_back(&follower);
}

void PoseSystem::Remove(PoseFollower& follower)
{
    if (follower.m_poseSlot < 0) return;
    // Only the entry is cleared (a follower may leave while the list is walked); holes close at
    // the next walk, so unloading a scene's thousands of followers stays linear.
    m_followers[static_cast<std::size_t>(follower.m_poseSlot)] = nullptr;
    follower.m_poseSlot = -1;
    ++m_holes;
}

void PoseSystem::OnStage(FrameStage stage, float dt)
{
    (void)dt;
    if (stage == FrameStage::Pose) Update();
}

void PoseSystem::Update()
{
    Compact();
    // Followers listed during the walk wait for the next frame.
    for (std::size_t i = 0, n = m_followers.size(); i < n; ++i)
        if (PoseFollower* f = m_followers[i]) f->TakePose();
}

void PoseSystem::Compact()
{
    if (m_holes == 0) return;
    std::size_t out = 0;
    for (PoseFollower* f : m_followers)
        if (f)
        {
            f->m_poseSlot = static_cast<int>(out);
            m_followers[out++] = f;
        }
    m_followers.resize(out);
    m_holes = 0;
}

} // namespace engine
