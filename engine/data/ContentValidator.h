#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine
{

class Registry;

/// Checks all content the way loading would (used by `metro-fling --validate`).
class ContentValidator
{
public:
    /// Checks build.json, every scene it lists and every other scene, template and asset file under
    /// `contentDir` (plus the registry itself); returns every error as "file: json-path: message".
    static std::vector<std::string> Validate(const std::string& contentDir, Registry& registry);
};

/// ContentValidator::Validate on the global registry.
std::vector<std::string> ValidateContent(const std::filesystem::path& contentDir);

} // namespace engine
