#pragma once
#include <string>
#include <vector>

namespace engine
{

/// The scenes of the build by index: content/build.json, {"scenes": ["Loading", "Station 1", ...]}.
class BuildList
{
public:
    /// Reads `file` into `names`; false with "file: path: message" errors appended on a bad file
    /// (not a list of distinct, non-empty names).
    static bool Load(const std::string& file, std::vector<std::string>& names,
                     std::vector<std::string>& errors);
};

} // namespace engine
