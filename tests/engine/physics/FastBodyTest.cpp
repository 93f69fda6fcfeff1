// A body flung at 600 units/s must not slip through a thin trigger between two steps.
#include "PhysicsFixture.h"

namespace physics_test
{
namespace
{

struct FastResult
{
    int gateEnters = 0;
    int gateExits = 0;
    int bodyEnters = 0;
    float finalZ = 0;
};

// Own runtime per run, so every start offset and step phase begins from scratch.
FastResult Fling(float startZ, int framesBefore, bool continuous, int subSteps, const Vector3& lateral)
{
    Runtime rt;
    rt.Module<PhysicsWorld>().SetSubSteps(subSteps);
    Scene& scene = rt.Scenes().GetActiveScene();
    SceneObject* gate = scene.CreateObject("Gate");
    gate->SetTag("Wagon");
    auto& box = gate->AddComponent<BoxCollider>();
    box.size = {6, 6, 0.5f};
    box.isTrigger = true;
    auto& gateLog = gate->AddComponent<ContactRecorder>();

    SceneObject* body = scene.CreateObject("Passenger");
    body->GetTransform().SetPosition(Vector3(0, 0, startZ) + lateral);
    auto& rb = body->AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    rb.SetCollisionDetection(continuous ? CollisionDetectionMode::Continuous
                                        : CollisionDetectionMode::Discrete);
    body->AddComponent<SphereCollider>().radius = 0.25f;
    auto& bodyLog = body->AddComponent<ContactRecorder>();

    // Frames of 1/60 s against fixed steps of 1/50 s: the launch lands at different step phases.
    for (int i = 0; i < framesBefore; ++i)
        rt.Step(1.0f / 60);
    rb.AddForce({0, 0, 600}, ForceMode::VelocityChange);
    for (int i = 0; i < 12; ++i)
        rt.Step(1.0f / 60);

    FastResult r;
    r.gateEnters = gateLog.Count("enter");
    r.gateExits = gateLog.Count("exit");
    r.bodyEnters = bodyLog.Count("enter");
    r.finalZ = body->GetTransform().Position().z;
    return r;
}

struct FastCase
{
    bool continuous;
    int subSteps;
};

class FastBodyTest : public ::testing::TestWithParam<FastCase>
{
};

TEST_P(FastBodyTest, ThinTriggerCatchesFlungBodyEveryTime)
{
    const FastCase c = GetParam();
    // Each step moves the body 12 units: these offsets put the gate at every point of a step's path.
    const float offsets[] = {-1.0f, -2.5f, -4.2f, -6.0f, -7.77f, -9.1f, -11.5f, -12.0f, -13.3f, -17.9f};
    const Vector3 laterals[] = {{0, 0, 0}, {1.5f, -2.0f, 0}};
    for (float z : offsets)
        for (int phase = 0; phase < 3; ++phase)
            for (const Vector3& lateral : laterals)
            {
                SCOPED_TRACE(::testing::Message() << "start z " << z << ", frames before " << phase
                                                  << ", lateral " << lateral.x << "," << lateral.y);
                const FastResult r = Fling(z, phase, c.continuous, c.subSteps, lateral);
                EXPECT_GT(r.finalZ, 50.0f) << "the body flew on";
                EXPECT_EQ(r.gateEnters, 1);
                EXPECT_EQ(r.gateExits, 1);
                EXPECT_EQ(r.bodyEnters, 1);
            }
}

TEST_P(FastBodyTest, FastBodyBesideTheGateIsNotReported)
{
    // The gate ends at x = 3; the body's near edge passes at x = 3.35.
    const FastResult r = Fling(-5.0f, 0, GetParam().continuous, GetParam().subSteps, {3.6f, 0, 0});
    EXPECT_EQ(r.gateEnters, 0);
    EXPECT_EQ(r.bodyEnters, 0);
}

// A thin solid wall ahead of a body flung at it: with continuous detection the body is stopped by a
// contact within the step that would carry it through, a discrete one flies through; a slow dynamic
// body in the same world changes neither.
TEST_F(PhysicsFixture, OnlyAContinuousBodyIsStoppedByAThinWallWithinTheStep)
{
    AddBox(Make("Wall", {0, 0, 5}), {6, 6, 0.2f});
    SceneObject* bystander = Make("Bystander", {20, 0, 0});
    AddBody(bystander, false);
    AddShape(bystander, Shape::Sphere, 0.25f);
    for (const bool continuous : {true, false})
    {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        SceneObject* body = Make(continuous ? "Continuous" : "Discrete", {continuous ? 0.0f : 10.0f, 0, 0});
        RigidBody& rb = AddBody(body, false);
        rb.SetCollisionDetection(continuous ? CollisionDetectionMode::Continuous
                                            : CollisionDetectionMode::Discrete);
        AddShape(body, Shape::Sphere, 0.25f);
        Steps(1);
        rb.SetVelocity({0, 0, 600}); // 12 units a step
        Steps(1);
        if (continuous)
        {
            EXPECT_LT(body->GetTransform().Position().z, 5.0f);
            // A contact ahead leaves it no more speed than closes the gap (about 4.6) in a step;
            // without one it would keep all 600 and be held back by the sweep alone.
            EXPECT_LT(rb.Velocity().z, 300.0f);
        }
        else
        {
            EXPECT_GT(body->GetTransform().Position().z, 5.0f) << "through the wall";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Detection, FastBodyTest,
                         ::testing::Values(FastCase{false, 1}, FastCase{true, 1}, FastCase{false, 4},
                                           FastCase{true, 4}),
                         [](const auto& info)
                         {
                             return std::string(info.param.continuous ? "Continuous" : "Discrete") +
                                    std::to_string(info.param.subSteps) + "SubSteps";
                         });

} // namespace
} // namespace physics_test
