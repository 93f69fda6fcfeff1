// The non-template readers behind every field codec (data_detail in FieldCodec.h).
#include <cmath>
#include <cxxabi.h>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/DataNode.h"
#include "engine/data/internal/LoadContext.h"
#include "engine/data/internal/ObjectPlan.h"
#include "engine/data/internal/RefScope.h"

namespace engine::data_detail
{

namespace
{

// Hands the condition back, so a caller can report and leave in one statement.
bool Expect(bool ok, const DataNode& node, std::string_view what, LoadContext& ctx)
{
    if (!ok) ctx.Error(node, "expected " + std::string(what) + ", got " + JsonKind(node.Value()));
    return ok;
}

// Gives -1 for anything that is not a hex digit; ReadColor relies on that to spot bad input.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Demangle(const char* name)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter. If demangling fails,
    // the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

} // namespace

// Like the other readers here, this one validates in full when out is null and merely skips the
// store.
bool ReadBool(const DataNode& node, bool* out, LoadContext& ctx)
{
    if (!Expect(node.Value().is_boolean(), node, "true or false", ctx)) return false;
    if (out) *out = node.Value().get<bool>();
    return true;
}

// Unsigned, signed and floating JSON numbers each take their own route into an int64, then share
// one range test. The output is written only on success.
bool ReadInteger(const DataNode& node, std::int64_t min, std::int64_t max, std::int64_t* out,
                 LoadContext& ctx)
{
    const Json& v = node.Value();
    if (!Expect(v.is_number(), node, "an integer", ctx)) return false;
    std::int64_t value = 0;
    bool inRange = true;
    // This test comes first because is_number_integer is true for unsigned values too. The
    // comparison with max is done unsigned, since a value above the int64 range would turn
    // negative if cast first.
    if (v.is_number_unsigned())
    {
        const auto u = v.get<std::uint64_t>();
        inRange = u <= static_cast<std::uint64_t>(max);
        value = inRange ? static_cast<std::int64_t>(u) : max;
    }
    else if (v.is_number_integer())
        value = v.get<std::int64_t>();
    else
    {
        const double d = v.get<double>();
        // Floating notation is accepted when the value is whole: 3.0 reads as 3, while 3.5 is
        // refused.
        if (std::floor(d) != d)
        {
            ctx.Error(node, "expected an integer, got " + v.dump());
            return false;
        }
        inRange = d >= static_cast<double>(min) && d <= static_cast<double>(max);
        // The 0 is only a filler: with inRange false, the error below is raised whatever value
        // holds.
        value = inRange ? static_cast<std::int64_t>(d) : 0;
    }
    // Both tests are needed. For -1 in the range [0, 255], the signed branch leaves inRange true
    // and value < min catches it.
    if (!inRange || value < min || value > max)
    {
        ctx.Error(node, "value " + v.dump() + " is out of range [" + std::to_string(min) + ", " +
                            std::to_string(max) + "]");
        return false;
    }
    if (out) *out = value;
    return true;
}

// Whole numbers are accepted as well, so 1 reads as 1.0.
bool ReadNumber(const DataNode& node, double* out, LoadContext& ctx)
{
    if (!Expect(node.Value().is_number(), node, "a number", ctx)) return false;
    if (out) *out = node.Value().get<double>();
    return true;
}

bool ReadString(const DataNode& node, std::string* out, LoadContext& ctx)
{
    if (!Expect(node.Value().is_string(), node, "a string", ctx)) return false;
    if (out) *out = node.Value().get<std::string>();
    return true;
}

// The list must have exactly count elements. Every element is read even after a bad one, so all
// are reported; the good ones have then already been stored, and a failed read can leave out
// partly changed.
bool ReadFloats(const DataNode& node, std::size_t count, float* out, LoadContext& ctx)
{
    const Json& v = node.Value();
    const std::string what = "a list of " + std::to_string(count) + " numbers";
    if (!Expect(v.is_array(), node, what, ctx)) return false;
    if (v.size() != count)
    {
        ctx.Error(node, "expected " + what + ", got " + std::to_string(v.size()) + " elements");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i)
    {
        DataNode element(v[i], node, i);
        double d = 0;
        if (!ReadNumber(element, &d, ctx))
            ok = false;
        else if (out)
            out[i] = static_cast<float>(d);
    }
    return ok;
}

// Goes through a local array, so the output stays untouched unless all three numbers are valid.
bool ReadRotation(const DataNode& node, Quaternion* out, LoadContext& ctx)
{
    float e[3] = {0, 0, 0};
    if (!ReadFloats(node, 3, e, ctx)) return false;
    if (out) *out = Quaternion::Euler(e[0], e[1], e[2]);
    return true;
}

bool ReadColor(const DataNode& node, Color* out, LoadContext& ctx)
{
    const Json& v = node.Value();
    // Alpha starts at 1, so the forms without a fourth channel give an opaque colour.
    float c[4] = {0, 0, 0, 1};
    if (v.is_string())
    {
        const std::string s = v.get<std::string>();
        // Seven characters are '#' plus three pairs of digits, nine are '#' plus four. Fixing the
        // length here also keeps the loop's s[i + 1] and channel index within bounds.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Each step reads one pair: i = 1, 3, 5, 7 fills channels 0 to 3. "#ff8000" gives 255/255
        // = 1, 128/255 = about 0.502 and 0, with alpha left at 1.
        for (std::size_t i = 1; ok && i < s.size(); i += 2)
        {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // A bad digit puts a meaningless number here, but ok is then false, so the loop stops
            // and the function fails before c is used.
            c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok)
        {
            ctx.Error(node, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
            return false;
        }
    }
    else if (v.is_array() && (v.size() == 3 || v.size() == 4))
    {
        if (!ReadFloats(node, v.size(), c, ctx)) return false;
    }
    else
    {
        ctx.Error(node,
                  "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got " +
                      (v.is_array() ? "a list of " + std::to_string(v.size()) + " elements" : JsonKind(v)));
        return false;
    }
    if (out) *out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Enums are written by name in the data and handed back as an int64. The type has to be
// registered, since the registry holds the names.
bool ReadEnum(const DataNode& node, std::type_index type, std::int64_t* out, LoadContext& ctx)
{
    const EnumInfo* info = ctx.GetRegistry().FindEnum(type);
    if (!info)
    {
        ctx.Error(node, "enum type " + TypeNameOf(ctx.GetRegistry(), type) + " is not registered");
        return false;
    }
    if (!Expect(node.Value().is_string(), node, "a " + info->Name() + " name", ctx)) return false;
    const std::string name = node.Value().get<std::string>();
    if (auto value = info->ValueOf(name))
    {
        if (out) *out = *value;
        return true;
    }
    // The list of valid names is built only on failure, to show the reader of the message what to
    // choose from.
    std::string names;
    for (const auto& [n, v] : info->Values())
        names += (names.empty() ? "" : ", ") + n;
    ctx.Error(node, "unknown " + info->Name() + " value \"" + name + "\" (one of: " + names + ")");
    return false;
}

// Walks the keys in the data rather than the registered fields, so a field the data leaves out is
// not touched and raises no error.
bool ReadStruct(const DataNode& node, std::type_index type, void* out, LoadContext& ctx)
{
    const TypeInfo* info = ctx.GetRegistry().Find(type);
    // Being registered is not enough: a type of another kind is refused here as well.
    if (!info || info->Kind() != TypeKind::Struct)
    {
        ctx.Error(node, "struct type " + TypeNameOf(ctx.GetRegistry(), type) + " is not registered");
        return false;
    }
    const Json& v = node.Value();
    if (!Expect(v.is_object(), node, "an object of " + info->Name() + " fields", ctx)) return false;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it)
    {
        DataNode member(*it, node, it.key());
        const FieldInfo* f = info->FindField(it.key());
        if (!f)
        {
            ctx.Error(member, "unknown field \"" + it.key() + "\" of type \"" + info->Name() + "\"");
            // An unknown or invalid field marks the struct as failed but does not end the loop, so
            // the remaining members still get their errors reported.
            ok = false;
        }
        else if (!f->Codec().Read(member, out ? f->Address(out) : nullptr, ctx))
            ok = false;
    }
    // The hook runs after the loop, when all the given fields are in place, and is skipped when
    // checking or when any field failed.
    if (ok && out) info->RunAfterLoad(out);
    return ok;
}

std::string EnumName(const Registry& registry, std::type_index type)
{
    const EnumInfo* e = registry.FindEnum(type);
    return e ? e->Name() : TypeNameOf(registry, type);
}

std::string StructName(const Registry& registry, std::type_index type)
{
    return TypeNameOf(registry, type);
}

// Tries the registered types, then the enums, then two engine classes named by hand. Whatever is
// left falls back to the demangled C++ name, so a message always has something to show.
std::string TypeNameOf(const Registry& registry, std::type_index type)
{
    if (const TypeInfo* t = registry.Find(type)) return t->Name();
    if (const EnumInfo* e = registry.FindEnum(type)) return e->Name();
    if (type == typeid(SceneObject)) return "SceneObject";
    if (type == typeid(ObjectTemplate)) return "template";
    return Demangle(type.name());
}

bool ReadList(const DataNode& node, const ListAccess& access, const FieldCodec& element, LoadContext& ctx)
{
    const Json& v = node.Value();
    if (!Expect(v.is_array(), node, "a list", ctx)) return false;
    // A fixedSize of 0 means that the list may have any length.
    if (access.fixedSize && v.size() != access.fixedSize)
    {
        ctx.Error(node, "expected a list of " + std::to_string(access.fixedSize) + " elements, got " +
                            std::to_string(v.size()));
        return false;
    }
    // Resizing must come before the loop, because element addresses are taken from the list at its
    // final size. While checking, access.list is null and each element codec gets a null output
    // instead.
    if (access.list) access.resize(access.list, v.size());
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!element.Read(DataNode(v[i], node, i), access.list ? access.element(access.list, i) : nullptr,
                          ctx))
            ok = false;
    return ok;
}

namespace
{

// Objects and components share "ref" because both are found by id in the scope; the other two
// kinds are loaded by path.
const char* KeyFor(RefKind kind)
{
    switch (kind)
    {
    case RefKind::Object:
    case RefKind::Component:
        return "ref";
    case RefKind::Asset:
        return "asset";
    case RefKind::Template:
        return "template";
    }
    return "ref";
}

// A scene/template reference: the id's target, checked against plans or live objects.
bool ResolveId(const DataNode& node, const std::string& id, const RefTarget& target, Object** out,
               LoadContext& ctx)
{
    const Registry& registry = ctx.GetRegistry();
    const std::string wanted = TypeNameOf(registry, target.type);
    if (!ctx.Scope())
    {
        ctx.Error(node, "references to scene objects are not allowed here");
        return false;
    }
    const RefScopeEntry* e = ctx.Scope()->Find(id);
    if (!e)
    {
        ctx.Error(node, "dangling reference: no object or component with id \"" + id + "\"");
        return false;
    }
    // An entry counts as an object if either its plan or its live instance says so, which lets one
    // test serve both passes.
    const bool isObject = e->object || dynamic_cast<SceneObject*>(e->live);
    // An object field takes only the id of an object. A component's id is refused instead of being
    // followed to its owner.
    if (target.kind == RefKind::Object)
    {
        if (!isObject)
            ctx.Error(node, "\"" + id + "\" is a component; the field wants a scene object");
        else if (out)
            *out = e->live;
        return isObject;
    }
    if (!out)
    {
        // Checking: decide from the registered types of the plan.
        if (e->component)
        {
            // A component without a registered type cannot be matched, so it fails here and shows
            // as "?" in the message.
            if (e->component->type && target.acceptsType(*e->component->type)) return true;
            ctx.Error(node, "component \"" + id + "\" is a " +
                                (e->component->type ? e->component->type->Name() : "?") + ", not a " +
                                wanted);
            return false;
        }
        if (e->object)
        {
            // Transform is tried apart from the planned components, so a field that accepts a
            // Transform can name any planned object, even one whose component list has none.
            const TypeInfo* transform = registry.Find(typeid(Transform));
            if (transform && target.acceptsType(*transform)) return true;
            for (const auto& c : e->object->Shape().components)
                if (c.type && target.acceptsType(*c.type)) return true;
        }
        ctx.Error(node, "object \"" + id + "\" has no component of type " + wanted);
        return false;
    }
    // For a component field, an object's id stands for its first component the target accepts.
    // With two of a fitting type, the earlier one is taken; naming the component's own id selects
    // the other.
    if (auto* so = dynamic_cast<SceneObject*>(e->live))
    {
        for (const auto& c : so->Components())
            if (target.accepts(c.get()))
            {
                *out = c.get();
                return true;
            }
        ctx.Error(node, "object \"" + id + "\" has no component of type " + wanted);
        return false;
    }
    // A missing live instance ends in the error below instead of being passed to accepts.
    if (e->live && target.accepts(e->live))
    {
        *out = e->live;
        return true;
    }
    ctx.Error(node, "component \"" + id + "\" is not a " + wanted);
    return false;
}

} // namespace

// Null is a valid reference and clears the output. Otherwise the single key is matched against the
// kind of reference: ids go to ResolveId, while paths are loaded here.
bool ReadRef(const DataNode& node, const RefTarget& target, Object** out, LoadContext& ctx)
{
    const Json& v = node.Value();
    if (v.is_null())
    {
        if (out) *out = nullptr;
        return true;
    }
    const std::string wanted = TypeNameOf(ctx.GetRegistry(), target.type);
    const std::string form = std::string("{\"") + KeyFor(target.kind) + "\": ...}";
    // Exactly one member is required, which is also what makes v.begin() below refer to the whole
    // reference.
    if (!v.is_object() || v.size() != 1)
    {
        ctx.Error(node, "expected a reference to " + wanted + " " + form + " or null, got " + JsonKind(v));
        return false;
    }
    const std::string key = v.begin().key();
    const Json& value = v.begin().value();
    DataNode inner(value, node, key);
    const bool assetLike = target.kind == RefKind::Asset || target.kind == RefKind::Template;
    // An asset field may also be written with "template"; whether the loaded template suits the
    // field is decided later by target.accepts.
    const bool keyOk = key == KeyFor(target.kind) || (target.kind == RefKind::Asset && key == "template");
    if (!keyOk)
    {
        ctx.Error(node, "a reference to " + wanted + " is written " + form);
        return false;
    }
    if (!Expect(value.is_string(), inner, assetLike ? "a path" : "an id", ctx)) return false;
    const std::string text = value.get<std::string>();
    if (!assetLike) return ResolveId(inner, text, target, out, ctx);

    std::vector<std::string> loadErrors;
    // The key written in the data picks the loader, not the field's kind. Loading happens even
    // when out is null, so the checking pass already finds missing files and wrong types. The
    // casts give both branches the common type Object*.
    Object* loaded = key == "template" ? static_cast<Object*>(ctx.Assets().LoadTemplate(text, loadErrors))
                                       : static_cast<Object*>(ctx.Assets().LoadAsset(text, loadErrors));
    if (!loaded)
    {
        ctx.Error(inner, "cannot load " + key + " \"" + text + "\"");
        // The loader's own messages follow the reference error, so the place of use is shown first
        // and the cause after it.
        ctx.Append(loadErrors);
        return false;
    }
    if (!target.accepts(loaded))
    {
        // Every template is reported simply as "template"; other assets are named by their dynamic
        // type.
        const std::string got = dynamic_cast<ObjectTemplate*>(loaded)
                                    ? "template"
                                    : TypeNameOf(ctx.GetRegistry(), typeid(*loaded));
        ctx.Error(inner, key + " \"" + text + "\" is a " + got + ", the field wants a " + wanted);
        return false;
    }
    if (out) *out = loaded;
    return true;
}

} // namespace engine::data_detail
