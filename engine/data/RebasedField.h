#pragma once
#include "engine/data/FieldInfo.h"

namespace engine
{

/// A field of a registered base type B repeated for a derived registered type.
class RebasedField final : public FieldInfo
{
public:
    /// `toBase` turns a pointer to the derived type into a pointer to the base type.
    RebasedField(const FieldInfo& inner, void* (*toBase)(void*))
        : FieldInfo(inner.Name(), inner.Codec()), m_inner(&inner), m_toBase(toBase)
    {
        if (inner.IsRequired()) SetRequired();
        if (double lo = 0, hi = 0; inner.Range(lo, hi)) SetRange(lo, hi);
    }
    /// The base's field inside `self` (a pointer to the derived type).
    void* Address(void* self) const override { return m_inner->Address(m_toBase(self)); }

private:
    const FieldInfo* m_inner;
    void* (*m_toBase)(void*);
};

} // namespace engine
