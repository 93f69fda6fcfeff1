/*
 * Turns content paths into loaded, cached assets and templates. A request normalizes its path into
 * a key, and LoadEntry then either answers from m_entries or inserts a Loading entry for LoadInto
 * to fill. Whether the entry collected errors decides between Ready and Failed, and failures stay
 * cached with their messages. Callers get raw pointers into the entries, so these die with Clear
 * or a change of content root.
 */
#include "engine/data/AssetDatabase.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/DataTemplate.h"
#include "engine/data/internal/JsonFile.h"
#include "engine/data/internal/LoadContext.h"
#include "engine/data/internal/PlanReader.h"

namespace engine
{

// One cached path. The map holds it by unique_ptr, so a reference to an entry stays valid when
// nested loads insert more keys and the map rehashes.
struct AssetDatabase::Entry
{
    enum class State
    {
        Loading,
        Ready,
        Failed
    };
    State state = State::Loading;
    // Null while Loading until LoadInto stores the object, and null again once Failed.
    std::unique_ptr<Asset> asset;
    std::vector<std::string> errors;
};

AssetDatabase::AssetDatabase(Registry& registry) : m_registry(&registry) {}

// Defined here because destroying the map needs the complete Entry type, which the header only
// declares.
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Global()
{
    // Never destroyed: assets must not be freed after the handle table during static shutdown.
    static AssetDatabase* global = new AssetDatabase(Registry::Global());
    return *global;
}

void AssetDatabase::SetContentRoot(std::string dir)
{
    // Keys are relative to the root, so entries cached under one root would name other files under
    // the next.
    if (dir == m_root) return;
    Clear();
    m_root = std::move(dir);
}

std::string AssetDatabase::NormalizePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || p.front() == '/') return {};
    // Collapses "." and inner ".." parts, so "assets/./a/../x.json" and "assets\x.json" share the
    // key "assets/x.json".
    std::string normal = std::filesystem::path(p).lexically_normal().generic_string();
    // A path that still begins with ".." after collapsing climbs out of the folder: "a/../../x"
    // becomes "../x" and yields the empty string.
    if (normal.empty() || normal == "." || normal.rfind("..", 0) == 0) return {};
    return normal;
}

std::string AssetDatabase::FullPath(std::string_view contentPath) const
{
    const std::string key = NormalizePath(contentPath);
    // A rejected path is kept as given, so messages can still show it.
    const std::string rel = key.empty() ? std::string(contentPath) : key;
    if (m_root.empty()) return rel;
    return (std::filesystem::path(m_root) / rel).generic_string();
}

Asset* AssetDatabase::LoadAsset(std::string_view path, std::vector<std::string>& errors)
{
    const std::string key = NormalizePath(path);
    if (key.empty())
    {
        errors.push_back(std::string(path) + ": not a path inside the content folder");
        return nullptr;
    }
    return LoadEntry(key, errors).asset.get();
}

ObjectTemplate* AssetDatabase::LoadTemplate(std::string_view path, std::vector<std::string>& errors)
{
    Asset* a = LoadAsset(path, errors);
    auto* t = dynamic_cast<ObjectTemplate*>(a);
    if (a && !t)
        errors.push_back(FullPath(path) + ": is an asset file, not a template ({\"object\": {...}})");
    return t;
}

AssetDatabase::Entry& AssetDatabase::LoadEntry(const std::string& key, std::vector<std::string>& errors)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
    {
        // The entry exists while the file loads, so assets referring back to it find it.
        Entry& entry = *m_entries.emplace(key, std::make_unique<Entry>()).first->second;
        LoadInto(entry, key);
        entry.state = entry.errors.empty() ? Entry::State::Ready : Entry::State::Failed;
        if (entry.state == Entry::State::Failed) entry.asset.reset();
        AppendUnique(errors, entry.errors);
        return entry;
    }
    Entry& entry = *it->second;
    // A Loading entry is returned as it is, without errors; this ends a cycle of references
    // instead of recursing forever.
    if (entry.state == Entry::State::Failed) AppendUnique(errors, entry.errors);
    return entry;
}

