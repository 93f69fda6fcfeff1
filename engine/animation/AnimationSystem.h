#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"

namespace engine
{

class Animator;
class AnimationPlayer;

/// Advances the enabled animators and clip players of a runtime at FrameStage::Update (after the
/// components' per-frame steps, so flags set there show in the same frame). Components join when
/// enabled and leave when disabled.
class AnimationSystem final : public RuntimeModule
{
public:
    /// The current runtime's animation system.
    static AnimationSystem& Current();

    /// Lists an animator (once).
    void Add(Animator* animator);
    /// Unlists an animator.
    void Remove(const Animator* animator);
    /// Lists a clip player (once).
    void Add(AnimationPlayer* player);
    /// Unlists a clip player.
    void Remove(const AnimationPlayer* player);
    /// Advances everything by `dt` scaled seconds.
    void Update(float dt);
    /// Runs Update at FrameStage::Update.
    void OnStage(FrameStage stage, float dt) override;

    /// Animators and clip players listed now.
    std::size_t AnimatorCount() const { return m_animators.size(); }
    std::size_t PlayerCount() const { return m_players.size(); }

private:
    void Sweep();

    std::vector<Ref<Animator>> m_animators;
    std::vector<Ref<AnimationPlayer>> m_players;
    int m_depth = 0;
    bool m_dirty = false;
};

} // namespace engine
