// The tutorial's end: real wagons add their boarders to the tutorial channel; once the count reaches
// three the tutorial is stored as passed, trains stop and the closing panel comes up a second later,
// whatever a late boarding does meanwhile.
#include <memory>
#include <vector>

#include "LevelFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/framework/TutorialEvent.h"
#include "game/level/TutorialInventory.h"
#include "game/trains/TrainSpawner.h"
#include "game/trains/TrainTestSupport.h"
#include "game/trains/TutorialPanelHook.h"
#include "game/ui/TutorialPanel.h"

using namespace game;

namespace
{

class TutorialTest : public leveltest::LevelFixture
{
protected:
    ~TutorialTest() override { TutorialPanelHook::Set(nullptr); }

    // The tutorial scene: its panel (shown, closing part hidden), a line of two trains, a train whose
    // wagons count for the tutorial, and the tutorial inventory; `leftOver` is the channel's count
    // from an earlier visit.
    void MakeTutorial(int leftOver = 0)
    {
        panel = &AddView<TutorialPanel>("Tutorial");
        endPart = engine::SceneObject::Create("End Tutorial", &panel->GetTransform());
        endPart->SetActive(false);
        panel->EndTutorialPanel.Reset(endPart);
        okay = &AddButton("OK", endPart->GetTransform());
        panel->m_OkayButton.Reset(okay);
        MakeManager();
        panel->Show();
        save->SetNumberOfTrains(2);
        line = &MakeLine();
        Make<GameManager>("Game Manager",
                          [this](GameManager& g)
                          {
                              g.m_NumberofPassengerToPassLevel = 10;
                              g.trainSpawner.Reset(line);
                          });
        train = engine::SceneObject::Instantiate(trainTemplate)->GetComponent<TrainController>();
        for (const auto& wagon : train->wagons)
            wagon->trainTutorialEvent.Reset(&tutorial);
        train->trainDoor->Open();
        tutorial.Count = leftOver;
        tutorialInventory =
            &Make<TutorialInventory>("Tutorial Inventory",
                                     [this](TutorialInventory& t)
                                     {
                                         t.m_CharacterToTrainEventListener.m_Event.Reset(&tutorial);
                                         t.m_DragTutorialEventListener.m_Event.Reset(&drag);
                                     });
        Frames(1);
    }
    TrainSpawner& MakeLine()
    {
        return Make<TrainSpawner>("Line",
                                  [this](TrainSpawner& s)
                                  {
                                      s.trainPrefab.Reset(&trainTemplate);
                                      for (int i = 0; i < 2; ++i)
                                      {
                                          engine::SceneObject* p =
                                              engine::SceneObject::Create("Park", &s.GetTransform());
                                          p->GetTransform().SetPosition({100.0f + 20 * i, 0.5f, 53});
                                          s.spawnPoints.emplace_back(&p->GetTransform());
                                          data.push_back(trains_test::MakeData({}));
                                          s.trainsData.emplace_back(data.back().get());
                                      }
                                  });
    }
    // `count` passengers board `wagon`; the wagon counts them 0.3 s later.
    void Board(int count, int wagon = 0)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!passengers.poolObject) passengers.poolObject = &passengerTemplate;
            engine::SceneObject* o = passengers.getObject(true, nullptr);
            o->GetTransform().SetPosition({10.0f * wagon + static_cast<float>(i), 1, 53});
            auto* people = o->GetComponent<CharacterStateMachine>();
            people->AiObject.Reset(&passengers);
            train->wagons[static_cast<std::size_t>(wagon)]->AddPeopleToWagon(people);
        }
        train->wagons[static_cast<std::size_t>(wagon)]->PlayOnTrainJuicyEffect();
    }

    TutorialEvent tutorial;
    TutorialEvent drag;
    TutorialPanel* panel = nullptr;
    HyperCasualButton* okay = nullptr;
    engine::SceneObject* endPart = nullptr;
    TrainSpawner* line = nullptr;
    TrainController* train = nullptr;
    TutorialInventory* tutorialInventory = nullptr;
    std::vector<std::unique_ptr<TrainData>> data;
    leveltest::CodeTemplate trainTemplate{"Train", [this](engine::SceneObject& o)
                                          { trains_test::BuildTrain(o, &score); }};
    leveltest::CodeTemplate passengerTemplate{"Passenger",
                                              [](engine::SceneObject& o) { trains_test::BuildPassenger(o); }};
    PoolObjectDef passengers;
};

