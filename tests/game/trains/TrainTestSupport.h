#pragma once
// A station in code: a train line whose template builds a small train (three lights, two wagons
// with a door pair each, a nose), data assets made in code, and helpers to run frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/framework/FrameworkTestSupport.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/SaveManager.h"
#include "game/framework/ScoreEvent.h"
#include "game/level/GameManager.h"
#include "game/passengers/AiPhysicController.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/trains/GreenLight.h"
#include "game/trains/RedLight.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainDoorController.h"
#include "game/trains/TrainSpawner.h"
#include "game/trains/WagonCollider.h"
#include "game/trains/YellowLight.h"

namespace trains_test
{

using framework_test::CodeTemplate;
using framework_test::ScratchStore;

constexpr float k_Dt = 1.0f / 60;

// Builds the train hierarchy the template would: lights green/yellow/red, doors, wagons, nose.
inline void BuildTrain(engine::SceneObject& root, game::ScoreEvent* score, int wagonCount = 2)
{
    auto& train = root.AddComponent<game::TrainController>();
    const char* lightNames[] = {"Green", "Yellow", "Red"};
    for (int i = 0; i < 3; ++i)
    {
        engine::SceneObject* o = engine::SceneObject::Create(lightNames[i], &root.GetTransform());
        game::TrainLight* light = nullptr;
        if (i == 0) light = &o->AddComponent<game::GreenLight>();
        if (i == 1) light = &o->AddComponent<game::YellowLight>();
        if (i == 2) light = &o->AddComponent<game::RedLight>();
        train.trainLights[i] = light;
    }
    engine::SceneObject* doors = engine::SceneObject::Create("Doors", &root.GetTransform());
    auto& door = doors->AddComponent<game::TrainDoorController>();
    door.train = &train;
    door.OpenTime = 0.5f;
    for (int w = 0; w < wagonCount; ++w)
    {
        engine::SceneObject* wagonObj =
            engine::SceneObject::Create("Wagon " + std::to_string(w), &root.GetTransform());
        wagonObj->SetTag("Train");
        wagonObj->GetTransform().SetLocalPosition({10.0f * w, 0, 0});
        auto& trigger = wagonObj->AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        auto& wagon = wagonObj->AddComponent<game::WagonCollider>();
        engine::SceneObject* pos = engine::SceneObject::Create("Wagon Pos", &wagonObj->GetTransform());
        pos->GetTransform().SetLocalPosition({0, 1, 0});
        wagon.wagonpos = &pos->GetTransform();
        wagon.m_ScoreEvent = score;
        train.wagons.emplace_back(&wagon);
        if (w == 0) train.wagonTriggerCollider = &trigger;
        for (float side : {-0.75f, 0.75f})
        {
            engine::SceneObject* leaf = engine::SceneObject::Create("Leaf", &wagonObj->GetTransform());
            leaf->GetTransform().SetLocalPosition({side, 1, -1.5f});
            (side < 0 ? door.LeftDoor : door.RightDoor).emplace_back(&leaf->GetTransform());
        }
    }
    train.trainDoor = &door;
    train.trainFrontCollider = engine::SceneObject::Create("Nose", &root.GetTransform());
}

// The least a passenger needs: a body renderer, a trail, a ragdoll controller (no parts) and a
// "People"-tagged collider; no initial state, so it stays where it is put.
inline void BuildPassenger(engine::SceneObject& root)
{
    root.SetTag("People");
    engine::SceneObject* body = engine::SceneObject::Create("Body", &root.GetTransform());
    body->AddComponent<engine::MeshFilter>();
    body->AddComponent<engine::MeshRenderer>();
    root.AddComponent<engine::TrailRenderer>();
    root.AddComponent<engine::BoxCollider>();
    root.AddComponent<game::AiPhysicController>();
    auto& people = root.AddComponent<game::CharacterStateMachine>();
    people.trail = root.GetComponent<engine::TrailRenderer>();
}

// Green, yellow, red seconds; speeds.
struct Timing
{
    float green = 2, yellow = 1, red = 1, normalSpeed = 40, rainSpeed = 20;
};

inline std::unique_ptr<game::TrainData> MakeData(const Timing& t)
{
    auto d = std::make_unique<game::TrainData>();
    d->greenLightDuration = t.green;
    d->yellowLightDuration = t.yellow;
    d->redLightDuration = t.red;
    d->m_NormalSpeed = t.normalSpeed;
    d->m_RainModeSpeed = t.rainSpeed;
    return d;
}

class StationFixture : public ::testing::Test
{
protected:
    ~StationFixture() override { engine::Log::SetSink(nullptr); }

