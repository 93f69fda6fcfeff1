#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/TypeBuilder.h"
#include "engine/data/TypeInfo.h"

namespace engine
{

/// The component, asset, struct and enum types data files may name, with their fields.
/// One process-wide instance (Global); tests may make their own. Each type class registers itself in
/// one `static void Register(Registry& r)`:
///   r.Component<RigidBody>("RigidBody").Field("mass", &RigidBody::mass);
///   r.Asset<ScoreEvent>("ScoreEvent").Base<AbstractGameEvent>().Field("Count", &ScoreEvent::Count);
///   r.Struct<SoundEntry>("SoundEntry").Field("id", &SoundEntry::id);
///   r.Enum<SoundID>("SoundID", {{"Collect", SoundID::Collect}});
class Registry
{
public:
    /// A registry that knows only Transform (given by an object's "transform" block).
    Registry();
    ~Registry();
    /// Not copyable: types point at each other.
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    /// The process-wide registry the game and the scene loader use.
    static Registry& Global();

    /// Registers a component type (created with its default constructor unless abstract).
    template <class T> TypeBuilder<T> Component(std::string name)
    {
        static_assert(std::is_base_of_v<engine::Component, T>,
                      "Component<T> needs T derived from engine::Component");
        TypeInfo& t = AddType(std::move(name), TypeKind::Component, typeid(T));
        SetObjectHooks<T>(t);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.m_createComponent = [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); };
        return TypeBuilder<T>(*this, t);
    }

    /// Registers a data asset type (created with its default constructor unless abstract).
    template <class T> TypeBuilder<T> Asset(std::string name)
    {
        static_assert(std::is_base_of_v<engine::Asset, T>, "Asset<T> needs T derived from engine::Asset");
        TypeInfo& t = AddType(std::move(name), TypeKind::Asset, typeid(T));
        SetObjectHooks<T>(t);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.m_createAsset = [] { return std::unique_ptr<engine::Asset>(std::make_unique<T>()); };
        return TypeBuilder<T>(*this, t);
    }

    /// Registers a plain copyable record used as a field value (an object of its fields in data).
    template <class T> TypeBuilder<T> Struct(std::string name)
    {
        static_assert(std::is_class_v<T> && std::is_copy_assignable_v<T> &&
                          std::is_default_constructible_v<T>,
                      "Struct<T> needs a default-constructible, copyable record");
        static_assert(!std::is_base_of_v<Object, T>,
                      "components and assets are registered with Component/Asset");
        return TypeBuilder<T>(*this, AddType(std::move(name), TypeKind::Struct, typeid(T)));
    }

    /// Registers an enum stored by name in data.
    template <class E>
    Registry& Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values)
    {
        static_assert(std::is_enum_v<E>, "Enum<E> needs an enum type");
        std::vector<std::pair<std::string, std::int64_t>> list;
        for (const auto& [n, v] : values)
            list.emplace_back(std::string(n), static_cast<std::int64_t>(v));
        AddEnum(std::move(name), typeid(E), std::move(list));
        return *this;
    }

    /// The type registered under this data name, or null.
    const TypeInfo* Find(std::string_view name) const;
    /// The type registered for this C++ type, or null.
    const TypeInfo* Find(std::type_index type) const;
    /// The enum registered for this C++ type, or null.
    const EnumInfo* FindEnum(std::type_index type) const;
    /// The enum registered under this name, or null.
    const EnumInfo* FindEnum(std::string_view name) const;
    /// Every registered type in registration order (Transform first).
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return m_types; }

    /// Registration mistakes (a name or type registered twice, unknown bases...) and field value
    /// types that were never registered; empty when the registry is sound.
    std::vector<std::string> Problems() const;

private:
    friend void data_detail::ReportRegistryError(Registry& registry, std::string message);

    template <class T> static void SetObjectHooks(TypeInfo& t)
    {
        t.m_self = [](Object* o) -> void* { return static_cast<T*>(o); };
        t.m_throwNull = [] { throw static_cast<T*>(nullptr); };
    }
    /// Adds a type; on a duplicate it reports and returns a scratch type that is not findable.
    TypeInfo& AddType(std::string name, TypeKind kind, std::type_index type);
    void AddEnum(std::string name, std::type_index type,
                 std::vector<std::pair<std::string, std::int64_t>> values);
    void ReportError(std::string message);

    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::vector<std::unique_ptr<TypeInfo>> m_rejected;
    std::unordered_map<std::string, TypeInfo*> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
    std::vector<std::unique_ptr<EnumInfo>> m_enums;
    std::vector<std::string> m_errors;
};

} // namespace engine
