// Reads CallList fields: each call's target, method and argument are checked against the scene's
// plans while checking, and resolved to live components while building.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/CallList.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/DataNode.h"
#include "engine/data/internal/LoadContext.h"
#include "engine/data/internal/ObjectPlan.h"
#include "engine/data/internal/RefScope.h"

namespace engine
{

// One reader serves two passes, told apart by the output pointer: null means the data is only
// checked, non-null means a CallList is being built. The class holds no state, so a single shared
// instance can serve every field.
class CallListCodec final : public FieldCodec
{
public:
    std::string TypeName(const Registry&) const override { return "list of calls"; }

    bool Read(const DataNode& node, void* out, LoadContext& ctx) const override
    {
        auto* list = static_cast<CallList*>(out);
        const Json& v = node.Value();
        // Clearing comes before the checks, so a null value or a value of the wrong kind leaves an
        // empty list rather than the calls from an earlier read.
        if (list) list->m_calls.clear();
        if (v.is_null()) return true;
        if (!v.is_array())
        {
            ctx.Error(node,
                      "expected a list of calls [{\"target\": ..., \"method\": ...}], got " + JsonKind(v));
            return false;
        }
        bool ok = true;
        // ReadCall stands left of the && so that it still runs after a failure. With calls 0 and 2
        // wrong, both are reported in one pass, and call 1 is still appended when building.
        for (std::size_t i = 0; i < v.size(); ++i)
            ok = ReadCall(DataNode(v[i], node, i), list, ctx) && ok;
        return ok;
    }

private:
    // The registered types a target id may stand for, in the order a method is looked up.
    struct Candidate
    {
        // Null when the registry does not know the component's type; the method lookup skips such
        // a candidate.
        const TypeInfo* type = nullptr;
        // Set only while building; a candidate taken from a plan leaves it null.
        Component* live = nullptr;
    };

    // The steps depend on each other: the target yields the candidates, the candidates yield the
    // method, and the method decides which argument is acceptable. The first failure ends this
    // call.
    static bool ReadCall(const DataNode& node, CallList* list, LoadContext& ctx)
    {
        const Json& v = node.Value();
        if (!v.is_object())
        {
            ctx.Error(node,
                      "expected a call {\"target\": {\"ref\": id}, \"method\": name}, got " + JsonKind(v));
            return false;
        }
        // Since "argument" is optional, a misspelling such as "arg" would otherwise pass as a call
        // without an argument.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
            {
                ctx.Error(DataNode(*it, node, it.key()), "unknown key \"" + it.key() + "\" in a call");
                return false;
            }
        // Both keys must be known to exist before v["target"] and v["method"] are used, because
        // indexing a const JSON object with a missing key is undefined.
        if (!v.contains("target") || !v.contains("method"))
        {
            ctx.Error(node, "a call needs \"target\" and \"method\"");
            return false;
        }
        std::vector<Candidate> candidates;
        std::string described;
        if (!ReadTarget(DataNode(v["target"], node, "target"), list != nullptr, candidates, described, ctx))
            return false;

        const DataNode methodNode(v["method"], node, "method");
        if (!v["method"].is_string())
        {
            ctx.Error(methodNode, "expected a method name, got " + JsonKind(v["method"]));
            return false;
        }
        const std::string name = v["method"].get<std::string>();
        const Candidate* found = nullptr;
        const MethodInfo* method = nullptr;
        // The first candidate that has the method wins. If an object's components A and B both
        // have "Play", A gets the call. When nothing matches, method is still null after the loop,
        // which the test below relies on.
        for (const auto& c : candidates)
            if (c.type && (method = c.type->FindMethod(name)))
            {
                found = &c;
                break;
            }
        if (!method)
        {
            ctx.Error(methodNode, "unknown method \"" + name + "\" on " + described);
            return false;
        }

        CallArgument argument;
        static const Json k_none;
        const bool given = v.contains("argument");
        if (!ReadArgument(given ? DataNode(v["argument"], node, "argument")
                                : DataNode(k_none, node, "argument"),
                          *method, *found->type, argument, ctx))
            return false;
        // Reached only once target, method and argument are all valid, so a list never receives a
        // half-read call.
        if (list)
            list->m_calls.push_back(
                CallList::Call{Ref<Component>(found->live), found->type, method, argument});
        return true;
    }

