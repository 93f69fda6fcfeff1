#pragma once
#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

/// Contacts of a compound shape holding one child (a collider set off from its body's centre):
/// Bullet's compound algorithms keep per-pair arrays and hash tables on the heap, this one only the
/// child pair's algorithm, from the dispatcher's pool. Other compounds get Bullet's own algorithms.
class SingleChildCompoundCreateFunc final : public btCollisionAlgorithmCreateFunc
{
public:
    /// Falls back to the algorithms `config` makes for compounds with more children. `query` says
    /// which table it serves: contacts in the step, or closest points for queries (overlap tests).
    SingleChildCompoundCreateFunc(btCollisionConfiguration& config, ebtDispatcherQueryType query)
        : m_config(config), m_query(query)
    {
    }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

    /// Registers this for every pair with a compound in `dispatcher`'s table for its query.
    void Install(btCollisionDispatcher& dispatcher);

private:
    btCollisionConfiguration& m_config;
    ebtDispatcherQueryType m_query;
};

} // namespace engine::physics_detail
