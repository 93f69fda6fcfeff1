// Building scenes and template instances from data: objects, references, overrides, lifecycle order.
#include <algorithm>

#include "engine/core/Transform.h"
#include "tests/engine/data/DataTestFixture.h"

namespace datatest
{
namespace
{

class SceneLoadTest : public DataTest
{
protected:
    // GoogleTest skips the test body when SetUp fails fatally, so no test runs without the scene
    // data installed.
    void SetUp() override
    {
        Install();
        // The ASSERT inside Install only returned from Install, so its failure has to be picked up
        // here.
        ASSERT_FALSE(HasFatalFailure());
    }
    // A failed load returns to the test body, which goes on; the null checks after each call keep
    // it from using missing objects.
    void Load(const char* name)
    {
        ASSERT_TRUE(m_runtime.Scenes().LoadScene(name)) << m_runtime.Scenes().LastError();
    }
};

TEST_F(SceneLoadTest, ObjectPropertiesAndHierarchyComeFromData)
{
    Load("Basic");
    EXPECT_EQ(Active().Name(), "Basic");
    // Basic is the first entry of the build list.
    EXPECT_EQ(Active().BuildIndex(), 0);
    SceneObject* target = At("Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Tag(), "Player");
    EXPECT_EQ(target->Layer(), 3);
    const Transform& t = target->GetTransform();
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.LocalRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));

    auto* fast = target->GetComponent<FastMover>();
    ASSERT_NE(fast, nullptr);
    EXPECT_FLOAT_EQ(fast->speed, 4); // field repeated from the base type
    EXPECT_FLOAT_EQ(fast->boost, 5);
    // The after-load step already saw the value from data, not the default of 1.
    EXPECT_FLOAT_EQ(fast->speedAtAfterLoad, 4);

    SceneObject* child = At("ProbeHolder/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->ActiveSelf());
    auto* childMover = child->GetComponent<Mover>();
    ASSERT_NE(childMover, nullptr);
    EXPECT_FALSE(childMover->Enabled());
    // The reference in the data leads to the parent object, and the field type turns it into that
    // object's Transform.
    EXPECT_EQ(childMover->target.Get(), &At("ProbeHolder")->GetTransform());
    // Inactive objects run no creation step, but their fields and after-load steps are set.
    EXPECT_EQ(childMover->afterLoads, 1);
    EXPECT_EQ(IndexOf("create:Child"), static_cast<std::size_t>(-1));
}

TEST_F(SceneLoadTest, TemplateInstancesHaveTheirOwnIdsAndOverrides)
{
    Load("Instances");
    SceneObject* w1 = At("W1");
    SceneObject* w2 = At("Widget");
    ASSERT_NE(w1, nullptr);
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(w1->GetTransform().LocalPosition(), Vector3(5, 0, 0));

    auto* m1 = w1->GetComponent<Mover>();
    auto* m2 = w2->GetComponent<Mover>();
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_FLOAT_EQ(m1->speed, 7);    // overridden
    EXPECT_FLOAT_EQ(m2->speed, 1.5f); // the template's value
    // "head" means each instance's own Head.
    EXPECT_EQ(m1->target.Get(), w1->GetTransform().Find("Head"));
    // Both instances come from the same template data, yet each reference must stay within its own
    // copy.
    EXPECT_EQ(m2->target.Get(), w2->GetTransform().Find("Head"));
    EXPECT_NE(m1->target.Get(), m2->target.Get());
    // After-load steps ran once every field, overrides included, was set.
    EXPECT_FLOAT_EQ(m1->speedAtAfterLoad, 7);
    EXPECT_TRUE(m1->targetAtAfterLoad);
    // Applying an override must not make the step run a second time.
    EXPECT_EQ(m1->afterLoads, 1);

    auto* p1 = ComponentAt<Probe>("W1/Head");
    auto* p2 = ComponentAt<Probe>("Widget/Head");
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->i, 42);
    EXPECT_EQ(p1->obj.Get(), At("Other")); // override references resolve in the scene
    EXPECT_EQ(p1->mover.Get(), m1);        // fields the override leaves alone keep the template's refs
    EXPECT_EQ(p2->i, 0);
    // Without an override the reference leads to the root of the same instance.
    EXPECT_EQ(p2->obj.Get(), w2);

    // The override switches off the lamp of one instance and leaves the other as the template has
    // it.
    EXPECT_FALSE(At("W1/Lamp")->ActiveSelf());
    EXPECT_TRUE(At("Widget/Lamp")->ActiveSelf());

