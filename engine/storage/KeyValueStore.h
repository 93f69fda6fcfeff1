#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Persistent typed key-value store in one SQLite file; every set is committed at once.
/// Keys are stored byte for byte (a trailing blank is part of the key). Not thread-safe: use it from
/// the main thread. A store that cannot be opened at its path falls back to memory and logs why.
class KeyValueStore
{
public:
    /// Kind of value a key holds; a key holds exactly one kind at a time.
    enum class ValueType
    {
        Int,
        Float,
        String
    };

    /// One stored entry, its value rendered as text (for reports).
    struct Entry
    {
        /// The key exactly as stored.
        std::string key;
        /// The kind of value stored under the key.
        ValueType type = ValueType::String;
        /// The value as text: decimal int, shortest float text, or the string itself.
        std::string value;
    };

    /// Creates an empty in-memory store (nothing is written to disk until Open()).
    KeyValueStore();
    /// Creates the store and opens `path` (see Open()).
    explicit KeyValueStore(const std::filesystem::path& path);
    /// Closes the database; committed values are already on disk.
    ~KeyValueStore();
    /// Not copyable: a store owns its database connection.
    KeyValueStore(const KeyValueStore&) = delete;
    /// Not copyable: a store owns its database connection.
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens (creating folders and file as needed) the store at `path`, replacing the current one.
    /// A file that is not a store or fails its check is moved aside as `<path>.corrupt-<UTC time>`
    /// (with its -wal/-shm), readable entries are carried over, and a warning names both paths.
    /// A store that can be read but not written (read-only file, another process's lock) is copied
    /// into memory: its values play, nothing is saved, and a warning says so.
    /// Returns false when the store had to fall back to memory (an error is logged).
    bool Open(const std::filesystem::path& path);
    /// Replaces the current store with an empty in-memory one.
    void OpenInMemory();
    /// Different for every opening of any store, so a reopened store is never taken for the old one.
    std::uint64_t Generation() const;
    /// True when values go to a file (false for in-memory stores).
    bool IsPersistent() const;
    /// File the store writes to; empty for an in-memory store.
    const std::filesystem::path& Path() const { return m_path; }

    /// Int stored under `key`, or `defaultValue` when absent or stored with another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an int under `key` (replacing any value of any type).
    void SetInt(std::string_view key, int value);
    /// Float stored under `key`, or `defaultValue` when absent or stored with another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores a float under `key`; NaN is refused with a warning (the old value stays).
    void SetFloat(std::string_view key, float value);
    /// String stored under `key`, or `defaultValue` when absent or stored with another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores a string under `key` (any bytes, empty included).
    void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// True when `key` holds a readable value of `type` (false when absent, of another type or damaged).
    bool HasValueOfType(std::string_view key, ValueType type) const;
    /// Removes `key` if present.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();
    /// Nothing to flush: every set is already committed. Kept for callers that save explicitly.
    void Save();

    /// Holds the sets, deletes included, made while it lives in one commit: a process killed before
    /// it ends keeps none of them, never some. A transaction opened inside another joins the outer one.
    class Transaction
    {
    public:
        /// Begins (or joins) a transaction on `store`.
        explicit Transaction(KeyValueStore& store);
        /// Commits, unless an outer transaction is still open.
        ~Transaction();
        /// Not copyable: it ends exactly once.
        Transaction(const Transaction&) = delete;
        /// Not copyable: it ends exactly once.
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore& m_store;
        // The connection it began on; a store reopened meanwhile has nothing of it left to commit.
        std::uint64_t m_connection;
    };

    /// All keys, in byte order.
    std::vector<std::string> Keys() const;
    /// All entries with their types and values as text, in key byte order. A value that does not fit
    /// its type (edited by hand) is listed as a string, so numeric entries always parse as numbers.
    std::vector<Entry> Entries() const;
    /// Lower-case name of a value type as stored: "int", "float" or "string".
    static std::string_view TypeName(ValueType type);

    /// `$XDG_DATA_HOME/metro-fling/prefs.sqlite`, else `$HOME/.local/share/metro-fling/prefs.sqlite`.
    static std::filesystem::path DefaultPath();
    /// Store path to use: a non-empty `cliOverride` (--prefs), then $METRO_FLING_PREFS, then DefaultPath().
    static std::filesystem::path ResolvePath(std::string_view cliOverride);

    /// The process-wide store: the one given to SetCurrent(), else a lazily made in-memory store.
    static KeyValueStore& Current();
    /// Makes `store` the process-wide store (not owned; it must outlive its use). nullptr resets.
    static void SetCurrent(KeyValueStore* store);

private:
    struct Impl;

    bool OpenFile(const std::filesystem::path& path);
    bool OpenCopy(const std::filesystem::path& path, const std::string& whyNotWritable);

    std::unique_ptr<Impl> m_impl;
    std::filesystem::path m_path;
};

} // namespace engine