void AssetDatabase::LoadInto(Entry& entry, const std::string& key)
{
    const std::string file = FullPath(key);
    std::shared_ptr<const Json> doc = ReadJsonFile(file, entry.errors);
    if (!doc) return;
    LoadContext ctx(*this, file, entry.errors);
    const std::string stem = std::filesystem::path(key).stem().string();
    static const std::string k_root;
    DataNode root(*doc, k_root);

    if (doc->is_object() && doc->contains("object"))
    {
        auto templ = std::make_unique<DataTemplate>(*this);
        DataTemplate& t = *templ;
        t.SetAssetPath(key);
        t.SetName(stem);
        // Stored before the plan is read, so a reference back to this template gets a non-null
        // pointer from LoadAsset.
        entry.asset = std::move(templ);
        TreePlan plan;
        if (PlanReader(ctx).ReadTemplate(doc, stem, plan)) t.SetPlan(std::move(plan));
        return;
    }
    if (!doc->is_object() || !doc->contains("type"))
    {
        ctx.Error(root,
                  "expected an asset {\"type\": ..., \"fields\": {...}} or a template {\"object\": {...}}");
        return;
    }
    // Unknown keys are reported without stopping, so a type error shows up in the same run; they
    // still fail the file at the error check below.
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "name")
            ctx.Error(DataNode(*it, root, it.key()), "unknown key \"" + it.key() + "\"");
    const Json& typeNode = (*doc)["type"];
    DataNode tnode(typeNode, root, "type");
    if (!typeNode.is_string()) return ctx.Error(tnode, "expected a type name, got " + JsonKind(typeNode));
    const std::string typeName = typeNode.get<std::string>();
    const TypeInfo* type = m_registry->Find(typeName);
    if (!type) return ctx.Error(tnode, "unknown type \"" + typeName + "\"");
    if (type->Kind() != TypeKind::Asset)
        return ctx.Error(tnode, "type \"" + typeName + "\" is not an asset type");
    if (!type->CanCreate()) return ctx.Error(tnode, "type \"" + typeName + "\" cannot be created (abstract)");

    std::unique_ptr<Asset> asset = type->CreateAsset();
    Asset& a = *asset;
    a.SetAssetPath(key);
    a.SetContentRoot(m_root);
    a.SetName(stem);
    if (auto n = doc->find("name"); n != doc->end())
    {
        if (n->is_string())
            a.SetName(n->get<std::string>());
        else
            ctx.Error(DataNode(*n, root, "name"), "expected a string, got " + JsonKind(*n));
    }
    // From here a cycle back to this key yields the object, though its fields are not set yet.
    entry.asset = std::move(asset);
    const Json* fields = doc->contains("fields") ? &(*doc)["fields"] : nullptr;
    const std::string fieldsPath = "/fields";
    if (fields) CheckFieldValues(ctx, *type, *fields, fieldsPath);
    CheckRequiredGiven(ctx, *type, fields, fieldsPath);
    // Both check passes finish before anything is written, so fields are set only from a file
    // without errors so far.
    if (!entry.errors.empty()) return;
    void* self = type->Self(&a);
    if (fields) SetFieldValues(ctx, *type, self, *fields, fieldsPath);
    type->RunAfterLoad(self);
    a.OnLoaded();
    std::vector<std::string> problems;
    a.CheckLoaded(problems);
    // Problems found here land in entry.errors, so LoadEntry marks the entry Failed and frees the
    // asset even though its hooks have run.
    for (const std::string& p : problems)
        ctx.Error(root, p);
}

bool AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset)
{
    const std::string key = NormalizePath(path);
    // An existing entry blocks the path even if it failed to load; a refused asset is destroyed
    // with the parameter.
    if (key.empty() || !asset || m_entries.count(key)) return false;
    asset->SetAssetPath(key);
    auto entry = std::make_unique<Entry>();
    entry->state = Entry::State::Ready;
    entry->asset = std::move(asset);
    m_entries.emplace(key, std::move(entry));
    return true;
}

bool AssetDatabase::IsLoaded(std::string_view path) const
{
    auto it = m_entries.find(NormalizePath(path));
    return it != m_entries.end() && it->second->state == Entry::State::Ready;
}

std::size_t AssetDatabase::Count() const
{
    std::size_t n = 0;
    for (const auto& [key, e] : m_entries)
        if (e->state == Entry::State::Ready) ++n;
    return n;
}

void AssetDatabase::Clear()
{
    // Failed entries go too, so the next request for such a path reads the file again.
    m_entries.clear();
}

void AssetDatabase::ReportLoadFailure(const std::vector<std::string>& errors, std::string* error) const
{
    std::string joined;
    for (const auto& e : errors)
        joined += (joined.empty() ? "" : "\n") + e;
    if (error)
        *error = joined;
    else
        for (const auto& e : errors)
            Log::Error(e);
}

} // namespace engine
