#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/internal/DataNode.h"
#include "engine/data/internal/RefScope.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class TypeInfo;
class DataTemplate;

/// A component entry of a checked file.
struct ComponentPlan
{
    const TypeInfo* type = nullptr;
    std::string id;
    bool enabled = true;
    const Json* fields = nullptr; ///< null when the entry gives none
    std::string fieldsPath;       ///< JSON pointer of "fields"
    std::string path;             ///< JSON pointer of the entry
};

/// An override of a template instance: fields of one component and/or the active flag of one object.
struct OverridePlan
{
    std::string objectPath; ///< names below the instance root, "a/b"; empty for the root
    const TypeInfo* type = nullptr;
    std::optional<bool> active;
    const Json* fields = nullptr;
    std::string fieldsPath;
    std::string path;
};

/// An object entry (or a template instance) of a checked file.
struct ObjectPlan
{
    std::string id;
    std::string name; ///< effective name (an instance without one takes its template's)
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::vector<ComponentPlan> components;
    std::vector<ObjectPlan> children;
    const DataTemplate* instanceOf = nullptr;
    std::vector<OverridePlan> overrides;
    std::string path;

    /// The plan that gives this object's children and components (the template root for instances).
    const ObjectPlan& Shape() const;
};

/// A checked scene or template file, ready to build any number of times.
struct TreePlan
{
    TreePlan() = default;
    // Moves only: the scope points into `roots`, which a move keeps in place and a copy would not.
    TreePlan(TreePlan&&) = default;
    TreePlan& operator=(TreePlan&&) = default;
    TreePlan(const TreePlan&) = delete;
    TreePlan& operator=(const TreePlan&) = delete;

    std::shared_ptr<const Json> document;
    std::string file; ///< as shown in messages
    std::vector<ObjectPlan> roots;
    RefScope scope;
};

} // namespace engine
