/*
 * Exercises lines, trails and particle bursts through the geometry they leave in a built frame,
 * along with the counts they report themselves. A test adds one effect to a new object, moves time
 * on with rt.Step where the effect depends on it, and then calls Build to collect the vertices and
 * indices. The fixture's camera is in place before the test body, since strips and quads are built
 * for a view. The one frame is refilled by each Build, so references into it do not keep older
 * contents.
 */
#include "RenderTestSupport.h"

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"

namespace
{

using namespace engine;

// A camera at the origin looking along +Z, and the frame it sees.
class EffectsTest : public render_test::RenderFixture
{
protected:
    void SetUp() override { AddCamera({0, 0, 0}); }

    const RenderFrame& Build()
    {
        RenderWorld::Current().BuildFrame(frame, 100, 100);
        return frame;
    }
    template <class T> T& Add(const std::string& name)
    {
        return SceneObject::Create(name)->AddComponent<T>();
    }

    RenderFrame frame;
};

TEST_F(EffectsTest, LineGoesFromStartToEndWidthAndColour)
{
    auto& line = Add<LineRenderer>("Line");
    line.SetPositions({{-2, 0, 10}, {0, 0, 10}, {2, 0, 10}});
    line.SetStartWidth(1);
    line.SetEndWidth(0.2f);
    line.SetStartColor(Color::Red());
    line.SetEndColor({0, 0, 1, 0});
    const RenderFrame& f = Build();
    // Three points give two vertices each, and the two segments between them take two triangles
    // each: 2 * 6 = 12 indices. Vertices 0 and 1 belong to the first point, 4 and 5 to the last.
    ASSERT_EQ(f.effectVertices.size(), 6u);
    EXPECT_EQ(f.effectIndices.size(), 12u);
    const auto& v = f.effectVertices;
    // Along X seen along Z: the strip widens along Y, so it faces the camera.
    EXPECT_NEAR(std::fabs(v[0].position.y - v[1].position.y), 1.0f, 1e-5f);
    EXPECT_NEAR(v[0].position.x - v[1].position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(v[4].position.y - v[5].position.y), 0.2f, 1e-5f);
    EXPECT_NEAR(std::fabs(v[2].position.y - v[3].position.y), 0.6f, 1e-5f) << "half way along";
    EXPECT_TRUE(v[0].color == Color::Red());
    EXPECT_TRUE(v[5].color == Color(0, 0, 1, 0));
    // The middle point is half way from opaque red to transparent blue, and alpha is blended along
    // with the colour.
    EXPECT_TRUE(v[2].color == Color(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(EffectsTest, LineNeedsTwoPointsAndFollowsItsObjectInLocalSpace)
{
    auto& line = Add<LineRenderer>("Line");
    // A single point has no direction to draw along, so it must yield no geometry.
    line.SetPositionCount(1);
    EXPECT_EQ(Build().effectIndices.size(), 0u);
    line.SetPositionCount(2);
    // Point 0 is never set and is expected to be the origin, which is why the first pair ends up
    // exactly at the object's position.
    line.SetPosition(1, {1, 0, 0});
    line.SetPosition(7, {9, 9, 9}); // outside: ignored
    EXPECT_TRUE(line.GetPosition(1) == Vector3(1, 0, 0));
    // From here the points are relative to the object: (1, 0, 0) under an object at (0, 3, 10) is
    // drawn at (1, 3, 10).
    line.SetUseWorldSpace(false);
    line.GetTransform().SetPosition({0, 3, 10});
    const RenderFrame& f = Build();
    ASSERT_EQ(f.effectVertices.size(), 4u);
    // Each pair of strip vertices sits either side of a moved point.
    const Vector3 mid0 = (f.effectVertices[0].position + f.effectVertices[1].position) * 0.5f;
    const Vector3 mid1 = (f.effectVertices[2].position + f.effectVertices[3].position) * 0.5f;
    EXPECT_TRUE(mid0 == Vector3(0, 3, 10)) << mid0.x << " " << mid0.y << " " << mid0.z;
    EXPECT_TRUE(mid1 == Vector3(1, 3, 10)) << mid1.x << " " << mid1.y << " " << mid1.z;
}

TEST_F(EffectsTest, TrailKeepsTheLastSecondsOfPositions)
{
    auto& trail = Add<TrailRenderer>("Trail");
    trail.SetTime(0.5f);
    trail.SetMinVertexDistance(0.1f);
    Transform& t = trail.GetTransform();
    // Each step moves the object 0.5, well over the minimum distance of 0.1, so distance never
    // keeps a point out. The 30 steps last 1.5 s, three times the trail time, so old points must
    // have been dropped by then.
    for (int i = 0; i < 30; ++i)
    {
        t.SetPosition({i * 0.5f, 0, 10});
        rt.Step(0.05f);
    }
    // 0.5 s at 0.05 s per frame: about ten points, the newest where the object is.
    EXPECT_GE(trail.PointCount(), 10);
    EXPECT_LE(trail.PointCount(), 11);
    EXPECT_TRUE(trail.GetPoint(trail.PointCount() - 1) == t.Position());
    EXPECT_GT(Build().effectIndices.size(), 0u);

    // Standing still adds nothing; the old points age away.
    for (int i = 0; i < 20; ++i)
        rt.Step(0.05f);
    // Twenty more steps are 1 s, twice the trail time. One point may remain, but a strip needs
    // two, so nothing is drawn.
    EXPECT_LE(trail.PointCount(), 1);
    EXPECT_EQ(Build().effectIndices.size(), 0u);
}

TEST_F(EffectsTest, TrailStopsWhenNotEmittingAndClearsWhenEnabled)
{
    auto& trail = Add<TrailRenderer>("Trail");
    trail.SetEmitting(false);
    for (int i = 0; i < 5; ++i)
    {
        trail.GetTransform().SetPosition({static_cast<float>(i), 0, 10});
        rt.Step(0.02f);
    }
    EXPECT_EQ(trail.PointCount(), 0);
    trail.SetEmitting(true);
    for (int i = 5; i < 10; ++i)
    {
        trail.GetTransform().SetPosition({static_cast<float>(i), 0, 10});
        rt.Step(0.02f);
    }
    // One point for each step since emission was switched on; the five earlier positions are not
    // added afterwards.
    EXPECT_EQ(trail.PointCount(), 5);
    // Switching the object off and on empties the trail, so an object that is reused elsewhere
    // does not draw a streak from its old place.
    trail.GetObject().SetActive(false);
    trail.GetObject().SetActive(true);
    EXPECT_EQ(trail.PointCount(), 0);
}

TEST_F(EffectsTest, BurstThrowsCountParticlesThatDieAfterTheirLifetime)
{
    auto& burst = Add<ParticleBurst>("Burst");
    burst.SetCount(12);
    burst.SetLifetime(0.5f);
    burst.Play({0, 0, 10});
    EXPECT_EQ(burst.AliveCount(), 12);
    rt.Step(1.0f / 60);
    // Each particle is one quad: two triangles, six indices.
    EXPECT_EQ(Build().effectIndices.size(), 12u * 6);
    burst.Play();
    EXPECT_EQ(burst.AliveCount(), 24) << "bursts add up";
    // 40 steps are about 0.67 s, longer than the 0.5 s lifetime, so the particles of both bursts
    // have expired.
    for (int i = 0; i < 40; ++i)
        rt.Step(1.0f / 60);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(Build().effectIndices.size(), 0u);
}

TEST_F(EffectsTest, GravityPullsParticlesDown)
{
    auto& burst = Add<ParticleBurst>("Burst");
    burst.SetCount(30);
    // Longer than the 0.5 s simulated below, so all 30 particles are still there to be checked.
    burst.SetLifetime(2);
    burst.SetSpeed(4);
    burst.SetUpwardBias(0);
    burst.SetGravity(40);
    // Fall after 0.5 s is 40 * 0.5² / 2 = 5 and the highest rise is 4 * 0.5 = 2. Even a particle
    // thrown straight up is near y = -3, which leaves room for the half size of its quad.
    burst.Play({0, 0, 10});
    for (int i = 0; i < 30; ++i)
        rt.Step(1.0f / 60);
    // After 0.5 s a particle rose at most 2 units and fell 5.
    const RenderFrame& f = Build();
    // The count is checked first, since the loop would pass without testing anything on an empty
    // frame.
    ASSERT_EQ(f.effectVertices.size(), 30u * 4);
    for (const auto& v : f.effectVertices)
        EXPECT_LT(v.position.y, 0.0f);
}

TEST_F(EffectsTest, BurstPlaysOnEnableAndStopsWhenDisabled)
{
    SceneObject* o = SceneObject::Create("Burst");
    // Inactive before the component is added, so that the play-on-enable flag is already set when
    // the component is first enabled.
    o->SetActive(false);
    auto& burst = o->AddComponent<ParticleBurst>();
    burst.SetPlayOnEnable(true);
    burst.SetColors({Color::Green()});
    EXPECT_FALSE(burst.IsPlaying());
    o->SetActive(true);
    EXPECT_EQ(burst.AliveCount(), burst.Count());
    for (const auto& v : Build().effectVertices)
        EXPECT_TRUE(v.color == Color::Green());
    o->SetActive(false);
    EXPECT_FALSE(burst.IsPlaying());
    // Only the state after Stop is checked here, whatever Play does on an inactive object.
    burst.Play();
    burst.Stop();
    EXPECT_EQ(burst.AliveCount(), 0);
}

} // namespace
