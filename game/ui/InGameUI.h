#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/ui/View.h"

namespace engine
{
class TextLabel;
}

namespace game
{

class HUD;
class HyperCasualButton;
class PoolObjectDef;
class UnlockableObject;

// The in-level view: current and next level numbers, score popups where passengers scored, XP
// icons streaming to the mission's bar, and the notification button that opens the station map.
class InGameUI : public View
{
public:
    static constexpr float k_IconInterval = 0.1f;
    // The notification button slides in from this screen x.
    static constexpr float k_NotificationStartX = 1400;
    static constexpr float k_NotificationSlideTime = 0.7f;

    engine::Ref<HUD> hud;
    engine::Ref<PoolObjectDef> xpPrefab;
    engine::Ref<engine::TextLabel> m_LeftLevelText;
    engine::Ref<engine::TextLabel> m_RightLevelText;
    engine::Ref<PoolObjectDef> m_ParticlepoolObject;
    engine::Ref<engine::Transform> xpUIParent;
    engine::Ref<HyperCasualButton> NotificationButton;
    // Shared by every running icon stream: the latest score's amount and place.
    int particleAmount = 0;
    engine::Vector3 particlepos;

    // A popup showing `xpAmount` at `pos` and a stream of that many icons to the mission's bar.
    void GiveXPUI(const engine::Vector3& pos, int xpAmount);
    // Reveals the notification button with a slide in from the right.
    void ShowNotificationButton();

    static void Register(engine::Registry& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void OnNotificationButtonClick();
    void InstantiateParticles();
    engine::Routine spawnByDelay();
    // The object being unlocked now, or null.
    static UnlockableObject* Mission();
};

} // namespace game
