#pragma once
// What the crowd workload needs of a physics world; one implementation on our engine's physics
// module, one on raw Bullet.
#include <memory>

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

class CrowdBackend
{
public:
    virtual ~CrowdBackend() = default;
    virtual void SetGravity(float g) = 0;
    /// A static box, its top at y = 0.
    virtual void AddFloor(float x, float y, float z) = 0;
    /// A box trigger counting what enters and leaves it.
    virtual void AddArea(const Vec3& centre, const Vec3& size) = 0;
    /// An upright capsule (radius 0.3, total height 1.2), mass 1, no friction, never sleeping,
    /// turning only about Y.
    virtual void AddCapsule(const Vec3& position) = 0;
    virtual Vec3 Position(int i) const = 0;
    virtual Vec3 Velocity(int i) const = 0;
    /// Y component of the capsule's up axis.
    virtual float UpDotY(int i) const = 0;
    virtual void SetVelocity(int i, const Vec3& v) = 0;
    virtual void Impulse(int i, const Vec3& j) = 0;
    /// Puts the capsule at `p`, upright and at rest.
    virtual void Teleport(int i, const Vec3& p) = 0;
    virtual void Step(float dt) = 0;
    virtual int Enters() const = 0;
    virtual int Exits() const = 0;
};

std::unique_ptr<CrowdBackend> MakeEngineBackend();
/// Raw Bullet; with `capsuleBox`, using the module's capsule-box contacts instead of Bullet's.
std::unique_ptr<CrowdBackend> MakeRawBulletBackend(bool capsuleBox);
