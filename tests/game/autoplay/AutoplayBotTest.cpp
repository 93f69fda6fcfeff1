// The bot plays a small station through the pointer alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/InputRecording.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/control/ControlFixture.h"
#include "game/control/ThrowTally.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/ui/HyperCasualButton.h"

namespace
{

using control_test::ControlStation;
using engine::Vector3;
using game::CharacterStateMachine;

// The control station with a train standing at the platform.
class BotStation : public ControlStation
{
public:
    BotStation() { StandingTrain(); }
    // A tight cluster in the middle of the platform and two loners far off.
    std::vector<CharacterStateMachine*> Crowd()
    {
        // The four stand within about three units of each other and the loners some thirteen or
        // more away. Only the cluster is returned, so tests can tell the two apart.
        std::vector<CharacterStateMachine*> cluster;
        for (const Vector3& p :
             {Vector3{0, 0, 38}, Vector3{1.5f, 0, 39}, Vector3{-1.5f, 0, 39}, Vector3{0.5f, 0, 40.5f}})
            cluster.push_back(&AddPassenger(p));
        AddPassenger({-13, 0, 46});
        AddPassenger({13, 0, 27});
        return cluster;
    }
    // Asks before each frame and once more at the end, so a condition that already holds costs no
    // frame and one met by the last frame still counts. The condition is asked again after
    // success, so it must not change anything.
    template <class F> bool RunUntil(F&& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Frames(1);
        return done();
    }
    game::ThrowTally& Tally() { return game::ThrowTally::Current(); }
};

class AutoplayBotTest : public ::testing::Test, public BotStation
{
};

// The doors stay shut for two seconds first, which shows that a train at the platform is not
// enough to make the bot start.
TEST_F(AutoplayBotTest, WaitsForOpenDoorsThenGathersAClusterAndFlingsItAtTheWagon)
{
    const auto cluster = Crowd();
    game::InstallAutoplay(rt);
    Frames(120);
    EXPECT_FALSE(engine::InputModule::Current().Press()) << "doors shut: the bot keeps its hands off";
    EXPECT_EQ(controller->CollectedObjects.size(), 0u);

    doors->Open();
    ASSERT_TRUE(RunUntil([&] { return Tally().Throws() > 0; }, 600));
    EXPECT_EQ(Tally().Throws(), 1);
    EXPECT_EQ(Tally().Flung(), 4) << "the whole cluster, not the loners";
    for (CharacterStateMachine* p : cluster)
    {
        EXPECT_TRUE(p->IsThrown());
        EXPECT_EQ(p->m_AppliedForceAmount, 1000);
        EXPECT_GT(p->m_AppliedForceDirection.z, 0.9f) << "straight at the wagon in front";
    }
    // After the throw the controller must be gathering again with time at normal speed, or the
    // next group would start from a leftover state.
    EXPECT_EQ(controller->gameState, game::GameState::Collecting);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(AutoplayBotTest, HoldsAGroupGatheredInTimeUntilTheNextTrainOpens)
{
    Crowd();
    game::InstallAutoplay(rt);
    doors->Open();
    ASSERT_TRUE(RunUntil([&] { return controller->gameState == game::GameState::Throwing; }, 600));
    // The doors are never closed in this test; taking the train off the station is the only thing
    // that holds the throw back, and putting it back must release it.
    game::GameManager::Instance()->SetOnStationTrain(nullptr); // the train pulls out
    Frames(120);
    EXPECT_EQ(controller->gameState, game::GameState::Throwing);
    EXPECT_EQ(Tally().Throws(), 0);
    game::GameManager::Instance()->SetOnStationTrain(train.Get());
    EXPECT_TRUE(RunUntil([&] { return Tally().Throws() == 1; }, 120));
}

TEST_F(AutoplayBotTest, ThrowsAGroupTheGameLiftedWhileItWasWaiting)
{
    const auto cluster = Crowd();
    doors->Open();
    GatherAndLift({cluster[0], cluster[1]});
    ASSERT_EQ(controller->gameState, game::GameState::Throwing);
    // The bot is installed after the lift, so it meets a Throwing state that its own sweep did not
    // bring about. It must aim and throw these two instead of gathering first.
    game::InstallAutoplay(rt);
    ASSERT_TRUE(RunUntil([&] { return Tally().Throws() > 0; }, 600)) << "the lifted group is never thrown";
    EXPECT_EQ(Tally().Flung(), 2);
    EXPECT_EQ(controller->gameState, game::GameState::Collecting);
}

TEST_F(AutoplayBotTest, AScreenOverTheGameIsReadBeforeItsButtonIsPressedAndNothingIsSweptUnderIt)
{
    Crowd();
    doors->Open();
    // A screen-filling "Next Button", as the level-complete screen puts over the game: a sweep
    // starting anywhere would land on it.
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::SceneObject* screen = engine::SceneObject::Create("Next Button", &canvas->GetTransform());
    // Kept inactive while it is put together, so the screen comes into play with its full-size
    // rect and its m_Button already set.
    screen->SetActive(false);
    auto& rect = screen->AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    screen->AddComponent<engine::UiImage>();
    auto& button = screen->AddComponent<engine::Button>();
    screen->AddComponent<game::HyperCasualButton>().m_Button.Reset(&button);
    screen->SetActive(true);
    int clicks = 0;
    button.onClick.Add(nullptr, [&clicks] { ++clicks; });

    game::InstallAutoplay(rt);
    // Taken from a default MenuPilot so the test follows a change of the waiting time. The frames
    // run to 5 short of it and then to 10 past it, where one click must have arrived and no second
    // one.
    const int look = game::MenuPilot{}.lookFrames;
    Frames(look - 5);
    EXPECT_EQ(clicks, 0) << "pressed before the screen was read";
    EXPECT_TRUE(controller->CollectedObjects.empty());
    EXPECT_FALSE(engine::InputModule::Current().Press());
    Frames(15);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Tally().Throws(), 0);
}

// What a run leaves behind, to compare a run with its replay.
struct Outcome
{
    std::vector<Vector3> positions;
    std::vector<std::string> states;
    int throws = 0, flung = 0;
    // Member by member and exact, floats included: a replay that is off by a rounding error counts
    // as different.
    bool operator==(const Outcome&) const = default;
};

// Runs the same station twice over, once with the bot while its input is recorded and once with
// that recording as the only input. Both runs must do the same things in the same order up to the
// first frame, or the recorded events would meet another crowd.
Outcome Play(bool bot, engine::InputRecording& recording)
{
    // Seeded before the station is built, so random numbers drawn during the building also match
    // between the runs.
    engine::Random::InitState(11);
    BotStation station;
    station.Crowd();
    std::vector<CharacterStateMachine*> crowd;
    station.rt.FindComponents(crowd);
    for (CharacterStateMachine* p : crowd)
        p->Init(p->_states->Waiting()); // they wander, draw random numbers and fly for real
    if (bot)
    {
        game::InstallAutoplay(station.rt);
        recording.Attach(station.rt.Module<engine::InputModule>());
    }
    else
        recording.Feed(station.rt.Module<engine::InputModule>());
    station.doors->Open();
    station.Frames(900);
    Outcome o;
    for (CharacterStateMachine* p : crowd)
    {
        o.positions.push_back(p->GetTransform().Position());
        o.states.emplace_back(p->_states->KeyOf(p->CurrentState()));
    }
    o.throws = station.Tally().Throws();
    o.flung = station.Tally().Flung();
    return o;
}

TEST(AutoplayReplayTest, FeedingBackTheBotsEventsReplaysTheRun)
{
    engine::InputRecording recording;
    const Outcome played = Play(true, recording);
    // Two runs in which nothing happened would be equal too, so the bot must have thrown at least
    // once.
    ASSERT_GT(played.throws, 0);
    const Outcome replayed = Play(false, recording);
    EXPECT_TRUE(played == replayed);
    // These repeat the comparison piece by piece, so a failure shows which part went astray.
    EXPECT_EQ(replayed.throws, played.throws);
    EXPECT_EQ(replayed.positions, played.positions);
    EXPECT_EQ(replayed.states, played.states);
}

} // namespace
