#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/RuntimeModule.h"

namespace engine
{

class PoseFollower;

/// Poses the started and enabled PoseFollowers of a runtime at FrameStage::Pose, after the
/// components' late steps: one pass over a dense list instead of a late step per part.
class PoseSystem final : public RuntimeModule
{
public:
    /// The current runtime's pose system.
    static PoseSystem& Current();

    /// Lists a follower (once).
    void Add(PoseFollower& follower);
    /// Unlists a follower.
    void Remove(PoseFollower& follower);
    /// Poses every listed follower.
    void Update();
    /// Runs Update at FrameStage::Pose.
    void OnStage(FrameStage stage, float dt) override;

    /// Followers listed now.
    std::size_t Count() const { return m_followers.size() - m_holes; }

private:
    void Compact();

    std::vector<PoseFollower*> m_followers;
    std::size_t m_holes = 0;
};

} // namespace engine
