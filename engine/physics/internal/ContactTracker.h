#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ContactEvent.h"

namespace engine
{
class Collider;
}

namespace engine::physics_detail
{

class ColliderState;
class PooledDispatcher;

/// Keeps the set of touching collider pairs from one internal tick to the next and turns the
/// differences into trigger enter / exit and collision enter events, delivered after the step.
class ContactTracker
{
public:
    /// Contacts closer than this count as touching for collisions (triggers need overlap).
    static constexpr float k_CollisionSlop = 0.01f;

    /// Adds the pairs touching in the dispatcher's watched manifolds to this tick's set, and stops
    /// watching those nobody hears any more (all of them are tested again after a component came
    /// or went anywhere).
    void CollectManifolds(PooledDispatcher& dispatcher);
    /// A manifold between these objects may hold a pair somebody hears, as the components are now
    /// (the test the dispatcher watches manifolds by). What else it reads holds while both objects
    /// stay in the world.
    static bool MightBeHeard(const btPersistentManifold& m);
    /// Adds a trigger pair found by sweeping a fast body.
    void AddSweptPair(ColliderState& a, ColliderState& b);
    /// Compares this tick's set with the previous one and queues the events.
    void EndTick();
    /// Drops every pair of `state`, queueing trigger exits when `report`.
    void Forget(ColliderState& state, bool report);
    /// If `a` and `b` touch in the next tick, that is taken as it is, without an enter event.
    void QuietPair(ColliderState& a, ColliderState& b);
    /// Delivers the queued events to the components of the objects involved.
    void Deliver();
    /// Forgets what is known of who hears `s` (its components may have changed their minds).
    static void Unheard(ColliderState& s);
    /// Makes room for `pairs` touching pairs, as many events and as many pairs kept quiet.
    void Reserve(std::size_t pairs);
    /// Forgets everything without events (world teardown).
    void Clear();
    /// Number of pairs touching after the last tick.
    std::size_t TouchingCount() const { return m_touching.size(); }

private:
    struct Pair
    {
        std::uint64_t key; ///< lower collider id in the high half
        bool trigger;
        ColliderState* a; ///< the collider with the lower id
        ColliderState* b;
        const btPersistentManifold* manifold; ///< valid during the tick it was collected
    };
    static std::uint64_t KeyOf(const ColliderState& x, const ColliderState& y);
    static bool Less(const Pair& x, const Pair& y)
    {
        return x.key != y.key ? x.key < y.key : (x.trigger < y.trigger);
    }
    void Add(ColliderState& x, ColliderState& y, bool trigger, const btPersistentManifold* manifold);
    // Some component on the objects that receive `s`'s reports wants this kind of report.
    static bool Heard(ColliderState& s, bool trigger);
    static void Listen(ColliderState& s);
    void QueueEnter(const Pair& p);
    void QueueExit(const Pair& p);
    void Dispatch(const ContactEvent& e);
    void DeliverSide(Collider& self, Collider& other, const ContactEvent& e, bool flip);

    std::vector<Pair> m_current;
    std::vector<Pair> m_touching;
    std::vector<ContactEvent> m_events;
    std::vector<std::uint64_t> m_quiet; ///< keys of the pairs quiet in the next tick
    bool m_watching = false;            ///< the dispatcher's watched manifolds were tested at
    std::uint32_t m_watchedVersion = 0; ///< this SceneObject::AnyComponentsVersion()
    bool m_delivering = false;
};

} // namespace engine::physics_detail
