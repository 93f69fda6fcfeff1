/*
 * Converts a parsed scene or template document into a TreePlan, and later copies checked field
 * data into live instances. Reading has two passes: ReadObject and its helpers first build the
 * whole tree and record structural errors, then Finish collects the ids and checks field values
 * against them, so a reference may name an id that comes later in the file. Most errors do not
 * stop the reading, so one run can report many; success is judged by whether the error count has
 * grown. Plans keep raw pointers into the document, which is why the plan also holds the document
 * itself.
 */
#include "engine/data/internal/PlanReader.h"

#include <algorithm>
#include <sstream>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/DataTemplate.h"
#include "engine/data/internal/LoadContext.h"

namespace engine
{

namespace
{

// A key that is present with the value null still gives a non-null pointer; only a missing key
// gives null. The result points into `object` and lives no longer than it.
const Json* Member(const Json& object, std::string_view key)
{
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Each reader below records an error and leaves `out` alone when the value has the wrong kind.
void ReadOptionalString(LoadContext& ctx, const DataNode& parent, std::string_view key, std::string& out)
{
    const Json* v = Member(parent.Value(), key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        ctx.Error(DataNode(*v, parent, key), "expected a string, got " + JsonKind(*v));
}

// Decodes into a temporary first, so a failed read leaves `out` as it was, and an absent key stays
// distinct from a given default value.
template <class T>
void ReadOptional(LoadContext& ctx, const DataNode& parent, std::string_view key, std::optional<T>& out)
{
    const Json* v = Member(parent.Value(), key);
    if (!v) return;
    DataNode node(*v, parent, key);
    T value{};
    if (CodecFor<T>().Read(node, &value, ctx)) out = value;
}

} // namespace

// Loops because the root of a template can itself be an instance of another template; the walk
// ends at the first plan that is written out in full.
const ObjectPlan& ObjectPlan::Shape() const
{
    const ObjectPlan* p = this;
    while (p->instanceOf)
        p = &p->instanceOf->Root();
    return *p;
}

// Takes one name per round: "a/b" looks for child "a", then for "b" below it. An empty path gives
// `root` itself, and among children of equal name the first one is taken.
const ObjectPlan* FindInPlan(const ObjectPlan& root, std::string_view objectPath)
{
    const ObjectPlan* cur = &root;
    while (!objectPath.empty())
    {
        const std::size_t slash = objectPath.find('/');
        const std::string_view name = objectPath.substr(0, slash);
        objectPath = slash == std::string_view::npos ? std::string_view() : objectPath.substr(slash + 1);
        // Going through Shape at each step lets a path cross into nested instances, whose own
        // `children` list is empty.
        const auto& children = cur->Shape().children;
        auto it = std::find_if(children.begin(), children.end(),
                               [&](const ObjectPlan& c) { return c.name == name; });
        if (it == children.end()) return nullptr;
        cur = &*it;
    }
    return cur;
}

namespace
{

// The code uses a required reference without checking it: null would crash the game later.
void CheckNotNull(LoadContext& ctx, const DataNode& node, const FieldInfo& f)
{
    const Json& v = node.Value();
    if (v.is_null()) return ctx.Error(node, "\"" + f.Name() + "\" is required and cannot be null");
    // A list of references is also checked entry by entry, so [x, null] is reported at index 1.
    if (!v.is_array()) return;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].is_null()) ctx.Error(DataNode(v[i], node, i), "\"" + f.Name() + "\" entries cannot be null");
}

// Sizes and rates that drive loops, allocations and divisions stay within what the game can play.
void CheckRange(LoadContext& ctx, const DataNode& node, const FieldInfo& f)
{
    double lo = 0, hi = 0;
    // Fields without a range are skipped, and so are values that are not a single number,
    // including lists of numbers. Both ends are allowed: with a range of [1, 8], 8 passes and 9 is
    // reported.
    if (!f.Range(lo, hi) || !node.Value().is_number()) return;
    const double v = node.Value().get<double>();
    if (v >= lo && v <= hi) return;
    std::ostringstream text;
    text << '"' << f.Name() << "\" is " << v << ", outside [" << lo << ", " << hi << "]";
    ctx.Error(node, text.str());
}

} // namespace

// A component written out in full must give every required field (an override changes only some).
void CheckRequiredGiven(LoadContext& ctx, const TypeInfo& type, const Json* fields, const std::string& path)
{
    // Absent fields, or fields that are not an object, count as giving nothing, so each required
    // field is then reported. A field given as null counts as set here; CheckNotNull deals with
    // that case.
    for (const auto& f : type.Fields())
        if (f->IsRequired() && !(fields && fields->is_object() && fields->contains(f->Name())))
            ctx.Error(path, "required field \"" + f->Name() + "\" of \"" + type.Name() + "\" is not set");
}

// The dry run of SetFieldValues: the same codecs read the same data, but without a target.
// Reference checks depend on the scope held by `ctx`, so the caller must set that first.
void CheckFieldValues(LoadContext& ctx, const TypeInfo& type, const Json& fields,
                      const std::string& fieldsPath)
{
    DataNode root(fields, fieldsPath);
    if (!fields.is_object())
    {
        ctx.Error(root, "expected an object of fields, got " + JsonKind(fields));
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it)
    {
        DataNode node(*it, root, it.key());
        if (const FieldInfo* f = type.FindField(it.key()))
        {
            // The null target makes this a check only; errors go to `ctx` and no value is stored.
            f->Codec().Read(node, nullptr, ctx);
            if (f->IsRequired()) CheckNotNull(ctx, node, *f);
            CheckRange(ctx, node, *f);
        }
        else
            ctx.Error(node, "unknown field \"" + it.key() + "\" of type \"" + type.Name() + "\"");
    }
}

// Expects an object that went through CheckFieldValues; unknown names are skipped without a
// message here. Fields that the data does not mention keep their current value, which is what lets
// an override change just a few of them.
void SetFieldValues(LoadContext& ctx, const TypeInfo& type, void* self, const Json& fields,
                    const std::string& fieldsPath)
{
    DataNode root(fields, fieldsPath);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (const FieldInfo* f = type.FindField(it.key()))
            f->Codec().Read(DataNode(*it, root, it.key()), f->Address(self), ctx);
}

// The node must be an object, since the loop asks for member keys; callers check this first.
void PlanReader::CheckKeys(const DataNode& node, std::initializer_list<std::string_view> allowed)
{
    for (auto it = node.Value().begin(); it != node.Value().end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            m_ctx.Error(DataNode(*it, node, it.key()), "unknown key \"" + it.key() + "\"");
}

bool PlanReader::ReadScene(std::shared_ptr<const Json> document, TreePlan& out)
{
    // The error list may already hold messages from before this document; Finish compares against
    // this count so that they do not make it fail.
    m_errorsBefore = m_ctx.ErrorCount();
    out.document = document;
    out.file = m_ctx.File();
    static const std::string k_root;
    DataNode root(*document, k_root);
    if (!document->is_object())
    {
        m_ctx.Error(root, "expected an object with \"objects\", got " + JsonKind(*document));
        return false;
    }
    CheckKeys(root, {"objects"});
    // A scene without "objects" is valid and gives a plan with no roots.
    if (const Json* objects = Member(*document, "objects"))
    {
        DataNode list(*objects, root, "objects");
        if (!objects->is_array())
            m_ctx.Error(list, "expected a list of objects, got " + JsonKind(*objects));
        else
        {
            // Sized once up front, so roots[i] matches entry i of the JSON list even when an entry
            // is broken and stays a default plan.
            out.roots.resize(objects->size());
            for (std::size_t i = 0; i < objects->size(); ++i)
                ReadObject(DataNode((*objects)[i], list, i), out.roots[i]);
        }
    }
    return Finish(out);
}

bool PlanReader::ReadTemplate(std::shared_ptr<const Json> document, std::string_view defaultName,
                              TreePlan& out)
{
    m_errorsBefore = m_ctx.ErrorCount();
    out.document = document;
    out.file = m_ctx.File();
    static const std::string k_root;
    DataNode root(*document, k_root);
    // A document that is not an object and one without "object" end in the same message.
    const Json* object = document->is_object() ? Member(*document, "object") : nullptr;
    if (!object)
    {
        m_ctx.Error(root, "a template file is {\"object\": {...}}");
        return false;
    }
    CheckKeys(root, {"object"});
    // A template has exactly one root, and PlanBuilder relies on that when it takes the front of
    // this list.
    out.roots.resize(1);
    // Set before reading so that a "name" in the file replaces it. If the root is itself an
    // instance, the name of the inner template replaces it as well.
    out.roots[0].name = std::string(defaultName);
    ReadObject(DataNode(*object, root, "object"), out.roots[0]);
    return Finish(out);
}

bool PlanReader::Finish(TreePlan& out)
{
    // Ids are collected once the tree is complete: scope entries point into it.
    for (const auto& r : out.roots)
        CollectIds(r, out.scope);
    // The scope is set only while fields are checked. It belongs to `out`, so the context must not
    // keep pointing at it after this call.
    m_ctx.SetScope(&out.scope);
    for (const auto& r : out.roots)
        CheckFields(r);
    m_ctx.SetScope(nullptr);
    return m_ctx.ErrorCount() == m_errorsBefore;
}

void PlanReader::ReadObject(const DataNode& node, ObjectPlan& out)
{
    out.path = node.Path();
    if (!node.Value().is_object())
    {
        m_ctx.Error(node, "expected an object, got " + JsonKind(node.Value()));
        return;
    }
    // The "template" key alone decides the kind of entry. In an instance, "components" and
    // "children" are then reported as unknown keys, as its content comes from the template.
    if (Member(node.Value(), "template")) return ReadInstance(node, out);
    CheckKeys(node, {"id", "name", "tag", "layer", "active", "transform", "components", "children"});
    if (out.name.empty()) out.name = "Object";
    ReadCommon(node, out);
    // An unnamed object takes its id as name: {"id": "door"} becomes "door", and with no id it
    // stays "Object". A name written as "Object" in the file is kept, because the key is present.
    if (out.name == "Object" && !out.id.empty() && !Member(node.Value(), "name")) out.name = out.id;
    if (const Json* comps = Member(node.Value(), "components"))
    {
        DataNode list(*comps, node, "components");
        if (!comps->is_array())
            m_ctx.Error(list, "expected a list of components, got " + JsonKind(*comps));
        else
        {
            out.components.resize(comps->size());
            for (std::size_t i = 0; i < comps->size(); ++i)
                ReadComponent(DataNode((*comps)[i], list, i), out.components[i]);
            // Runs after the whole list is read, so a component may come before the one it needs.
            CheckRequired(list, out);
        }
    }
    if (const Json* children = Member(node.Value(), "children"))
    {
        DataNode list(*children, node, "children");
        if (!children->is_array())
            m_ctx.Error(list, "expected a list of objects, got " + JsonKind(*children));
        else
        {
            out.children.resize(children->size());
            for (std::size_t i = 0; i < children->size(); ++i)
                ReadObject(DataNode((*children)[i], list, i), out.children[i]);
        }
    }
}

// Called by ReadObject only after it has found "template", so the lookup below has a member to
// return. On each early return `instanceOf` stays null and later steps see a plain object without
// content; the recorded error makes the read fail.
void PlanReader::ReadInstance(const DataNode& node, ObjectPlan& out)
{
    CheckKeys(node, {"template", "id", "name", "tag", "layer", "active", "transform", "overrides"});
    const Json& t = node.Value()["template"];
    DataNode tnode(t, node, "template");
    if (!t.is_string())
    {
        m_ctx.Error(tnode, "expected a template path, got " + JsonKind(t));
        return;
    }
    const std::string path = t.get<std::string>();
    // Load errors are gathered apart from the main list, so that the line naming the failed
    // template can be recorded ahead of them.
    std::vector<std::string> loadErrors;
    ObjectTemplate* loaded = m_ctx.Assets().LoadTemplate(path, loadErrors);
    const auto* templ = dynamic_cast<const DataTemplate*>(loaded);
    if (!loaded)
    {
        m_ctx.Error(tnode, "cannot load template \"" + path + "\"");
        m_ctx.Append(loadErrors);
        return;
    }
    if (!templ)
    {
        m_ctx.Error(tnode, "\"" + path + "\" is not a template read from data");
        return;
    }
    // A template that is not ready is taken to be still in the middle of its own reading, which
    // happens when its tree leads back to itself. Its root must not be used yet, so this check
    // comes before the Root() call below.
    if (!templ->Ready())
    {
        m_ctx.Error(tnode, "template \"" + path + "\" contains an instance of itself");
        return;
    }
    // Must be set before the overrides are read: ReadOverride looks up its target through Shape,
    // which follows this pointer.
    out.instanceOf = templ;
    // The template's name is the default; ReadCommon replaces it only when the instance gives its
    // own.
    out.name = templ->Root().name;
    ReadCommon(node, out);
    if (const Json* overrides = Member(node.Value(), "overrides"))
    {
        DataNode list(*overrides, node, "overrides");
        if (!overrides->is_array())
            m_ctx.Error(list, "expected a list of overrides, got " + JsonKind(*overrides));
        else
        {
            out.overrides.resize(overrides->size());
            for (std::size_t i = 0; i < overrides->size(); ++i)
                ReadOverride(DataNode((*overrides)[i], list, i), out, out.overrides[i]);
        }
    }
}

void PlanReader::ReadCommon(const DataNode& node, ObjectPlan& out)
{
    ReadOptionalString(m_ctx, node, "id", out.id);
    ReadOptionalString(m_ctx, node, "name", out.name);
    ReadOptional(m_ctx, node, "tag", out.tag);
    ReadOptional(m_ctx, node, "active", out.active);
    if (const Json* layer = Member(node.Value(), "layer"))
    {
        DataNode lnode(*layer, node, "layer");
        std::int64_t value = 0;
        // Read as a 64-bit value and limited to 0 to 31 before the cast, so the narrowing to int
        // cannot change it.
        if (data_detail::ReadInteger(lnode, 0, 31, &value, m_ctx)) out.layer = static_cast<int>(value);
    }
    if (const Json* transform = Member(node.Value(), "transform"))
        ReadTransform(DataNode(*transform, node, "transform"), out);
}

void PlanReader::ReadTransform(const DataNode& node, ObjectPlan& out)
{
    if (!node.Value().is_object())
    {
        m_ctx.Error(node,
                    "expected an object with position, rotation and scale, got " + JsonKind(node.Value()));
        return;
    }
    CheckKeys(node, {"position", "rotation", "scale"});
    // Each part is optional on its own. For an instance, a part left out keeps what the template
    // gave.
    ReadOptional(m_ctx, node, "position", out.position);
    ReadOptional(m_ctx, node, "rotation", out.rotation);
    ReadOptional(m_ctx, node, "scale", out.scale);
}

void PlanReader::CheckRequired(const DataNode& list, const ObjectPlan& object)
{
    for (std::size_t i = 0; i < object.components.size(); ++i)
    {
        const TypeInfo* type = object.components[i].type;
        // A component without a type was already reported by ReadComponent, so it is not checked
        // for needs and cannot meet those of another.
        if (!type) continue;
        for (const std::string& needed : type->RequiredComponents())
        {
            // Compares exact type names, so a component of a type derived from the needed one does
            // not count.
            const bool found =
                std::any_of(object.components.begin(), object.components.end(),
                            [&](const ComponentPlan& c) { return c.type && c.type->Name() == needed; });
            if (!found)
                m_ctx.Error(DataNode(list.Value()[i], list, i),
                            "\"" + type->Name() + "\" needs a \"" + needed + "\" on the same object");
        }
    }
}

void PlanReader::ReadComponent(const DataNode& node, ComponentPlan& out)
{
    out.path = node.Path();
    if (!node.Value().is_object())
    {
        m_ctx.Error(node, "expected a component object, got " + JsonKind(node.Value()));
        return;
    }
    CheckKeys(node, {"type", "id", "enabled", "fields"});
    std::string typeName;
    const Json* type = Member(node.Value(), "type");
    // Reading goes on without a type so that errors in the other keys are reported in the same
    // run.
    if (!type)
        m_ctx.Error(node, "a component needs a \"type\"");
    else
        ReadOptionalString(m_ctx, node, "type", typeName);
    ReadOptionalString(m_ctx, node, "id", out.id);
    std::optional<bool> enabled;
    ReadOptional(m_ctx, node, "enabled", enabled);
    out.enabled = enabled.value_or(true);
    // `out.type` is set only when all the tests below pass. Otherwise it stays null, and the later
    // passes skip the component's fields, since there is no type to check them against.
    if (type && type->is_string())
    {
        const TypeInfo* info = m_ctx.GetRegistry().Find(typeName);
        DataNode tnode(*type, node, "type");
        if (!info)
            m_ctx.Error(tnode, "unknown type \"" + typeName + "\"");
        else if (info->Kind() != TypeKind::Component)
            m_ctx.Error(tnode, "type \"" + typeName + "\" is not a component type");
        else if (info->Type() == typeid(Transform))
            m_ctx.Error(tnode, "the Transform is given by the object's \"transform\" block");
        else if (!info->CanCreate())
            m_ctx.Error(tnode, "type \"" + typeName + "\" cannot be created (abstract)");
        else
            out.type = info;
    }
    if (const Json* fields = Member(node.Value(), "fields"))
    {
        // Only remembered at this point: the ids that references may use are not known until the
        // whole tree is read, so CheckFields looks at the values later.
        out.fields = fields;
        out.fieldsPath = DataNode(*fields, node, "fields").Path();
    }
}

void PlanReader::ReadOverride(const DataNode& node, const ObjectPlan& instance, OverridePlan& out)
{
    out.path = node.Path();
    if (!node.Value().is_object())
    {
        m_ctx.Error(node, "expected an override object, got " + JsonKind(node.Value()));
        return;
    }
    CheckKeys(node, {"path", "type", "active", "fields"});
    ReadOptionalString(m_ctx, node, "path", out.objectPath);
    ReadOptional(m_ctx, node, "active", out.active);
    // Searches the plan and not a live scene, so a wrong path shows up while reading. Without a
    // "path" the target is the root of the instance.
    const ObjectPlan* target = FindInPlan(instance, out.objectPath);
    if (!target)
    {
        const Json* p = Member(node.Value(), "path");
        m_ctx.Error(p ? DataNode(*p, node, "path") : node,
                    "template has no object at path \"" + out.objectPath + "\"");
        return;
    }
    const Json* type = Member(node.Value(), "type");
    const Json* fields = Member(node.Value(), "fields");
    if (fields && !type)
    {
        m_ctx.Error(node, "an override with \"fields\" needs the component \"type\"");
        return;
    }
    // An override without a type can still switch the object on or off through "active", which was
    // read above.
    if (!type) return;
    DataNode tnode(*type, node, "type");
    if (!type->is_string()) return m_ctx.Error(tnode, "expected a type name, got " + JsonKind(*type));
    const std::string typeName = type->get<std::string>();
    // The target may be a nested instance, whose components are listed in its template's root and
    // not in the target itself.
    const auto& comps = target->Shape().components;
    // Picks the first component of that type, as PlanBuilder::ApplyOverride does; further ones of
    // the same type cannot be reached by an override.
    auto it = std::find_if(comps.begin(), comps.end(),
                           [&](const ComponentPlan& c) { return c.type && c.type->Name() == typeName; });
    if (it == comps.end())
        return m_ctx.Error(tnode, "object \"" + target->name +
                                      "\" of the template has no component of type \"" + typeName + "\"");
    out.type = it->type;
    if (fields)
    {
        out.fields = fields;
        out.fieldsPath = DataNode(*fields, node, "fields").Path();
    }
}

// Objects and components share one set of ids, so a component cannot reuse the id of an object. On
// a duplicate the first entry stays in the scope.
void PlanReader::AddId(RefScope& scope, const std::string& id, const RefScopeEntry& entry,
                       const std::string& path)
{
    // An id such as "door/hinge" could otherwise clash with the id "hinge" inside the instance
    // "door".
    if (id.find('/') != std::string::npos)
        m_ctx.Error(path + "/id", "id \"" + id + "\" must not contain '/' (it separates instance ids)");
    else if (!scope.Add(id, entry))
        m_ctx.Error(path + "/id", "id \"" + id + "\" is used twice in this file");
}

void PlanReader::CollectIds(const ObjectPlan& plan, RefScope& scope)
{
    // The entry keeps the address of the plan, so the tree must not grow or be copied from here
    // on.
    if (!plan.id.empty()) AddId(scope, plan.id, RefScopeEntry{&plan, nullptr, nullptr}, plan.path);
    if (plan.instanceOf)
    {
        // The instance's own ids are reachable from outside as "<instance id>/<id>".
        if (!plan.id.empty())
            for (const auto& [id, entry] : plan.instanceOf->Plan().scope.Entries())
                scope.Add(plan.id + "/" + id, entry);
        return;
    }
    for (const auto& c : plan.components)
        if (!c.id.empty()) AddId(scope, c.id, RefScopeEntry{nullptr, &c, nullptr}, c.path);
    for (const auto& child : plan.children)
        CollectIds(child, scope);
}

// For an instance only the overrides are looked at, since the template's own fields were checked
// when its file was read.
void PlanReader::CheckFields(const ObjectPlan& plan)
{
    for (const auto& c : plan.components)
    {
        if (c.type && c.fields) CheckFieldValues(m_ctx, *c.type, *c.fields, c.fieldsPath);
        if (c.type) CheckRequiredGiven(m_ctx, *c.type, c.fields, c.path);
    }
    // Overrides are checked against the ids of this file, the same scope PlanBuilder gives them.
    // Required fields may be missing here, because the template's component already sets them.
    for (const auto& o : plan.overrides)
        if (o.type && o.fields) CheckFieldValues(m_ctx, *o.type, *o.fields, o.fieldsPath);
    for (const auto& child : plan.children)
        CheckFields(child);
}

} // namespace engine
