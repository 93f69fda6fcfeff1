#pragma once
#include "engine/data/FieldInfo.h"
#include "engine/data/ValueCodec.h"

namespace engine
{

/// A data member `V C::*` of registered type T (C is T or one of its bases).
template <class T, class C, class V> class MemberField final : public FieldInfo
{
public:
    /// The field `name` stored in `member`.
    MemberField(std::string name, V C::*member) : FieldInfo(std::move(name), CodecFor<V>()), m_member(member)
    {
    }
    /// The member inside `self` (a T*).
    void* Address(void* self) const override { return &(static_cast<C*>(static_cast<T*>(self))->*m_member); }

private:
    V C::*m_member;
};

} // namespace engine
