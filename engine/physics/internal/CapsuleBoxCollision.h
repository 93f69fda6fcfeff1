#pragma once
#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail
{

/// Capsule against box contacts found in closed form (the capsule's segment against the box), in
/// place of Bullet's general convex test, which spends most of a crowd's step on walkers standing on
/// a floor box.
class CapsuleBoxCreateFunc final : public btCollisionAlgorithmCreateFunc
{
public:
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

    /// Registers this for capsule-box pairs in `dispatcher`, both ways round.
    void Install(btCollisionDispatcher& dispatcher);
};

/// One contact between a capsule and a box, in the box's space: the point on the box's surface, the
/// normal from the box towards the capsule and the distance between the surfaces (negative inside).
struct CapsuleBoxContact
{
    btVector3 onBox;
    btVector3 normal;
    btScalar distance;
};

/// Up to three contacts (the segment's ends and its closest point) of a capsule from `a` to `b` of
/// `radius` against a box of half extents `half` centred at the origin, closer than `maxDistance`.
int CapsuleBoxContacts(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& half,
                       btScalar maxDistance, CapsuleBoxContact out[3]);

} // namespace engine::physics_detail
