// Neon and rock lights react to hits; ground lights switch themselves off and run as a chase.
#include "AmbienceTestSupport.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ambience/GroundLight.h"
#include "game/ambience/GroundLightAnimation.h"
#include "game/ambience/NeonLight.h"
#include "game/ambience/RockLight.h"

namespace
{

using ambience_test::AmbienceFixture;
using ambience_test::Emission;
using ambience_test::LogLines;
using engine::Color;
using engine::SceneObject;
using engine::Vector3;

// The lights as the physics sees them: tests hit them at chosen moments.
class HitNeon : public game::NeonLight
{
public:
    // The handler gets an empty Collision, so the flash in these tests cannot depend on contact
    // points or on what hit the strip.
    void Hit() { OnCollisionEnter(engine::Collision{}); }
};
class HitRock : public game::RockLight
{
public:
    void Hit() { OnCollisionEnter(engine::Collision{}); }
};

class StationLightsTest : public AmbienceFixture
{
protected:
    // The colour goes in before the first frame runs, so the dim glow checked afterwards already
    // uses it.
    HitNeon& Neon(SceneObject* o, const Color& colour)
    {
        auto& n = o->AddComponent<HitNeon>();
        n.lightColor = colour;
        Frames(1);
        return n;
    }
    HitRock& Rock(SceneObject* o)
    {
        auto& r = o->AddComponent<HitRock>();
        Frames(1);
        return r;
    }
};

// The hits are timed to bracket one flash. The first hit is at 0 s and the second at 0.1 s, the
// strip must still be bright at 0.15 s, and it must be dim again at 0.217 s. If the second hit
// restarted the timer, that last check would still find the strip bright.
TEST_F(StationLightsTest, NeonFlashesBrightForItsOwnTimeEvenWhenHitAgainDuringTheFlash)
{
    const Color pink{1, 0.2f, 0.6f, 1};
    SceneObject* strip = Box("Neon", {}, &MakeMaterial({0.3f, 0.3f, 0.3f, 1}));
    HitNeon& neon = Neon(strip, pink);
    EXPECT_TRUE(Emission(*strip) == pink * 0.5f) << "dim before any hit";

    neon.Hit();
    EXPECT_TRUE(Emission(*strip) == pink * 30.0f);
    Frames(6); // 0.1 s later
    neon.Hit();
    Frames(3); // 0.15 s after the first hit
    EXPECT_TRUE(Emission(*strip) == pink * 30.0f) << "still the first flash";
    Frames(4); // 0.217 s: the first flash is over, the second hit does not lengthen it
    EXPECT_TRUE(Emission(*strip) == pink * 0.5f);
    // By now 19 frames have passed since the first hit and 13 since the second, the same age at
    // which the first flash was found to be over.
    Frames(6); // the second routine switches it off again: no visible change
    EXPECT_TRUE(Emission(*strip) == pink * 0.5f);
}

// Here the collision comes from the physics step instead of a direct call, so this also covers the
// path from a collider contact to the light's handler.
TEST_F(StationLightsTest, ABodyFallingOnANeonStripMakesItFlash)
{
    const Color cyan{0, 1, 1, 1};
    SceneObject* strip = Box("Neon", {}, &MakeMaterial({0.3f, 0.3f, 0.3f, 1}), {4, 0.5f, 1});
    strip->AddComponent<engine::BoxCollider>().size = {4, 0.5f, 1};
    Neon(strip, cyan);
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 1.5f, 0});
    ball->AddComponent<engine::SphereCollider>().radius = 0.3f;
    ball->AddComponent<engine::RigidBody>();
    bool flashed = false;
    // The flash is short, so it is looked for after every frame; one check at the end could miss
    // it. Sixty frames are one second, while a fall of the full 1.5 units at 9.81 m/s² takes about
    // 33 frames.
    for (int i = 0; i < 60 && !flashed; ++i)
    {
        Frames(1);
        flashed = Emission(*strip) == cyan * 30.0f;
    }
    EXPECT_TRUE(flashed);
}

// Intensity of a rock's glow: its emission over its material's colour.
float Glow(const SceneObject& rock, const Color& colour)
{
    // Dividing one channel gives back the factor the colour was multiplied by: for amber, an
    // emission green of 0.3 over 0.6 is a glow of 0.5. The colour's green must not be zero.
    return Emission(rock).g / colour.g;
}

