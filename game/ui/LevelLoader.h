#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine
{
class AsyncOperation;
class Registry;
class TextLabel;
class UiImage;
} // namespace engine

namespace game
{

// The loading screen: the version line and a bar that eases towards the background load's
// progress; the loaded scene is let in one second after the bar is full.
class LevelLoader : public engine::Component
{
public:
    engine::Ref<engine::TextLabel> version;
    engine::Ref<engine::UiImage> filler;
    std::shared_ptr<engine::AsyncOperation> operation;

    // "Main Panel" once the tutorial is passed, else "Tutorial Scene".
    static std::string NextSceneName();

    static void Register(engine::Registry& r);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine LoadAsynchronously(std::string sceneName);
    void LoadGame();

    bool m_loadGameScheduled = false;
    bool m_failureReported = false;
};

} // namespace game
