// Stored JSON records (the audio settings' form): any text keeps defaults for what it lacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bool music = true, sfx = true;
    float volume = 0.25f;
    int count = 0;
    std::string name;
    engine::JsonRecord record;
    record.Field("EnableMusic", music).Field("EnableSfx", sfx).Field("MasterVolume", volume);
    record.Field("Count", count).Field("Name", name);
    record.FromJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // What was read must write back and read again.
    const std::string text = record.ToJson();
    record.FromJson(text, "fuzz again");
    return 0;
}
