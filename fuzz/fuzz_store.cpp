// The key-value store opened on any bytes: a damaged file is moved aside and a fresh store made,
// readable entries carried over; every read gives a value, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path dir = fuzz::ScratchDir() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fuzz::WriteInput(dir / "prefs.sqlite", data, size);
    {
        engine::KeyValueStore store(dir / "prefs.sqlite");
        for (const auto& e : store.Entries())
        {
            store.GetInt(e.key, 0);
            store.GetFloat(e.key, 0);
            store.GetString(e.key, "");
            store.HasValueOfType(e.key, e.type);
        }
        store.SetInt("Xp", 1);
        store.SetString("AudioSettings", "{}");
    }
    return 0;
}
