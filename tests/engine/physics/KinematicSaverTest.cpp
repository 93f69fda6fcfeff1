// Before each step the world gives kinematic bodies the velocities of their last move; it keeps the
// turn of a body that did not turn instead of working it out again. Moved side by side with bodies
// saved by Bullet itself, every velocity and pose must come out the same to the bit.
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/internal/KinematicSaver.h"

namespace physics_test
{
namespace
{

using engine::physics_detail::KinematicSaver;

// What happens to a body before one save.
enum class Move
{
    Slide,    // moves without turning
    Turn,     // moves and turns
    Stand,    // neither
    Teleport, // put somewhere with a new turn, its last pose forgotten
};

// One run: moves[i] is applied just before save i. steps needs at least one entry, since the last
// one is looked up by size() - 1.
struct SaverCase
{
    const char* name;
    std::vector<Move> moves;
    std::vector<float> steps; // the step of each save, repeated from the last
    bool swapEachSave;        // the two bodies trade places in the world's list each save
};

// Two pairs of kinematic bodies with equal starts and equal moves. One pair is saved by
// KinematicSaver through a list, the other by Bullet's own saveKinematicState, so any difference
// comes from the saving. Call Apply, Save and ExpectSame in that order for each round.
class Twin
{
public:
    Twin() : m_shape(0.5f)
    {
        for (auto* bodies : {&m_ours, &m_bullets})
            for (int i = 0; i < 2; ++i)
            {
                // With no motion state, Bullet takes the pose from setWorldTransform alone when it
                // saves.
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &m_shape);
                auto body = std::make_unique<btRigidBody>(info);
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // The bodies start with different turns, 0.7 and 1.7 radians, so a turn kept for
                // one and used for the other would show.
                btTransform start(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.7f + i),
                                  btVector3(1.5f * i, 0.25f, -2));
                body->setWorldTransform(start);
                // Bullet measures a kinematic body's velocity from this pose to the world
                // transform. Without it the first save would count the jump from the identity pose
                // as motion.
                body->setInterpolationWorldTransform(start);
                bodies->push_back(std::move(body));
            }
        // The list only borrows the bodies and m_ours owns them. Swapping list entries leaves
        // m_ours in order, so comparing by index stays right.
        for (auto& b : m_ours)
            m_list.push_back(b.get());
    }

    // The index is added to the save number, so the two bodies of a pair move by different amounts
    // while twins at the same index move alike.
    void Apply(Move move, int save)
    {
        for (auto* bodies : {&m_ours, &m_bullets})
            for (std::size_t i = 0; i < bodies->size(); ++i)
                Apply(*(*bodies)[i], move, save + static_cast<int>(i));
    }

    void Save(float step, bool swap)
    {
        if (swap) m_list.swap(0, 1);
        m_saver.Save(m_list, step);
        // For a step of 0 Bullet returns without touching velocities or last pose, so the next
        // save covers both moves at once.
        for (auto& b : m_bullets)
            b->saveKinematicState(step);
    }

