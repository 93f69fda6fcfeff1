#pragma once
// A station in code for player control: the station camera, the platform and ground on layer 8,
// the sound service with a drag and a collect clip, and the real player control template.
// Passengers come from the real passenger template, standing still (no state) and grabbable.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/input/InputModule.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "game/control/ControlTypes.h"
#include "game/control/DragPowerDisplay.h"
#include "game/control/GameController.h"
#include "game/control/InputManager.h"
#include "game/framework/AudioManager.h"
#include "game/framework/FrameworkTypes.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelTypes.h"
#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/PassengerTypes.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainDoorController.h"
#include "game/trains/TrainTypes.h"
#include "game/trains/WagonCollider.h"

namespace control_test
{

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::CharacterStateMachine;

inline constexpr float k_Frame = 1.0f / 60.0f;
// Passengers are grabbed by their middle.
inline constexpr float k_BodyHeight = 1.05f;

using gametest::InstallTypes;

// A prefs file of its own, current while the test runs.
struct ScratchPrefs : gametest::ScratchPrefs
{
    ScratchPrefs() : gametest::ScratchPrefs("ctl") {}
};

// The whole station; one per runtime (a test may make them one after another).
class ControlStation
{
public:
    ControlStation()
    {
        InstallTypes();
        engine::AudioBackend::SetCurrent(&audio);
        engine::CreateEngineModules(rt);
        BuildStation();
        BuildSound();
        SceneObject* control = SceneObject::Instantiate(Template("templates/player_control.json"));
        controller.Reset(control->GetComponent<game::GameController>());
        display.Reset(control->GetComponentInChildren<game::DragPowerDisplay>());
        input.Reset(control->GetComponent<game::InputManager>());
        Frames(1);
    }
    ~ControlStation()
    {
        engine::Time::SetTimeScale(1);
        engine::AudioBackend::SetCurrent(nullptr);
    }

    game::GameController& Controller() { return *controller; }
    game::DragPowerDisplay& Display() { return *display; }

    ControlStation(const ControlStation&) = delete;
    ControlStation& operator=(const ControlStation&) = delete;

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.Step(k_Frame);
    }
    // One pointer event, applied in the next frame, which then runs.
    void Pointer(engine::PointerEvent::Type type, const Vector2& pixel)
    {
        engine::InputModule::Current().Inject(type, pixel);
        Frames(1);
    }
    void Press(const Vector2& pixel) { Pointer(engine::PointerEvent::Down, pixel); }
    void Move(const Vector2& pixel) { Pointer(engine::PointerEvent::Move, pixel); }
    void Release(const Vector2& pixel) { Pointer(engine::PointerEvent::Up, pixel); }