    // A line with `slots` parking places (X = 100 + 20 i, Y = 0.5, Z = 53) and data assets.
    // `stored` < 0 leaves the store out (no SaveManager).
    game::TrainSpawner& MakeLine(int slots, int stored, game::SpawnMode mode = game::SpawnMode::Normal,
                                 float stopX = 0, float endX = -40)
    {
        if (stored >= 0)
        {
            auto* save = engine::SceneObject::Create("Save");
            save->AddComponent<game::SaveManager>().SetNumberOfTrains(stored);
        }
        gm = &engine::SceneObject::Create("Game Manager")->AddComponent<game::GameManager>();
        engine::SceneObject* line = engine::SceneObject::Create("Line");
        auto& spawner = line->AddComponent<game::TrainSpawner>();
        spawner.minDestinationX = spawner.maxDestinationX = stopX;
        spawner.m_EndDestinationX = endX;
        spawner.spawnMode = mode;
        spawner.trainPrefab = &trainTemplate;
        for (int i = 0; i < slots; ++i)
        {
            engine::SceneObject* p =
                engine::SceneObject::Create("Park " + std::to_string(i), &line->GetTransform());
            p->GetTransform().SetPosition({100.0f + 20 * i, 0.5f, 53});
            spawner.spawnPoints.emplace_back(&p->GetTransform());
            data.push_back(MakeData(timing));
            spawner.trainsData.emplace_back(data.back().get());
        }
        return spawner;
    }

    // Frames of the current runtime (a case may make its own).
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Current().Step(k_Dt);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / k_Dt + 0.5f)); }
    // Steps until `done` holds (at most `limit` seconds); false when it never did.
    template <class F> bool RunUntil(F done, float limit = 30)
    {
        for (int i = 0; i < static_cast<int>(limit / k_Dt); ++i)
        {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    std::vector<game::TrainController*> Trains()
    {
        std::vector<game::TrainController*> out;
        engine::Runtime::Current().FindComponents(out, true);
        return out;
    }
    // The spawner's log warnings written from now on.
    void CaptureWarnings()
    {
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view msg)
            {
                if (level == engine::LogLevel::Warning && msg.find("TrainSpawner") != std::string_view::npos)
                    warnings.emplace_back(msg);
            });
    }

    // A passenger taken from the pool, at `position`.
    game::CharacterStateMachine* TakePassenger(const engine::Vector3& position)
    {
        if (!pool.poolObject) pool.poolObject = &passengerTemplate;
        engine::SceneObject* o = pool.getObject(true, nullptr);
        o->GetTransform().SetPosition(position);
        auto* people = o->GetComponent<game::CharacterStateMachine>();
        people->AiObject = &pool;
        return people;
    }
    // A train made from the template outside any line, after its first frame.
    game::TrainController* LoneTrain()
    {
        auto* train = engine::SceneObject::Instantiate(trainTemplate)->GetComponent<game::TrainController>();
        Frames(1);
        return train;
    }

    ScratchStore prefs;
    engine::Runtime rt;
    game::ScoreEvent score;
    Timing timing;
    CodeTemplate trainTemplate{"Train", [this](engine::SceneObject& o) { BuildTrain(o, &score); }};
    std::vector<std::unique_ptr<game::TrainData>> data;
    game::GameManager* gm = nullptr;
    std::vector<std::string> warnings;
    CodeTemplate passengerTemplate{"Passenger", [](engine::SceneObject& o) { BuildPassenger(o); }};
    game::PoolObjectDef pool;
};

} // namespace trains_test
