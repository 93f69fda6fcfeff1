/*
 * Builds a playable level out of code, so that tests can drive it with scores and frames and read
 * the outcome from plain fields. The constructor makes the save manager and hooks the log; a test
 * then writes its stored values and calls MakeLevel, which wires views, missions, level manager
 * and inventory together. Score raises the score channel that the inventory listens to, and a win
 * comes back through the win channel, where a listener of the fixture counts it. Stored values and
 * mapStations have to be set before MakeLevel, because the parts read them while being made or in
 * their first frame.
 */
#pragma once
// A station's level flow made in code: the store, the level manager, the inventory hearing a score
// and a win channel, the HUD, the in-game view with popup and icon pools, the level-complete screen
// and the map under one canvas, and unlockable objects with their bars.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/framework/FrameworkTestSupport.h"
#include "game/framework/GenericGameEventListener.h"
#include "game/framework/LevelCompleteEvent.h"
#include "game/framework/PoolObjectDef.h"
#include "game/framework/SaveManager.h"
#include "game/framework/ScoreEvent.h"
#include "game/level/GameManager.h"
#include "game/level/Inventory.h"
#include "game/level/MissionCreator.h"
#include "game/level/UnlockableObject.h"
#include "game/ui/CashDisplay.h"
#include "game/ui/CollectableAnimatedUI.h"
#include "game/ui/HUD.h"
#include "game/ui/InGameUI.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/MapPanel.h"
#include "game/ui/UiFixture.h"

