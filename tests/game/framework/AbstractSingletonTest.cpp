/*
 * Checks the rule that one live instance of a service holds its slot, with a small Jukebox service
 * and the AudioManager. An instance claims the slot in its creation step, and a later one is
 * destroyed at the end of the frame. Reading the slot first looks for an active instance that has
 * not claimed it yet and makes a named object only when there is none. Because removal waits for
 * the frame, the tests run one before they look for a duplicate. Scene loads are covered too, as
 * they delay creation steps and replace the old instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "game/framework/AbstractSingleton.h"
#include "game/framework/AudioManager.h"

using namespace game;
using engine::Ref;
using engine::SceneObject;

namespace game
{

// A service that, like the view manager, does more in its creation step after the base step.
class Jukebox : public AbstractSingleton<Jukebox>
{
public:
    // Tells instances apart where comparing pointers is not possible, as after a scene change.
    int label = 0;
    // Shows that the part of the creation step after the base call was reached.
    bool ranOwnCreation = false;

protected:
    void OnCreate() override
    {
        // The base step settles who owns the slot. It returns normally for a duplicate too, so the
        // lines after it run for every instance.
        AbstractSingleton<Jukebox>::OnCreate();
        ranOwnCreation = true;
    }
};

} // namespace game

namespace
{

class SingletonTest : public framework_test::FrameworkFixture
{
protected:
    Jukebox& Make(int label, engine::Scene* scene = nullptr)
    {
        SceneObject* o = scene ? scene->CreateObject("Jukebox" + std::to_string(label))
                               : SceneObject::Create("Jukebox" + std::to_string(label));
        Jukebox& j = o->AddComponent<Jukebox>();
        // Set after the component was added, so the creation step may already have run and must
        // not depend on the label.
        j.label = label;
        return j;
    }
};

TEST_F(SingletonTest, FirstInstanceKeepsTheSlotAndLaterOnesGoAtTheEndOfTheFrame)
{
    Ref<Jukebox> first(&Make(1));
    Ref<Jukebox> second(&Make(2));
    // A Ref turns empty once its object is destroyed, so it can still be tested after the frame
    // where a plain pointer could not.
    Ref<SceneObject> secondObject(&second->GetObject());
    EXPECT_EQ(Jukebox::Instance(), first.Get());
    // The duplicate still finishes its own creation step before it goes.
    EXPECT_TRUE(second->ranOwnCreation);
    EXPECT_TRUE(secondObject);
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Jukebox::Instance(), first.Get());
}

TEST_F(SingletonTest, ReadingAnEmptySlotMakesANamedObjectOnceAndKeepsIt)
{
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObject().Name(), "Jukebox");
    EXPECT_TRUE(made->ranOwnCreation);
    Frames(2);
    EXPECT_EQ(Jukebox::Instance(), made);
    // Finding the same object by name shows that the later reads did not replace it.
    EXPECT_EQ(SceneObject::Find("Jukebox"), &made->GetObject());
}

TEST_F(SingletonTest, AudioManagerMadeOnDemandIsCalledAudioManager)
{
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetObject().Name(), "AudioManager");
    EXPECT_EQ(AudioManager::Instance(), m);
    // A bare one has no sources: asking it to play must not fail.
    Frames(1);
    m->PlayEffect(SoundID::Collect);
    m->PlayMusic(SoundID::MenuMusic, true);
    // No SaveManager in this scene: effects on at the fallback volume.
    EXPECT_TRUE(m->EnableSfx());
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.2f);
}

TEST_F(SingletonTest, TwoAudioManagersInOneSceneLeaveTheFirst)
{
    rt.Scenes().RegisterScene("Twice",
                              [](engine::Scene& s, std::string&)
                              {
                                  // Creation order decides: the manager on the first object takes
                                  // the slot and the second becomes the duplicate.
                                  s.CreateObject("First")->AddComponent<AudioManager>();
                                  s.CreateObject("Second")->AddComponent<AudioManager>();
                                  return true;
                              });
    ASSERT_TRUE(rt.Scenes().LoadScene("Twice"));
    EXPECT_EQ(AudioManager::Instance()->GetObject().Name(), "First");
    Frames(1);
    EXPECT_EQ(SceneObject::Find("Second"), nullptr);
    EXPECT_EQ(AudioManager::Instance()->GetObject().Name(), "First");
}

TEST_F(SingletonTest, ReadBeforeTheScenesCreationStepsFindsTheInstanceAndItStays)
{
    Jukebox* early = nullptr;
    Jukebox* seen = nullptr;
    {
        // Holds creation steps back until the closing brace, so the slot is still unclaimed when
        // it is read below.
        engine::Runtime::LifecycleBatch batch; // as during a scene load
        early = &Make(7);
        // The read has to find the waiting component. Making another here would leave two
        // instances once the batch ends.
        seen = Jukebox::Instance();
    }
    EXPECT_EQ(seen, early);
    Frames(1);
    std::vector<Jukebox*> all;
    // Counts the live components themselves, since the slot alone would not reveal an extra one.
    rt.FindComponents(all);
    ASSERT_EQ(all.size(), 1u) << "the scene keeps exactly one live instance";
    EXPECT_EQ(all[0], seen);
    EXPECT_EQ(Jukebox::Instance(), seen);
    EXPECT_TRUE(seen->ranOwnCreation);
}

TEST_F(SingletonTest, InactiveInstancesAreNotFound)
{
    SceneObject* shelf = SceneObject::Create("Shelf");
    shelf->SetActive(false);
    // The object is inactive, so this instance does not claim the slot and the read below makes a
    // new one.
    Jukebox& stored = shelf->AddComponent<Jukebox>();
    Jukebox* now = Jukebox::Instance();
    EXPECT_NE(now, &stored);
    EXPECT_EQ(now->GetObject().Name(), "Jukebox");
    // Activated later, the stored one is a duplicate.
    Ref<SceneObject> shelfRef(shelf);
    // Activation brings the stored instance into play while the slot is taken, so it is the one
    // that goes, although it was made first.
    shelf->SetActive(true);
    Frames(1);
    EXPECT_FALSE(shelfRef);
    EXPECT_EQ(Jukebox::Instance(), now);
}

TEST_F(SingletonTest, AfterASceneChangeTheNewScenesInstanceIsReturned)
{
    auto build = [](int label)
    {
        // The label is captured by value because the scene builder is kept and run after this call
        // has returned.
        return [label](engine::Scene& s, std::string&)
        {
            s.CreateObject("Jukebox" + std::to_string(label))->AddComponent<Jukebox>().label = label;
            return true;
        };
    };
    rt.Scenes().RegisterScene("A", build(1));
    rt.Scenes().RegisterScene("B", build(2));
    ASSERT_TRUE(rt.Scenes().LoadScene("A"));
    // Held as a Ref to show that loading the next scene destroys this instance.
    Ref<Jukebox> old(Jukebox::Instance());
    ASSERT_EQ(old->label, 1);
    ASSERT_TRUE(rt.Scenes().LoadScene("B"));
    EXPECT_FALSE(old);
    ASSERT_NE(Jukebox::Instance(), nullptr);
    EXPECT_EQ(Jukebox::Instance()->label, 2);
    // An instance made on demand would be called plain Jukebox, while the one built by the scene
    // is Jukebox2.
    EXPECT_EQ(SceneObject::Find("Jukebox"), nullptr) << "found, not made";
}

} // namespace
