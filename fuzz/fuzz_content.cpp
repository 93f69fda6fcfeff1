// Scene, template and asset files: any bytes give errors or a clean load, never a crash or a hang.
// The first byte picks what the rest is read as; the shipped content sits beside it, so references
// into it resolve.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneFile.h"
#include "fuzz/FuzzFiles.h"
#include "game/startup/GameRegistration.h"

namespace
{

const std::filesystem::path& Content()
{
    static const std::filesystem::path dir = []
    {
        auto d = fuzz::ScratchDir() / "content";
        std::filesystem::copy(METRO_SOURCE_CONTENT_DIR, d, std::filesystem::copy_options::recursive);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetEnabled(false);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes(engine::Registry::Global());
    Content();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    static const char* const k_Paths[] = {"scenes/Fuzz.json", "templates/fuzz.json", "assets/fuzz.json"};
    const std::string path = k_Paths[data[0] % 3];
    fuzz::WriteInput(Content() / path, data + 1, size - 1);
    engine::AssetDatabase assets(engine::Registry::Global());
    assets.SetContentRoot(Content().string());
    std::vector<std::string> errors;
    if (path.rfind("scenes/", 0) == 0)
        engine::SceneFile::Check(path, assets, errors);
    else
        assets.LoadAsset(path, errors);
    return 0;
}
