#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{

class DataNode;
class LoadContext;
class Registry;
class TypeInfo;

/// Reads values of one C++ type from a data file. With `out` null the value is only checked.
class FieldCodec
{
public:
    /// Codecs are shared singletons (see CodecFor).
    virtual ~FieldCodec() = default;
    /// Readable name of the value type, for messages.
    virtual std::string TypeName(const Registry& registry) const = 0;
    /// Reads `node` into `*out` (or only checks it when `out` is null); errors go to `ctx`.
    virtual bool Read(const DataNode& node, void* out, LoadContext& ctx) const = 0;
    /// Enum and struct types this value needs registered.
    virtual void RequiredTypes(std::vector<std::type_index>& out) const { (void)out; }
};

/// The non-template readers every codec calls (implemented by the data layer).
namespace data_detail
{

/// true or false.
bool ReadBool(const DataNode& node, bool* out, LoadContext& ctx);
/// An integer in [min, max] (a float with an integral value counts).
bool ReadInteger(const DataNode& node, std::int64_t min, std::int64_t max, std::int64_t* out,
                 LoadContext& ctx);
/// Any number.
bool ReadNumber(const DataNode& node, double* out, LoadContext& ctx);
/// A string.
bool ReadString(const DataNode& node, std::string* out, LoadContext& ctx);
/// A list of exactly `count` numbers (vectors).
bool ReadFloats(const DataNode& node, std::size_t count, float* out, LoadContext& ctx);
/// Euler angles in degrees [x, y, z].
bool ReadRotation(const DataNode& node, Quaternion* out, LoadContext& ctx);
/// [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa".
bool ReadColor(const DataNode& node, Color* out, LoadContext& ctx);
/// An enum value given by name; the enum is found by its C++ type.
bool ReadEnum(const DataNode& node, std::type_index type, std::int64_t* out, LoadContext& ctx);
/// A registered struct given as an object of fields; fields not given keep their values.
bool ReadStruct(const DataNode& node, std::type_index type, void* out, LoadContext& ctx);
/// Name of a registered enum type for messages.
std::string EnumName(const Registry& registry, std::type_index type);
/// Name of a registered struct type for messages.
std::string StructName(const Registry& registry, std::type_index type);
/// Readable name of any C++ type (registered name when there is one).
std::string TypeNameOf(const Registry& registry, std::type_index type);

/// How a list reader reaches the elements of a container.
struct ListAccess
{
    void* list;                                  ///< the container, null when only checking
    std::size_t fixedSize;                       ///< exact element count, 0 for any
    void (*resize)(void* list, std::size_t n);   ///< sets the element count
    void* (*element)(void* list, std::size_t i); ///< address of element i
};
/// A list whose elements `element` reads.
bool ReadList(const DataNode& node, const ListAccess& access, const FieldCodec& element, LoadContext& ctx);

/// What a reference field may point at.
enum class RefKind
{
    Object,
    Component,
    Asset,
    Template
};
/// The type a reference field wants, with type tests for live targets and registered types.
struct RefTarget
{
    RefKind kind;                              ///< how the data names the target
    std::type_index type;                      ///< the wanted C++ type
    bool (*accepts)(Object* target);           ///< is the live target of the wanted type
    bool (*acceptsType)(const TypeInfo& type); ///< are values of a registered type of the wanted type
};
/// `{"ref": id}`, `{"asset": path}`, `{"template": path}` or null; `*out` is the target or null.
bool ReadRef(const DataNode& node, const RefTarget& target, Object** out, LoadContext& ctx);

/// Type tests the codecs dispatch on.
template <class V> struct IsVector : std::false_type
{
};
template <class X, class A> struct IsVector<std::vector<X, A>> : std::true_type
{
};
template <class V> struct IsStdArray : std::false_type
{
};
template <class X, std::size_t N> struct IsStdArray<std::array<X, N>> : std::true_type
{
};
template <class V> struct IsRef : std::false_type
{
};
template <class U> struct IsRef<Ref<U>> : std::true_type
{
    using Target = U;
};

/// The reference target description for Ref<U> (defined in ValueCodec.h).
template <class U> const RefTarget& RefTargetFor();
/// True when values of the registered type `t` are also U (defined in TypeInfo.h).
template <class U> bool TypeInfoIs(const TypeInfo& t);

} // namespace data_detail

} // namespace engine