TEST_F(StationLightsTest, RockGlowsUpToJustOverHalfAndFadesBackInAboutASecond)
{
    const Color amber{1, 0.6f, 0.1f, 1};
    SceneObject* rock = Box("Rock", {}, &MakeMaterial(amber));
    HitRock& light = Rock(rock);
    EXPECT_FLOAT_EQ(Glow(*rock, amber), 0) << "dark before a hit";
    light.Hit();
    // An endAt of -1 means the fade has not ended yet; it keeps the first frame that qualifies,
    // since later frames fail the endAt < 0 test.
    float peak = 0, peakAt = 0, endAt = -1;
    for (int i = 1; i <= 120; ++i)
    {
        Frames(1);
        const float g = Glow(*rock, amber);
        if (g > peak)
        {
            peak = g;
            peakAt = static_cast<float>(i) / 60;
        }
        // The peak condition keeps the first frames of the rise, which may also lie inside the end
        // window, from being taken for the end of the fade.
        if (endAt < 0 && peak > 0.5f && g <= game::RockLight::k_EndWindow) endAt = static_cast<float>(i) / 60;
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 0.52f);
    EXPECT_NEAR(peakAt, 0.5f, 0.05f);
    EXPECT_NEAR(endAt, 1.0f, 0.1f) << "about a second";
    EXPECT_GE(Glow(*rock, amber), 0);
    EXPECT_LE(Glow(*rock, amber), game::RockLight::k_EndWindow) << "a faint residue stays";
}

// Frame times of the fade: steady long frames, and a stall on the way down that steps past the
// end window (the fade as first written never ended there).
struct FadeCase
{
    const char* name;
    float rise; // frame time until the glow turns
    float fall; // frame time afterwards
};

// A long frame can carry the glow from above the end window to below zero in one step. Each case
// therefore checks that the fade ends, that no frame shows a negative glow, and that the value
// left behind stays put.
TEST_F(StationLightsTest, LongFramesEndTheFadeAtOrJustAboveDark)
{
    // The rise and the fall each take about half a second, so a frame of 0.3 s covers more than
    // half of the way down at once.
    const FadeCase cases[] = {{"steady 0.15 s", 0.15f, 0.15f}, {"stall while fading", 1.0f / 60, 0.3f}};
    for (const FadeCase& c : cases)
    {
        const Color amber{1, 0.6f, 0.1f, 1};
        SceneObject* rock = Box(c.name, {}, &MakeMaterial(amber));
        HitRock& light = Rock(rock);
        light.Hit();
        float lowest = 1;
        int frames = 0;
        bool rising = true;
        float last = 0;
        for (; frames < 200; ++frames)
        {
            Frames(1, rising ? c.rise : c.fall);
            const float g = Glow(*rock, amber);
            // The turn shows only after a frame that came out darker, so that first falling frame
            // still ran with the rise time; the fall time applies from the next one.
            if (g < last) rising = false;
            lowest = std::min(lowest, g);
            // Leaving here keeps frames below 200. A fade that never ends runs the loop out, and
            // the check on frames then fails.
            if (!rising && g <= game::RockLight::k_EndWindow) break;
            last = g;
        }
        EXPECT_LT(frames, 200) << c.name << ": the fade ends";
        EXPECT_GE(lowest, 0) << c.name << ": never below dark";
        const float rest = Glow(*rock, amber);
        // Ten more frames would reveal a routine that is still running, because it would move the
        // glow away from the resting value.
        Frames(10, c.fall);
        EXPECT_FLOAT_EQ(Glow(*rock, amber), rest) << c.name << ": nothing writes after the end";
    }
}

// The neon has no renderer at all, while the rock is a box without a material. The log is captured
// before either light exists, so a complaint at start-up and one at a hit both count towards the
// single line allowed per object.
TEST_F(StationLightsTest, LightsWithoutRendererOrMaterialStayDarkAndSaySoOnce)
{
    LogLines log;
    SceneObject* bare = SceneObject::Create("Bare Neon");
    HitNeon& neon = Neon(bare, Color::White());
    neon.Hit();
    neon.Hit();
    Frames(20);
    SceneObject* plain = Box("Plain Rock", {}, nullptr);
    HitRock& rock = Rock(plain);
    rock.Hit();
    Frames(20);
    EXPECT_EQ(log.Count("Bare Neon"), 1);
    EXPECT_EQ(log.Count("Plain Rock"), 1);
    // A negative red is the helper's sign that the object carries no emission, which tells it
    // apart from a black one.
    EXPECT_LT(Emission(*plain).r, 0) << "no emission written";
}