    void ExpectSame(const std::string& where) const
    {
        for (std::size_t i = 0; i < m_ours.size(); ++i)
        {
            const btRigidBody& a = *m_ours[i];
            const btRigidBody& b = *m_bullets[i];
            const std::string at = where + " body " + std::to_string(i);
            ExpectBits(a.getLinearVelocity(), b.getLinearVelocity(), at + " linear");
            ExpectBits(a.getAngularVelocity(), b.getAngularVelocity(), at + " angular");
            ExpectBits(a.getInterpolationLinearVelocity(), b.getInterpolationLinearVelocity(),
                       at + " linear'");
            ExpectBits(a.getInterpolationAngularVelocity(), b.getInterpolationAngularVelocity(),
                       at + " angular'");
            // The next save takes its linear velocity from this position, so a difference here
            // would carry on into later saves.
            ExpectBits(a.getInterpolationWorldTransform().getOrigin(),
                       b.getInterpolationWorldTransform().getOrigin(), at + " last position");
        }
    }

private:
    static void Apply(btRigidBody& body, Move move, int salt)
    {
        btTransform t = body.getWorldTransform();
        // The salt gives a factor of 1 to 7, so s runs from 0.013 to 0.091 and is never zero: a
        // slide really moves the body, and a turn is 0.13 to 0.91 radians.
        const float s = 0.013f * static_cast<float>(salt % 7 + 1);
        switch (move)
        {
        case Move::Slide:
            // Only the origin is replaced; the rotation matrix keeps its exact bits.
            t.setOrigin(t.getOrigin() + btVector3(s, 0, -0.5f * s));
            break;
        case Move::Turn:
            t.setOrigin(t.getOrigin() + btVector3(0, 0, s));
            t.setRotation(t.getRotation() * btQuaternion(btVector3(0, 1, 0), 10 * s));
            break;
        case Move::Stand:
            break;
        case Move::Teleport:
            t = btTransform(btQuaternion(btVector3(1, 0.5f, 0).normalized(), 40 * s), btVector3(s, 3, 1));
            // The last pose is moved along, so the save finds no jump to turn into speed. The turn
            // still differs from that of the save before, so anything remembered from then no
            // longer fits.
            body.setInterpolationWorldTransform(t);
            break;
        }
        body.setWorldTransform(t);
    }

    static void ExpectBits(const btVector3& a, const btVector3& b, const std::string& what)
    {
        // Comparing bytes tells 0 from -0, which == would not. Only x, y and z are compared, as
        // the fourth float is no part of the vector's value.
        EXPECT_EQ(0, std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)))
            << what << ": (" << a.x() << ", " << a.y() << ", " << a.z() << ") against (" << b.x() << ", "
            << b.y() << ", " << b.z() << ")";
    }

    // Declared before the bodies so that it is destroyed after them; they keep a pointer to it.
    btSphereShape m_shape;
    std::vector<std::unique_ptr<btRigidBody>> m_ours;
    std::vector<std::unique_ptr<btRigidBody>> m_bullets;
    btAlignedObjectArray<btCollisionObject*> m_list;
    KinematicSaver m_saver;
};

class KinematicSaverTest : public ::testing::TestWithParam<SaverCase>
{
};

TEST_P(KinematicSaverTest, GivesTheVelocitiesBulletWouldToTheBit)
{
    const SaverCase& c = GetParam();
    Twin twin;
    for (std::size_t i = 0; i < c.moves.size(); ++i)
    {
        twin.Apply(c.moves[i], static_cast<int>(i));
        // With a single step of 1/60 every save uses entry 0; with five entries, save 3 of
        // stepChanges gets the step of 0.
        twin.Save(c.steps[std::min(i, c.steps.size() - 1)], c.swapEachSave);
        twin.ExpectSame(std::string(c.name) + " save " + std::to_string(i));
    }
}

using M = Move;
// The cases aim at when a kept turn may be used again: after a turn, after a teleport, when the
// step length changes or is 0, and when a body sits at another place in the list than at the save
// before.
INSTANTIATE_TEST_SUITE_P(
    Moves, KinematicSaverTest,
    ::testing::Values(SaverCase{"slides", {M::Slide, M::Slide, M::Slide, M::Slide}, {1.f / 60}, false},
                      SaverCase{"stands", {M::Stand, M::Stand, M::Stand}, {1.f / 60}, false},
                      SaverCase{
                          "turnsBetweenSlides",
                          {M::Slide, M::Slide, M::Turn, M::Slide, M::Slide, M::Turn, M::Stand, M::Slide},
                          {1.f / 60},
                          false},
                      SaverCase{"teleportedBetweenSlides",
                                {M::Slide, M::Slide, M::Teleport, M::Slide, M::Slide},
                                {1.f / 60},
                                false},
                      SaverCase{"stepChanges",
                                {M::Slide, M::Slide, M::Slide, M::Slide, M::Slide},
                                {1.f / 60, 1.f / 60, 1.f / 120, 0, 1.f / 60},
                                false},
                      SaverCase{"tradePlacesInTheList",
                                {M::Slide, M::Slide, M::Slide, M::Turn, M::Slide, M::Slide},
                                {1.f / 60},
                                true}),
    [](const ::testing::TestParamInfo<SaverCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
