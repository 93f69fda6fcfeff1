/*
 * Recycles instances of one template by switching them on and off. getObject hands out the first
 * free entry of the pool and calls populateGroup when there is none; returnObject switches an
 * instance off, which is what makes it free again. Initialize sets the home parent and appends a
 * first batch without clearing the pool, so a refill needs destroyAll first, as PoolInitializer
 * does.
 */
#include "game/framework/PoolObjectDef.h"

#include <algorithm>
#include <string>

#include "engine/data/Registry.h"

namespace game
{

namespace
{

bool IsUsable(const engine::SceneObject* obj)
{
    return obj && !obj->IsDestroying();
}

} // namespace

bool PoolObjectDef::IsFree(const engine::SceneObject& obj) const
{
    // Own flag, not hierarchy: an instance in use under an inactive parent is still in use.
    if (obj.ActiveSelf()) return false;
    if (!returnToParentToReuse) return true;
    // Without a live home, instances without a parent are the ones at home.
    return obj.GetTransform().Parent() == parent.Get();
}

engine::SceneObject* PoolObjectDef::getObject(bool active, engine::Transform* parent)
{
    engine::SceneObject* taken = nullptr;
    for (const auto& entry : pool)
    {
        engine::SceneObject* obj = entry.Get();
        if (IsUsable(obj) && IsFree(*obj))
        {
            taken = obj;
            break;
        }
    }

    if (!taken)
    {
        // Counts of 0 or less would leave nothing to take: always make at least one.
        const std::size_t firstNew = pool.size();
        if (!pool.empty())
            populateGroup(std::max(makeExtraCount, 1));
        else
        {
            // An empty pool starts over without a home. The parameter hides the member of the same
            // name, hence this->.
            this->parent.Reset();
            populateGroup(std::max(defaultSpawnCount, 1));
        }
        // Older entries were already turned down above, so only the new batch is searched. With 5
        // instances in use and makeExtraCount 3, the new indices are 5 to 7 and 5 is taken.
        for (std::size_t i = firstNew; i < pool.size() && !taken; ++i)
            if (IsUsable(pool[i].Get())) taken = pool[i].Get();
        if (!taken) return nullptr;
    }

    if (engine::IsAlive(parent)) taken->GetTransform().SetParent(parent, true);
    taken->SetActive(active);
    return taken;
}

// With returnToParentToReuse set, the object goes home even if the caller passes false, because
// IsFree would not accept it anywhere else. Otherwise false leaves it under its current parent.
void PoolObjectDef::returnObject(engine::SceneObject* obj, bool returnToParent)
{
    if (!IsUsable(obj)) return;
    if ((returnToParentToReuse || returnToParent) && parent)
        obj->GetTransform().SetParent(parent.Get(), true);
    obj->SetActive(false);
}

void PoolObjectDef::returnAll()
{
    for (std::size_t i = 0; i < pool.size(); ++i)
        returnObject(pool[i].Get(), true);
}

// Takes instances in use as well as free ones, so a pointer from getObject must not be used after
// this.
void PoolObjectDef::destroyAll()
{
    for (std::size_t i = pool.size(); i-- > 0;)
        if (engine::SceneObject* obj = pool[i].Get()) engine::SceneObject::Destroy(obj);
    pool.clear();
}

void PoolObjectDef::Initialize(engine::Transform* parent)
{
    this->parent.Reset(parent);
    populateGroup(defaultSpawnCount);
}

void PoolObjectDef::populateGroup(int need)
{
    const engine::ObjectTemplate* source = poolObject.Get();
    if (!source || need <= 0) return;
    for (int i = 0; i < need; ++i)
    {
        engine::SceneObject* obj = engine::SceneObject::Instantiate(*source);
        if (!obj) return;
        // The suffix is the index the object is about to get in the pool: the sixth one ends in
        // "_5".
        obj->SetName(obj->Name() + "_" + std::to_string(pool.size()));
        if (engine::Transform* home = parent.Get()) obj->GetTransform().SetParent(home, false);
        obj->SetActive(false);
        pool.emplace_back(obj);
    }
}

engine::Routine PoolObjectDef::ReturnWithDelay(engine::Ref<engine::SceneObject> obj, float delay)
{
    // The pool may be gone when the wait ends; the Ref then yields null and nothing is returned.
    const engine::Ref<PoolObjectDef> self(this);
    co_await engine::WaitSeconds{delay};
    if (PoolObjectDef* p = self.Get()) p->returnObject(obj.Get(), true);
}

engine::Routine PoolObjectDef::DisableWithDelay(engine::Ref<engine::SceneObject> obj, float delay)
{
    co_await engine::WaitSeconds{delay};
    if (engine::SceneObject* o = obj.Get()) o->SetActive(false);
}

void PoolObjectDef::Register(engine::Registry& r)
{
    r.Asset<PoolObjectDef>("PoolObjectDef")
        .Field("defaultSpawnCount", &PoolObjectDef::defaultSpawnCount).Range(0, 5000)
        .Field("makeExtraCount", &PoolObjectDef::makeExtraCount).Range(0, 5000)
        .Field("returnToParentToReuse", &PoolObjectDef::returnToParentToReuse)
        .Field("poolObject", &PoolObjectDef::poolObject).Required();
}

} // namespace game