    Vector2 ScreenOf(const Vector3& world) const
    {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 BodyPixel(const CharacterStateMachine& people) const
    {
        return ScreenOf(people.GetTransform().Position() + Vector3{0, k_BodyHeight, 0});
    }
    // The ground point under a pixel, as the controller finds it.
    Vector3 GroundUnder(const Vector2& pixel) const
    {
        return controller->GetTouchrelatedPointOnGround({pixel.x, pixel.y, 0});
    }

    CharacterStateMachine& AddPassenger(const Vector3& position)
    {
        SceneObject* o = SceneObject::Instantiate(Template("templates/passenger.json"));
        o->GetTransform().SetPosition(position);
        auto& people = *o->GetComponent<CharacterStateMachine>();
        people.SetCharacterGrabbable(true);
        return people;
    }

    // Presses on each passenger in turn and sweeps between them; leaves the pointer held.
    void SweepOver(const std::vector<CharacterStateMachine*>& group)
    {
        Press(BodyPixel(*group.front()));
        for (std::size_t i = 1; i < group.size(); ++i)
            SweepTo(BodyPixel(*group[i]));
    }
    // Moves the held pointer to `pixel` in steps of a few pixels.
    void SweepTo(const Vector2& pixel)
    {
        const Vector2 from = engine::InputModule::Current().Position();
        const Vector2 d = pixel - from;
        const int steps = std::max(1, static_cast<int>(std::sqrt(d.SqrMagnitude()) / 6));
        for (int s = 1; s <= steps; ++s)
            Move(from + d * (static_cast<float>(s) / static_cast<float>(steps)));
    }

    // A group gathered and lifted: the controller waits for an aim.
    void GatherAndLift(const std::vector<CharacterStateMachine*>& group)
    {
        SweepOver(group);
        Release(engine::InputModule::Current().Position());
    }

    // Thrown passengers here have no flight to carry them off the grabber: take them out of play,
    // as the pool would.
    static void TakeAway(const std::vector<CharacterStateMachine*>& group)
    {
        for (CharacterStateMachine* p : group)
            p->GetObject().SetActive(false);
    }

    // A pixel on the throw area, low on the platform, and one well above it.
    Vector2 ThrowAreaPixel() const { return ScreenOf({0, 0, 30}); }
    Vector2 OffThrowAreaPixel() const { return ScreenOf({0, 0, 56}); }

    // A train standing at the platform, doors shut, with one wagon straight ahead of the middle.
    void StandingTrain()
    {
        SceneObject* trainObj = Scene().CreateObject("Train");
        trainObj->GetTransform().SetPosition({-4, 0, 53});
        train.Reset(&trainObj->AddComponent<game::TrainController>());
        SceneObject* doorObj = Scene().CreateObject("Doors", &trainObj->GetTransform());
        doors.Reset(&doorObj->AddComponent<game::TrainDoorController>());
        train->trainDoor = doors;
        SceneObject* wagonObj = Scene().CreateObject("Wagon", &trainObj->GetTransform());
        wagonObj->SetTag("Train");
        wagonObj->GetTransform().SetLocalPosition({4, 0, 0});
        auto& trigger = wagonObj->AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {9.4f, 3.4f, 3.2f};
        auto& wagon = wagonObj->AddComponent<game::WagonCollider>();
        SceneObject* inside = Scene().CreateObject("Wagon Pos", &wagonObj->GetTransform());
        inside->GetTransform().SetLocalPosition({0, 1, 0.3f});
        wagon.wagonpos = &inside->GetTransform();
        train->wagons.emplace_back(&wagon);
        game::GameManager::Instance()->SetOnStationTrain(train.Get());
        Frames(1);
    }
    // What boarding does to the records: the passenger is aboard and listed by its train.
    void Board(CharacterStateMachine& people)
    {
        people.SetIsInWagon(true);
        train->peopleInWagon.emplace_back(&people);
    }

    int DragSounds() const { return audio.OneShotCount("drag"); }

    engine::ObjectTemplate& Template(std::string_view path)
    {
        std::vector<std::string> errors;
        engine::ObjectTemplate* t = engine::AssetDatabase::Global().LoadTemplate(path, errors);
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        return *t;
    }

    ScratchPrefs prefs;
    engine::NullAudioBackend audio;
    engine::Runtime rt;
    engine::Ref<engine::Camera> camera;
    engine::Ref<game::GameController> controller;
    engine::Ref<game::DragPowerDisplay> display;
    engine::Ref<game::InputManager> input;
    engine::Ref<game::TrainController> train;
    engine::Ref<game::TrainDoorController> doors;
    std::unique_ptr<engine::AudioClip> dragClip = std::make_unique<engine::AudioClip>();
    std::unique_ptr<engine::AudioClip> collectClip = std::make_unique<engine::AudioClip>();

    engine::Scene& Scene() { return rt.Scenes().GetActiveScene(); }

private:
    void BuildStation()
    {
        SceneObject* cam = Scene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 14, 18});
        cam->GetTransform().SetEulerAngles({33, 0, 0});
        camera.Reset(&cam->AddComponent<engine::Camera>());
        camera->SetFieldOfView(58);

        gametest::BuildPlatform(rt, Scene());

        SceneObject* manager = Scene().CreateObject("Game Manager");
        manager->AddComponent<game::GameManager>();
        manager->AddComponent<game::SaveManager>();
    }

    void BuildSound()
    {
        dragClip->SetName("drag");
        collectClip->SetName("collect");
        SceneObject* o = Scene().CreateObject("Audio Manager");
        auto& source = o->AddComponent<engine::AudioSource>();
        auto& sound = o->AddComponent<game::AudioManager>();
        sound.m_EffectSource.Reset(&source);
        sound.m_MinSoundInterval = 0; // every request is heard, so counts show every call
        sound.m_Sounds.push_back({game::SoundID::Drag, engine::Ref<engine::AudioClip>(dragClip.get())});
        sound.m_Sounds.push_back({game::SoundID::Collect, engine::Ref<engine::AudioClip>(collectClip.get())});
    }
};

class ControlFixture : public ::testing::Test, public ControlStation
{
};

} // namespace control_test
