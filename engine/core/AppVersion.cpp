/*
 * Returns the version set by METRO_VERSION, or 0.0.0 without it.
 */
#include "engine/core/AppVersion.h"

#ifndef METRO_VERSION
#define METRO_VERSION "0.0.0"
#endif

namespace engine
{

std::string AppVersion()
{
    return METRO_VERSION;
}

} // namespace engine
