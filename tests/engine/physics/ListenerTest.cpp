// Contacts are kept only while some component on the objects involved hears that kind of report;
// a component that handles only one of the trigger reports still gets every one of that kind.
#include "PhysicsFixture.h"

namespace physics_test
{
namespace
{

class EnterOnly final : public Component
{
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

class ExitOnly final : public Component
{
public:
    int exits = 0;
    void OnTriggerExit(Collider&) override { ++exits; }
};

class CollisionOnly final : public Component
{
public:
    int collisions = 0;
    void OnCollisionEnter(const Collision&) override { ++collisions; }
};

enum class Listener
{
    EnterOnly,
    ExitOnly,
    CollisionOnly,
};

struct VisitCase
{
    const char* name;
    Listener zoneListener;
    int heard; // reports the listener counts over three visits
};

class ListenerVisitTest : public PhysicsFixture, public ::testing::WithParamInterface<VisitCase>
{
};

} // namespace

TEST_P(ListenerVisitTest, EveryVisitIsHeardByWhoeverListens)
{
    const VisitCase& c = GetParam();
    SceneObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    EnterOnly* enter = c.zoneListener == Listener::EnterOnly ? &zone->AddComponent<EnterOnly>() : nullptr;
    ExitOnly* exit = c.zoneListener == Listener::ExitOnly ? &zone->AddComponent<ExitOnly>() : nullptr;
    CollisionOnly* hit =
        c.zoneListener == Listener::CollisionOnly ? &zone->AddComponent<CollisionOnly>() : nullptr;
    SceneObject* visitor = Make("Visitor", {-5, 0, 0});
    AddBody(visitor, false, true);
    AddBox(visitor, {1, 1, 1});
    for (int visit = 0; visit < 3; ++visit)
    {
        visitor->GetTransform().SetPosition({0, 0, 0});
        Steps(3);
        visitor->GetTransform().SetPosition({-5, 0, 0});
        Steps(3);
    }
    const int heard = enter ? enter->enters : (exit ? exit->exits : (hit ? hit->collisions : 0));
    EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerVisitTest,
    ::testing::Values(VisitCase{"OnlyEnterOfTrigger", Listener::EnterOnly, 3},
                      VisitCase{"OnlyExitOfTrigger", Listener::ExitOnly, 3},
                      // A kinematic visitor collides with nothing still: the trigger reports only.
                      VisitCase{"CollisionListenerOnTrigger", Listener::CollisionOnly, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, PairsNobodyHearsLeaveTheBooksAndComeBackWithAListener)
{
    SceneObject* floor = Make("Floor", {0, -0.5f, 0});
    AddBox(floor, {10, 1, 10});
    SceneObject* box = Make("Box", {0, 0.45f, 0});
    AddBody(box);
    AddBox(box, {1, 1, 1});
    Steps(10); // the first report reaches the base callbacks: nobody hears, the pair is dropped
    EXPECT_EQ(World().TrackedPairCount(), 0u);

    auto& late = box->AddComponent<CollisionOnly>();
    Steps(2);
    EXPECT_EQ(World().TrackedPairCount(), 1u);
    EXPECT_EQ(late.collisions, 1) << "a listener added during a contact hears it start";
    Steps(5);
    EXPECT_EQ(late.collisions, 1);
}

} // namespace physics_test