    // Collects the types the id may stand for and a description for error messages. The live flag
    // picks the side of the scope entry to use: built objects or their plans.
    static bool ReadTarget(const DataNode& node, bool live, std::vector<Candidate>& out,
                           std::string& described, LoadContext& ctx)
    {
        const Json& v = node.Value();
        // The tests run in this order because "ref" may be indexed only after contains has
        // confirmed it. The size test refuses extra keys beside "ref".
        if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string())
        {
            ctx.Error(node, "expected a target {\"ref\": id}, got " + JsonKind(v));
            return false;
        }
        const std::string id = v["ref"].get<std::string>();
        const DataNode idNode(v["ref"], node, "ref");
        if (!ctx.Scope())
        {
            ctx.Error(idNode, "references to scene objects are not allowed here");
            return false;
        }
        const RefScopeEntry* e = ctx.Scope()->Find(id);
        if (!e)
        {
            ctx.Error(idNode, "dangling reference: no object or component with id \"" + id + "\"");
            return false;
        }
        const Registry& registry = ctx.GetRegistry();
        // While building, types come from the live instances through typeid, so each candidate
        // carries its most derived type.
        if (live)
        {
            if (auto* so = dynamic_cast<SceneObject*>(e->live))
            {
                described = "object \"" + id + "\"";
                // An object id offers all its components in their stored order, and that order
                // settles which one receives the call.
                for (const auto& c : so->Components())
                    out.push_back({registry.Find(typeid(*c)), c.get()});
            }
            else if (auto* c = dynamic_cast<Component*>(e->live))
            {
                const TypeInfo* t = registry.Find(typeid(*c));
                described = "component \"" + id + "\" of type " + (t ? t->Name() : "?");
                out.push_back({t, c});
            }
            return true;
        }
        // While checking, no instance is used; the planned types alone show whether the method
        // exists.
        if (e->component)
        {
            described =
                "component \"" + id + "\" of type " + (e->component->type ? e->component->type->Name() : "?");
            out.push_back({e->component->type, nullptr});
        }
        else if (e->object)
        {
            described = "object \"" + id + "\"";
            for (const auto& c : e->object->Shape().components)
                out.push_back({c.type, nullptr});
        }
        return true;
    }

    // The JSON kind fixes the argument's kind first, and the method then accepts or refuses it.
    // The output is assigned only on success.
    static bool ReadArgument(const DataNode& node, const MethodInfo& method, const TypeInfo& type,
                             CallArgument& out, LoadContext& ctx)
    {
        const Json& v = node.Value();
        CallArgument a;
        if (v.is_null())
            a = CallArgument::None();
        else if (v.is_boolean())
            a = CallArgument::Bool(v.get<bool>());
        else if (v.is_number_integer())
            a = CallArgument::Int(static_cast<int>(v.get<std::int64_t>()));
        else if (v.is_number())
            a = CallArgument::Float(v.get<float>());
        else if (v.is_string())
            a = CallArgument::String(v.get<std::string>());
        else
        {
            ctx.Error(node, "expected an argument (bool, number or string), got " + JsonKind(v));
            return false;
        }
        if (!method.Accepts(a.kind))
        {
            ctx.Error(node, "method \"" + method.Name() + "\" of " + type.Name() + " takes " +
                                CallArgument::KindName(method.ArgumentKind()) + ", got " +
                                CallArgument::KindName(a.kind));
            return false;
        }
        // A whole number given to a Float method, such as 3, arrives tagged Int. Once accepted, it
        // is retagged so that the stored call has the kind the method declares.
        if (a.kind == CallArgument::Kind::Int && method.ArgumentKind() == CallArgument::Kind::Float)
            a.kind = CallArgument::Kind::Float;
        out = std::move(a);
        return true;
    }
};

template <> const FieldCodec& CodecFor<CallList>()
{
    static const CallListCodec codec;
    return codec;
}

} // namespace engine
