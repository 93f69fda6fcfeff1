// The world makes room in Bullet's pools as objects are created; doing so while objects touch or
// sleep leaves them as they were.
#include "PhysicsFixture.h"

namespace physics_test
{
namespace
{

class PoolTest : public PhysicsFixture
{
protected:
    // Enough new bodies that the world makes room again, with pairs already in Bullet's pair cache.
    void MakeCrowd(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            SceneObject* o = Make("Walker" + std::to_string(i), {100.0f + 2 * i, 0, 0});
            AddBody(o, false, true);
            AddShape(o, Shape::Capsule, 0.5f);
        }
    }
};

} // namespace

TEST_F(PoolTest, RoomMadeWhileObjectsTouchAndSleepKeepsThem)
{
    AddBox(Make("Floor", {0, -0.5f, 0}), {40, 1, 40});
    SceneObject* zone = Make("Zone", {10, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    auto& zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* visitor = Make("Visitor", {10, 0, 0});
    AddBody(visitor, false, true);
    AddShape(visitor, Shape::Sphere, 0.5f);
    SceneObject* crate = Make("Crate", {0, 0.5f, 0});
    RigidBody& crateBody = AddBody(crate);
    AddShape(crate, Shape::Box);
    auto& crateLog = crate->AddComponent<ContactRecorder>();
    Steps(200);
    ASSERT_EQ(zoneLog.Count("enter"), 1);
    ASSERT_TRUE(crateBody.IsSleeping()) << "settled on the floor";
    const int crateHits = crateLog.Count("collision");

    MakeCrowd(60);
    Steps(5);
    EXPECT_EQ(zoneLog.Count("enter"), 1) << "the visitor never left";
    EXPECT_EQ(zoneLog.Count("exit"), 0);
    EXPECT_TRUE(crateBody.IsSleeping()) << "nothing woke the crate";
    EXPECT_EQ(crateLog.Count("collision"), crateHits);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);

    // The crowd is in the world and meets what it walks into.
    SceneObject* last = SceneObject::Find("Walker59");
    ASSERT_NE(last, nullptr);
    last->GetTransform().SetPosition({10, 0, 0});
    Steps(2);
    EXPECT_EQ(zoneLog.Count("enter"), 2);
}

} // namespace physics_test
