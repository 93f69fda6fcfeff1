/*
 * Keeps typed key/value pairs in one SQLite table, committing each set as it is made unless a
 * transaction groups them. Opening checks a file before changing it and has fallbacks: an
 * in-memory copy when the file cannot be written, a fresh file with the readable rows carried over
 * when it is damaged, and an empty in-memory store when nothing else works. Reads and writes use
 * statements prepared on connecting; without a connection these are null, so reads give the
 * caller's defaults and sets are dropped. One store can be registered as current for the process.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FloatText.h"
#include "engine/storage/StoreFiles.h"
#include "engine/storage/StoreSync.h"

namespace engine
{
namespace fs = std::filesystem;
using ValueType = KeyValueStore::ValueType;

namespace
{

// Also the reference that Connect compares an existing table with, so changing more than case or
// blanks here makes existing files count as unusable. `value` has no declared type, so SQLite
// keeps each value in the storage class it was bound with.
constexpr std::string_view k_createTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL) WITHOUT ROWID";
// How long SQLite waits for another connection's lock before it reports the database as busy.
constexpr int k_busyTimeoutMs = 2000;

// Not owned; a store that is registered here clears the pointer in its destructor.
KeyValueStore* g_current = nullptr;
// The last number handed out; each Connect takes the next one.
std::uint64_t g_generation = 0;

enum class OpenStatus
{
    Ok,
    Unusable, // the file is not a store, is damaged or has a foreign shape: move it aside
    Failed    // the file cannot be opened for writing at all (folder, permissions, ...)
};

struct OpenOutcome
{
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

/// A value with its type, as read from or written to a row.
struct StoredValue
{
    ValueType type = ValueType::String;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text;
};

/// A row read back from a damaged store.
struct SalvagedEntry
{
    std::string key;
    StoredValue value;
};

// The getters treat Unreadable like No and return the default, while HasKey counts it as present.
enum class Found
{
    No,
    Unreadable, // present, but its value does not match its type (edited by hand)
    Yes
};

std::string Quote(const fs::path& path)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + std::string.
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamageCode(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The connection's own message is added only when it belongs to `rc`. An error from another
// connection, as CopyStore can return, would otherwise be paired with an unrelated text.
std::string Describe(sqlite3* db, int rc)
{
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr && sqlite3_extended_errcode(db) == rc && text != sqlite3_errmsg(db))
        text += std::string(" (") + sqlite3_errmsg(db) + ")";
    return text;
}

// Accepts exactly the names TypeName writes, case included; `out` is untouched on failure.
bool ParseType(sqlite3_stmt* stmt, int column, ValueType& out)
{
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const std::string_view name(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    for (ValueType type : {ValueType::Int, ValueType::Float, ValueType::String})
    {
        if (name == KeyValueStore::TypeName(type))
        {
            out = type;
            return true;
        }
    }
    return false;
}

// The byte count is asked for after the text, since fetching text may convert the value and change
// its length. Using the count also keeps embedded zero characters. NULL gives an empty string.
std::string ColumnString(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

bool FitsInt(std::int64_t value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

/// Binds text without copying; the caller resets the statement before the view goes away.
/// An empty view may have a null data pointer, which SQLite would store as NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

/// Reads the (type, value) pair at `column` and `column + 1`; false when the two do not agree.
bool ReadValue(sqlite3_stmt* stmt, int column, StoredValue& out)
{
    if (!ParseType(stmt, column, out.type)) return false;
    // Taken before the value is fetched, because fetching a number as text converts the column and
    // its reported type could no longer be relied on.
    const int storage = sqlite3_column_type(stmt, column + 1);
    switch (out.type)
    {
    case ValueType::Int:
    {
        const std::int64_t value = sqlite3_column_int64(stmt, column + 1);
        // Assigned even when the value does not fit, so `out` counts only if the function returns
        // true.
        out.intValue = static_cast<int>(value);
        return storage == SQLITE_INTEGER && FitsInt(value);
    }
    case ValueType::Float:
        // An integer is accepted here because a hand edit may write 1 for 1.0; a double beyond the
        // float range makes the row unreadable.
        return (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) &&
               FloatText::Narrow(sqlite3_column_double(stmt, column + 1), out.floatValue);
    case ValueType::String:
        out.text = ColumnString(stmt, column + 1);
        return storage == SQLITE_TEXT;
    }
    return false;
}

int BindValue(sqlite3_stmt* stmt, int index, const StoredValue& value)
{
    switch (value.type)
    {
    case ValueType::Int:
        return sqlite3_bind_int(stmt, index, value.intValue);
    case ValueType::Float:
        // Every float is exact as a double, so ReadValue gets the same number back.
        return sqlite3_bind_double(stmt, index, static_cast<double>(value.floatValue));
    case ValueType::String:
        return BindText(stmt, index, value.text);
    }
    return SQLITE_MISUSE;
}

/// Resets a cached statement and drops its bindings when an operation ends.
class StatementScope
{
public:
    explicit StatementScope(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~StatementScope()
    {
        // A statement that is not reset can keep its lock and cannot take new bindings. Clearing
        // then drops the pointers to text that BindText did not copy.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

/// Runs `sql` and collects the first column of every row.
int QueryRows(sqlite3* db, const char* sql, std::vector<std::string>& rows)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // SQLITE_OK can only come from the prepare, so a failed prepare skips the loop and its code is
    // returned. Rows collected before a failing step stay in `rows`.
    while (rc == SQLITE_OK || rc == SQLITE_ROW)
    {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) rows.push_back(ColumnString(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Lower-case, single-blank form of a CREATE TABLE statement, "IF NOT EXISTS" dropped.
std::string NormalizeSql(std::string_view sql)
{
    std::string out;
    bool pendingBlank = false;
    for (char c : sql)
    {
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
        {
            // Blanks at the start are dropped, which also guarantees that `out` has a last
            // character when the flag is looked at.
            pendingBlank = !out.empty();
            continue;
        }
        const bool punctuation = c == '(' || c == ')' || c == ',';
        // No blank is kept before a bracket or comma, nor after '(' or ','. Both "prefs (key TEXT,
        // type" and "prefs( key  text,type" become "prefs(key text,type".
        if (pendingBlank && !punctuation && out.back() != '(' && out.back() != ',') out += ' ';
        pendingBlank = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    constexpr std::string_view ifNotExists = "if not exists ";
    // SQLite leaves this phrase out of the statement it stores, so it has to go from k_createTable
    // for the two to compare equal.
    if (const auto at = out.find(ifNotExists); at != std::string::npos) out.erase(at, ifNotExists.size());
    return out;
}

/// Reads every well-formed entry still readable from a moved-aside store (read-only).
std::vector<SalvagedEntry> Salvage(const fs::path& aside)
{
    std::vector<SalvagedEntry> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
    {
        // Stops at the first step that is not a row, so damage in the middle still leaves the
        // entries read before it.
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            // Storage classes are read before any column is fetched as text (which converts it).
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            SalvagedEntry entry;
            if (!ReadValue(stmt, 1, entry.value)) continue;
            entry.key = ColumnString(stmt, 0);
            rows.push_back(std::move(entry));
        }
    }
    // The statement goes first, since SQLite refuses to close a connection with live statements.
    // Both calls accept null, which covers a failed open or prepare.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

} // namespace

struct KeyValueStore::Impl
{
    sqlite3* db = nullptr;
    // This and the other statements are null while nothing is connected, and operations check for
    // that before running.
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* list = nullptr;
    // Names the store in log messages. It is set before Connect, which already logs with it.
    std::string label = ":memory:";
    // Counts connections made, so a transaction can tell it outlived its own.
    std::uint64_t connection = 0;
    // Unique across all stores of the process.
    std::uint64_t generation = 0;
    // Counts nested Transaction objects; only the outermost one begins and commits.
    int transactionDepth = 0;
    // The open database is a copy of a file that cannot be written.
    bool copy = false;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { Close(); }

    void Close(bool keepWal = false)
    {
        // All statements must be finalized before the connection, or sqlite3_close would return
        // busy and leave it open.
        for (sqlite3_stmt** stmt : {&select, &upsert, &remove, &removeAll, &list})
        {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        // A damaged store is moved aside as it is: no checkpoint folds its -wal into it on close.
        if (keepWal && db != nullptr) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Closing with a transaction open rolls it back, as a kill would.
        sqlite3_close(db);
        db = nullptr;
        transactionDepth = 0;
        copy = false;
    }

    OpenOutcome Connect(const std::string& name, bool inMemory, const std::string& copyOf = {});
    void Upsert(std::string_view operation, std::string_view key, const StoredValue& value);
    void Run(std::string_view operation, sqlite3_stmt* stmt, std::string_view key);
    Found Lookup(std::string_view key, StoredValue& out) const;
    void Exec(std::string_view operation, const char* sql);
};

// Failures are logged but not returned; Transaction finds out from the autocommit state whether
// its statement took effect.
void KeyValueStore::Impl::Exec(std::string_view operation, const char* sql)
{
    if (db == nullptr) return;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Error("KeyValueStore: " + std::string(operation) + " on " + label +
                   " failed: " + Describe(db, rc));
}

// Copies the store at `file` into `db` through a read-only connection, which a read-only file or a
// writer's lock still allows.
int CopyStore(sqlite3* db, const std::string& file)
{
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
    {
        sqlite3_busy_timeout(source, k_busyTimeoutMs);
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
        // -1 copies all pages in a single step, for which SQLITE_DONE means success. When the
        // backup could not even start, SQLite leaves the error in the destination.
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (backup) sqlite3_backup_finish(backup);
    }
    sqlite3_close(source);
    return rc;
}

// Opens `name`, or fills it from `copyOf`, then checks it, sets it up and prepares the statements.
// Each failure after a successful open goes through Close, so the store never keeps a
// half-prepared connection. The status tells the caller whether moving the file aside makes sense.
OpenOutcome KeyValueStore::Impl::Connect(const std::string& name, bool inMemory, const std::string& copyOf)
{
    Close();
    auto fail = [this](int rc)
    {
        const bool damaged = IsDamageCode(rc);
        // The description is made before Close, which takes the connection and its message away.
        OpenOutcome outcome{damaged ? OpenStatus::Unusable : OpenStatus::Failed, Describe(db, rc)};
        Close(damaged);
        return outcome;
    };
    auto unusable = [this](std::string reason)
    {
        Close(true);
        return OpenOutcome{OpenStatus::Unusable, std::move(reason)};
    };

    // Both counters move even if the open fails, so transactions and cached values from before are
    // out of date either way.
    ++connection;
    generation = ++g_generation;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        // A failed open can still hand back a handle, which supplies the message and has to be
        // closed.
        OpenOutcome outcome{OpenStatus::Failed, Describe(db, rc)};
        Close();
        return outcome;
    }
    // Makes SQLite report the detailed codes that IsDamageCode masks down again.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, k_busyTimeoutMs);
    // The copy is made before the checks, so they judge the copied content just like a file's.
    if (!copyOf.empty() && (rc = CopyStore(db, copyOf)) != SQLITE_OK) return fail(rc);
    // SQLite quietly opens a write-protected file read-only even when asked for writing, so
    // success above is not enough. Reporting Failed lets OpenFile try a copy.
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        Close();
        return {OpenStatus::Failed, "the file is read-only"};
    }

    // Checks first, all read-only, so a file found unusable is moved aside exactly as it was.
    std::vector<std::string> rows;
    if ((rc = QueryRows(db, "PRAGMA quick_check", rows)) != SQLITE_OK) return fail(rc);
    // A sound database answers with the single row "ok"; otherwise each row is a problem, and the
    // first three go into the reason.
    if (rows.size() != 1 || rows.front() != "ok")
    {
        std::string reason = "quick_check: ";
        for (std::size_t i = 0; i < rows.size() && i < 3; ++i)
            reason += (i > 0 ? "; " : "") + rows[i];
        return unusable(reason);
    }
    rows.clear();
    // SQLite ignores case in names, and an index or view may hold the name too, so the type is
    // fetched along with the text. No row at all is fine: the table is created further down.
    rc = QueryRows(
        db, "SELECT type || ':' || coalesce(sql, '') FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE",
        rows);
    if (rc != SQLITE_OK) return fail(rc);
    constexpr std::string_view tablePrefix = "table:";
    if (!rows.empty() &&
        (rows.size() != 1 || !rows.front().starts_with(tablePrefix) ||
         NormalizeSql(rows.front().substr(tablePrefix.size())) != NormalizeSql(k_createTable)))
        return unusable("its prefs table has another shape: " + rows.front());

    rows.clear();
    if ((rc = QueryRows(db, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return fail(rc);
    if (!inMemory && (rows.empty() || rows.front() != "wal"))
        Log::Warning("KeyValueStore: " + label + " cannot use WAL (journal mode '" +
                     (rows.empty() ? std::string() : rows.front()) + "'); every set is still committed");
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_exec(db, std::string(k_createTable).c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);

    // Prepared only now because each statement needs the table to exist. The upsert replaces the
    // type together with the value, so a key can change from int to string.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&upsert, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
        {&list, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (const auto& [stmt, sql] : statements)
    {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return {};
}

// Inserts or replaces a row. Files are synced only when the set has committed; inside a
// transaction autocommit is off, and the Transaction syncs at its end.
void KeyValueStore::Impl::Upsert(std::string_view operation, std::string_view key, const StoredValue& value)
{
    if (upsert == nullptr) return;
    // Declared before the binds, so the statement is reset before `key` and `value`, which are
    // bound without copying, can go away.
    StatementScope scope(upsert);
    BindText(upsert, 1, key);
    BindText(upsert, 2, TypeName(value.type));
    int rc = BindValue(upsert, 3, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
    if (rc != SQLITE_DONE)
        Log::Error("KeyValueStore: " + std::string(operation) + "('" + std::string(key) + "') on " + label +
                   " failed: " + Describe(db, rc));
    else if (sqlite3_get_autocommit(db) != 0)
        SyncStoreFiles();
}

Found KeyValueStore::Impl::Lookup(std::string_view key, StoredValue& out) const
{
    if (select == nullptr) return Found::No;
    StatementScope scope(select);
    BindText(select, 1, key);
    const int rc = sqlite3_step(select);
    // A failed read is logged and then answered like a missing key, so the getters fall back to
    // their defaults.
    if (rc == SQLITE_ROW) return ReadValue(select, 0, out) ? Found::Yes : Found::Unreadable;
    if (rc != SQLITE_DONE)
        Log::Error("KeyValueStore: reading '" + std::string(key) + "' from " + label +
                   " failed: " + Describe(db, rc));
    return Found::No;
}

void KeyValueStore::Impl::Run(std::string_view operation, sqlite3_stmt* stmt, std::string_view key)
{
    if (stmt == nullptr) return;
    StatementScope scope(stmt);
    // DeleteAll's statement has no parameter, so its empty key is not bound.
    if (sqlite3_bind_parameter_count(stmt) > 0) BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        Log::Error("KeyValueStore: " + std::string(operation) + " on " + label +
                   " failed: " + Describe(db, rc));
    else if (sqlite3_get_autocommit(db) != 0)
        SyncStoreFiles();
}

KeyValueStore::KeyValueStore() : m_impl(std::make_unique<Impl>())
{
    OpenInMemory();
}

KeyValueStore::KeyValueStore(const fs::path& path) : m_impl(std::make_unique<Impl>())
{
    Open(path);
}

KeyValueStore::~KeyValueStore()
{
    // Otherwise Current would return a destroyed store.
    if (g_current == this) g_current = nullptr;
}

// The path is cleared first, so the store stops counting as persistent whatever the outcome. If
// even this fails, the statements stay null and every operation is a no-op.
void KeyValueStore::OpenInMemory()
{
    m_path.clear();
    m_impl->label = ":memory:";
    const OpenOutcome outcome = m_impl->Connect(":memory:", true);
    if (outcome.status != OpenStatus::Ok)
        Log::Error("KeyValueStore: even an in-memory store failed (" + outcome.reason +
                   "); reads return defaults and sets are dropped");
}

// Only OpenFile sets a path, and only after the file itself was opened, so a read-only copy does
// not count.
bool KeyValueStore::IsPersistent() const
{
    return !m_path.empty() && m_impl->db != nullptr;
}

bool KeyValueStore::Open(const fs::path& path)
{
    // The old connection is released before the new path is looked at, which also allows reopening
    // the same file. Closing clears `copy`, so the test below sees only what this call did.
    m_impl->Close();
    m_path.clear();
    if (!path.empty() && OpenFile(path)) return true;
    // OpenFile returned false but left a usable copy connected; opening an empty store now would
    // throw its values away.
    if (m_impl->copy) return false;
    if (path.empty()) Log::Error("KeyValueStore: no path given; using an in-memory store, nothing persists");
    OpenInMemory();
    return false;
}

// Returns true only when values will be kept in the file at `path`. On false the store is either
// the read-only copy or disconnected, and Open tells the two apart by `copy`.
bool KeyValueStore::OpenFile(const fs::path& path)
{
    const std::string fallback = "; using an in-memory store instead, values will not persist this run";
    m_impl->label = Quote(path);

    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file is fine, as Connect creates it; a folder or device is refused before SQLite
    // sees it.
    if (fs::exists(status) && !fs::is_regular_file(status))
    {
        Log::Error("KeyValueStore: cannot open " + Quote(path) + " (not a regular file)" + fallback);
        return false;
    }
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Built at once because `ec` is reused below. A folder that cannot be created is not an error
    // by itself: Connect then fails, and the note explains why.
    const std::string folderNote = ec ? " (creating its folder failed: " + ec.message() + ")" : "";

    OpenOutcome outcome = m_impl->Connect(path.string(), false);
    // Only an existing file is worth copying. The copy holds the values, but nothing written to it
    // reaches the disk, hence false.
    if (outcome.status == OpenStatus::Failed && fs::is_regular_file(path, ec) &&
        OpenCopy(path, outcome.reason))
        return false;
    if (outcome.status == OpenStatus::Failed)
    {
        Log::Error("KeyValueStore: cannot open " + Quote(path) + " (" + outcome.reason + ")" + folderNote +
                   fallback);
        return false;
    }
    if (outcome.status == OpenStatus::Ok)
    {
        m_path = path;
        Log::Debug("KeyValueStore: opened " + Quote(path));
        return true;
    }

    // Kept apart because the second Connect overwrites `outcome`.
    const std::string damage = outcome.reason;
    std::string moveError;
    // Connect has already closed the file and kept its -wal unmerged, so what is moved is the
    // store as it was found.
    const fs::path aside = StoreFiles::MoveAside(path, moveError);
    if (aside.empty())
    {
        Log::Error("KeyValueStore: " + Quote(path) + " is not a usable store (" + damage +
                   ") and could not be moved aside (" + moveError + ")" + fallback);
        return false;
    }
    // Read before the fresh store is opened, from the moved file, which remains in place
    // afterwards.
    const std::vector<SalvagedEntry> salvaged = Salvage(aside);

    std::string notice = "KeyValueStore: " + Quote(path) + " was not a usable store (" + damage +
                         "); moved it aside to " + Quote(aside);
    // The old file is out of the way, so this creates an empty store under the same name.
    outcome = m_impl->Connect(path.string(), false);
    if (outcome.status != OpenStatus::Ok)
    {
        Log::Warning(notice);
        Log::Error("KeyValueStore: a fresh store at " + Quote(path) + " failed too (" + outcome.reason + ")" +
                   fallback);
        return false;
    }
    m_path = path;

    // One commit covers all carried rows instead of one commit for each.
    sqlite3_exec(m_impl->db, "BEGIN", nullptr, nullptr, nullptr);
    for (const SalvagedEntry& entry : salvaged)
        m_impl->Upsert("carry over", entry.key, entry.value);
    sqlite3_exec(m_impl->db, "COMMIT", nullptr, nullptr, nullptr);

    notice += " and started a fresh store";
    if (!salvaged.empty())
        notice += " (carried over " + std::to_string(salvaged.size()) + " readable entries)";
    Log::Warning(notice);
    return true;
}

bool KeyValueStore::OpenCopy(const fs::path& path, const std::string& whyNotWritable)
{
    // Set before connecting so that messages name the copy, and put back on failure for the ones
    // that follow.
    m_impl->label = Quote(path) + " (read-only copy)";
    const OpenOutcome copy = m_impl->Connect(":memory:", true, path.string());
    if (copy.status != OpenStatus::Ok)
    {
        m_impl->label = Quote(path);
        return false;
    }
    // Has to come after Connect, whose initial Close resets the flag.
    m_impl->copy = true;
    Log::Warning("KeyValueStore: cannot write " + Quote(path) + " (" + whyNotWritable +
                 "); playing with its values, but progress will not be saved");
    return true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const
{
    StoredValue stored;
    // The stored type must match exactly: a value saved with SetFloat gives the default here, even
    // if it is a whole number. The other getters follow the same rule.
    const bool ok = m_impl->Lookup(key, stored) == Found::Yes && stored.type == ValueType::Int;
    return ok ? stored.intValue : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value)
{
    m_impl->Upsert("SetInt", key, StoredValue{ValueType::Int, value, 0.0f, {}});
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const
{
    StoredValue stored;
    const bool ok = m_impl->Lookup(key, stored) == Found::Yes && stored.type == ValueType::Float;
    return ok ? stored.floatValue : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value)
{
    // SQLite would turn a NaN into NULL, which the table refuses.
    if (std::isnan(value))
    {
        Log::Warning("KeyValueStore: SetFloat('" + std::string(key) + "') with NaN is not stored");
        return;
    }
    m_impl->Upsert("SetFloat", key, StoredValue{ValueType::Float, 0, value, {}});
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    StoredValue stored;
    const bool ok = m_impl->Lookup(key, stored) == Found::Yes && stored.type == ValueType::String;
    // The default is copied only when it is needed; a stored text is moved out.
    return ok ? std::move(stored.text) : std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value)
{
    m_impl->Upsert("SetString", key, StoredValue{ValueType::String, 0, 0.0f, std::string(value)});
}

// True for a value that does not match its type as well, although every getter would return its
// default for it.
bool KeyValueStore::HasKey(std::string_view key) const
{
    StoredValue stored;
    return m_impl->Lookup(key, stored) != Found::No;
}

// Changes whenever the store connects again and differs between stores, so a value cached under
// one number is stale once the number differs.
std::uint64_t KeyValueStore::Generation() const
{
    return m_impl->generation;
}

// Stricter than HasKey: true means that the matching getter would return the stored value, not its
// default.
bool KeyValueStore::HasValueOfType(std::string_view key, ValueType type) const
{
    StoredValue stored;
    return m_impl->Lookup(key, stored) == Found::Yes && stored.type == type;
}

void KeyValueStore::DeleteKey(std::string_view key)
{
    m_impl->Run("DeleteKey", m_impl->remove, key);
}

void KeyValueStore::DeleteAll()
{
    m_impl->Run("DeleteAll", m_impl->removeAll, {});
}

// Nothing is buffered here: each set outside a transaction has already committed, and a
// transaction commits when it ends.
void KeyValueStore::Save() {}

// Groups sets into one commit for the lifetime of the object; the store must outlive it. The
// connection number is remembered, so that reopening the store in between is noticed.
KeyValueStore::Transaction::Transaction(KeyValueStore& store)
    : m_store(store), m_connection(store.m_impl->connection)
{
    Impl& impl = *m_store.m_impl;
    if (impl.db == nullptr) return;
    // Nesting only counts: the outer object goes from 0 to 1 and begins, an inner one goes to 2
    // and runs nothing. IMMEDIATE takes the write lock now instead of at the first set.
    if (impl.transactionDepth++ == 0) impl.Exec("beginning a transaction", "BEGIN IMMEDIATE");
}

KeyValueStore::Transaction::~Transaction()
{
    Impl& impl = *m_store.m_impl;
    // After a reopen the transaction was rolled back with the old connection, and the depth
    // belongs to the new one, so neither may be touched.
    if (impl.db == nullptr || impl.connection != m_connection || impl.transactionDepth == 0) return;
    if (--impl.transactionDepth > 0) return;
    if (sqlite3_get_autocommit(impl.db) != 0) return; // the begin failed: each set committed alone
    impl.Exec("committing a transaction", "COMMIT");
    // A failed commit can leave the transaction open. Without the rollback, later sets would pile
    // up inside it and not be committed.
    if (sqlite3_get_autocommit(impl.db) == 0) impl.Exec("rolling back a transaction", "ROLLBACK");
    SyncStoreFiles();
}

// In the key order that Entries returns; the values are read and formatted as well, then dropped.
std::vector<std::string> KeyValueStore::Keys() const
{
    std::vector<std::string> keys;
    for (Entry& entry : Entries())
        keys.push_back(std::move(entry.key));
    return keys;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const
{
    std::vector<Entry> entries;
    sqlite3_stmt* stmt = m_impl->list;
    if (stmt == nullptr) return entries;
    StatementScope scope(stmt);
    int rc = SQLITE_ROW;
    // Ends with SQLITE_DONE on success. Any other code is logged below, and the entries read so
    // far are still returned.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        StoredValue stored;
        Entry entry{ColumnString(stmt, 0), ValueType::String, {}};
        // A value that does not fit its type (a hand edit) is listed as the text it holds.
        const bool fits = ReadValue(stmt, 1, stored);
        if (!fits)
            entry.value = ColumnString(stmt, 2);
        else if (stored.type == ValueType::Int)
            entry.value = std::to_string(stored.intValue);
        else if (stored.type == ValueType::Float)
            entry.value = FloatText::Format(stored.floatValue);
        else
            entry.value = std::move(stored.text);
        // Unreadable rows keep the String type set above, in line with the text shown for them.
        if (fits) entry.type = stored.type;
        entries.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE)
        Log::Error("KeyValueStore: listing " + m_impl->label + " failed: " + Describe(m_impl->db, rc));
    return entries;
}

// These names are stored in the type column and must agree with the CHECK in k_createTable;
// ParseType compares against them to read a row.
std::string_view KeyValueStore::TypeName(ValueType type)
{
    switch (type)
    {
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::String:
        return "string";
    }
    return "string";
}

fs::path KeyValueStore::DefaultPath()
{
    return StoreFiles::DefaultPath();
}

fs::path KeyValueStore::ResolvePath(std::string_view cliOverride)
{
    return StoreFiles::ResolvePath(cliOverride);
}

// With no store registered, a shared in-memory one is created on first use, so callers always get
// a working reference, but what they set ends with the process.
KeyValueStore& KeyValueStore::Current()
{
    if (g_current != nullptr) return *g_current;
    static KeyValueStore memoryStore;
    return memoryStore;
}

// Takes no ownership; null returns Current to the in-memory store.
void KeyValueStore::SetCurrent(KeyValueStore* store)
{
    g_current = store;
}

} // namespace engine
