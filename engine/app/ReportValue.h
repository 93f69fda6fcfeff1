#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

/// A JSON-like value the report is built of (null, bool, number, string, list, object with ordered keys).
class ReportValue
{
public:
    enum class Kind
    {
        Null,
        Bool,
        Number,
        String,
        List,
        Object
    };

    ReportValue() = default;
    ReportValue(bool b) : m_kind(Kind::Bool), m_bool(b) {}
    ReportValue(int n) : m_kind(Kind::Number), m_number(n) {}
    ReportValue(long long n) : m_kind(Kind::Number), m_number(static_cast<double>(n)) {}
    ReportValue(double n) : m_kind(Kind::Number), m_number(n) {}
    ReportValue(float n) : m_kind(Kind::Number), m_number(n) {}
    ReportValue(std::string s) : m_kind(Kind::String), m_string(std::move(s)) {}
    ReportValue(const char* s) : m_kind(Kind::String), m_string(s) {}

    /// An empty list / object.
    static ReportValue List() { return ReportValue(Kind::List); }
    static ReportValue Object() { return ReportValue(Kind::Object); }

    Kind GetKind() const { return m_kind; }
    bool AsBool() const { return m_bool; }
    double AsNumber() const { return m_number; }
    const std::string& AsString() const { return m_string; }
    const std::vector<ReportValue>& Items() const { return m_items; }
    const std::vector<std::pair<std::string, ReportValue>>& Members() const { return m_members; }

    /// Sets (or replaces) a member; turns a null value into an object.
    ReportValue& Set(std::string_view key, ReportValue value);
    /// Appends to a list; turns a null value into a list.
    ReportValue& Push(ReportValue value);
    /// The member with this key, or nullptr.
    const ReportValue* Find(std::string_view key) const;

    /// Compact JSON text.
    std::string ToJson() const;

private:
    explicit ReportValue(Kind k) : m_kind(k) {}
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<ReportValue> m_items;
    std::vector<std::pair<std::string, ReportValue>> m_members;
};

} // namespace engine
