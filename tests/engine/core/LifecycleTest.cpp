/*
 * Pins down the order in which a component's steps run, from creation to destruction, and how
 * activation, scene loads and deferred destruction fit into it. Recorder components append
 * labelled entries to one shared list, which the fixture empties before each test; the tests then
 * compare the whole list, so a missing, extra or misplaced step fails. Labels must be set before
 * the creation step, which is why many tests hold a LifecycleBatch open while adding components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace
{

std::vector<std::string> g_calls;

class Recorder : public Component
{
public:
    std::string label;
    // Read in OnCreate, so it has to be set while a batch still holds that step back.
    bool deactivateOnCreate = false;

protected:
    void OnCreate() override
    {
        g_calls.push_back(label + ".create");
        if (deactivateOnCreate) GetObject().SetActive(false);
    }
    void OnEnable() override { g_calls.push_back(label + ".enable"); }
    void OnStart() override { g_calls.push_back(label + ".start"); }
    void OnUpdate() override { g_calls.push_back(label + ".update"); }
    void OnDisable() override { g_calls.push_back(label + ".disable"); }
    void OnDestroy() override { g_calls.push_back(label + ".destroy"); }
};

// The label is set only after AddComponent returns. On an active object outside a batch, create
// and enable have already run by then and were logged without a label, so such tests clear g_calls
// before comparing.
Recorder& AddRecorder(SceneObject& o, std::string label)
{
    auto& r = o.AddComponent<Recorder>();
    r.label = std::move(label);
    return r;
}

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    Runtime rt;
    // Looked up on each call because a scene load replaces the active scene.
    Scene& scene() { return rt.Scenes().GetActiveScene(); }
};

// Builds two objects inside one batch, the way a scene load does.
bool BuildTwo(Scene& s, std::string&)
{
    auto* a = s.CreateObject("A");
    auto* b = s.CreateObject("B");
    // The fields are set after AddComponent: creation must still see them.
    Recorder& ra = a->AddComponent<Recorder>();
    Recorder& rb = b->AddComponent<Recorder>();
    ra.label = "a";
    rb.label = "b";
    return true;
}

TEST_F(LifecycleTest, SceneLoadRunsEveryCreateAndEnableBeforeAnyStart)
{
    rt.Scenes().RegisterScene("Two", BuildTwo);
    ASSERT_TRUE(rt.Scenes().LoadScene("Two"));
    // Create and enable run in pairs, object by object, within the load itself. Start waits for
    // the first frame, where both starts come before any update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    rt.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "a.start",
                                                 "b.start", "a.update", "b.update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsCreatedOnFirstActivationOnly)
{
    SceneObject* o = scene().CreateObject("O");
    o->SetActive(false);
    // No batch is needed here: an inactive object holds the creation step back, so the label is in
    // place before anything is logged.
    AddRecorder(*o, "o");
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    // The second activation adds only an enable; create does not run again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.create", "o.enable", "o.disable", "o.enable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag)
{
    SceneObject* parent = scene().CreateObject("P");
    SceneObject* child = scene().CreateObject("C", &parent->GetTransform());
    AddRecorder(*child, "c");
    g_calls.clear();
    parent->SetActive(false);
    // ActiveSelf is the child's own flag, while ActiveInHierarchy also depends on its parent. As
    // the own flag is kept, switching the parent back on is enough to enable the child again.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrUpdated)
{
    SceneObject* o = scene().CreateObject("O");
    {
        // Holds the creation steps until the closing brace, by which time the component is already
        // disabled. Without the batch, enable would have run before SetEnabled(false).
        Runtime::LifecycleBatch batch;
        Recorder& r = AddRecorder(*o, "o");
        r.SetEnabled(false);
    }
    rt.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.create"}));
    // Start was held back together with enable, so it runs now, in the first frame in which the
    // component is enabled.
    o->GetComponent<Recorder>()->SetEnabled(true);
    rt.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.create", "o.enable", "o.start", "o.update"}));
}

TEST_F(LifecycleTest, DeactivatingInsideCreateSkipsEnable)
{
    SceneObject* o = scene().CreateObject("O");
    {
        Runtime::LifecycleBatch batch;
        // The flag is set through the returned reference while the batch is open; OnCreate reads
        // it when the batch closes.
        AddRecorder(*o, "o").deactivateOnCreate = true;
    }
    rt.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.create"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNone)
{
    SceneObject* parent = scene().CreateObject("P");
    SceneObject* child = scene().CreateObject("C", &parent->GetTransform());
    Ref<Recorder> pr = &AddRecorder(*parent, "p");
    Ref<Recorder> cr = &AddRecorder(*child, "c");
    Ref<SceneObject> childRef = child;
    // Gets the starts out of the way, so that the list cleared below records only the frame of the
    // destruction.
    rt.Step(0.016f);
    g_calls.clear();
    SceneObject::Destroy(parent);
    EXPECT_TRUE(pr) << "still there until the frame ends";
    // The objects still get this frame's updates and are torn down after them: both disables
    // first, then both destroys, parent before child. Destroying the parent takes the child along.
    rt.Step(0.016f);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(pr == nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.update", "c.update", "p.disable", "c.disable",
                                                 "p.destroy", "c.destroy"}));
    EXPECT_EQ(SceneObject::Find("C"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject)
{
    SceneObject* o = scene().CreateObject("O");
    Ref<Recorder> r = &AddRecorder(*o, "o");
    // Given a component instead of an object, Destroy removes that component alone.
    SceneObject::Destroy(r.Get());
    rt.Step(0.016f);
    EXPECT_FALSE(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(SceneObject::Find("O"), o);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime)
{
    SceneObject* o = scene().CreateObject("O");
    Ref<SceneObject> ref = o;
    // The delay counts scaled time, so at half speed 0.5 s takes 100 steps of 0.01 s. The first 50
    // reach 0.25 s and the object remains; 60 more reach 0.55 s, past the delay with some room for
    // rounding.
    SceneObject::Destroy(o, 0.5f);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 50; ++i)
        rt.Step(0.01f); // 0.25 s scaled
    EXPECT_TRUE(ref);
    for (int i = 0; i < 60; ++i)
        rt.Step(0.01f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LoadingASceneDestroysTheOldOneButKeepsPersistentObjects)
{
    SceneObject* keep = scene().CreateObject("Keep");
    SceneObject* drop = scene().CreateObject("Drop");
    AddRecorder(*drop, "drop");
    SceneObject::DontDestroyOnLoad(*keep);
    Ref<SceneObject> keepRef = keep, dropRef = drop;
    rt.Scenes().RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    // Asked for outside a frame, the load is carried out at once, so the references can be checked
    // without a Step.
    ASSERT_TRUE(rt.Scenes().LoadScene("Empty"));
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(SceneObject::Find("Keep"), keep);
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Empty");
}

TEST_F(LifecycleTest, AFailedLoadKeepsTheCurrentScene)
{
    scene().CreateObject("Old");
    rt.Scenes().RegisterScene("Broken",
                              [](Scene& s, std::string& err)
                              {
                                  // The object is built, but its creation steps wait for the
                                  // builder to finish. As the builder reports failure, the object
                                  // is discarded without any step having run, not even disable or
                                  // destroy.
                                  AddRecorder(*s.CreateObject("Half"), "half");
                                  err = "bad data";
                                  return false;
                              });
    EXPECT_FALSE(rt.Scenes().LoadScene("Broken"));
    // Searches for the builder's text within the message, so LastError may add words of its own
    // around it.
    EXPECT_NE(rt.Scenes().LastError().find("bad data"), std::string::npos);
    EXPECT_NE(SceneObject::Find("Old"), nullptr);
    EXPECT_EQ(SceneObject::Find("Half"), nullptr);
    EXPECT_TRUE(g_calls.empty());
    rt.Step(0.016f); // nothing of the broken scene may run
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, LoadAskedForDuringAFrameHappensAtItsEnd)
{
    struct Loader : Component
    {
        void OnUpdate() override
        {
            // Loads by position in the build list, where 1 is "One". During a frame the request
            // only waits, so the entry logged next still carries the old scene's name.
            SceneManager::Current().LoadScene(1);
            g_calls.push_back("scene:" + SceneManager::Current().GetActiveScene().Name());
        }
    };
    // "Zero" is not registered as a scene; it only takes index 0 so that "One" gets index 1.
    rt.Scenes().SetBuildList({"Zero", "One"});
    rt.Scenes().RegisterScene("One", [](Scene&, std::string&) { return true; });
    scene().CreateObject("L")->AddComponent<Loader>();
    rt.Step(0.016f);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "scene:Untitled");
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "One");
    EXPECT_EQ(rt.Scenes().GetActiveScene().BuildIndex(), 1);
    // An index outside the two-entry build list is refused.
    EXPECT_FALSE(rt.Scenes().LoadScene(7));
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed)
{
    rt.Scenes().RegisterScene("Next",
                              [](Scene& s, std::string&)
                              {
                                  s.CreateObject("N");
                                  return true;
                              });
    auto op = rt.Scenes().LoadSceneAsync("Next");
    ASSERT_TRUE(op);
    // While activation is withheld, progress stays at 0.9 however many frames pass, and the old
    // scene remains active. Once it is allowed, a single Step switches the scene and takes
    // progress to 1.
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 20; ++i)
        rt.Step(0.016f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Untitled");
    op->SetAllowSceneActivation(true);
    rt.Step(0.016f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Next");
    // A name that was not registered gives no operation at all, so callers have to check for null.
    EXPECT_EQ(rt.Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(LifecycleTest, ANewSceneStartsAtFullSpeedAndAFailedBackgroundLoadSaysSo)
{
    rt.Scenes().RegisterScene("Next", [](Scene&, std::string&) { return true; });
    rt.Scenes().RegisterScene("Broken",
                              [](Scene&, std::string& error)
                              {
                                  error = "broken";
                                  return false;
                              });
    for (float scale : {0.0f, 0.1f})
    {
        Time::SetTimeScale(scale); // left paused or mid-aim
        ASSERT_TRUE(rt.Scenes().LoadScene("Next"));
        EXPECT_EQ(Time::TimeScale(), 1) << scale;
    }
    // Scaled time stands still from here on, yet the background load below must still come to an
    // end, so it cannot depend on scaled time.
    Time::SetTimeScale(0);
    auto op = rt.Scenes().LoadSceneAsync("Broken");
    ASSERT_TRUE(op);
    for (int i = 0; i < 5; ++i)
        rt.Step(0.016f);
    // A failed load also counts as done, so code waiting on IsDone does not wait forever; Failed
    // tells the two outcomes apart.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(Time::TimeScale(), 0) << "the scene did not change";
    EXPECT_EQ(rt.Scenes().GetActiveScene().Name(), "Next");
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame)
{
    struct Spawner : Component
    {
        bool done = false;
        void OnUpdate() override
        {
            // Without this guard every frame would add another recorder and the expected list
            // would not hold.
            if (done) return;
            done = true;
            Runtime::LifecycleBatch batch; // label set before the creation step
            AddRecorder(*SceneObject::Create("New"), "n");
        }
    };
    scene().CreateObject("S")->AddComponent<Spawner>();
    rt.Step(0.016f);
    // Create and enable ran inside the frame, when the batch closed. Start and update wait for the
    // next one, although the object was made while updates were running.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"n.create", "n.enable"}));
    rt.Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"n.create", "n.enable", "n.start", "n.update"}));
}

TEST_F(LifecycleTest, UpdatesKeepCreationOrderAcrossDestructionAndLateComers)
{
    struct Quiet : Component // no per-frame step of its own
    {
    };
    SceneObject* a = scene().CreateObject("A");
    SceneObject* b = scene().CreateObject("B");
    {
        Runtime::LifecycleBatch batch; // labels set before the creation steps
        AddRecorder(*a, "a");
        // Sits between recorders in creation order, to show that a component without an update
        // does not disturb the others.
        a->AddComponent<Quiet>();
        AddRecorder(*b, "b");
        AddRecorder(*scene().CreateObject("C"), "c");
    }
    rt.Step(0.016f);
    SceneObject::Destroy(b);
    rt.Step(0.016f); // b goes at this frame's end
    {
        Runtime::LifecycleBatch batch;
        AddRecorder(*a, "a2");
    }
    g_calls.clear();
    rt.Step(0.016f);
    rt.Step(0.016f);
    // The order follows the creation of the components, not of their objects: a2 belongs to the
    // first object but was added last, so it updates after c. The destroyed b leaves the rest in
    // order. The start of a2 comes ahead of all updates in its first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a2.start", "a.update", "c.update", "a2.update", "a.update",
                                                 "c.update", "a2.update"}));
}

// The walk skips what is asleep without looking at it: switching an object off and on from an
// earlier component's update must still be seen within the same walk.
TEST_F(LifecycleTest, ObjectsSwitchedOffAndOnDuringTheWalkAreUpdatedByTheirStateThen)
{
    // Switches its target off in frames 2 and 4 and on again in frames 3 and 5. It is created
    // before the recorders, so its update comes ahead of theirs in each frame.
    struct Toggler : Component
    {
        SceneObject* target = nullptr;
        int frame = 0;
        void OnUpdate() override
        {
            ++frame;
            if (frame == 2 || frame == 4) target->SetActive(false);
            if (frame == 3 || frame == 5) target->SetActive(true);
        }
    };
    Toggler& toggler = scene().CreateObject("T")->AddComponent<Toggler>();
    SceneObject* b = scene().CreateObject("B");
    {
        Runtime::LifecycleBatch batch;
        AddRecorder(*b, "b");
        AddRecorder(*scene().CreateObject("C"), "c");
    }
    // Set before the first Step; the toggler does not touch its target until frame 2.
    toggler.target = b;
    // Frame 1 runs the starts and toggles nothing, so the four frames recorded below are 2 to 5.
    rt.Step(0.016f);
    g_calls.clear();
    for (int i = 0; i < 4; ++i)
        rt.Step(0.016f);
    // Covers two frames. In the first, b is switched off before its turn, so only c updates; in
    // the second, b is switched on before its turn and updates in that same frame, without a
    // second start.
    const std::vector<std::string> offOn{"b.disable", "c.update", "b.enable", "b.update", "c.update"};
    std::vector<std::string> expected = offOn;
    expected.insert(expected.end(), offOn.begin(), offOn.end());
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, FindAndTags)
{
    SceneObject* a = scene().CreateObject("A");
    a->SetTag("Train");
    SceneObject* b = scene().CreateObject("B");
    b->SetTag("Train");
    b->SetActive(false);
    EXPECT_EQ(SceneObject::FindWithTag("Train"), a);
    std::vector<SceneObject*> all;
    SceneObject::FindAllWithTag("Train", all);
    // Both objects carry the tag, but b is inactive and is left out.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(SceneObject::Find("B"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(rt.FindComponent<Transform>(), nullptr) << "transforms are not in the live list";
}

} // namespace

namespace
{

// Disable steps of an unloading scene may still reach the scene's other objects.
TEST_F(LifecycleTest, SceneUnloadRunsAllDisableStepsBeforeAnyDestroy)
{
    SceneObject* a = scene().CreateObject("A");
    AddRecorder(*a, "a");
    SceneObject* b = scene().CreateObject("B");
    AddRecorder(*b, "b");
    rt.Scenes().RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    // The recorders were added outside a batch, so their create and enable entries have no label
    // and are dropped here.
    g_calls.clear();
    ASSERT_TRUE(rt.Scenes().LoadScene("Empty"));
    // The unload takes two passes over the objects, so while a is being disabled b has not yet
    // been destroyed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disable", "b.disable", "a.destroy", "b.destroy"}));
}

} // namespace
