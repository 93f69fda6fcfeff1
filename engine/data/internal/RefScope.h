#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine
{

class Object;
struct ObjectPlan;
struct ComponentPlan;

/// What an id of a scene or template file stands for: plans while checking, live objects once built.
struct RefScopeEntry
{
    const ObjectPlan* object = nullptr;
    const ComponentPlan* component = nullptr;
    Object* live = nullptr;
};

/// The ids one file's references may use (ids of a template instance appear as "instance/id").
class RefScope
{
public:
    const RefScopeEntry* Find(std::string_view id) const
    {
        auto it = m_entries.find(std::string(id));
        return it == m_entries.end() ? nullptr : &it->second;
    }
    /// False when the id is taken already.
    bool Add(std::string id, const RefScopeEntry& entry)
    {
        return m_entries.emplace(std::move(id), entry).second;
    }
    const std::unordered_map<std::string, RefScopeEntry>& Entries() const { return m_entries; }

private:
    std::unordered_map<std::string, RefScopeEntry> m_entries;
};

} // namespace engine
