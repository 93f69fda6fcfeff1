/*
 * Holds the report's values and turns a tree of them into JSON text. Set and Push grow a tree in
 * place and return the stored child, so nested values can be filled where they lie. ToJson walks
 * the tree recursively and copies it into an ordered nlohmann value, which keeps keys in the order
 * they were first set.
 */
#include "engine/app/ReportValue.h"

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{

nlohmann::ordered_json ToJsonValue(const ReportValue& v)
{
    switch (v.GetKind())
    {
    case ReportValue::Kind::Null:
        return nullptr;
    case ReportValue::Kind::Bool:
        return v.AsBool();
    case ReportValue::Kind::Number:
    {
        const double n = v.AsNumber();
        if (n == static_cast<double>(static_cast<long long>(n)) && n > -1e15 && n < 1e15)
            return static_cast<long long>(n);
        return n;
    }
    case ReportValue::Kind::String:
        return v.AsString();
    case ReportValue::Kind::List:
    {
        auto a = nlohmann::ordered_json::array();
        for (const auto& i : v.Items())
            a.push_back(ToJsonValue(i));
        return a;
    }
    case ReportValue::Kind::Object:
    {
        auto o = nlohmann::ordered_json::object();
        for (const auto& [k, m] : v.Members())
            o[k] = ToJsonValue(m);
        return o;
    }
    }
    return nullptr;
}

} // namespace

ReportValue& ReportValue::Set(std::string_view key, ReportValue value)
{
    // Only a null value changes kind. A number given a member stays a number, and ToJsonValue then
    // leaves the member out.
    if (m_kind == Kind::Null) m_kind = Kind::Object;
    for (auto& [k, v] : m_members)
        if (k == key)
        {
            // A replaced member keeps its place in the key order.
            v = std::move(value);
            return v;
        }
    m_members.emplace_back(std::string(key), std::move(value));
    // The reference holds only until the next new key, since growing the vector may move the
    // members.
    return m_members.back().second;
}

ReportValue& ReportValue::Push(ReportValue value)
{
    if (m_kind == Kind::Null) m_kind = Kind::List;
    m_items.push_back(std::move(value));
    return m_items.back();
}

const ReportValue* ReportValue::Find(std::string_view key) const
{
    for (const auto& [k, v] : m_members)
        if (k == key) return &v;
    return nullptr;
}

std::string ReportValue::ToJson() const
{
    // dump() throws when a string is not valid UTF-8.
    return ToJsonValue(*this).dump();
}

} // namespace engine
