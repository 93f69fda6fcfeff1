#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ObjectTemplate.h"

namespace engine
{

class Registry;

/// Loads data assets and templates by path under the content folder, caches and owns them.
/// They outlive scene loads. Asset files: {"type": "ScoreEvent", "fields": {...}}; template files:
/// {"object": {...}}. Assets may refer to other assets and templates (cycles are allowed).
class AssetDatabase
{
public:
    /// A database reading types from `registry` (which must outlive it).
    explicit AssetDatabase(Registry& registry);
    /// Frees every asset (references to them then read none).
    ~AssetDatabase();
    /// Not copyable: it owns the assets.
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The process-wide database (on the global registry) the game and scene loads use.
    static AssetDatabase& Global();

    /// The content folder paths are relative to; changing it unloads everything loaded so far.
    void SetContentRoot(std::string dir);
    /// The content folder.
    const std::string& ContentRoot() const { return m_root; }
    /// Where asset types are looked up.
    Registry& GetRegistry() const { return *m_registry; }
    /// The file a content path names, as messages show it ("<root>/assets/x.json").
    std::string FullPath(std::string_view contentPath) const;

    /// The asset or template at `path` (loaded on first use), or null with the file's errors appended.
    Asset* LoadAsset(std::string_view path, std::vector<std::string>& errors);
    /// The template at `path`, or null with errors appended (also when the file is not a template).
    ObjectTemplate* LoadTemplate(std::string_view path, std::vector<std::string>& errors);
    /// The asset at `path` as a T, or null; errors are joined into `error` (logged when it is null).
    template <class T> T* Load(std::string_view path, std::string* error = nullptr)
    {
        std::vector<std::string> errors;
        Asset* a = LoadAsset(path, errors);
        T* t = dynamic_cast<T*>(a);
        if (a && !t) errors.push_back(FullPath(path) + ": is not of the requested type");
        if (!t) ReportLoadFailure(errors, error);
        return t;
    }

    /// Adds an asset made in code under `path` (replacing nothing: false if the path is taken).
    bool Add(std::string path, std::unique_ptr<Asset> asset);
    /// True when `path` is loaded and ready.
    bool IsLoaded(std::string_view path) const;
    /// Number of loaded assets and templates.
    std::size_t Count() const;
    /// Unloads everything (references to the assets then read none).
    void Clear();

    /// The normal form of a content path (forward slashes, no "." parts); empty if it leaves the folder.
    static std::string NormalizePath(std::string_view path);

private:
    struct Entry;
    void ReportLoadFailure(const std::vector<std::string>& errors, std::string* error) const;
    Entry& LoadEntry(const std::string& key, std::vector<std::string>& errors);
    void LoadInto(Entry& entry, const std::string& key);

    Registry* m_registry;
    std::string m_root;
    std::unordered_map<std::string, std::unique_ptr<Entry>> m_entries;
};

} // namespace engine
