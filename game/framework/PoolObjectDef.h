#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{
class Registry;
}

namespace game
{

// A pool of instances of one template. An instance is in use while active and free while inactive;
// instances stay in `pool` until destroyAll, so taking and giving back never create or free objects.
class PoolObjectDef : public engine::Asset
{
public:
    int defaultSpawnCount = 5;
    int makeExtraCount = 3;
    // When set, only free instances hanging under `parent` are handed out again.
    bool returnToParentToReuse = false;
    engine::Ref<engine::ObjectTemplate> poolObject;
    std::vector<engine::Ref<engine::SceneObject>> pool;
    engine::Ref<engine::Transform> parent;

    // The first free instance in creation order, growing the pool when none qualifies.
    // Null only when the template cannot be instantiated.
    engine::SceneObject* getObject(bool active, engine::Transform* parent);
    void returnObject(engine::SceneObject* obj, bool returnToParent);
    void returnAll();
    void destroyAll();
    void Initialize(engine::Transform* parent);
    void populateGroup(int need);

    // Routines for a component to start: give back / deactivate after `delay` scaled seconds.
    engine::Routine ReturnWithDelay(engine::Ref<engine::SceneObject> obj, float delay);
    engine::Routine DisableWithDelay(engine::Ref<engine::SceneObject> obj, float delay);

    static void Register(engine::Registry& r);

private:
    bool IsFree(const engine::SceneObject& obj) const;
};

} // namespace game
