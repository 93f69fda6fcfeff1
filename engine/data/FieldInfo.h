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

private:
    std::string m_name;
    const FieldCodec* m_codec;
};

} // namespace engine
