// Bullet's memory: small blocks it frees are handed out again, and a ragdoll's limbs going limp and
// getting up again take no new block once the world has seen a fling.
#include "PhysicsFixture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/internal/BulletHeap.h"

namespace physics_test
{
namespace
{

using physics_detail::BulletHeap;

bool Aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

TEST(BulletHeapTest, SmallBlockFreedIsHandedOutAgainForItsSizeOnly)
{
    for (std::size_t size :
         {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200}, std::size_t{512}})
    {
        void* p = BulletHeap::Allocate(size);
        ASSERT_TRUE(Aligned(p)) << size;
        std::memset(p, 0xab, size);
        BulletHeap::Free(p);
        const std::size_t made = BulletHeap::BlocksMade();
        void* q = BulletHeap::Allocate(size);
        EXPECT_EQ(q, p) << size;
        EXPECT_EQ(BulletHeap::BlocksMade(), made) << size;
        // A bigger size never gets the smaller block.
        void* bigger = BulletHeap::Allocate(size + 16);
        EXPECT_NE(bigger, p) << size;
        BulletHeap::Free(bigger);
        BulletHeap::Free(q);
    }
}

TEST(BulletHeapTest, LargeBlocksGoToTheHeap)
{
    const std::size_t made = BulletHeap::BlocksMade();
    for (std::size_t size : {std::size_t{513}, std::size_t{1} << 20})
    {
        auto* p = static_cast<unsigned char*>(BulletHeap::Allocate(size));
        ASSERT_TRUE(Aligned(p)) << size;
        p[0] = 1;
        p[size - 1] = 2;
        BulletHeap::Free(p);
    }
    BulletHeap::Free(nullptr);
    EXPECT_EQ(BulletHeap::BlocksMade(), made) << "not kept";
}

TEST(BulletHeapTest, ReservedBlocksAreHandedOutWithoutMakingMore)
{
    constexpr std::size_t k_Size = 150;
    const std::size_t had = BulletHeap::BlocksOfSize(k_Size);
    const std::size_t neighbours = BulletHeap::BlocksOfSize(k_Size + 16);
    BulletHeap::Reserve(k_Size, had + 8);
    EXPECT_EQ(BulletHeap::BlocksOfSize(k_Size), had + 8);
    EXPECT_EQ(BulletHeap::BlocksOfSize(k_Size + 16), neighbours) << "another size is left alone";
    BulletHeap::Reserve(k_Size, had);
    EXPECT_EQ(BulletHeap::BlocksOfSize(k_Size), had + 8) << "no fewer than exist, none made";

    const std::size_t made = BulletHeap::BlocksMade();
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i)
    {
        blocks.push_back(BulletHeap::Allocate(k_Size));
        ASSERT_TRUE(Aligned(blocks.back()));
        std::memset(blocks.back(), 0xcd, k_Size);
    }
    EXPECT_EQ(BulletHeap::BlocksMade(), made);
    for (void* p : blocks)
        BulletHeap::Free(p);

    BulletHeap::Reserve(513, 4);
    EXPECT_EQ(BulletHeap::BlocksOfSize(513), 0u) << "large blocks are never kept";
}

// A limb made switched off (collider off, kinematic) hanging from a body by a joint, switched to a
// flying ragdoll and back as the game does at a fling and when the passenger gets up.
class LimbHeapTest : public PhysicsFixture
{
protected:
    RigidBody& Doll(const Vector3& at)
    {
        SceneObject* root = Make("Root", at);
        AddBody(root, true, true);
        AddShape(root, Shape::Capsule, 0.6f);
        SceneObject* limb = Make("Limb", at + Vector3(0.5f, 1, 0), "Untagged", 0, &root->GetTransform());
        limb->SetActive(false);
        RigidBody& body = AddBody(limb, true, true);
        AddShape(limb, Shape::Capsule, 0.2f).SetEnabled(false);
        auto& joint = limb->AddComponent<ConeTwistJoint>();
        joint.connectedBody = root->GetComponent<RigidBody>();
        limb->SetActive(true);
        return body;
    }
    static void SetFlying(RigidBody& limb, bool on)
    {
        RigidBody& root = *limb.GetTransform().Parent()->GetObject().GetComponent<RigidBody>();
        for (RigidBody* b : {&root, &limb})
            b->SetIsKinematic(!on);
        limb.GetObject().GetComponent<Collider>()->SetEnabled(on);
        if (on) root.AddForce({0, 5, 20}, ForceMode::VelocityChange);
    }
    void Fling(RigidBody& limb, bool on)
    {
        SetFlying(limb, on);
        Steps(3);
    }
};

TEST_F(LimbHeapTest, FlingAndGettingUpTakeNoNewBlockOnceTheWorldHasSeenOne)
{
    AddBox(Make("Floor", {0, -0.5f, 0}), {100, 1, 100});
    RigidBody& first = Doll({0, 0, 0});
    RigidBody& second = Doll({10, 0, 0});
    Steps(2);
    Fling(first, true);
    Fling(first, false);
    const std::size_t made = BulletHeap::BlocksMade();
    Fling(first, true);
    Fling(first, false);
    EXPECT_EQ(BulletHeap::BlocksMade(), made) << "the same doll again";
    Fling(second, true);
    Fling(second, false);
    EXPECT_EQ(BulletHeap::BlocksMade(), made)
        << "another doll's first fling: made ready when the doll was made";
    EXPECT_TRUE(second.GetObject().GetComponent<Joint>()->IsConnected());
}

// A crowd of dolls, side by side so they hit each other too, all flung at once for the first time:
// more bodies, joints, pairs and contacts in one step than the world has ever had.
TEST_F(LimbHeapTest, ACrowdFlyingAtOnceForTheFirstTimeTakesNothingFromTheHeap)
{
    AddBox(Make("Floor", {0, -0.5f, 0}), {100, 1, 100});
    std::vector<RigidBody*> limbs;
    for (int i = 0; i < 24; ++i)
        limbs.push_back(&Doll({0.7f * static_cast<float>(i % 6), 0, 0.7f * static_cast<float>(i / 6)}));
    Steps(2);
    const std::size_t small = BulletHeap::BlocksMade();
    const std::size_t large = BulletHeap::LargeBlocksMade();
    for (RigidBody* limb : limbs)
        SetFlying(*limb, true);
    Steps(40);
    for (RigidBody* limb : limbs)
        EXPECT_GT(limb->GetTransform().Parent()->Position().z, 5.0f) << "flown";
    for (RigidBody* limb : limbs)
        SetFlying(*limb, false);
    Steps(3);
    EXPECT_EQ(BulletHeap::BlocksMade(), small) << "small blocks";
    EXPECT_EQ(BulletHeap::LargeBlocksMade(), large) << "arrays grown";
    for (RigidBody* limb : limbs)
        EXPECT_TRUE(limb->GetObject().GetComponent<Joint>()->IsConnected());
}

} // namespace
} // namespace physics_test
