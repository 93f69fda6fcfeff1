#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine
{

class AssetDatabase;
class Runtime;
class SceneManager;

/// Points `assets` at `contentDir`, gives `scenes` the build list of <contentDir>/build.json and a
/// loader that builds scenes from <contentDir>/scenes/<name>.json. False with errors appended when
/// build.json is bad (the loader is installed anyway).
bool InstallSceneData(SceneManager& scenes, AssetDatabase& assets, const std::string& contentDir,
                      std::vector<std::string>& errors);
/// The same for a runtime's scene manager, with the global asset database; errors joined into `error`.
bool InstallSceneData(Runtime& runtime, const std::filesystem::path& contentDir, std::string& error);

} // namespace engine
