/*
 * Converts data nodes into C++ field values, with the branch picked at compile time from the value
 * type V. Lists hand over to the codec of their element type, so nested lists work by recursion.
 * Numbers, enums and vectors go through a typed temporary, while lists are reached through untyped
 * access functions. A null output pointer asks for the same checks without storing a value.
 */
#pragma once
#include <deque>
#include <limits>

#include "engine/data/FieldCodec.h"

namespace engine
{

/// The codec of values of type V (one shared instance per type).
template <class V> const FieldCodec& CodecFor();

/// Codec for one supported value type; unsupported types fail to compile here.
template <class V> class ValueCodec final : public FieldCodec
{
public:
    /// Name of V for messages.
    std::string TypeName(const Registry& registry) const override
    {
        using namespace data_detail;
        // Order matters: bool also satisfies is_integral_v, so it must be tested first, and the
        // struct case takes whatever is left. List names build up from the element:
        // std::array<int, 3> gives "list of 3 integer".
        if constexpr (std::is_same_v<V, bool>)
            return "bool";
        else if constexpr (std::is_enum_v<V>)
            return EnumName(registry, typeid(V));
        else if constexpr (std::is_integral_v<V>)
            return "integer";
        else if constexpr (std::is_floating_point_v<V>)
            return "number";
        else if constexpr (std::is_same_v<V, std::string>)
            return "string";
        else if constexpr (std::is_same_v<V, Vector2>)
            return "Vector2";
        else if constexpr (std::is_same_v<V, Vector3>)
            return "Vector3";
        else if constexpr (std::is_same_v<V, Quaternion>)
            return "rotation";
        else if constexpr (std::is_same_v<V, Color>)
            return "Color";
        else if constexpr (IsRef<V>::value)
            return "reference to " + TypeNameOf(registry, typeid(typename IsRef<V>::Target));
        else if constexpr (IsVector<V>::value)
            return "list of " + CodecFor<typename V::value_type>().TypeName(registry);
        else if constexpr (IsStdArray<V>::value)
            return "list of " + std::to_string(std::tuple_size_v<V>) + " " +
                   CodecFor<typename V::value_type>().TypeName(registry);
        else
            return StructName(registry, typeid(V));
    }

    /// Reads a V into `out` (a V*), or only checks when `out` is null.
    bool Read(const DataNode& node, void* out, LoadContext& ctx) const override
    {
        using namespace data_detail;
        V* value = static_cast<V*>(out);
        if constexpr (std::is_same_v<V, bool>)
            return ReadBool(node, value, ctx);
        else if constexpr (std::is_enum_v<V>)
            return ReadScalar<std::int64_t>(value, [&](std::int64_t* t)
                                            { return ReadEnum(node, typeid(V), t, ctx); });
        else if constexpr (std::is_integral_v<V>)
            return ReadScalar<std::int64_t>(
                value,
                [&](std::int64_t* t)
                {
                    // The limits are compared as unsigned so that a 64-bit unsigned maximum fits.
                    // For std::uint8_t hi is 255 and the range is 0 to 255; for std::uint64_t hi
                    // exceeds maxI64, so the upper bound becomes 9223372036854775807. Without this
                    // clamp the cast would turn it into -1.
                    constexpr auto hi = static_cast<std::uint64_t>(std::numeric_limits<V>::max());
                    constexpr auto maxI64 =
                        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
                    return ReadInteger(node, static_cast<std::int64_t>(std::numeric_limits<V>::min()),
                                       static_cast<std::int64_t>(hi < maxI64 ? hi : maxI64), t, ctx);
                });
        else if constexpr (std::is_floating_point_v<V>)
            return ReadScalar<double>(value, [&](double* t) { return ReadNumber(node, t, ctx); });
        else if constexpr (std::is_same_v<V, std::string>)
            return ReadString(node, value, ctx);
        else if constexpr (std::is_same_v<V, Vector2>)
            return ReadScalar<std::array<float, 2>>(
                value, [&](auto* t) { return ReadFloats(node, 2, t ? t->data() : nullptr, ctx); });
        else if constexpr (std::is_same_v<V, Vector3>)
            return ReadScalar<std::array<float, 3>>(
                value, [&](auto* t) { return ReadFloats(node, 3, t ? t->data() : nullptr, ctx); });
        else if constexpr (std::is_same_v<V, Quaternion>)
            return ReadRotation(node, value, ctx);
        else if constexpr (std::is_same_v<V, Color>)
            return ReadColor(node, value, ctx);
        else if constexpr (IsRef<V>::value)
        {
            using U = typename IsRef<V>::Target;
            Object* target = nullptr;
            if (!ReadRef(node, RefTargetFor<U>(), value ? &target : nullptr, ctx)) return false;
            // dynamic_cast passes null through, so a target left null gives a Ref built from null
            // rather than an error.
            if (value) *value = Ref<U>(dynamic_cast<U*>(target));
            return true;
        }
        else if constexpr (std::is_same_v<V, std::vector<bool>>)
        {
            // vector<bool> has no addressable elements: read through a deque.
            std::deque<bool> tmp;
            // The deque is a separate object, so a failed read leaves value as it was.
            if (!ReadList(node, ListOf(value ? &tmp : nullptr), CodecFor<bool>(), ctx)) return false;
            if (value) value->assign(tmp.begin(), tmp.end());
            return true;
        }
        else if constexpr (IsVector<V>::value || IsStdArray<V>::value)
            return ReadList(node, ListOf(value), CodecFor<typename V::value_type>(), ctx);
        else
        {
            // Compile time can only tell that V has the shape of a record; whether it is
            // registered is found at run time, through RequiredTypes and Registry::Problems.
            static_assert(
                std::is_class_v<V> && std::is_copy_assignable_v<V> && std::is_default_constructible_v<V>,
                "unsupported field type: register it with Registry::Struct or use a supported type");
            return ReadStruct(node, typeid(V), value, ctx);
        }
    }

    /// The enum and struct types inside V.
    void RequiredTypes(std::vector<std::type_index>& out) const override
    {
        using namespace data_detail;
        // Lists are unwrapped to their innermost element, so std::vector<std::array<E, 3>> with an
        // enum E adds E once. A new built-in class type has to be excluded below as well, or
        // Problems would report it as unregistered.
        if constexpr (IsVector<V>::value || IsStdArray<V>::value)
            CodecFor<typename V::value_type>().RequiredTypes(out);
        else if constexpr (std::is_enum_v<V>)
            out.emplace_back(typeid(V));
        else if constexpr (std::is_class_v<V> && !IsRef<V>::value && !std::is_same_v<V, std::string> &&
                           !std::is_same_v<V, Vector2> && !std::is_same_v<V, Vector3> &&
                           !std::is_same_v<V, Quaternion> && !std::is_same_v<V, Color>)
            out.emplace_back(typeid(V));
    }

private:
    // Reads into a temporary of type Tmp (or checks only) and converts into `value`.
    template <class Tmp, class F> static bool ReadScalar(V* value, F&& read)
    {
        // The null is typed as Tmp* so that the lambdas taking auto* can deduce their parameter.
        if (!value) return read(static_cast<Tmp*>(nullptr));
        Tmp tmp{};
        // The store comes after a successful read, so on failure value keeps its old content.
        if (!read(&tmp)) return false;
        if constexpr (std::is_same_v<Tmp, std::array<float, 2>>)
            *value = V(tmp[0], tmp[1]);
        else if constexpr (std::is_same_v<Tmp, std::array<float, 3>>)
            *value = V(tmp[0], tmp[1], tmp[2]);
        else
            *value = static_cast<V>(tmp);
        return true;
    }
    // Hides the list type C behind function pointers, so ReadList can work on any list. The list
    // may be null, as nothing here dereferences it until a function is called.
    template <class C> static data_detail::ListAccess ListOf(C* list)
    {
        data_detail::ListAccess a{list, 0, nullptr, nullptr};
        if constexpr (data_detail::IsStdArray<C>::value)
        {
            // Resizable lists keep the 0 set above; std::array<int, 3> gives 3, and its resize
            // does nothing because its length cannot change.
            a.fixedSize = std::tuple_size_v<C>;
            a.resize = [](void*, std::size_t) {};
        }
        else
            a.resize = [](void* l, std::size_t n) { static_cast<C*>(l)->resize(n); };
        // The index is not checked, so the list must be resized first. Resizing a vector can move
        // its elements, so pointers obtained earlier must not be kept across it.
        a.element = [](void* l, std::size_t i) -> void* { return &(*static_cast<C*>(l))[i]; };
        return a;
    }
};

template <class V> const FieldCodec& CodecFor()
{
    // Created on the first call, so registration code can use it whatever the order of static
    // initialization.
    static const ValueCodec<V> codec;
    return codec;
}

template <class U> const data_detail::RefTarget& data_detail::RefTargetFor()
{
    static const RefTarget target = []
    {
        // Accepts subclasses of U as well; a null object is refused, since its cast is null.
        auto accepts = [](Object* o) { return dynamic_cast<U*>(o) != nullptr; };
        // The component case adds a test on TypeInfo, which tells whether a registered type is a U
        // without needing an instance; the other kinds pass null there.
        if constexpr (std::is_same_v<U, SceneObject>)
            return RefTarget{RefKind::Object, typeid(U), accepts, nullptr};
        else if constexpr (std::is_base_of_v<Component, U>)
            return RefTarget{RefKind::Component, typeid(U), accepts,
                             [](const TypeInfo& t) { return TypeInfoIs<U>(t); }};
        else if constexpr (std::is_base_of_v<ObjectTemplate, U>)
            return RefTarget{RefKind::Template, typeid(U), accepts, nullptr};
        else
        {
            static_assert(std::is_base_of_v<Asset, U>,
                          "Ref fields may point at SceneObject, components, assets or templates");
            return RefTarget{RefKind::Asset, typeid(U), accepts, nullptr};
        }
    }();
    return target;
}

} // namespace engine
