/*
 * Describes the running level in report samples. AddLevelReportFields installs one callback that
 * looks up the live tutorial or level manager whenever it is called, so it can be added before any
 * scene exists. The helpers only read game state.
 */
#include "game/level/LevelReport.h"

#include <string>

#include "engine/app/Report.h"
#include "engine/app/ReportValue.h"
#include "game/framework/ObjectType.h"
#include "game/framework/TutorialEvent.h"
#include "game/level/GameManager.h"
#include "game/level/MissionCreator.h"
#include "game/level/TutorialInventory.h"
#include "game/level/UnlockableObject.h"

namespace game
{

namespace
{
engine::ReportValue Unlocking(const GameManager& level)
{
    // No mission creator and no current mission both give an empty value, so the field is still
    // set.
    const MissionCreator* missions = level.m_MissionCreator.Get();
    const UnlockableObject* mission = missions ? missions->ObjectToUnlock() : nullptr;
    if (!mission) return {};
    engine::ReportValue v = engine::ReportValue::Object();
    v.Set("object", std::string(ObjectTypeName(mission->m_Type)));
    v.Set("progress", mission->tempXP);
    // Taken through the getter, so a non-positive threshold is reported as the default that is
    // really in force.
    v.Set("unlockXP", mission->UnlockXP());
    return v;
}

void AddStation(engine::ReportValue& sample, const GameManager& level)
{
    sample.Set("levelProgress", level.m_NumberofCollectedPassenger);
    sample.Set("goal", level.NumberofPassengerToPassLevel());
    sample.Set("won", level.isWinEventRaised);
    sample.Set("unlocking", Unlocking(level));
}

void AddTutorial(engine::ReportValue& sample, const TutorialInventory& tutorial)
{
    const auto* channel =
        dynamic_cast<const TutorialEvent*>(tutorial.m_CharacterToTrainEventListener.m_Event.Get());
    // Without a TutorialEvent on the channel the field is left out rather than reported as zero.
    if (channel) sample.Set("tutorialCount", channel->Count);
}
} // namespace

void AddLevelReportFields()
{
    engine::Report::AddContributor(
        [](engine::ReportValue& sample)
        {
            // The tutorial is tested first, so a scene that also has a GameManager reports only
            // the tutorial's count.
            if (const TutorialInventory* tutorial = TutorialInventory::Existing())
                AddTutorial(sample, *tutorial);
            else if (const GameManager* level = GameManager::Instance())
                AddStation(sample, *level);
        });
}

} // namespace game
