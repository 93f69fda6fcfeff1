/*
 * Animates a score popup each time it is enabled and hands it back when done. OnEnable starts a
 * fade and a rise side by side; the end of the rise, at 1.3 s, returns the popup, by which time
 * the 1.2 s fade is over. SetText touches only the text and the amount, so it can follow
 * activation.
 */
#include "game/ui/CashDisplay.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/PoolObjectDef.h"

namespace game
{

void CashDisplay::SetText(int Amount)
{
    if (m_CashDisplayText) m_CashDisplayText->SetText("+ " + std::to_string(Amount));
    particleAmount = Amount;
}

void CashDisplay::OnEnable()
{
    if (engine::TextLabel* label = m_CashDisplayText.Get())
        engine::Tween::Alpha(
            label, [label] { return label->GetColor(); },
            [label](const engine::Color& c) { label->SetColor(c); }, 1.0f, k_FadeTime)
            .From();
    engine::RectTransform* rect = m_CashDisplayTextrectRect.Get();
    if (!rect) return;
    // Read before the tween starts. It supplies the x, so the label moves only vertically, from y
    // 0 up or down to where it rested.
    const engine::Vector2 resting = rect->AnchoredPosition();
    engine::Tween::AnchoredPosition(
        rect, [rect] { return rect->AnchoredPosition(); },
        [rect](const engine::Vector2& p) { rect->SetAnchoredPosition(p); }, engine::Vector2{resting.x, 0},
        k_RiseTime)
        .From()
        .OnComplete(
            [self = engine::Ref<CashDisplay>(this)]
            {
                // The popup may be gone by the time the rise ends. Without a pool it is merely
                // switched off.
                if (!self) return;
                if (PoolObjectDef* pool = self->m_poolObject.Get())
                    pool->returnObject(&self->GetObject(), false);
                else
                    self->GetObject().SetActive(false);
            });
}

void CashDisplay::OnDisable()
{
    if (m_CashDisplayText) engine::Tween::Restart(m_CashDisplayText.Get(), true);
}

void CashDisplay::Register(engine::Registry& r)
{
    r.Component<CashDisplay>("CashDisplay")
        .Field("m_CashDisplayText", &CashDisplay::m_CashDisplayText)
        .Field("m_poolObject", &CashDisplay::m_poolObject)
        .Field("m_CashDisplayTextrectRect", &CashDisplay::m_CashDisplayTextrectRect)
        .Field("m_ParticlepoolObject", &CashDisplay::m_ParticlepoolObject);
}

} // namespace game
