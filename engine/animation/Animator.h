#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorPose.h"
#include "engine/animation/AnimatorPoseRule.h"
#include "engine/animation/AnimatorTriggerRule.h"
#include "engine/core/Component.h"

namespace engine
{

class Registry;

/// Body animation state: bool flags and triggers by name choose a pose, whose phase in [0, 1)
/// advances with scaled time × speed. Flags map to poses through an ordered table (default: "Run",
/// "Walk", "Idle"; none set → the default pose); a trigger with a row in the trigger table (default:
/// "Cheer" → Cheer for 1.5 s) plays its pose once, then the flags choose again. Advances at
/// FrameStage::Update while enabled; a disabled animator holds its pose.
class Animator : public Component
{
public:
    /// An animator with the default flag table (Run, Walk, Idle) and trigger table (Cheer).
    Animator();

    /// Scene-data fields: speed, defaultPose, poseRules, triggerRules, cycleSeconds.
    static void Register(Registry& r);

    /// Sets a bool flag (unknown names are added).
    void SetBool(std::string_view name, bool value);
    /// A bool flag; false for names never set.
    bool GetBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a trigger row consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    /// Clears a trigger.
    void ResetTrigger(std::string_view name);
    /// True while a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;

    /// The pose to draw.
    AnimatorPose Pose() const { return m_pose; }
    /// Progress through the pose's cycle, in [0, 1).
    float Phase() const { return m_phase; }
    /// sin(2π × phase): the swing of a cycle at `phase`.
    static float WaveAt(float phase);
    /// WaveAt(Phase()), worked out once for all the parts that follow this animator.
    float Wave() const
    {
        if (m_wavePhase != m_phase) UpdateWave();
        return m_wave;
    }
    /// Seconds (scaled, × speed) spent in the current pose.
    float PoseTime() const { return m_poseTime; }
    /// True while a triggered one-shot pose plays.
    bool InOneShot() const { return m_oneShot >= 0; }

    /// Playback speed multiplier (default 1).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// Pose when no flag of the table is set.
    AnimatorPose DefaultPose() const { return m_defaultPose; }
    void SetDefaultPose(AnimatorPose pose)
    {
        m_defaultPose = pose;
        m_flagPoseKnown = false;
    }
    /// Flag table, first set row wins.
    const std::vector<AnimatorPoseRule>& PoseRules() const { return m_poseRules; }
    void SetPoseRules(std::vector<AnimatorPoseRule> rules)
    {
        m_poseRules = std::move(rules);
        m_flagPoseKnown = false;
    }
    /// Trigger table.
    const std::vector<AnimatorTriggerRule>& TriggerRules() const { return m_triggerRules; }
    void SetTriggerRules(std::vector<AnimatorTriggerRule> rules)
    {
        m_triggerRules = std::move(rules);
        m_triggerSet = true; // a trigger set before may have a row now
    }
    /// Seconds one cycle of `pose` takes at speed 1.
    float CycleSeconds(AnimatorPose pose) const { return m_cycleSeconds[static_cast<std::size_t>(pose)]; }
    void SetCycleSeconds(AnimatorPose pose, float seconds)
    {
        m_cycleSeconds[static_cast<std::size_t>(pose)] = seconds;
    }

    /// One animation step of `dt` scaled seconds (the animation module calls it).
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter
    {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    Parameter* FindParameter(std::string_view name, bool trigger);
    const Parameter* FindParameter(std::string_view name, bool trigger) const;
    AnimatorPose FlagPose();
    void UpdateWave() const;

    float m_speed = 1;
    AnimatorPose m_defaultPose = AnimatorPose::Idle;
    std::vector<AnimatorPoseRule> m_poseRules;
    std::vector<AnimatorTriggerRule> m_triggerRules;
    std::array<float, k_AnimatorPoseCount> m_cycleSeconds = {2.0f, 1.0f, 0.6f, 0.5f};

    std::vector<Parameter> m_parameters;
    AnimatorPose m_pose = AnimatorPose::Idle;
    float m_phase = 0;
    // Wave() for the phase it was worked out at (sin 0 = 0).
    mutable float m_wave = 0;
    mutable float m_wavePhase = 0;
    float m_poseTime = 0;
    int m_oneShot = -1; // index into m_triggerRules
    float m_oneShotLeft = 0;
    // The flags' pose is looked up by name only after a flag or the table changed, and the trigger
    // table only after a trigger was set: most frames change neither.
    AnimatorPose m_flagPose = AnimatorPose::Idle;
    bool m_flagPoseKnown = false;
    bool m_triggerSet = true;
};

} // namespace engine
