#pragma once
// A small station built in code around the real passenger and escalator templates: a walkable
// platform with ground around it, the level manager and progress store, and a pool of passengers.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/KeyValueStore.h"
#include "game/framework/FrameworkTypes.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelTypes.h"
#include "game/passengers/AISpawner.h"
#include "game/passengers/CharacterBaseState.h"
#include "game/passengers/CharacterStateFactory.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/Escalator.h"
#include "game/passengers/PassengerTypes.h"
#include "game/passengers/PopulationManager.h"
#include "game/trains/TrainTypes.h"

namespace passengers_test
{

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vector3;
using game::CharacterBaseState;
using game::CharacterStateFactory;
using game::CharacterStateMachine;

inline constexpr float k_Frame = 1.0f / 60.0f;
// Which of a passenger's states to pick.
using StatePick = CharacterBaseState* (CharacterStateFactory::*)();

using gametest::InstallTypes;

// A prefs file of its own, current while the test runs.
struct ScratchPrefs : gametest::ScratchPrefs
{
    ScratchPrefs() : gametest::ScratchPrefs("pass") {}
};

class PassengerFixture : public ::testing::Test
{
protected:
    PassengerFixture()
    {
        InstallTypes();
        engine::AudioBackend::SetCurrent(&audio);
        engine::CreateEngineModules(rt);
        engine::Random::InitState(1);
        BuildStation();
    }
    ~PassengerFixture() override { engine::AudioBackend::SetCurrent(nullptr); }

    engine::Scene& Scene() { return rt.Scenes().GetActiveScene(); }
    game::GameManager& Level() { return *level; }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(k_Frame);
    }
    // Frames until `done` holds or `seconds` of game time pass; true when it held.
    template <class F> bool RunUntil(F&& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / k_Frame); ++i)
        {
            if (done()) return true;
            rt.Step(k_Frame);
        }
        return done();
    }

    engine::ObjectTemplate& Template(std::string_view path)
    {
        std::vector<std::string> errors;
        engine::ObjectTemplate* t = engine::AssetDatabase::Global().LoadTemplate(path, errors);
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        return *t;
    }

    // A passenger from the fixture's pool at `position`, started in the picked state at its first frame.
    CharacterStateMachine& Passenger(const Vector3& position,
                                     StatePick pick = &CharacterStateFactory::Waiting)
    {
        SceneObject* obj = pool->getObject(true, nullptr);
        auto& people = *obj->GetComponent<CharacterStateMachine>();
        people.AiObject.Reset(pool.get());
        obj->GetTransform().SetPosition(position);
        people.Init(((*people._states).*pick)());
        return people;
    }

    static std::string_view StateKey(const CharacterStateMachine& people)
    {
        return people._states->KeyOf(people.CurrentState());
    }

    SceneObject& EscalatorAt(const Vector3& position)
    {
        SceneObject* o = SceneObject::Instantiate(Template("templates/escalator.json"));
        o->GetTransform().SetPosition(position);
        return *o;
    }

    // The station's spawner with two escalators; its level start runs at the next frame.
    // The escalators come first, as in the stations: they listen for speeds from their first frame, which
    // must come before the level start's arrivals.
    game::AISpawner& Spawner(int maxPopulation, float minRate = 0.5f, float maxRate = 2)
    {
        std::vector<game::Escalator*> escalators;
        for (float x : {-9.0f, 9.0f})
            escalators.push_back(EscalatorAt({x, 0, 14}).GetComponent<game::Escalator>());
        SceneObject* passengers = Scene().CreateObject("Passengers");
        population = &passengers->AddComponent<game::PopulationManager>();
        population->maxPopulation = maxPopulation;
        auto& spawner = passengers->AddComponent<game::AISpawner>();
        for (game::Escalator* e : escalators)
            spawner.escalators.emplace_back(e);
        spawner.parentObj.Reset(&passengers->GetTransform());
        spawner.populationManager.Reset(population);
        spawner.poolObject.Reset(pool.get());
        spawner.minSpawnRate = minRate;
        spawner.maxSpawnRate = maxRate;
        return spawner;
    }

    // Active pool instances, in `state` when one is named.
    int Active(std::string_view state = {}) const
    {
        int n = 0;
        for (const auto& obj : pool->pool)
            if (obj && obj->ActiveSelf())
                n += state.empty() || StateKey(*obj->GetComponent<CharacterStateMachine>()) == state;
        return n;
    }

    ScratchPrefs prefs;
    engine::NullAudioBackend audio;
    engine::Runtime rt;
    std::unique_ptr<game::PoolObjectDef> pool;
    engine::Ref<game::GameManager> level;
    game::PopulationManager* population = nullptr;

private:
    void BuildStation()
    {
        gametest::BuildPlatform(rt, Scene());

        SceneObject* manager = Scene().CreateObject("Game Manager");
        level.Reset(&manager->AddComponent<game::GameManager>());
        manager->AddComponent<game::SaveManager>();

        pool = std::make_unique<game::PoolObjectDef>();
        pool->defaultSpawnCount = 2;
        pool->makeExtraCount = 2;
        pool->poolObject.Reset(&Template("templates/passenger.json"));
    }
};

} // namespace passengers_test