struct GroupsCase
{
    std::vector<int> groups; // boarders per wagon count
    int endsAtGroup;         // 1-based
    int leftOver;            // the channel's count when the scene starts
};
void PrintTo(const GroupsCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.groups) << " ends at group " << c.endsAtGroup << ", left over "
        << c.leftOver;
}

class TutorialGroupsTest : public TutorialTest, public ::testing::WithParamInterface<GroupsCase>
{
};

TEST_P(TutorialGroupsTest, TheTutorialEndsAtTheGroupThatBringsTheCountToThree)
{
    const GroupsCase& c = GetParam();
    MakeTutorial(c.leftOver);
    EXPECT_EQ(tutorial.Count, 0) << "each visit starts counting afresh";
    drag.Raise(); // the drag hint's channel has no say in the flow
    for (std::size_t g = 0; g < c.groups.size(); ++g)
    {
        SCOPED_TRACE(g + 1);
        Board(c.groups[g]);
        Seconds(0.4f);
        const bool ended = static_cast<int>(g) + 1 >= c.endsAtGroup;
        ASSERT_EQ(tutorialInventory->TutorialEnded(), ended);
        EXPECT_EQ(save->IsTutorialPassed(), ended);
        EXPECT_EQ(line->stopSpawn, ended);
        // A counted group takes the panel away; the end brings it back.
        EXPECT_EQ(panel->IsShown(), ended);
        if (!ended) Seconds(1); // the wagon's effect rests before it counts again
    }
    EXPECT_EQ(save->Tutorial(), 1);
    EXPECT_FLOAT_EQ(save->Satisfaction(), TutorialInventory::k_SatisfactionAfterTutorial);
    EXPECT_EQ(tutorial.Count, 0);
    EXPECT_FALSE(endPart->ActiveSelf());
    Seconds(1);
    EXPECT_TRUE(endPart->ActiveSelf());
}

// The last case is a scene entered again with a count of 2 left from the visit before.
INSTANTIATE_TEST_SUITE_P(Groups, TutorialGroupsTest,
                         ::testing::Values(GroupsCase{{1, 1, 1}, 3, 0}, GroupsCase{{2, 1}, 2, 0},
                                           GroupsCase{{2, 2}, 2, 0}, GroupsCase{{1, 1, 1}, 3, 2}));

TEST_F(TutorialTest, ALateBoardingAfterTheEndLeavesThePanelAndItsClosingPartComesWithItsOkButton)
{
    rt.Scenes().SetBuildList({"Loading", "Station 1", "Station 2", "Main Panel", "Tutorial Scene"});
    std::vector<std::string> loaded;
    // Noted and refused, so the tutorial under test stays.
    rt.Scenes().RegisterScene("Station 1",
                              [&loaded](engine::Scene&, std::string& error)
                              {
                                  loaded.emplace_back("Station 1");
                                  error = "test";
                                  return false;
                              });
    MakeTutorial();
    Board(3);
    Seconds(0.4f); // ended 0.1 s ago
    ASSERT_TRUE(tutorialInventory->TutorialEnded());
    // The rest of the group landed in the other wagon and is counted 0.4 s after the end.
    Board(1, 1);
    Seconds(0.4f);
    EXPECT_EQ(tutorial.Count, 1) << "the late boarder was counted";
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(endPart->ActiveSelf());
    Seconds(0.6f); // 1.1 s after the end
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(endPart->ActiveSelf());
    Click(*okay);
    EXPECT_EQ(loaded, std::vector<std::string>{"Station 1"});
}

TEST_F(TutorialTest, AfterTheEndNoFurtherTrainIsSent)
{
    MakeTutorial();
    Seconds(1.1f); // the line's first train is on its way
    ASSERT_EQ(line->usingTrains.size(), 1u);
    Board(3);
    Seconds(0.4f);
    ASSERT_TRUE(line->stopSpawn);
    TrainSpawner::OnTrainLeaveStation.Invoke();
    EXPECT_EQ(line->usingTrains.size(), 1u);
    EXPECT_EQ(line->unUsedTrains.size(), 1u);
}

} // namespace
