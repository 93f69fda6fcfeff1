#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/internal/DataNode.h"

namespace engine
{

/// Reads and parses a JSON file; null with "file: message" appended to `errors` on failure.
std::shared_ptr<const Json> ReadJsonFile(const std::string& file, std::vector<std::string>& errors);

} // namespace engine
