#pragma once
// Internal to the data layer: the only place nlohmann-json types are named.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine
{

/// JSON as the data layer keeps it (key order of the file is kept, so errors come in file order).
using Json = nlohmann::ordered_json;

/// One value in a data file plus where it sits (its JSON pointer, built only for messages).
/// Nodes chain to their parent on the stack, so a node must not outlive its parent.
class DataNode
{
public:
    /// A root node; `basePath` is the JSON pointer of `value` in its file ("" for the document).
    DataNode(const Json& value, const std::string& basePath) : m_value(&value), m_base(&basePath) {}
    /// The member `key` of `parent`.
    DataNode(const Json& value, const DataNode& parent, std::string_view key)
        : m_value(&value), m_parent(&parent), m_key(key)
    {
    }
    /// The element `index` of `parent`.
    DataNode(const Json& value, const DataNode& parent, std::size_t index)
        : m_value(&value), m_parent(&parent), m_index(index)
    {
    }

    const Json& Value() const { return *m_value; }
    /// JSON pointer of this value ("/objects/3/components/1/fields/speed").
    std::string Path() const;

private:
    const Json* m_value;
    const DataNode* m_parent = nullptr;
    const std::string* m_base = nullptr;
    std::string_view m_key;
    std::size_t m_index = static_cast<std::size_t>(-1);
};

/// Readable name of a JSON value's kind ("a number", "a string"...).
std::string JsonKind(const Json& value);

} // namespace engine
