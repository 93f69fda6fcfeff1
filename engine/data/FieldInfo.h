#pragma once
#include <string>

#include "engine/data/FieldCodec.h"

namespace engine
{

/// One named field of a registered type: how to reach it inside an instance and how to read it.
class FieldInfo
{
public:
    /// A field called `name` whose values `codec` reads.
    FieldInfo(std::string name, const FieldCodec& codec) : m_name(std::move(name)), m_codec(&codec) {}
    virtual ~FieldInfo() = default;
    /// Fields are owned by their TypeInfo and never copied.
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    /// Name of the field in data files.
    const std::string& Name() const { return m_name; }
    /// Reader of the field's value type.
    const FieldCodec& Codec() const { return *m_codec; }
    /// Address of the field inside `self`, a pointer to an instance of the owning registered type.
    virtual void* Address(void* self) const = 0;
    /// True for a reference (or list of them) the code cannot do without: data must give it, never null.
    bool IsRequired() const { return m_required; }
    /// Marks the field required (see IsRequired()).
    void SetRequired() { m_required = true; }
    /// Limits a number field to [lo, hi]: a value outside is a data error.
    void SetRange(double lo, double hi)
    {
        m_hasRange = true;
        m_lo = lo;
        m_hi = hi;
    }
    /// True (with the bounds) when the field has a range.
    bool Range(double& lo, double& hi) const
    {
        lo = m_lo;
        hi = m_hi;
        return m_hasRange;
    }

private:
    std::string m_name;
    const FieldCodec* m_codec;
    bool m_required = false;
    bool m_hasRange = false;
    double m_lo = 0;
    double m_hi = 0;
};

} // namespace engine
