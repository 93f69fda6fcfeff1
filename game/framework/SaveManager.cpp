/*
 * Stands between the game's progress values and the key-value store and checks what comes out of
 * it. Getters go through ReadInt or ReadFloat, which serve a fallback for an unreadable entry and
 * clamp a number outside its range, without changing the store. Setters go through WriteInt or
 * WriteFloat, which consult the fallbacks that earlier reads noted in Problems(). Audio settings
 * follow the same pattern as one whole record. Warnings are limited to one per key for each
 * generation of the store.
 */
#include "game/framework/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/storage/FloatText.h"
#include "engine/storage/KeyValueStore.h"
#include "game/framework/StoredRecordUtils.h"

namespace game
{

namespace
{

using ValueType = engine::KeyValueStore::ValueType;

// Far beyond any real progress, yet small enough that +1 and loops over it stay harmless.
constexpr int k_MaxCount = 1'000'000;
constexpr int k_MaxTrains = 64;
constexpr float k_MaxSatisfaction = 100;

// Serves both as warning text and as the marker noted for an unreadable record, so
// LoadAudioSettings and SaveAudioSettings must use the same constant.
constexpr const char* k_DefaultSettingsText = "the default settings";

// Both bounds are themselves valid values.
struct IntRange
{
    std::string_view key;
    int lo;
    int hi;
};

// What a stored value can mean; anything outside was edited by hand or damaged.
constexpr IntRange k_IntRanges[] = {
    {SaveManager::k_LevelProgress, 0, k_MaxCount},
    {SaveManager::k_TotalPlayedLevel, 1, k_MaxCount},
    {SaveManager::k_Currency, 0, std::numeric_limits<int>::max()},
    {SaveManager::k_NumberOfTrains, 1, k_MaxTrains},
    {SaveManager::k_Xp, 0, std::numeric_limits<int>::max()},
    {SaveManager::k_QualityLevel, 0, k_MaxCount},
    {SaveManager::k_UnlockingObjectIndex, 0, k_MaxCount},
};

engine::KeyValueStore& Store()
{
    return engine::KeyValueStore::Current();
}

// Keys already warned about, and unreadable ones whose fallback must not be written over them.
struct StoredProblems
{
    // Generation of the store these notes belong to; when the current one differs, Problems()
    // starts afresh.
    std::uint64_t store = 0;
    std::set<std::string, std::less<>> warned;
    std::map<std::string, std::string, std::less<>> unreadable; // key -> fallback served, as text
};

StoredProblems& Problems()
{
    static StoredProblems problems;
    if (problems.store != Store().Generation())
    {
        problems = {};
        problems.store = Store().Generation();
    }
    return problems;
}

void WarnOnce(std::string_view key, const std::string& what)
{
    // Only the key counts, not the message: a key that later fails in a different way stays
    // silent.
    if (!Problems().warned.emplace(key).second) return;
    engine::Log::Warning("SaveManager: stored \"" + std::string(key) + "\" " + what);
}

// True (after one warning) when `key` holds something that is not a readable `type`.
bool Unreadable(std::string_view key, ValueType type, const std::string& fallback)
{
    engine::KeyValueStore& store = Store();
    // A missing key is not a problem; the caller's read then gets its fallback without a warning.
    if (!store.HasKey(key) || store.HasValueOfType(key, type)) return false;
    Problems().unreadable.insert_or_assign(std::string(key), fallback);
    WarnOnce(key, "is not a readable " + std::string(engine::KeyValueStore::TypeName(type)) + "; using " +
                      fallback + " and keeping the stored value");
    return true;
}

// Writing back the fallback served for an unreadable value would only destroy it.
bool KeepsUnreadable(std::string_view key, const std::string& value)
{
    const auto& unreadable = Problems().unreadable;
    // The map's std::less<> allows this lookup by string_view without building a std::string.
    const auto it = unreadable.find(key);
    return it != unreadable.end() && it->second == value;
}

const IntRange* RangeOf(std::string_view key)
{
    for (const IntRange& range : k_IntRanges)
        if (range.key == key) return &range;
    // TutorialPassed and PlayingStation have no entry, so ReadInt passes their numbers on
    // unclamped and the callers decide what they mean.
    return nullptr;
}

int ReadInt(std::string_view key, int fallback)
{
    if (Unreadable(key, ValueType::Int, std::to_string(fallback))) return fallback;
    const int value = Store().GetInt(key, fallback);
    const IntRange* range = RangeOf(key);
    if (!range || (value >= range->lo && value <= range->hi)) return value;
    // A stored TotalPlayedLevel of 0 lies below its range of 1 to 1000000 and reads as 1, while
    // the store still holds 0.
    const int clamped = std::clamp(value, range->lo, range->hi);
    WarnOnce(key, std::to_string(value) + " is outside [" + std::to_string(range->lo) + ", " +
                      std::to_string(range->hi) + "]; using " + std::to_string(clamped));
    return clamped;
}

void WriteInt(std::string_view key, int value)
{
    if (KeepsUnreadable(key, std::to_string(value))) return;
    Store().SetInt(key, value);
}

float ReadFloat(std::string_view key, float fallback, float lo, float hi)
{
    if (Unreadable(key, ValueType::Float, engine::FloatText::Format(fallback))) return fallback;
    const float value = Store().GetFloat(key, fallback);
    // Must come before the range test: NaN fails both comparisons there, and std::clamp would hand
    // it back unchanged. Infinity also takes the fallback rather than the nearest bound, so an
    // infinite Satisfaction reads as 99, not 100.
    if (!std::isfinite(value))
    {
        WarnOnce(key, "is not a finite number; using " + engine::FloatText::Format(fallback));
        return fallback;
    }
    if (value >= lo && value <= hi) return value;
    const float clamped = std::clamp(value, lo, hi);
    WarnOnce(key, engine::FloatText::Format(value) + " is outside [" + engine::FloatText::Format(lo) + ", " +
                      engine::FloatText::Format(hi) + "]; using " + engine::FloatText::Format(clamped));
    return clamped;
}

void WriteFloat(std::string_view key, float value)
{
    // Uses the same formatting as ReadFloat, since the two texts are compared for equality.
    if (KeepsUnreadable(key, engine::FloatText::Format(value))) return;
    Store().SetFloat(key, value);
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
// Setters do no range check; the getter clamps instead. Setting -3 stores -3, and LevelProgress()
// then returns 0.
void SaveManager::SetLevelProgress(int value)
{
    WriteInt(k_LevelProgress, value);
}
// The fallback equals the low end of the key's range, so an empty store and a value clamped from
// below both read as 1.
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
    return ReadFloat(k_Satisfaction, k_DefaultSatisfaction, 0, k_MaxSatisfaction);
}
void SaveManager::SetSatisfaction(float value)
{
    WriteFloat(k_Satisfaction, value);
}
int SaveManager::QualityLevel() const
{
    return ReadInt(k_QualityLevel, 0);
}
void SaveManager::SetQualityLevel(int value)
{
    WriteInt(k_QualityLevel, value);
}
// QualityLevel() returns 0 both for a stored 0 and for no entry; this tells them apart. An
// unreadable entry counts as saved too.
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
// Any number other than 1 means not passed, including the 0 served when nothing is stored.
bool SaveManager::IsTutorialPassed() const
{
    return Tutorial() == 1;
}
int SaveManager::PlayingStation() const
{
    // Only the two station build indices name a scene; anything else plays the first station.
    const int station = ReadInt(k_PlayingStation, 1);
    // The number arrives unclamped, so a stored 7 ends up as station 1, where clamping to 1 and 2
    // would have given 2.
    if (station == 1 || station == 2) return station;
    WarnOnce(k_PlayingStation, std::to_string(station) + " names no station; playing station 1");
    return 1;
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
    if (Unreadable(k_AudioSettings, ValueType::String, k_DefaultSettingsText)) return {};
    AudioSettings settings = StoredRecordUtils::Read<AudioSettings>(k_AudioSettings);
    const float volume = settings.MasterVolume;
    if (std::isfinite(volume) && volume >= 0 && volume <= 1) return settings;
    // 1.5 becomes 1 and -0.2 becomes 0, while NaN or infinity takes the default 0.25. Only the
    // volume is replaced; the two switches stay as read.
    settings.MasterVolume =
        std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : AudioSettings{}.MasterVolume;
    WarnOnce(k_AudioSettings, "has MasterVolume " + engine::FloatText::Format(volume) +
                                  " outside [0, 1]; using " +
                                  engine::FloatText::Format(settings.MasterVolume));
    return settings;
}

void SaveManager::SaveAudioSettings(const AudioSettings& audioSettings)
{
    const AudioSettings fallback;
    // Compares member by member, so a member added to AudioSettings needs a line here; otherwise a
    // change to it alone would pass as unchanged.
    const bool unchanged = audioSettings.EnableMusic == fallback.EnableMusic &&
                           audioSettings.EnableSfx == fallback.EnableSfx &&
                           audioSettings.MasterVolume == fallback.MasterVolume;
    if (unchanged && KeepsUnreadable(k_AudioSettings, k_DefaultSettingsText)) return;
    StoredRecordUtils::Write(k_AudioSettings, audioSettings);
}

// Object names share one key space with the k_ constants above, so no object may be given a name
// equal to one of those keys.
float SaveManager::GetUnlockableObjectProgress(ObjectType objectType) const
{
    return ReadFloat(ObjectTypeName(objectType), 0.0f, 0, static_cast<float>(k_MaxCount));
}

void SaveManager::SetUnlockableObjectProgress(ObjectType objectType, float value)
{
    const std::string_view key = ObjectTypeName(objectType);
    // A value outside the enumeration has no key of its own; writing under "" would mix them all up.
    if (!key.empty()) WriteFloat(key, value);
}

// No fields are registered, since the values live in the store and not in the component.
void SaveManager::Register(engine::Registry& r)
{
    // Scene data may set the tutorial flag (the tutorial stand-in's okay button does).
    r.Component<SaveManager>("SaveManager").Method("SetTutorial", &SaveManager::SetTutorial);
}

} // namespace game
