/*
 * Turns a node's chain of parents into a JSON pointer, and a JSON value's type into words, for use
 * in error messages.
 */
#include "engine/data/internal/DataNode.h"

namespace engine
{

std::string DataNode::Path() const
{
    // Only a root has no parent, so the recursion ends here with the file's base path.
    if (!m_parent) return m_base ? *m_base : std::string();
    std::string path = m_parent->Path();
    path += '/';
    // An index of -1 marks a node reached by key.
    if (m_index != static_cast<std::size_t>(-1))
    {
        path += std::to_string(m_index);
        return path;
    }
    // JSON pointer escaping keeps separators unambiguous: key "a/b~c" becomes "a~1b~0c".
    for (char c : m_key)
    {
        if (c == '~')
            path += "~0";
        else if (c == '/')
            path += "~1";
        else
            path += c;
    }
    return path;
}

std::string JsonKind(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

} // namespace engine
