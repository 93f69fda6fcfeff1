#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{

/// A small record stored as one compact JSON object, its members bound to the caller's variables.
/// Bind the fields once, then ToJson() writes them in binding order and FromJson() reads them back:
///
///     JsonRecord record;
///     record.Field("EnableMusic", m_enableMusic).Field("MasterVolume", m_masterVolume);
///     record.FromJson(store.GetString("Settings"), "Settings");
///
/// The bound variables must outlive the record.
class JsonRecord
{
public:
    /// Binds a JSON boolean member to `value`; binding a name again replaces the earlier binding.
    JsonRecord& Field(std::string_view name, bool& value);
    /// Binds a JSON integer member (within int range) to `value`.
    JsonRecord& Field(std::string_view name, int& value);
    /// Binds a JSON number member to `value` (written in its shortest exact form: 0.25, 0.1).
    JsonRecord& Field(std::string_view name, float& value);
    /// Binds a JSON string member to `value`.
    JsonRecord& Field(std::string_view name, std::string& value);

    /// The bound values as compact JSON, members in binding order: {"A":true,"B":0.25}.
    std::string ToJson() const;
    /// Reads the members of a JSON object into the bound variables. A missing, wrongly typed or
    /// out-of-range member keeps its variable and logs a warning naming `what` and the member; text
    /// that is not a JSON object keeps every variable and logs a warning. Empty text (nothing stored
    /// yet) keeps every variable silently. Returns true only when every bound member was read.
    bool FromJson(std::string_view text, std::string_view what);

private:
    struct Binding
    {
        std::string name;
        std::variant<bool*, int*, float*, std::string*> target;
    };

    template <typename T> JsonRecord& Bind(std::string_view name, T& value);

    std::vector<Binding> m_fields;
};

} // namespace engine
