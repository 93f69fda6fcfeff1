#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AssetDatabase;
class Scene;

/// Scene files: content/scenes/<Name>.json, {"objects": [...]} (see engine/data/README.md).
class SceneFile
{
public:
    /// Content path of the scene called `name` ("scenes/<name>.json").
    static std::string PathOf(std::string_view name);
    /// Reads and checks a scene file without building anything; false with every error appended.
    static bool Check(std::string_view contentPath, AssetDatabase& assets, std::vector<std::string>& errors);
    /// Checks the file, then builds its objects into `scene` with all fields and references set and
    /// after-load steps run; creation and enable steps run when the outermost lifecycle batch ends.
    /// With any error nothing is built and false is returned with every error appended.
    static bool Load(std::string_view contentPath, Scene& scene, AssetDatabase& assets,
                     std::vector<std::string>& errors);
};

} // namespace engine
