/*
 * Relays the engine button's click to the attached handlers and pulses the button's scale while
 * its animation player runs. The engine callback is hooked only while the component is enabled;
 * the handler list is separate and outlives that. PlayAnimation and DisableAnimation only switch
 * the player, and OnUpdate follows its state and does the scaling.
 */
#include "game/ui/HyperCasualButton.h"

#include <cmath>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game
{

namespace
{
constexpr float k_PulseAmount = 0.08f;
constexpr float k_TwoPi = 6.2831853f;
} // namespace

void HyperCasualButton::OnEnable()
{
    if (!m_Button) return;
    m_clickId = m_Button->onClick.Add(this, [this] { OnClick(); });
}

void HyperCasualButton::OnDisable()
{
    if (m_Button) m_Button->onClick.Remove(m_clickId);
    m_clickId = 0;
}

void HyperCasualButton::OnClick()
{
    // A handler may hide its own view and so detach handlers: walk the list as it was at the click.
    const std::vector<Action> snapshot = m_Action;
    // The owner is tested as its turn comes: a target destroyed by an earlier handler is skipped,
    // one merely detached still gets this click.
    for (const Action& a : snapshot)
        if (a.owner) a.fn();
}

void HyperCasualButton::DisableAnimation()
{
    if (m_Animation) m_Animation->SetEnabled(false);
}

void HyperCasualButton::PlayAnimation()
{
    if (!m_Animation) return;
    // DisableAnimation may have switched the player off, and OnUpdate pulses only while it is
    // enabled.
    m_Animation->SetEnabled(true);
    m_Animation->Play();
}

// The clip player's clip is a pulse of the button's scale.
void HyperCasualButton::OnUpdate()
{
    engine::AnimationPlayer* anim = m_Animation.Get();
    const bool playing = anim && anim->IsActiveAndEnabled() && anim->IsPlaying();
    engine::Transform& t = GetTransform();
    // Taken once, on the first frame of a pulse. Taking it every frame would read back a scaled
    // value and let the pulse compound.
    if (playing && !m_pulsing) m_restingScale = t.LocalScale();
    if (playing)
    {
        // A quarter through the clip the factor is 1.08, at three quarters 0.92.
        const float s = 1 + k_PulseAmount * std::sin(k_TwoPi * anim->NormalizedTime());
        t.SetLocalScale(m_restingScale * s);
    }
    else if (m_pulsing)
    {
        // First frame after the pulse ends: undo whatever scale it stopped at.
        t.SetLocalScale(m_restingScale);
    }
    m_pulsing = playing;
}

void HyperCasualButton::SetSprite(engine::Sprite* sp)
{
    if (!m_Button) return;
    if (auto* image = dynamic_cast<engine::UiImage*>(m_Button->TargetGraphic())) image->SetSprite(sp);
}

void HyperCasualButton::SetInteractable(bool isInteractable)
{
    if (m_Button) m_Button->SetInteractable(isInteractable);
}

void HyperCasualButton::Register(engine::Registry& r)
{
    r.Component<HyperCasualButton>("HyperCasualButton")
        .Field("m_Button", &HyperCasualButton::m_Button)
        .Field("m_Animation", &HyperCasualButton::m_Animation)
        .Method("PlayAnimation", &HyperCasualButton::PlayAnimation)
        .Method("DisableAnimation", &HyperCasualButton::DisableAnimation);
}

} // namespace game
