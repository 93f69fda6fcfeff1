#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/AudioSettings.h"
#include "game/framework/ObjectType.h"

namespace engine
{
class Registry;
}

namespace game
{

// The one place that knows the stored keys. Keeps no state: every property reads or writes the store.
class SaveManager : public engine::Component
{
public:
    // Stored format: three keys end in a blank and must stay that way.
    static constexpr std::string_view k_LevelProgress = "LevelProgress";
    static constexpr std::string_view k_TotalPlayedLevel = "TotalPlayedLevel ";
    static constexpr std::string_view k_Currency = "Currency";
    static constexpr std::string_view k_NumberOfTrains = "NumberOfTrains";
    static constexpr std::string_view k_Xp = "Xp";
    static constexpr std::string_view k_Satisfaction = "Satisfaction";
    static constexpr std::string_view k_QualityLevel = "QualityLevel";
    static constexpr std::string_view k_TutorialPassed = "TutorialPassed";
    static constexpr std::string_view k_AudioSettings = "AudioSettings";
    static constexpr std::string_view k_PlayingStation = "PlayingStation ";
    static constexpr std::string_view k_UnlockingObjectIndex = "UnlockingObjectIndex ";

    // Read when nothing valid is stored.
    static constexpr float k_DefaultSatisfaction = 99;

    // The latest created SaveManager; null once it is destroyed.
    static SaveManager* Instance() { return s_Instance.Get(); }

    int LevelProgress() const;
    void SetLevelProgress(int value);
    int TotalLevel() const;
    void SetTotalLevel(int value);
    int Currency() const;
    void SetCurrency(int value);
    int NumberOfTrains() const;
    void SetNumberOfTrains(int value);
    int XP() const;
    void SetXP(int value);
    float Satisfaction() const;
    void SetSatisfaction(float value);
    int QualityLevel() const;
    void SetQualityLevel(int value);
    bool IsQualityLevelSaved() const;
    int Tutorial() const;
    void SetTutorial(int value);
    bool IsTutorialPassed() const;
    int PlayingStation() const;
    void SetPlayingStation(int value);
    int ObjectToUnlockIndex() const;
    void SetObjectToUnlockIndex(int value);

    AudioSettings LoadAudioSettings() const;
    // Static so the settings can still be kept when the scene's SaveManager went first.
    static void SaveAudioSettings(const AudioSettings& audioSettings);
    float GetUnlockableObjectProgress(ObjectType objectType) const;
    void SetUnlockableObjectProgress(ObjectType objectType, float value);

    static void Register(engine::Registry& r);

protected:
    void OnCreate() override;

private:
    inline static engine::Ref<SaveManager> s_Instance;
};

} // namespace game
