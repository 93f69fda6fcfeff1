#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{

/// A registered enum: names and values, so data can store values by name.
class EnumInfo
{
public:
    /// The enum `name` for C++ type `type` with its named values.
    EnumInfo(std::string name, std::type_index type, std::vector<std::pair<std::string, std::int64_t>> values)
        : m_name(std::move(name)), m_type(type), m_values(std::move(values))
    {
    }

    /// Name of the enum in messages.
    const std::string& Name() const { return m_name; }
    /// The C++ enum type.
    std::type_index Type() const { return m_type; }
    /// Names and values in registration order.
    const std::vector<std::pair<std::string, std::int64_t>>& Values() const { return m_values; }
    /// Value of a name, if it is one.
    std::optional<std::int64_t> ValueOf(std::string_view name) const
    {
        for (const auto& [n, v] : m_values)
            if (n == name) return v;
        return std::nullopt;
    }
    /// Name of a value, or empty.
    std::string NameOf(std::int64_t value) const
    {
        for (const auto& [n, v] : m_values)
            if (v == value) return n;
        return {};
    }

private:
    std::string m_name;
    std::type_index m_type;
    std::vector<std::pair<std::string, std::int64_t>> m_values;
};

} // namespace engine
