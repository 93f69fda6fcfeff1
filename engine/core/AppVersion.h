#pragma once
#include <string>

namespace engine
{

/// The game's version, "major.minor.patch" (the build's project version).
std::string AppVersion();

} // namespace engine
