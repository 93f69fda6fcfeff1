#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/data/FieldInfo.h"
#include "engine/data/MethodInfo.h"

namespace engine
{

/// What a registered type is used for in data.
enum class TypeKind
{
    Component, ///< listed under an object's "components"
    Asset,     ///< the "type" of an asset file
    Struct     ///< a plain record used as a field value
};

/// A type known to the Registry: its data name, fields, factory and after-load steps.
class TypeInfo
{
public:
    /// A type called `name` in data for the C++ type `type`; the Registry fills in the rest.
    TypeInfo(std::string name, TypeKind kind, std::type_index type)
        : m_name(std::move(name)), m_kind(kind), m_type(type)
    {
    }
    /// Owned by the Registry; never copied.
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    /// Name of the type in data files.
    const std::string& Name() const { return m_name; }
    /// Component, asset or struct.
    TypeKind Kind() const { return m_kind; }
    /// The C++ type.
    std::type_index Type() const { return m_type; }
    /// Fields in registration order (a base's repeated fields first when Base came first).
    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return m_fields; }
    /// The field with this data name, or null.
    const FieldInfo* FindField(std::string_view name) const;

    /// Methods scene data may call (CallList), a base's repeated ones included.
    const std::vector<std::unique_ptr<MethodInfo>>& Methods() const { return m_methods; }
    /// The method with this data name, or null.
    const MethodInfo* FindMethod(std::string_view name) const;

    /// False for abstract types and types only known for their fields (Transform).
    bool CanCreate() const
    {
        return static_cast<bool>(m_createComponent) || static_cast<bool>(m_createAsset);
    }
    /// A new default-constructed instance (components only; null otherwise).
    std::unique_ptr<Component> CreateComponent() const;
    /// A new default-constructed instance (assets only; null otherwise).
    std::unique_ptr<Asset> CreateAsset() const;
    /// Pointer to the registered type inside `object` (components and assets), as fields expect it.
    void* Self(Object* object) const { return m_self ? m_self(object) : nullptr; }
    /// True when `object` is exactly of this type (not a subclass).
    bool IsExactly(const Object& object) const { return std::type_index(typeid(object)) == m_type; }
    /// Component types (by data name) scene data must put on the same object as this one.
    const std::vector<std::string>& RequiredComponents() const { return m_required; }
    /// Runs the AfterLoad steps on `self` (as returned by Self, or a struct pointer).
    void RunAfterLoad(void* self) const;
    /// True when values of this type are also U; needs no instance.
    template <class U> bool Is() const
    {
        if (!m_throwNull) return false;
        try
        {
            m_throwNull();
        }
        catch (U*)
        {
            return true;
        }
        catch (...)
        {
        }
        return false;
    }

private:
    template <class T> friend class TypeBuilder;
    friend class Registry;

    std::string m_name;
    TypeKind m_kind;
    std::type_index m_type;
    std::vector<std::unique_ptr<FieldInfo>> m_fields;
    std::vector<std::unique_ptr<MethodInfo>> m_methods;
    std::vector<std::function<void(void*)>> m_afterLoad;
    std::vector<std::string> m_required;
    std::function<std::unique_ptr<Component>()> m_createComponent;
    std::function<std::unique_ptr<Asset>()> m_createAsset;
    void* (*m_self)(Object*) = nullptr;
    // Throws a null pointer of the C++ type: a catch clause then tells whether it converts to U*.
    void (*m_throwNull)() = nullptr;
};

/// True when values of `t` are also U.
template <class U> bool data_detail::TypeInfoIs(const TypeInfo& t)
{
    return t.Is<U>();
}

} // namespace engine
