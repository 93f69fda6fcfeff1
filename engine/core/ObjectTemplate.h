#pragma once
#include <string>

#include "engine/core/Asset.h"

namespace engine
{

class Scene;
class SceneObject;
class Transform;

/// Something that can be instantiated into a scene: a template of scene data, or one made in code.
class ObjectTemplate : public Asset
{
public:
    /// Builds a new object tree in `scene` under `parent` (may be null); nullptr on failure.
    /// Creation and enable steps of the new objects run when the call returns.
    virtual SceneObject* InstantiateInto(Scene& scene, Transform* parent) const = 0;
};

} // namespace engine
