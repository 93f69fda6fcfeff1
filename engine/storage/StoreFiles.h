#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

/// File-level care of a store on disk: where it lives, its sidecar files, moving a damaged one aside.
class StoreFiles
{
public:
    /// Endings of the files SQLite may keep next to a store: "-wal", "-shm", "-journal".
    static constexpr const char* k_Sidecars[] = {"-wal", "-shm", "-journal"};

    /// `$XDG_DATA_HOME/metro-fling/prefs.sqlite`, else `$HOME/.local/share/metro-fling/prefs.sqlite`.
    static std::filesystem::path DefaultPath();
    /// A non-empty `cliOverride`, then $METRO_FLING_PREFS, then DefaultPath().
    static std::filesystem::path ResolvePath(std::string_view cliOverride);
    /// Current UTC time as `YYYYMMDDTHHMMSSZ` (e.g. 20261223T041500Z).
    static std::string UtcStamp();
    /// `path` with `suffix` appended to its file name.
    static std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
    /// Renames `path` to `<path>.corrupt-<UTC time>` (then `-1`, `-2`, ... if taken) and each sidecar
    /// to that name plus its ending, so the moved files still open as one database. Returns the new
    /// path of the main file, or an empty path with `error` set (the store must then not be reused).
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error);
};

} // namespace engine
