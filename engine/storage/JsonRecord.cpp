/*
 * Turns bound variables into a JSON object and back. Field records a name and a typed pointer, and
 * both directions then walk that list, with the pointer's type choosing how a member is written or
 * checked. Reading judges each member by itself, so one bad member costs only its own variable,
 * and problems are logged rather than thrown.
 */
#include "engine/storage/JsonRecord.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FloatText.h"

namespace engine
{
namespace
{

using Json = nlohmann::ordered_json;

std::string Prefix(std::string_view what, std::string_view name)
{
    return std::string(what) + ": member \"" + std::string(name) + "\"";
}

/// Reads `member` into `out`; returns an empty string on success, else why it was not read.
std::string Read(const Json& member, bool* out)
{
    if (!member.is_boolean()) return "is not a boolean";
    *out = member.get<bool>();
    return {};
}

std::string Read(const Json& member, int* out)
{
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this branch takes the negative ones: -5 goes here, 5 goes below. Each is
    // compared in its own 64-bit type before narrowing, so 3000000000 is refused instead of
    // wrapping.
    if (member.is_number_integer() && !member.is_number_unsigned())
    {
        const auto value = member.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return "is out of range";
        *out = static_cast<int>(value);
        return {};
    }
    if (member.is_number_unsigned())
    {
        const auto value = member.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return "is out of range";
        *out = static_cast<int>(value);
        return {};
    }
    // Also the answer for 1.0, which the parser keeps as a floating-point number.
    return "is not an integer";
}

std::string Read(const Json& member, float* out)
{
    // Whole numbers pass as well, so a hand-written 1 is accepted for a float.
    if (!member.is_number()) return "is not a number";
    if (!FloatText::Narrow(member.get<double>(), *out)) return "is out of range";
    return {};
}

std::string Read(const Json& member, std::string* out)
{
    if (!member.is_string()) return "is not a string";
    *out = member.get<std::string>();
    return {};
}

} // namespace

// Rebinding replaces the target in place, so the member keeps its position in the output and the
// new variable may have another type.
template <typename T> JsonRecord& JsonRecord::Bind(std::string_view name, T& value)
{
    for (Binding& binding : m_fields)
    {
        if (binding.name == name)
        {
            binding.target = &value;
            return *this;
        }
    }
    m_fields.push_back(Binding{std::string(name), &value});
    return *this;
}

JsonRecord& JsonRecord::Field(std::string_view name, bool& value)
{
    return Bind(name, value);
}
JsonRecord& JsonRecord::Field(std::string_view name, int& value)
{
    return Bind(name, value);
}
JsonRecord& JsonRecord::Field(std::string_view name, float& value)
{
    return Bind(name, value);
}
JsonRecord& JsonRecord::Field(std::string_view name, std::string& value)
{
    return Bind(name, value);
}

std::string JsonRecord::ToJson() const
{
    Json object = Json::object();
    for (const Binding& binding : m_fields)
    {
        std::visit(
            [&](auto* target)
            {
                using T = std::remove_pointer_t<decltype(target)>;
                // Through the shortest text, so 0.1f is written as 0.1 rather than 0.10000000149011612.
                if constexpr (std::is_same_v<T, float>)
                    object[binding.name] = FloatText::ShortDouble(*target);
                else
                    object[binding.name] = *target;
            },
            binding.target);
    }
    // Replace invalid UTF-8 rather than throw: a record must always be writable.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonRecord::FromJson(std::string_view text, std::string_view what)
{
    if (text.empty()) return false;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check handles together with valid JSON of another kind, such as an array.
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
    {
        Log::Warning(std::string(what) + ": stored record is not a JSON object; keeping defaults (" +
                     std::string(text.substr(0, 80)) + ")");
        return false;
    }
    // Once false it stays false, but the loop goes on, so later members are still read. Members of
    // the object that nobody bound are ignored.
    bool complete = true;
    for (const Binding& binding : m_fields)
    {
        const auto member = parsed.find(binding.name);
        if (member == parsed.end())
        {
            Log::Warning(Prefix(what, binding.name) + " is missing; keeping its default");
            complete = false;
            continue;
        }
        // The pointer type held by the variant selects the Read overload, and each overload
        // assigns only after its checks pass.
        const std::string problem =
            std::visit([&](auto* target) { return Read(*member, target); }, binding.target);
        if (!problem.empty())
        {
            Log::Warning(Prefix(what, binding.name) + " " + problem + "; keeping its default");
            complete = false;
        }
    }
    return complete;
}

} // namespace engine
