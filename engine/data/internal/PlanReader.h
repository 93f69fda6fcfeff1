#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/internal/ObjectPlan.h"

namespace engine
{

class LoadContext;
class TypeInfo;

/// Reads a scene or template document into a plan and checks everything a build could trip on:
/// keys, value types, types and fields, ids, references, templates and overrides.
class PlanReader
{
public:
    explicit PlanReader(LoadContext& ctx) : m_ctx(ctx) {}

    /// {"objects": [...]}; false when errors were recorded.
    bool ReadScene(std::shared_ptr<const Json> document, TreePlan& out);
    /// {"object": {...}}; the root takes `defaultName` when it has no name.
    bool ReadTemplate(std::shared_ptr<const Json> document, std::string_view defaultName, TreePlan& out);

private:
    void ReadObject(const DataNode& node, ObjectPlan& out);
    void ReadInstance(const DataNode& node, ObjectPlan& out);
    void ReadCommon(const DataNode& node, ObjectPlan& out);
    void ReadTransform(const DataNode& node, ObjectPlan& out);
    void ReadComponent(const DataNode& node, ComponentPlan& out);
    /// Components whose type requires another on the same object, where the object has none.
    void CheckRequired(const DataNode& list, const ObjectPlan& object);
    void ReadOverride(const DataNode& node, const ObjectPlan& instance, OverridePlan& out);
    void CollectIds(const ObjectPlan& plan, RefScope& scope);
    void AddId(RefScope& scope, const std::string& id, const RefScopeEntry& entry, const std::string& path);
    void CheckFields(const ObjectPlan& plan);
    void CheckFieldsOf(const TypeInfo& type, const Json& fields, const std::string& fieldsPath);
    /// Keys of `node` not in `allowed` are errors.
    void CheckKeys(const DataNode& node, std::initializer_list<std::string_view> allowed);
    bool Finish(TreePlan& out);

    LoadContext& m_ctx;
    std::size_t m_errorsBefore = 0;
};

/// Errors for required fields a component or asset written out in full does not set.
void CheckRequiredGiven(LoadContext& ctx, const TypeInfo& type, const Json* fields, const std::string& path);
/// Checks the fields object of a type (unknown fields, value types, references); shared with assets.
void CheckFieldValues(LoadContext& ctx, const TypeInfo& type, const Json& fields,
                      const std::string& fieldsPath);
/// Sets the fields of `self` (an instance of `type`) from checked data.
void SetFieldValues(LoadContext& ctx, const TypeInfo& type, void* self, const Json& fields,
                    const std::string& fieldsPath);
/// The object a name path ("a/b") leads to below `root` in a plan, or null.
const ObjectPlan* FindInPlan(const ObjectPlan& root, std::string_view objectPath);

} // namespace engine
