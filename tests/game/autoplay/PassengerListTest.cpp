// The bot's list of passengers follows the crowd without searching every component each frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/autoplay/PassengerList.h"
#include "game/control/ControlFixture.h"

namespace
{

using control_test::ControlStation;
using engine::Vector3;
using game::CharacterStateMachine;

class PassengerListTest : public ::testing::Test, public ControlStation
{
protected:
    // Each call fills a fresh vector from the same PassengerList, so whatever the list remembers
    // from earlier calls is put to the test.
    std::vector<CharacterStateMachine*> Look()
    {
        std::vector<CharacterStateMachine*> out;
        list.Active(out);
        return out;
    }
    game::PassengerList list;
};

// Passengers are expected in the order they were added, and one that is switched back on returns
// to its old place between the others.
TEST_F(PassengerListTest, FollowsArrivalsDeactivationsAndDestructionsInOrder)
{
    CharacterStateMachine& a = AddPassenger({0, 0, 38});
    CharacterStateMachine& b = AddPassenger({2, 0, 38});
    Frames(1);
    EXPECT_EQ(Look(), (std::vector<CharacterStateMachine*>{&a, &b}));

    CharacterStateMachine& c = AddPassenger({4, 0, 38});
    Frames(1);
    EXPECT_EQ(Look(), (std::vector<CharacterStateMachine*>{&a, &b, &c})) << "a newcomer is seen";

    // No frame runs between the switch and the look: being active is judged at the moment of
    // asking. Arrivals and destructions are given a frame first.
    b.GetObject().SetActive(false);
    EXPECT_EQ(Look(), (std::vector<CharacterStateMachine*>{&a, &c})) << "a pooled one is not";
    b.GetObject().SetActive(true);
    EXPECT_EQ(Look(), (std::vector<CharacterStateMachine*>{&a, &b, &c}));

    engine::SceneObject::Destroy(&a.GetObject());
    Frames(1);
    EXPECT_EQ(Look(), (std::vector<CharacterStateMachine*>{&b, &c})) << "a destroyed one is not";
}

} // namespace
