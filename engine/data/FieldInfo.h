#pragma once
#include <string>

#include "engine/data/FieldCodec.h"

namespace engine {

/// One named field of a registered type: how to reach it inside an instance and how to read it.
class FieldInfo
{
public:
    FieldInfo(std::string name, const FieldCodec& codec) : m_name(std::move(name)), m_codec(&codec) {}
    virtual ~FieldInfo() = default;
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    /// Name of the field in data files.
    const std::string& Name() const { return m_name; }
    /// Reader of the field's value type.
    const FieldCodec& Codec() const { return *m_codec; }
    /// Address of the field inside `self`, a pointer to an instance of the owning registered type.
    virtual void* Address(void* self) const = 0;

private:
    std::string m_name;
    const FieldCodec* m_codec;
};

/// A data member `V C::*` of registered type T (C is T or one of its bases).
template <class T, class C, class V> class MemberField final : public FieldInfo
{
public:
    MemberField(std::string name, V C::*member) : FieldInfo(std::move(name), CodecFor<V>()), m_member(member) {}
    void* Address(void* self) const override { return &(static_cast<C*>(static_cast<T*>(self))->*m_member); }

private:
    V C::*m_member;
};

/// A field of a registered base type B repeated for a derived registered type.
class RebasedField final : public FieldInfo
{
public:
    /// `toBase` turns a pointer to the derived type into a pointer to the base type.
    RebasedField(const FieldInfo& inner, void* (*toBase)(void*))
        : FieldInfo(inner.Name(), inner.Codec()), m_inner(&inner), m_toBase(toBase)
    {
    }
    void* Address(void* self) const override { return m_inner->Address(m_toBase(self)); }

private:
    const FieldInfo* m_inner;
    void* (*m_toBase)(void*);
};

} // namespace engine
