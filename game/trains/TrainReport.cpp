/*
 * Adds the state of the trains and the score totals to each report sample. The contributor gathers
 * everything afresh when it is called, and only the score tally lives on between samples.
 */
#include "game/trains/TrainReport.h"

#include <vector>

#include "engine/app/Report.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "game/framework/ScoreEvent.h"
#include "game/level/GameManager.h"
#include "game/trains/ScoreChannelTally.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainDoorController.h"

namespace game
{

namespace
{
const char* LightName(LightStatus s)
{
    switch (s)
    {
    case LightStatus::Green:
        return "Green";
    case LightStatus::Yellow:
        return "Yellow";
    case LightStatus::Red:
        return "Red";
    case LightStatus::Off:
        break;
    }
    // Reached for Off and for a value outside the enum.
    return "Off";
}

engine::ReportValue TrainSample(const TrainController& train)
{
    engine::ReportValue t = engine::ReportValue::Object();
    t.Set("x", train.GetTransform().Position().x);
    t.Set("light", LightName(train.currentLightStatus));
    // False without a door controller. The flag changes when a slide starts, so it is already true
    // while the leaves are still parting.
    t.Set("doorsOpen", train.trainDoor && train.trainDoor->IsOpen());
    t.Set("aboard", static_cast<int>(train.peopleInWagon.size()));
    return t;
}

engine::ReportValue TrainsSample()
{
    engine::ReportValue list = engine::ReportValue::List();
    // Without a running scene the sample still gets a "trains" key, holding an empty list.
    if (!engine::Runtime::HasCurrent()) return list;
    std::vector<TrainController*> trains;
    engine::Runtime::Current().FindComponents(trains);
    for (const TrainController* train : trains)
        list.Push(TrainSample(*train));
    return list;
}

// The channel outlives scenes; it is picked up once a scene has loaded it.
void FollowScoreChannel(ScoreChannelTally& tally)
{
    // Runs with every sample, so this keeps the tally from listening twice.
    if (tally.IsListening()) return;
    auto& assets = engine::AssetDatabase::Global();
    // Checked before Load so that reporting never causes the channel to be loaded by itself.
    if (assets.IsLoaded(ScoreChannelTally::k_ChannelPath))
        tally.Listen(assets.Load<ScoreEvent>(ScoreChannelTally::k_ChannelPath));
}
} // namespace

void AddTrainReportFields()
{
    // Never destroyed: the channel it listens to lives until the process ends.
    static ScoreChannelTally& tally = *new ScoreChannelTally;
    // Each call adds another contributor, so one call is enough. The lambda needs no capture
    // because tally is static.
    engine::Report::AddContributor(
        [](engine::ReportValue& sample)
        {
            FollowScoreChannel(tally);
            sample.Set("trains", TrainsSample());
            const GameManager* gm = GameManager::Instance();
            sample.Set("isTrainInStation", gm != nullptr && gm->isTrainInStation);
            sample.Set("scoreEvents", tally.Raises());
            sample.Set("scoreTotal", tally.Total());
        });
}

} // namespace game