namespace leveltest
{

using framework_test::CodeTemplate;

// Every log line written while it lives, with its level.
struct LogLine
{
    engine::LogLevel level;
    // A copy, because the sink is handed a view that need not outlive the call.
    std::string text;
};

class LevelFixture : public uitest::UiFixture
{
protected:
    LevelFixture()
    {
        // Made in the constructor, so a test can store progress, station or satisfaction before
        // the level that reads them exists.
        save = &engine::SceneObject::Create("Save Manager")->AddComponent<game::SaveManager>();
        // The templates are members declared after the pools, so they are linked here in the body,
        // where all members are constructed.
        popups.poolObject = &popupTemplate;
        icons.poolObject = &iconTemplate;
        // The sink captures this fixture, so it must be removed before logLines is destroyed; the
        // destructor does that first.
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view text) {
                logLines.push_back({level, std::string(text)});
            });
    }
    ~LevelFixture() override
    {
        // Runs while the members still exist. A line logged later in the teardown then no longer
        // reaches logLines.
        engine::Log::SetSink(nullptr);
        // The level manager quiets the process-wide log; the next suite starts from the default.
        engine::Log::SetThreshold(engine::LogLevel::Info);
    }

    // An object made inactive, set up, then activated: its creation and enable steps see the setup.
    template <class T>
    T& Make(const std::string& name, const std::function<void(T&)>& setup = {},
            engine::Transform* parent = nullptr)
    {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent);
        // Must come before AddComponent: on an active object the component could run its creation
        // step with its fields still unset.
        o->SetActive(false);
        T& c = o->AddComponent<T>();
        // An empty function is the default and would throw if called, hence the check.
        if (setup) setup(c);
        o->SetActive(true);
        return c;
    }

    // Views, view manager, mission creator over `unlockables`, level manager with `goal`, inventory.
    void MakeLevel(int goal, const std::vector<game::UnlockableObject*>& unlockables = {})
    {
        // The order here matters. Views come first, then the view manager, then the missions that
        // the level manager's setup points at, and the inventory last. Setups run inside Make, so
        // whatever they use must already exist.
        hud = &AddView<game::HUD>("HUD");
        hudText = &AddLabel("Progress", hud->GetTransform());
        hud->m_SatisfyingText.Reset(hudText);
        inGame = &AddView<game::InGameUI>("In Game");
        // The popup and icon pools belong to the fixture, so a test can count what is in use
        // through InUse(popups) without asking the view.
        inGame->xpPrefab.Reset(&popups);
        inGame->m_ParticlepoolObject.Reset(&icons);
        leftLevel = &AddLabel("Left Level", inGame->GetTransform());
        rightLevel = &AddLabel("Right Level", inGame->GetTransform());
        inGame->m_LeftLevelText.Reset(leftLevel);
        inGame->m_RightLevelText.Reset(rightLevel);
        notification = &AddButton("Notification", inGame->GetTransform());
        // Starts hidden, so a test can tell that the station alarm showed it.
        notification->GetObject().SetActive(false);
        inGame->NotificationButton.Reset(notification);
        complete = &AddView<game::LevelCompleteScreen>("Level Complete");
        // With stations the map is dressed by AddMap; with 0 it is a plain view without buttons,
        // content or camera.
        map = mapStations > 0 ? &AddMap(mapStations) : &AddView<game::MapPanel>("Map");
        ui = &MakeManager();
        missions = &Make<game::MissionCreator>("Missions",
                                               [&](game::MissionCreator& m)
                                               {
                                                   for (game::UnlockableObject* u : unlockables)
                                                       m.m_UnlockableObjects.emplace_back(u);
                                               });
        // The setup leaves out inGamePanel, which the level manager finds on its own.
        level = &Make<game::GameManager>("Game Manager",
                                         [&](game::GameManager& g)
                                         {
                                             g.m_NumberofPassengerToPassLevel = goal;
                                             g.m_WinEvent.Reset(&win);
                                             g.m_MissionCreator.Reset(missions);
                                         });
        inventory = &Make<game::Inventory>("Inventory",
                                           [&](game::Inventory& i)
                                           {
                                               // The inventory hears the same two channel objects
                                               // that the tests raise and the level manager
                                               // announces on.
                                               i.m_ScoreEventListener.m_Event.Reset(&score);
                                               i.m_WinEventListener.m_Event.Reset(&win);
                                           });
        winListener.m_Event.Reset(&win);
        // Counts raises instead of setting a flag, so that a win announced twice shows up as 2.
        winListener.EventHandler = [this] { ++winRaises; };
        winListener.Subscribe();
    }

    // A map dressed before its first enable, as a scene load leaves it: `stations` station buttons
    // (not interactable, their image the target graphic), a close button, its content root (off) and
    // camera (off).
    game::MapPanel& AddMap(int stations)
    {
        engine::SceneObject* o = engine::SceneObject::Create("Map", &views->GetTransform());
        // Kept off until the last field is set, by hand instead of through Make, because the
        // rectangle has to be added before the panel and the children need the object as parent.
        o->SetActive(false);
        o->AddComponent<engine::RectTransform>();
        auto& m = o->AddComponent<game::MapPanel>();
        engine::SceneObject* content = engine::SceneObject::Create("Map Content", &o->GetTransform());
        content->SetActive(false);
        m.root.Reset(content);
        for (int i = 0; i < stations; ++i)
        {
            game::HyperCasualButton& b = AddButton("Map Station " + std::to_string(i), o->GetTransform());
            b.m_Button->SetTargetGraphic(b.GetComponent<engine::UiImage>());
            b.SetInteractable(false);
            m.m_StationButton.emplace_back(&b);
        }
        m.m_CloseButton.Reset(&AddButton("Map Close", o->GetTransform()));
        m.crowdedStation.Reset(&crowdedSprite);
        // Made without a parent, so switching the map object on or off does not touch the camera's
        // object. Only the camera component is disabled.
        engine::SceneObject* camera = engine::SceneObject::Create("Map Camera");
        auto& c = camera->AddComponent<engine::Camera>();
        c.SetEnabled(false);
        m.m_Camera.Reset(&c);
        o->SetActive(true);
        return m;
    }

    // A station object of `type` needing `unlockXP`, with its bar (inactive), fill, text, locked
    // stand-in, real object (inactive) and one particle effect.
    game::UnlockableObject& MakeUnlockable(game::ObjectType type, float unlockXP)
    {
        return Make<game::UnlockableObject>("Unlockable",
                                            [&](game::UnlockableObject& u) { Dress(u, type, unlockXP); });
    }
    void Dress(game::UnlockableObject& u, game::ObjectType type, float unlockXP)
    {
        engine::Transform& at = u.GetTransform();
        engine::SceneObject* bar = engine::SceneObject::Create("Bar", &at);
        bar->SetActive(false);
        engine::SceneObject* holder = engine::SceneObject::Create("Fill Holder", &bar->GetTransform());
        engine::SceneObject* fill = engine::SceneObject::Create("Fill", &holder->GetTransform());
        engine::SceneObject* text = engine::SceneObject::Create("Percent", &bar->GetTransform());
        engine::SceneObject* locked = engine::SceneObject::Create("Locked", &at);
        engine::SceneObject* real = engine::SceneObject::Create("Real", &at);
        // Off until the unlock, so that finding it active means the object was unlocked.
        real->SetActive(false);
        engine::SceneObject* burst = engine::SceneObject::Create("Burst", &at);
        u.m_ProgressBar.Reset(bar);
        u.m_ProgressFillBar.Reset(&fill->AddComponent<engine::UiImage>());
        u.m_ProgressBarText.Reset(&text->AddComponent<engine::TextLabel>());
        u.m_LockedObject.Reset(locked);
        u.m_OriginalObject.Reset(real);
        u.unlockParticles.emplace_back(&burst->AddComponent<engine::ParticleBurst>());
        u.m_Type = type;
        u.m_UnlockXP = unlockXP;
    }

    // A wagon's score: `count` passengers at `where`.
    void Score(int count, const engine::Vector3& where = {2, 6, 53})
    {
        // Count and position are filled in before Raise, since the listeners read them from the
        // channel object. A count of 0 is passed on like any other.
        score.Count = count;
        score.position = where;
        score.Raise();
    }
    // Counts 60 frames to the second, so 0.8 s becomes 48 frames. Rounding keeps a product that
    // lands just below a whole number from losing a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }

    static engine::ParticleBurst& Particles(const game::UnlockableObject& u)
    {
        // Needs at least one effect in the list; Dress adds exactly one.
        return *u.unlockParticles.front().Get();
    }
    // Pool instances in use right now.
    static int InUse(const game::PoolObjectDef& pool)
    {
        int n = 0;
        // Empty slots are skipped, and an instance that is inactive counts as returned.
        for (const auto& o : pool.pool)
            n += o && o->ActiveSelf() ? 1 : 0;
        return n;
    }
    // The popups in use, each with its label's text.
    std::vector<std::string> PopupTexts() const
    {
        // Relies on popupTemplate having given each instance a CashDisplay with its label set. The
        // order is that of the pool, not that of the scores.
        std::vector<std::string> texts;
        for (const auto& o : popups.pool)
            if (o && o->ActiveSelf())
                texts.push_back(o->GetComponent<game::CashDisplay>()->m_CashDisplayText->Text());
        return texts;
    }
    // Counts lines of exactly this level that contain `part`. Tests search for a field name or
    // key, so they do not depend on the full wording.
    int LogCount(engine::LogLevel level, std::string_view part) const
    {
        int n = 0;
        for (const LogLine& l : logLines)
            n += l.level == level && l.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    game::SaveManager* save = nullptr;
    game::ScoreEvent score;
    // Declared before winListener, so it is destroyed after the listener that points at it.
    game::LevelCompleteEvent win;
    game::GenericGameEventListener winListener;
    int winRaises = 0;
    game::PoolObjectDef popups;
    game::PoolObjectDef icons;
    // The builder captures the fixture and hands each popup its label, its rectangle and the pool
    // it belongs to.
    CodeTemplate popupTemplate{"Popup", [this](engine::SceneObject& o)
                               {
                                   engine::SceneObject* text =
                                       engine::SceneObject::Create("Label", &o.GetTransform());
                                   auto& rect = text->AddComponent<engine::RectTransform>();
                                   rect.SetAnchoredPosition({0, 120});
                                   auto& label = text->AddComponent<engine::TextLabel>();
                                   auto& cash = o.AddComponent<game::CashDisplay>();
                                   cash.m_CashDisplayText.Reset(&label);
                                   cash.m_CashDisplayTextrectRect.Reset(&rect);
                                   cash.m_poolObject.Reset(&popups);
                               }};
    // Read when the icon builder runs, so a test has to choose the path before the icons are made.
    game::MoveType iconPath = game::MoveType::Straight;
    CodeTemplate iconTemplate{"Icon", [this](engine::SceneObject& o)
                              {
                                  auto& icon = o.AddComponent<game::CollectableAnimatedUI>();
                                  icon.pathType = iconPath;
                                  icon.poolObject.Reset(&icons);
                              }};
    // Grows for the whole test. Tests that count lines from one step clear it first.
    std::vector<LogLine> logLines;
    // Station buttons of the map MakeLevel builds; 0 leaves the map bare.
    int mapStations = 0;
    // Its content does not matter; the map just needs a sprite to point at.
    engine::Sprite crowdedSprite;

    // From here on the pointers stay null until MakeLevel fills them in. The scene objects own
    // what they point at.
    game::HUD* hud = nullptr;
    engine::TextLabel* hudText = nullptr;
    game::InGameUI* inGame = nullptr;
    engine::TextLabel* leftLevel = nullptr;
    engine::TextLabel* rightLevel = nullptr;
    game::HyperCasualButton* notification = nullptr;
    game::LevelCompleteScreen* complete = nullptr;
    game::MapPanel* map = nullptr;
    game::UIManager* ui = nullptr;
    game::MissionCreator* missions = nullptr;
    game::GameManager* level = nullptr;
    game::Inventory* inventory = nullptr;
};

} // namespace leveltest