TEST_F(StationLightsTest, AGroundLightGoesOutHalfASecondAfterItWasSwitchedOn)
{
    SceneObject* lamp = Box("Ground Light", {}, nullptr);
    // Switched off while the component is added, so that the half second is counted from the
    // SetActive(true) below.
    lamp->SetActive(false);
    lamp->AddComponent<game::GroundLight>();
    lamp->SetActive(true);
    Frames(18);            // 0.3 s
    lamp->SetActive(true); // already on: the timer is not restarted
    // 18 and 13 frames make 31, or 0.517 s. Had the second SetActive restarted the timer at 0.3 s,
    // the lamp would burn until 0.8 s.
    Frames(13);            // 0.517 s
    EXPECT_FALSE(lamp->ActiveSelf());

    // Switched on again once out, it counts its half second afresh.
    lamp->SetActive(true);
    // 27 frames are 0.45 s, still inside the new half second; the 5 after them bring it to 0.533
    // s.
    Frames(27);
    EXPECT_TRUE(lamp->ActiveSelf());
    Frames(5);
    EXPECT_FALSE(lamp->ActiveSelf());
}

class ChaseTest : public StationLightsTest
{
protected:
    // Builds a row of lamps that all start switched off. No frame runs in here, so playOnStart and
    // the lamp list are both set before the chase sees its first frame; the caller runs the
    // frames.
    game::GroundLightAnimation& Row(int count, bool playOnStart)
    {
        SceneObject* row = SceneObject::Create("Edge Lights");
        auto& chase = row->AddComponent<game::GroundLightAnimation>();
        chase.playOnStart = playOnStart;
        for (int i = 0; i < count; ++i)
        {
            SceneObject* l = Box("Light " + std::to_string(i), {static_cast<float>(i), 0, 0}, nullptr);
            l->SetActive(false);
            l->AddComponent<game::GroundLight>();
            lights.push_back(l);
            chase.groundLights.emplace_back(l);
        }
        return chase;
    }
    int Lit() const
    {
        return static_cast<int>(
            std::count_if(lights.begin(), lights.end(), [](SceneObject* l) { return l->ActiveSelf(); }));
    }
    std::vector<SceneObject*> lights;
};

// With a lamp lit for half a second and about ten lit together, a new one comes on roughly every
// 0.05 s. One second thus reaches about lamp 20 of 24, and two seconds about 40 steps, which is
// past the end and into a second round.
TEST_F(ChaseTest, TheChaseRunsRoundTheRowWithAboutTenLightsLit)
{
    game::GroundLightAnimation& chase = Row(24, false);
    Frames(30);
    EXPECT_EQ(Lit(), 0) << "nothing starts the chase by itself";
    chase.StartChase();
    EXPECT_TRUE(lights[0]->ActiveSelf());
    Frames(60);
    EXPECT_GE(Lit(), 9);
    EXPECT_LE(Lit(), 11);
    Frames(60); // past the end of the row: it wraps to the start
    EXPECT_LT(chase.index, 24);
    EXPECT_GE(Lit(), 9);
}

TEST_F(ChaseTest, AChaseCanStartWithTheSceneAndAnEmptyRowDoesNothing)
{
    Row(4, true);
    Frames(2);
    EXPECT_TRUE(lights[0]->ActiveSelf());

    // Capturing starts after the first row is running, so the count covers the empty row alone.
    // That row is started twice, once by playOnStart and once by hand, yet may log one line.
    LogLines log;
    SceneObject* empty = SceneObject::Create("Empty Row");
    auto& chase = empty->AddComponent<game::GroundLightAnimation>();
    chase.playOnStart = true;
    Frames(2);
    chase.StartChase();
    Frames(10);
    EXPECT_EQ(log.Count("Empty Row"), 1);
    EXPECT_EQ(chase.index, 0);
}

} // namespace
