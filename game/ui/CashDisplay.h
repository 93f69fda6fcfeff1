#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class RectTransform;
class Registry;
class TextLabel;
} // namespace engine

namespace game
{

class PoolObjectDef;

// A score popup: "+ n" that rises and fades in each time it is taken from its pool, and goes back
// to the pool by itself when the rise ends.
class CashDisplay : public engine::Component
{
public:
    static constexpr float k_FadeTime = 1.2f;
    static constexpr float k_RiseTime = 1.3f;

    engine::Ref<engine::TextLabel> m_CashDisplayText;
    engine::Ref<PoolObjectDef> m_poolObject;
    engine::Ref<engine::RectTransform> m_CashDisplayTextrectRect;
    engine::Ref<PoolObjectDef> m_ParticlepoolObject;
    int particleAmount = 0;

    void SetText(int Amount);

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
