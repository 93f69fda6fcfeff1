/*
 * Chooses a body pose from named flags and triggers and moves its phase along. The setters only
 * store values and mark what has changed; Advance, called for each step, consumes triggers, runs
 * down the one-shot and otherwise falls back to the cached flag pose. A change of pose restarts
 * the phase, from which the wave for the following parts is derived on demand.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/math/Mathf.h"

namespace engine
{
namespace
{
} // namespace

Animator::Animator()
    : m_poseRules{{"Run", AnimatorPose::Run}, {"Walk", AnimatorPose::Walk}, {"Idle", AnimatorPose::Idle}},
      m_triggerRules{{"Cheer", AnimatorPose::Cheer, 1.5f}}
{
}

void Animator::Register(Registry& r)
{
    r.Component<Animator>("Animator")
        .Field("speed", &Animator::m_speed)
        .Field("defaultPose", &Animator::m_defaultPose)
        .Field("poseRules", &Animator::m_poseRules)
        .Field("triggerRules", &Animator::m_triggerRules)
        .Field("cycleSeconds", &Animator::m_cycleSeconds);
}

void Animator::OnEnable()
{
    m_flagPoseKnown = false; // scene data may have set the tables
    m_triggerSet = true;
    AnimationSystem::Current().Add(this);
}

void Animator::OnDisable()
{
    if (auto* system = Runtime::Current().FindModule<AnimationSystem>()) system->Remove(this);
}

Animator::Parameter* Animator::FindParameter(std::string_view name, bool trigger)
{
    // A flag and a trigger may share a name: the kind is compared too, so they are separate
    // entries. The pointer is good only until m_parameters grows.
    for (Parameter& p : m_parameters)
        if (p.trigger == trigger && p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, bool trigger) const
{
    for (const Parameter& p : m_parameters)
        if (p.trigger == trigger && p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value)
{
    m_flagPoseKnown = false;
    if (Parameter* p = FindParameter(name, false))
        p->value = value;
    else
        m_parameters.push_back({std::string(name), value, false});
}

bool Animator::GetBool(std::string_view name) const
{
    const Parameter* p = FindParameter(name, false);
    return p && p->value;
}

void Animator::SetTrigger(std::string_view name)
{
    m_triggerSet = true;
    if (Parameter* p = FindParameter(name, true))
        p->value = true;
    else
        m_parameters.push_back({std::string(name), true, true});
}

void Animator::ResetTrigger(std::string_view name)
{
    if (Parameter* p = FindParameter(name, true)) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    const Parameter* p = FindParameter(name, true);
    return p && p->value;
}

AnimatorPose Animator::FlagPose()
{
    if (m_flagPoseKnown) return m_flagPose;
    m_flagPose = m_defaultPose;
    // With both Run and Walk set, the default table gives Run, as its row comes first.
    for (const AnimatorPoseRule& rule : m_poseRules)
        if (GetBool(rule.flag))
        {
            m_flagPose = rule.pose;
            break;
        }
    m_flagPoseKnown = true;
    return m_flagPose;
}

float Animator::WaveAt(float phase)
{
    return std::sin(phase * (2 * Mathf::PI));
}

void Animator::UpdateWave() const
{
    m_wave = WaveAt(m_phase);
    m_wavePhase = m_phase;
}

void Animator::Advance(float dt)
{
    dt *= m_speed;
    bool restart = false;
    // There is no break: if two rows have their triggers set in one step, both are consumed and
    // the later row wins.
    for (std::size_t i = 0; m_triggerSet && i < m_triggerRules.size(); ++i)
    {
        Parameter* p = FindParameter(m_triggerRules[i].trigger, true);
        if (!p || !p->value) continue;
        p->value = false; // consumed
        m_oneShot = static_cast<int>(i);
        m_oneShotLeft = m_triggerRules[i].duration;
        restart = true;
    }
    m_triggerSet = false; // the rows consumed theirs; others wait for a row of their own
    // The starting step takes nothing off, so at speed 1 a 1.5 s pose with steps of 0.5 ends on
    // the third step after it.
    if (m_oneShot >= 0 && !restart)
    {
        m_oneShotLeft -= dt;
        if (m_oneShotLeft <= 0) m_oneShot = -1;
    }

    const AnimatorPose target =
        m_oneShot >= 0 ? m_triggerRules[static_cast<std::size_t>(m_oneShot)].pose : FlagPose();
    // A trigger fired again restarts even the pose already showing. The new pose is first shown at
    // phase 0, this step's dt being dropped.
    if (restart || target != m_pose)
    {
        m_pose = target;
        m_phase = 0;
        m_poseTime = 0;
        return;
    }
    m_poseTime += dt;
    const float cycle = CycleSeconds(m_pose);
    if (cycle > 0)
    {
        m_phase += dt / cycle;
        // Keeps the fraction: 0.9 + 0.2 wraps to 0.1, and with a negative speed -0.1 becomes 0.9.
        m_phase -= std::floor(m_phase);
        if (m_phase >= 1) m_phase = 0; // guards against rounding of tiny negative phases
    }
}

} // namespace engine
