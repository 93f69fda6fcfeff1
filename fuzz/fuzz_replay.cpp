// Pointer recordings (--replay): any text is read or refused naming its line; the starting store it
// carries goes into an in-memory store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/InputRecording.h"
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
    const std::filesystem::path path = fuzz::ScratchDir() / "replay.txt";
    fuzz::WriteInput(path, data, size);
    engine::InputRecording recording;
    std::string error;
    if (!recording.Read(path.string(), error)) return 0;
    engine::KeyValueStore store;
    recording.RestoreStore(store);
    recording.Write((fuzz::ScratchDir() / "again.txt").string(), error);
    return 0;
}