    auto* other = ComponentAt<Probe>("Other");
    ASSERT_NE(other, nullptr);
    // An object of the scene can also refer to parts inside an instance, here a component of one
    // and a child of the other.
    EXPECT_EQ(other->mover.Get(), m2);
    EXPECT_EQ(other->obj.Get(), At("W1/Head"));
}

// Double holds two instances of the same template, so an inner id alone would be ambiguous and
// references have to say which instance they mean.
TEST_F(SceneLoadTest, NestedTemplatesResolveInstanceQualifiedIds)
{
    Load("Instances");
    SceneObject* d = At("Double");
    ASSERT_NE(d, nullptr);
    auto* a = ComponentAt<Mover>("Double/A");
    auto* b = ComponentAt<Mover>("Double/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 1.5f);
    // The override reaches B only; A keeps the template's 1.5.
    EXPECT_FLOAT_EQ(b->speed, 9);
    EXPECT_EQ(b->target.Get(), At("Double/B/Head") ? &At("Double/B/Head")->GetTransform() : nullptr);
    auto* probe = d->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The two references go to different instances, which shows that the qualifier is honoured and
    // not just the first match taken.
    EXPECT_EQ(probe->mover.Get(), b);
    EXPECT_EQ(probe->obj.Get(), At("Double/A/Head"));
    // The nested override was applied before any creation step.
    ASSERT_NE(ComponentAt<Probe>("Double/B/Head"), nullptr);
    // The probe noted the mover's speed in OnCreate. A 1.5 here would mean that the override came
    // too late, and -1 that the reference was still null.
    EXPECT_FLOAT_EQ(ComponentAt<Probe>("Double/B/Head")->moverSpeedAtCreate, 9);
}

TEST_F(SceneLoadTest, InstantiatingATemplateAtRuntimeSetsFieldsBeforeCreation)
{
    Load("Basic");
    std::vector<std::string> errors;
    ObjectTemplate* widget = m_assets.LoadTemplate("templates/widget.json", errors);
    ASSERT_NE(widget, nullptr) << Joined(errors);
    // Drops the events of the scene load, so the count at the end covers only the two instances
    // made below.
    Events().clear();
    SceneObject* first = SceneObject::Instantiate(*widget);
    SceneObject* second = SceneObject::Instantiate(*widget, Vector3(0, 0, 9), Quaternion::Identity());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Without further arguments an instance goes into the active scene.
    EXPECT_EQ(&first->GetScene(), &Active());
    EXPECT_EQ(second->GetTransform().Position(), Vector3(0, 0, 9));
    for (SceneObject* root : {first, second})
    {
        auto* mover = root->GetComponent<Mover>();
        ASSERT_NE(mover, nullptr);
        // Each root must point at its own Head; a reference shared between the instances would
        // fail for at least one of them.
        EXPECT_EQ(mover->target.Get(), root->GetTransform().Find("Head"));
        auto* probe = root->GetTransform().Find("Head")->GetObject().GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        // Set in OnCreate, so it tells what was in place at that moment and not what is there now.
        EXPECT_TRUE(probe->refsSetAtCreate);
        EXPECT_FLOAT_EQ(probe->moverSpeedAtCreate, 1.5f);
        EXPECT_EQ(probe->mover.Get(), mover);
    }
    // One creation for each of the two instances.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "create:Head"), 2);
}

TEST_F(SceneLoadTest, CreationAndEnableRunAfterAllFieldsAndBeforeAnyStart)
{
    Load("Instances");
    // A reference to the live log, so the steps added by the later frame show up in the lambdas
    // below as well.
    const auto& ev = Events();
    ASSERT_FALSE(ev.empty());
    auto firstOf = [&](const std::string& prefix)
    {
        for (std::size_t i = 0; i < ev.size(); ++i)
            if (ev[i].rfind(prefix, 0) == 0) return i;
        // Stands for "no such event", since it is one past the last index.
        return ev.size();
    };
    auto lastOf = [&](const std::string& prefix)
    {
        std::size_t last = 0;
        for (std::size_t i = 0; i < ev.size(); ++i)
            if (ev[i].rfind(prefix, 0) == 0) last = i;
        return last;
    };
    EXPECT_LT(lastOf("afterload:"), firstOf("create:"));
    EXPECT_LT(lastOf("afterload:"), firstOf("enable:"));
    // Equal to the size means that no start event was logged at all.
    EXPECT_EQ(firstOf("start:"), ev.size()); // no first-frame step during the load
    // Every component saw its references (set across objects and instances) at creation.
    std::vector<Probe*> probes;
    m_runtime.FindComponents(probes);
    // The heads of W1 and Widget, Other, Double itself, and the heads of its A and B.
    ASSERT_EQ(probes.size(), 6u);
    for (Probe* p : probes)
    {
        EXPECT_TRUE(p->refsSetAtCreate) << p->Name();
        // The value is -1 when the mover was null at creation, so anything above 0 shows that the
        // reference was usable.
        EXPECT_GT(p->moverSpeedAtCreate, 0) << p->Name();
        EXPECT_EQ(p->afterLoads, 1) << p->Name();
    }

    // Counted before the frame is run, to be compared with the number of starts after it.
    const std::size_t created =
        std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.rfind("create:", 0) == 0; });
    // Start steps belong to the first frame, so one has to be run before they can be checked.
    m_runtime.Step(1.0f / 60);
    EXPECT_LT(lastOf("enable:"), firstOf("start:"));
    const std::size_t started =
        std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.rfind("start:", 0) == 0; });
    // Every component that was created is started once the frame has run.
    EXPECT_EQ(started, created);
}

