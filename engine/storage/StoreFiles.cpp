/*
 * Chooses the path of the store and moves a damaged store aside together with its sidecars.
 * ResolvePath reads the command-line value and the environment, ends at DefaultPath and touches no
 * store file. MoveAside builds a name from UtcStamp, tests it with AnyExists, then renames the
 * main file before the sidecars. A failed move comes back as an empty path with the reason in
 * `error`.
 */
#include "engine/storage/StoreFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace engine
{
namespace fs = std::filesystem;

namespace
{

// A leftover sidecar alone makes a name taken, because a rename onto it would overwrite it.
// symlink_status does not follow links, so a dangling link counts too.
bool AnyExists(const fs::path& base)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* sidecar : StoreFiles::k_Sidecars)
        if (fs::exists(fs::symlink_status(StoreFiles::WithSuffix(base, sidecar), ec))) return true;
    return false;
}

std::string Quote(const fs::path& path)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + std::string.
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

} // namespace

std::string StoreFiles::UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof(buffer), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(buffer, length);
}

fs::path StoreFiles::WithSuffix(const fs::path& path, std::string_view suffix)
{
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

fs::path StoreFiles::MoveAside(const fs::path& path, std::string& error)
{
    const std::string stamp = UtcStamp();
    fs::path aside;
    // Two moves within one second share a stamp: the second gets `-1`, and the search gives up
    // after `-1000`.
    for (int n = 0;; ++n)
    {
        std::string suffix = ".corrupt-" + stamp;
        if (n > 0) suffix.append(1, '-').append(std::to_string(n));
        aside = WithSuffix(path, suffix);
        if (!AnyExists(aside)) break;
        if (n == 1000)
        {
            error = "no free name next to it";
            return {};
        }
    }
    std::error_code ec;
    // The main file goes first: if this fails, nothing has moved and the sidecars still lie beside
    // it.
    fs::rename(path, aside, ec);
    if (ec)
    {
        error = ec.message();
        return {};
    }
    for (const char* sidecar : k_Sidecars)
    {
        const fs::path from = WithSuffix(path, sidecar);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, WithSuffix(aside, sidecar), ec);
        // A stale sidecar next to a fresh store would be replayed into it, so it must not stay.
        if (ec)
        {
            fs::remove(from, ec);
            // Existence decides here, not the result of the removal, so a sidecar that has
            // vanished meanwhile is no failure.
            if (fs::exists(fs::symlink_status(from, ec)))
            {
                error = "moved to " + Quote(aside) + " but " + Quote(from) + " could not be moved or removed";
                return {};
            }
        }
    }
    return aside;
}

fs::path StoreFiles::DefaultPath()
{
    const fs::path tail = fs::path("metro-fling") / "prefs.sqlite";
    // Relative XDG values are to be ignored (XDG base directory rules).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / tail;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
    {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / tail;
    // With no home known the path stays relative and depends on the working directory.
    return tail;
}

fs::path StoreFiles::ResolvePath(std::string_view cliOverride)
{
    if (!cliOverride.empty()) return fs::path(cliOverride);
    if (const char* env = std::getenv("METRO_FLING_PREFS"); env != nullptr && *env != '\0')
        return fs::path(env);
    return DefaultPath();
}

} // namespace engine
