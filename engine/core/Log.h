#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine
{

/// Log levels; messages below the threshold are dropped.
enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error
};

/// The runtime's log. It can be switched off globally (the game does so on start).
class Log
{
public:
    static void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    /// Switches all output on or off.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    /// Lowest level written (default Info).
    static void SetThreshold(LogLevel level);
    /// Replaces the output (default: stderr). Pass nullptr to restore. For tests.
    static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
};

} // namespace engine
