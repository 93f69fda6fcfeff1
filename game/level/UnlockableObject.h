#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/framework/ObjectType.h"

namespace engine
{
class ParticleBurst;
class Registry;
class TextLabel;
class UiImage;
} // namespace engine

namespace game
{

// A station object unlocked with XP: a world-space progress bar while locked, a stand-in in the
// station until the unlock, the real object after it. Progress is stored under the type's name.
class UnlockableObject : public engine::Component
{
public:
    // Unlock XP the content forgot or got wrong falls back to this.
    static constexpr float k_DefaultUnlockXP = 10;
    // Scene data may ask for no more than this: each boarding brings one unit.
    static constexpr float k_MaxUnlockXP = 100000;
    // Stored once the bar has been filled, so the object reads as unlocked from then on.
    static constexpr float k_UnlockedBonus = 10;

    // Activated when this object becomes the mission; XP icons fly to it.
    engine::Ref<engine::SceneObject> m_ProgressBar;
    engine::Ref<engine::TextLabel> m_ProgressBarText;
    engine::Ref<engine::UiImage> m_ProgressFillBar;
    std::vector<engine::Ref<engine::ParticleBurst>> unlockParticles;
    engine::Ref<engine::SceneObject> m_LockedObject;
    // The fill bar's parent, punched on every progress step.
    engine::Ref<engine::Transform> imageTransform;
    engine::Ref<engine::SceneObject> m_OriginalObject;
    ObjectType m_Type = ObjectType::Train1;
    float m_UnlockXP = k_DefaultUnlockXP;
    // The unlock sequence has run in this scene.
    bool isOpen = false;
    bool isShaking = false;
    // Running progress, from the stored progress on.
    float tempXP = 0;

    // One progress step; a full bar runs the unlock sequence once.
    void UpdateProgressBar(float amount);
    // Shows the unlocked state.
    virtual void UnlockObject();
    // Shows the unlocked state when the stored progress says so.
    virtual void CheckForUnlock();
    bool isUnlocked() const;
    void EnableCanvas();
    // The unlock XP in use: m_UnlockXP, or the default when that is not positive.
    float UnlockXP() const;
    // The bar's fill for a progress value: progress over unlock XP, held within 0..1.
    float FillFor(float progress) const;
    // "40%" for a fill of 0.4.
    static std::string PercentText(float fill);

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;
    void OnStart() override;

    float StoredProgress() const;
    void StoreProgress(float value) const;

private:
    void ShowProgress();
    void Punch();
    void RunUnlockSequence();
};

} // namespace game
