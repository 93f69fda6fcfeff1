/*
 * Tracks progress towards unlocking one object and swaps its locked form for the real one.
 * UpdateProgressBar adds a step, redraws the bar, stores the total and, on a full bar, runs the
 * unlock sequence, which also moves MissionCreator on to its next object. At scene start the
 * stored total is read back, and an object already past its threshold is opened without the
 * sequence. UnlockObject and CheckForUnlock are the parts that TrainUnlock replaces.
 */
#include "game/level/UnlockableObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/level/MissionCreator.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/Escalator.h"

namespace game
{

namespace
{
constexpr float k_PunchScale = 0.15f;
constexpr float k_PunchTime = 0.2f;
constexpr int k_PunchVibrato = 10;
constexpr float k_PunchElasticity = 1;
constexpr float k_RevealTime = 0.7f;
} // namespace

void UnlockableObject::OnCreate()
{
    // Only reports the bad value; the field stays as it is and UnlockXP() supplies the default on
    // each read.
    if (m_UnlockXP > 0) return;
    engine::Log::Error("UnlockableObject on \"" + GetObject().Name() + "\": m_UnlockXP " +
                       std::to_string(m_UnlockXP) + " is not positive; using " +
                       std::to_string(k_DefaultUnlockXP));
}

void UnlockableObject::OnStart()
{
    // The punch scales the fill image's parent, so the whole bar jumps and not just the fill.
    if (m_ProgressFillBar) imageTransform.Reset(m_ProgressFillBar->GetTransform().Parent());
    // Loaded before ShowProgress, which draws from tempXP.
    tempXP = StoredProgress();
    ShowProgress();
    CheckForUnlock();
}

float UnlockableObject::UnlockXP() const
{
    return m_UnlockXP > 0 ? m_UnlockXP : k_DefaultUnlockXP;
}

// With an unlock XP of 30, a progress of 12 gives 0.4. Totals past the threshold are held at 1.
float UnlockableObject::FillFor(float progress) const
{
    // From the total, not from summed steps: repeated float steps never quite reach 1.
    return std::clamp(progress / UnlockXP(), 0.0f, 1.0f);
}

// A fill of 0.996 rounds to 100 and is shown as 99%, while 0.4 gives 40%.
std::string UnlockableObject::PercentText(float fill)
{
    long percent = std::lround(fill * 100);
    // "100%" only on a full bar: a bar one step short must not look done.
    if (fill < 1 && percent >= 100) percent = 99;
    return std::to_string(percent) + "%";
}

float UnlockableObject::StoredProgress() const
{
    const SaveManager* save = SaveManager::Instance();
    // Without a save manager progress reads as 0, so the object counts as locked.
    return save ? save->GetUnlockableObjectProgress(m_Type) : 0.0f;
}

void UnlockableObject::StoreProgress(float value) const
{
    if (SaveManager* save = SaveManager::Instance()) save->SetUnlockableObjectProgress(m_Type, value);
}

bool UnlockableObject::isUnlocked() const
{
    // Asks the save and not tempXP, so MissionCreator gets the right answer before this object has
    // started.
    return StoredProgress() >= UnlockXP();
}

void UnlockableObject::ShowProgress()
{
    const float fill = FillFor(tempXP);
    if (m_ProgressFillBar) m_ProgressFillBar->SetFillAmount(fill);
    if (m_ProgressBarText) m_ProgressBarText->SetText(PercentText(fill));
}

void UnlockableObject::UpdateProgressBar(float amount)
{
    tempXP += amount;
    ShowProgress();
    // Stored on every step, so a half-filled bar survives leaving the scene.
    StoreProgress(tempXP);
    Punch();
    // With an unlock XP of 10, a step of 1 on a total of 9 fills the bar and unlocks. isOpen keeps
    // later steps from running the sequence again.
    if (FillFor(tempXP) >= 1 && !isOpen) RunUnlockSequence();
}

void UnlockableObject::Punch()
{
    engine::Transform* target = imageTransform.Get();
    // Steps that arrive within the 0.2 seconds of a running punch do not start another, so two
    // tweens never pull at the same scale.
    if (isShaking || !target) return;
    isShaking = true;
    engine::Tween::PunchScale(*target, {k_PunchScale, k_PunchScale, k_PunchScale}, k_PunchTime,
                              k_PunchVibrato, k_PunchElasticity)
        .OnComplete(
            [self = engine::Ref<UnlockableObject>(this)]
            {
                // The tween may finish after this object is gone, hence the Ref and the test.
                if (self) self->isShaking = false;
            });
}

void UnlockableObject::RunUnlockSequence()
{
    // Comes first because it activates the object that the reveal below grows from zero scale.
    UnlockObject();
    if (engine::SceneObject* shown = m_OriginalObject.Get())
        engine::Tween::Scale(shown->GetTransform(), engine::Vector3::Zero(), k_RevealTime)
            .SetEase(engine::Ease::InOutElastic)
            .From();
    if (GameManager* level = GameManager::Instance())
        if (MissionCreator* missions = level->m_MissionCreator.Get()) missions->GetNextObjectToUnlock();
    isOpen = true;
    for (const auto& particles : unlockParticles)
        if (particles) particles->Play();
    // Replaces the total stored by UpdateProgressBar with the threshold plus the bonus; tempXP
    // keeps its own value.
    StoreProgress(UnlockXP() + k_UnlockedBonus);
}

// Shared by the live unlock and the restore at scene start, so it plays no effects and stores
// nothing.
void UnlockableObject::UnlockObject()
{
    if (m_LockedObject) m_LockedObject->SetActive(false);
    engine::SceneObject* original = m_OriginalObject.Get();
    if (!original) return;
    original->SetActive(true);
    // Only this type goes on to add a spawn point for passengers; for the others the swap is
    // complete.
    if (m_Type != ObjectType::Escalator1) return;
    AISpawner* spawner = AISpawner::Instance();
    auto* escalator = original->GetComponentInChildren<Escalator>(true);
    if (!spawner || !escalator) return;
    // Unlocked once per scene at most, but a spawn point must never be listed twice.
    auto& list = spawner->escalators;
    // Entries are compared by pointer, so the same component is added once however often this
    // runs.
    if (std::none_of(list.begin(), list.end(), [escalator](const auto& e) { return e.Get() == escalator; }))
        list.emplace_back(escalator);
}

// Restores an earlier unlock quietly: no reveal, no particles and no change of mission.
void UnlockableObject::CheckForUnlock()
{
    if (isUnlocked()) UnlockObject();
}

// MissionCreator calls this on the object it selects, which brings up the bar of the current
// mission.
void UnlockableObject::EnableCanvas()
{
    if (m_ProgressBar) m_ProgressBar->SetActive(true);
}

void UnlockableObject::Register(engine::Registry& r)
{
    // The range follows the m_UnlockXP field it limits. TrainUnlock names this type as its base
    // and adds only its template field.
    r.Component<UnlockableObject>("UnlockableObject")
        .Field("m_ProgressBar", &UnlockableObject::m_ProgressBar)
        .Field("m_ProgressBarText", &UnlockableObject::m_ProgressBarText)
        .Field("m_ProgressFillBar", &UnlockableObject::m_ProgressFillBar)
        .Field("unlockParticles", &UnlockableObject::unlockParticles)
        .Field("m_LockedObject", &UnlockableObject::m_LockedObject)
        .Field("m_OriginalObject", &UnlockableObject::m_OriginalObject)
        .Field("m_Type", &UnlockableObject::m_Type)
        .Field("m_UnlockXP", &UnlockableObject::m_UnlockXP)
        .Range(1, k_MaxUnlockXP)
        .Method("EnableCanvas", &UnlockableObject::EnableCanvas)
        .Method("UpdateProgressBar", &UnlockableObject::UpdateProgressBar);
}

} // namespace game
