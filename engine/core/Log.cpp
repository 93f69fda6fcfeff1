/*
 * Filters messages by a global switch and a threshold, then passes them to the sink if one is set,
 * or else to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine
{
namespace
{
bool g_enabled = true;
LogLevel g_threshold = LogLevel::Info;
std::function<void(LogLevel, std::string_view)> g_sink;

const char* LevelName(LogLevel l)
{
    switch (l)
    {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view msg)
{
    // The comparison relies on the declaration order of LogLevel: with the threshold at Info,
    // Debug is dropped and Info passes.
    if (!g_enabled || level < g_threshold) return;
    if (g_sink)
    {
        g_sink(level, msg);
        return;
    }
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(msg.size()), msg.data());
}

void Log::SetEnabled(bool enabled)
{
    g_enabled = enabled;
}
bool Log::Enabled()
{
    return g_enabled;
}
void Log::SetThreshold(LogLevel level)
{
    g_threshold = level;
}
void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink)
{
    g_sink = std::move(sink);
}

} // namespace engine
