#include "game/framework/SaveManager.h"

#include "engine/data/Registry.h"
#include "engine/storage/KeyValueStore.h"
#include "game/framework/StoredRecordUtils.h"

namespace game
{

namespace
{

engine::KeyValueStore& Store()
{
    return engine::KeyValueStore::Current();
}

int ReadInt(std::string_view key, int fallback)
{
    return Store().GetInt(key, fallback);
}

void WriteInt(std::string_view key, int value)
{
    Store().SetInt(key, value);
}

} // namespace

void SaveManager::OnCreate()
{
    s_Instance.Reset(this);
}

int SaveManager::LevelProgress() const
{
    return ReadInt(k_LevelProgress, 0);
}
void SaveManager::SetLevelProgress(int value)
{
    WriteInt(k_LevelProgress, value);
}
int SaveManager::TotalLevel() const
{
    return ReadInt(k_TotalPlayedLevel, 1);
}
void SaveManager::SetTotalLevel(int value)
{
    WriteInt(k_TotalPlayedLevel, value);
}
int SaveManager::Currency() const
{
    return ReadInt(k_Currency, 0);
}
void SaveManager::SetCurrency(int value)
{
    WriteInt(k_Currency, value);
}
int SaveManager::NumberOfTrains() const
{
    return ReadInt(k_NumberOfTrains, 1);
}
void SaveManager::SetNumberOfTrains(int value)
{
    WriteInt(k_NumberOfTrains, value);
}
int SaveManager::XP() const
{
    return ReadInt(k_Xp, 0);
}
void SaveManager::SetXP(int value)
{
    WriteInt(k_Xp, value);
}
float SaveManager::Satisfaction() const
{
    return Store().GetFloat(k_Satisfaction, 99.0f);
}
void SaveManager::SetSatisfaction(float value)
{
    Store().SetFloat(k_Satisfaction, value);
}
int SaveManager::QualityLevel() const
{
    return ReadInt(k_QualityLevel, 0);
}
void SaveManager::SetQualityLevel(int value)
{
    WriteInt(k_QualityLevel, value);
}
bool SaveManager::IsQualityLevelSaved() const
{
    return Store().HasKey(k_QualityLevel);
}
int SaveManager::Tutorial() const
{
    return ReadInt(k_TutorialPassed, 0);
}
void SaveManager::SetTutorial(int value)
{
    WriteInt(k_TutorialPassed, value);
}
bool SaveManager::IsTutorialPassed() const
{
    return Tutorial() == 1;
}
int SaveManager::PlayingStation() const
{
    // Only the two station build indices name a scene; anything else plays the first station.
    const int station = ReadInt(k_PlayingStation, 1);
    return station == 1 || station == 2 ? station : 1;
}
void SaveManager::SetPlayingStation(int value)
{
    WriteInt(k_PlayingStation, value);
}
int SaveManager::ObjectToUnlockIndex() const
{
    return ReadInt(k_UnlockingObjectIndex, 0);
}
void SaveManager::SetObjectToUnlockIndex(int value)
{
    WriteInt(k_UnlockingObjectIndex, value);
}

AudioSettings SaveManager::LoadAudioSettings() const
{
    return StoredRecordUtils::Read<AudioSettings>(k_AudioSettings);
}

void SaveManager::SaveAudioSettings(const AudioSettings& audioSettings)
{
    StoredRecordUtils::Write(k_AudioSettings, audioSettings);
}

float SaveManager::GetUnlockableObjectProgress(ObjectType objectType) const
{
    return Store().GetFloat(ObjectTypeName(objectType), 0.0f);
}

void SaveManager::SetUnlockableObjectProgress(ObjectType objectType, float value)
{
    const std::string_view key = ObjectTypeName(objectType);
    // A value outside the enumeration has no key of its own; writing under "" would mix them all up.
    if (!key.empty()) Store().SetFloat(key, value);
}

void SaveManager::Register(engine::Registry& r)
{
    // Scene data may set the tutorial flag (the tutorial stand-in's okay button does).
    r.Component<SaveManager>("SaveManager").Method("SetTutorial", &SaveManager::SetTutorial);
}

} // namespace game
