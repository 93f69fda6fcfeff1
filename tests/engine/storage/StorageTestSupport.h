#pragma once
// Small helpers shared by the storage tests: a scratch folder, a log recorder and a raw SQLite handle
// for looking at a store from the outside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace storage_test
{

namespace fs = std::filesystem;

/// A fresh folder under the system temp dir, removed with everything in it at the end.
class ScratchDir
{
public:
    ScratchDir()
    {
        static int counter = 0;
        m_path = fs::temp_directory_path() /
                 ("mf-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path operator/(std::string_view name) const { return m_path / name; }

    /// Names of the entries directly in the folder whose name contains `part`.
    std::vector<std::string> NamesContaining(std::string_view part) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
        {
            const std::string name = entry.path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

/// Records every log message while alive; output goes back to stderr afterwards.
class LogRecorder
{
public:
    struct Message
    {
        engine::LogLevel level;
        std::string text;
    };

    LogRecorder()
    {
        engine::Log::SetEnabled(true);
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view text) {
                m_messages.push_back({level, std::string(text)});
            });
    }
    ~LogRecorder() { engine::Log::SetSink(nullptr); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    /// Messages at exactly `level` that contain every one of `parts`.
    std::vector<std::string> Find(engine::LogLevel level, const std::vector<std::string>& parts) const
    {
        std::vector<std::string> found;
        for (const Message& message : m_messages)
        {
            if (message.level != level) continue;
            bool all = true;
            for (const std::string& part : parts)
                all = all && message.text.find(part) != std::string::npos;
            if (all) found.push_back(message.text);
        }
        return found;
    }
    std::size_t Count(engine::LogLevel level) const { return Find(level, {}).size(); }
    void Clear() { m_messages.clear(); }
    /// Every message, one a line (for failure output).
    std::string All() const
    {
        std::string all;
        for (const Message& message : m_messages)
            all += message.text + "\n";
        return all;
    }

private:
    std::vector<Message> m_messages;
};

/// A direct SQLite connection, to look at or tamper with a store's file.
class RawDb
{
public:
    explicit RawDb(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
        sqlite3_free(error);
    }

    /// Every row of `sql`, each column as text ("NULL" for NULL).
    std::vector<std::vector<std::string>> Rows(const std::string& sql)
    {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.push_back(text != nullptr ? std::string(text, sqlite3_column_bytes(stmt, i)) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
};

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace storage_test