TEST_F(SceneLoadTest, FailedLoadKeepsTheCurrentSceneAndBuildsNothing)
{
    Load("Basic");
    Probe* before = ComponentAt<Probe>("ProbeHolder");
    ASSERT_NE(before, nullptr);
    // Turns false when its object is destroyed, which makes it a witness that the old scene was
    // not torn down.
    Ref<Probe> kept(before);
    Events().clear();
    // The first object is fine; the error is further down the file.
    Write("scenes/Bad.json", R"({"objects": [
        {"name": "Fine", "components": [{"type": "Mover"}]},
        {"name": "Broken", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})");
    EXPECT_FALSE(m_runtime.Scenes().LoadScene("Bad"));
    // The message gives the file and then the path inside it; index 1 is the second object,
    // counted from zero.
    EXPECT_NE(m_runtime.Scenes().LastError().find(FileOf("scenes/Bad.json") +
                                                  ": /objects/1/components/0/fields/speed:"),
              std::string::npos)
        << m_runtime.Scenes().LastError();
    // Runs a frame so that a scene change still waiting to happen would show up in the checks
    // below.
    m_runtime.Step(1.0f / 60);
    EXPECT_EQ(Active().Name(), "Basic");
    EXPECT_TRUE(kept);
    EXPECT_NE(At("Target"), nullptr);
    EXPECT_EQ(At("Fine"), nullptr);
    EXPECT_EQ(IndexOf("create:Fine"), static_cast<std::size_t>(-1));
    // Not even the valid first object got as far as its after-load step, so the error was found
    // before any building began.
    EXPECT_EQ(IndexOf("afterload:Fine"), static_cast<std::size_t>(-1));
}

TEST_F(SceneLoadTest, AssetsOutliveSceneLoads)
{
    Load("Basic");
    Probe* p = ComponentAt<Probe>("ProbeHolder");
    ASSERT_NE(p, nullptr);
    // Taken from the first scene and held over the next two loads, to be compared with what they
    // deliver.
    Ref<TestEvent> event = p->event;
    Ref<ObjectTemplate> templ = p->templ;
    ASSERT_TRUE(event);
    ASSERT_TRUE(templ);
    Ref<Probe> oldProbe(p);
    Load("Instances");
    // The old objects are checked only after a frame has run on the new scene.
    m_runtime.Step(1.0f / 60);
    EXPECT_FALSE(oldProbe); // scene objects go with their scene
    EXPECT_TRUE(event);
    EXPECT_TRUE(templ);
    // Asking again returns the same instance and does not read a second copy.
    EXPECT_EQ(m_assets.Load<TestEvent>("assets/event.json"), event.Get());
    Load("Basic");
    // The reloaded scene has a new Probe, but it shares the asset that was already loaded.
    EXPECT_EQ(ComponentAt<Probe>("ProbeHolder")->event.Get(), event.Get());
}

TEST_F(SceneLoadTest, BuildListComesFromBuildJson)
{
    // The order counts, because a position in this list is what LoadScene takes as its index: 1
    // means Instances.
    EXPECT_EQ(m_runtime.Scenes().BuildList(), (std::vector<std::string>{"Basic", "Instances"}));
    ASSERT_TRUE(m_runtime.Scenes().LoadScene(1)) << m_runtime.Scenes().LastError();
    EXPECT_EQ(Active().Name(), "Instances");
    EXPECT_FALSE(m_runtime.Scenes().LoadScene("Nowhere"));
    EXPECT_NE(m_runtime.Scenes().LastError().find("cannot open"), std::string::npos)
        << m_runtime.Scenes().LastError();
    // A scene that cannot be opened leaves the current one active.
    EXPECT_EQ(Active().Name(), "Instances");
}

} // namespace
} // namespace datatest
