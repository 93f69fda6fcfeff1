#include "game/framework/PoolInitializer.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"

namespace game
{

void PoolInitializer::OnEnable()
{
    initialize();
}

void PoolInitializer::OnDisable()
{
    destroyAll();
}

void PoolInitializer::initialize()
{
    destroyAll();
    for (std::size_t i = 0; i < pools.size(); ++i)
    {
        PoolObjectDef* p = pools[i].Get();
        if (!p) continue;
        // A short parent list leaves the remaining pools without a home instead of reading past it.
        p->Initialize(i < parents.size() ? parents[i].Get() : nullptr);
    }
}

void PoolInitializer::destroyAll()
{
    for (const auto& p : pools)
        if (p) p->destroyAll();
}

void PoolInitializer::LoadAB()
{
    StartRoutine(LoadAnimationBundle());
}

engine::Routine PoolInitializer::LoadAnimationBundle()
{
    // This platform has no animation-instancing service to hand the bundle to.
    engine::Log::Info(
        "PoolInitializer: no animation-instancing service; <streaming assets>/animationtexture not loaded");
    co_return;
}

void PoolInitializer::Register(engine::Registry& r)
{
    r.Component<PoolInitializer>("PoolInitializer")
        .Field("pools", &PoolInitializer::pools)
        .Field("parents", &PoolInitializer::parents);
}

} // namespace game
