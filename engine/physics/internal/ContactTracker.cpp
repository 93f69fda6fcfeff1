/*
 * Turns the contact points of each tick into events and hands them to components. During a tick,
 * CollectManifolds and AddSweptPair gather touching pairs in m_current; EndTick compares them with
 * m_touching, the set of the previous tick, and queues enters and exits, which Deliver later
 * passes to both sides. Pairs are sorted by key, so the comparison is a single merge walk. Much of
 * the code exists to skip pairs nobody listens to: the answer is cached per collider in its
 * Hearing record and per Bullet object in user index 3, and both caches are tied to component
 * version counters.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyProxy.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PooledDispatcher.h"

namespace engine::physics_detail
{

namespace
{

// The body comes first, so a trigger carried by a body moves with that body even though it also
// has an object of its own. Null when the collider has neither.
const BodyProxy* Carrier(const ColliderState& c)
{
    return c.body ? c.body : c.lone.get();
}

btVector3 TickVelocity(const ColliderState& c)
{
    const BodyProxy* p = Carrier(c);
    if (!p || !p->rigidBody) return btVector3(0, 0, 0);
    // A kinematic body keeps the velocity Bullet gave it for the whole tick.
    return p->kinematic ? p->object->getLinearVelocity() : p->tickVelocity;
}

const SceneObject* BodyObject(const ColliderState& s)
{
    return s.body && s.body->rigidBody ? &s.body->rigidBody->GetObject() : nullptr;
}

// A single-collider Bullet object whose collider nobody hears keeps that on the object itself, for
// the components version it was found at, so the walk over manifolds can pass it by without a look
// at our books. Bit 0 marks the value valid (Bullet's unset -1 is not), bit 1 deaf to collisions,
// bit 2 deaf to triggers.
constexpr int k_DeafValid = 1;
int DeafBit(bool trigger)
{
    return trigger ? 4 : 2;
}
// Only the low 28 bits of the version are kept, so the shifted value stays clear of the sign bit
// and can never equal a negative index. Version 5 gives 5 << 3 | 1 = 41.
int DeafStamp(std::uint32_t any)
{
    return static_cast<int>((any & 0x0fffffffu) << 3) | k_DeafValid;
}
// The mask ~6 strips both deaf bits before comparing stamps. With stamp 41, a stored 43 (41 | 2)
// matches and is deaf to collisions but not to triggers; a value from another version fails the
// comparison.
bool KnownDeaf(const btCollisionObject& o, int stamp, int bit)
{
    const int v = o.getUserIndex3();
    return (v & ~6) == stamp && (v & bit) != 0;
}
bool BothKnownDeaf(const btPersistentManifold& m, int stamp)
{
    const btCollisionObject& o0 = *m.getBody0();
    const btCollisionObject& o1 = *m.getBody1();
    const int bit = DeafBit(!o0.hasContactResponse() || !o1.hasContactResponse());
    return KnownDeaf(o0, stamp, bit) && KnownDeaf(o1, stamp, bit);
}
// A mark of the other kind survives only if it carries the same stamp: 43 with stamp 41 and bit 4
// becomes 47, while with stamp 49 the old value is dropped and 53 is stored.
void MarkDeaf(const btCollisionObject& o, int stamp, int bit)
{
    auto& obj = const_cast<btCollisionObject&>(o);
    const int v = obj.getUserIndex3();
    obj.setUserIndex3(((v & ~6) == stamp ? v : stamp) | bit);
}

} // namespace

// Resetting the record sets both wants to true, so the early return below leaves the collider
// counted as hearing everything. It also zeroes anyVersion, which Heard fills in after this call.
void ContactTracker::Listen(ColliderState& s)
{
    ColliderState::Hearing& h = s.hearing;
    const Collider& c = s.Owner();
    const SceneObject& own = c.GetObject();
    const SceneObject* body = BodyObject(s);
    h = {};
    h.valid = true;
    h.body = s.body;
    h.version = own.ComponentsVersion();
    h.bodyVersion = body ? body->ComponentsVersion() : 0;
    // A body found some other way (a mesh under a body) is not watched for changes: assume it hears.
    if (!body && c.AttachedRigidBody()) return;
    h.triggers = h.collisions = false;
    // The body's object is left out when it is the collider's own, so its components are not asked
    // twice.
    for (const SceneObject* o : {&own, body == &own ? nullptr : body})
        if (o)
            for (const auto& component : o->Components())
            {
                h.triggers = h.triggers || component->WantsTriggers();
                h.collisions = h.collisions || component->WantsCollisions();
            }
}

// Checks in two stages: an unchanged global version answers at once, otherwise the versions of the
// collider's object and its body's object decide whether Listen must ask the components again. A
// change elsewhere in the scene thus costs two comparisons, not a walk over components.
bool ContactTracker::Heard(ColliderState& s, bool trigger)
{
    ColliderState::Hearing& h = s.hearing;
    const std::uint32_t any = SceneObject::AnyComponentsVersion();
    // No component added anywhere since: the objects themselves need no look.
    if (h.valid && h.body == s.body && h.anyVersion == any) return trigger ? h.triggers : h.collisions;
    const SceneObject* body = BodyObject(s);
    if (!h.valid || h.body != s.body || h.version != s.Owner().GetObject().ComponentsVersion() ||
        (body && h.bodyVersion != body->ComponentsVersion()))
        Listen(s);
    h.anyVersion = any;
    return trigger ? h.triggers : h.collisions;
}

// The same key comes out for either argument order: ids 7 and 3 both ways give 3 in the high half
// and 7 in the low half.
std::uint64_t ContactTracker::KeyOf(const ColliderState& x, const ColliderState& y)
{
    const std::uint32_t lo = std::min(x.id, y.id), hi = std::max(x.id, y.id);
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

void ContactTracker::Add(ColliderState& x, ColliderState& y, bool trigger,
                         const btPersistentManifold* manifold)
{
    // Nobody would hear of it: not worth its place in the books.
    if (!Heard(x, trigger) && !Heard(y, trigger)) return;
    ColliderState* a = x.id < y.id ? &x : &y;
    ColliderState* b = a == &x ? &y : &x;
    m_current.push_back({KeyOf(x, y), trigger, a, b, manifold});
}

// Tests run from cheap to costly: marks on the objects, then owners and body kinds, then the
// components' wishes.
bool ContactTracker::MightBeHeard(const btPersistentManifold& m)
{
    const int deafStamp = DeafStamp(SceneObject::AnyComponentsVersion());
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    const int deaf = DeafBit(trigger);
    if (KnownDeaf(*o0, deafStamp, deaf) && KnownDeaf(*o1, deafStamp, deaf)) return false;
    auto* p0 = static_cast<BodyProxy*>(o0->getUserPointer());
    auto* p1 = static_cast<BodyProxy*>(o1->getUserPointer());
    if (!p0 || !p1 || p0->OwnerKey() == p1->OwnerKey()) return false;
    // Reports need a body on one side; collisions need a body the world moves.
    if (trigger ? !(p0->HasRigidBody() || p1->HasRigidBody()) : !(p0->IsDynamic() || p1->IsDynamic()))
        return false;
    // One collider a side (the usual case) and nobody hears of either: its points never matter.
    if (p0->compound || p1->compound) return true;
    ColliderState* c0 = p0->ColliderAt(0);
    ColliderState* c1 = p1->ColliderAt(0);
    // A missing collider does not count as deaf, so such a manifold stays watched. Each deaf side
    // is marked even if the other one hears, which saves the lookup once it meets another deaf
    // object.
    const bool deaf0 = c0 && !Heard(*c0, trigger);
    const bool deaf1 = c1 && !Heard(*c1, trigger);
    if (deaf0) MarkDeaf(*o0, deafStamp, deaf);
    if (deaf1) MarkDeaf(*o1, deafStamp, deaf);
    return !(deaf0 && deaf1);
}

void ContactTracker::CollectManifolds(PooledDispatcher& dispatcher)
{
    // Who hears what changes only with the components on objects.
    const std::uint32_t any = SceneObject::AnyComponentsVersion();
    if (!m_watching || any != m_watchedVersion) dispatcher.Rewatch();
    m_watching = true;
    m_watchedVersion = any;
    const int deafStamp = DeafStamp(any);
    const std::vector<btPersistentManifold*>& watched = dispatcher.Watched();
    // The index stays put after Unwatch, so the loop depends on that call taking the entry out of
    // this same list; whatever then sits at slot i is examined next.
    for (std::size_t i = 0; i < watched.size();)
    {
        const btPersistentManifold* m = watched[i];
        const int points = m->getNumContacts();
        // Heard by nobody now (a collider learns it is deaf when a report reaches a base callback):
        // let it go. Without points only the marks are read, as a crowd's near misses are many.
        if (points == 0 ? BothKnownDeaf(*m, deafStamp) : !MightBeHeard(*m))
        {
            dispatcher.Unwatch(*m);
            continue;
        }
        ++i;
        if (points == 0) continue;
        const bool trigger = !m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse();
        auto* p0 = static_cast<BodyProxy*>(m->getBody0()->getUserPointer());
        auto* p1 = static_cast<BodyProxy*>(m->getBody1()->getUserPointer());
        // Bounding-box overlap and speculative points near a corner are not contact: require overlap.
        const float limit = trigger ? 0.0f : k_CollisionSlop;
        // Consecutive points between the same two children add their pair once. This is only a
        // shortcut: repeats that are not adjacent, or come from another manifold, are removed in
        // EndTick.
        int last0 = INT_MIN, last1 = INT_MIN;
        for (int j = 0; j < points; ++j)
        {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            if (pt.m_index0 == last0 && pt.m_index1 == last1) continue;
            last0 = pt.m_index0;
            last1 = pt.m_index1;
            ColliderState* c0 = p0->ColliderAt(pt.m_index0);
            ColliderState* c1 = p1->ColliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Add(*c0, *c1, trigger, m);
        }
    }
}

void ContactTracker::AddSweptPair(ColliderState& a, ColliderState& b)
{
    // A swept pair is always a trigger pair and has no manifold, which is fine because QueueEnter
    // reads contact points for collisions only.
    if (&a != &b) Add(a, b, true, nullptr);
}

void ContactTracker::EndTick()
{
    // Both std::unique and the merge below need this order; m_touching already has it from the
    // previous tick.
    std::sort(m_current.begin(), m_current.end(), Less);
    m_current.erase(std::unique(m_current.begin(), m_current.end(),
                                [](const Pair& x, const Pair& y)
                                { return x.key == y.key && x.trigger == y.trigger; }),
                    m_current.end());
    // A key only in m_current is an enter, one only in m_touching an exit, and one in both passes
    // silently. With 3-7 and 3-9 now against 3-7 and 4-5 before, 3-7 is skipped, 3-9 enters and
    // 4-5 exits.
    std::size_t i = 0, j = 0;
    while (i < m_current.size() || j < m_touching.size())
    {
        if (j == m_touching.size() || (i < m_current.size() && Less(m_current[i], m_touching[j])))
        {
            const Pair& p = m_current[i++];
            // Only the enter is held back. The pair still moves into m_touching, so a trigger pair
            // reports its exit later.
            if (std::find(m_quiet.begin(), m_quiet.end(), p.key) == m_quiet.end()) QueueEnter(p);
        }
        else if (i == m_current.size() || Less(m_touching[j], m_current[i]))
            QueueExit(m_touching[j++]);
        else
        {
            ++i;
            ++j;
        }
    }
    // Swapping keeps the capacity of both vectors. The manifold pointers now in m_touching must
    // not be followed in later ticks, and QueueExit does not read them.
    m_touching.swap(m_current);
    m_current.clear();
    m_quiet.clear();
}

void ContactTracker::QuietPair(ColliderState& a, ColliderState& b)
{
    if (&a != &b) m_quiet.push_back(KeyOf(a, b));
}

// Runs inside EndTick, while the pair's manifold is still valid, and copies the points out so that
// the event no longer depends on Bullet's data.
void ContactTracker::QueueEnter(const Pair& p)
{
    ContactEvent e;
    e.kind = p.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
    e.a = Ref<Collider>(&p.a->Owner());
    e.b = Ref<Collider>(&p.b->Owner());
    if (!p.trigger)
    {
        e.relativeVelocity = FromBt(TickVelocity(*p.a) - TickVelocity(*p.b));
        if (const btPersistentManifold* m = p.manifold)
        {
            const auto* p0 = static_cast<const BodyProxy*>(m->getBody0()->getUserPointer());
            const auto* p1 = static_cast<const BodyProxy*>(m->getBody1()->getUserPointer());
            for (int j = 0; j < m->getNumContacts() && e.contactCount < Collision::k_MaxContacts; ++j)
            {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > k_CollisionSlop) continue;
                const ColliderState* c0 = p0->ColliderAt(pt.m_index0);
                const ColliderState* c1 = p1->ColliderAt(pt.m_index1);
                // The manifold's body order has nothing to do with the id order of a and b, and a
                // compound's manifold can hold points of other pairs, so every point is matched
                // both ways round.
                const bool aFirst = c0 == p.a && c1 == p.b;
                if (!aFirst && !(c0 == p.b && c1 == p.a)) continue;
                ContactPoint& cp = e.contacts[static_cast<std::size_t>(e.contactCount++)];
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0.
                cp.normal = FromBt(aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
                cp.separation = pt.getDistance();
            }
        }
    }
    m_events.push_back(e);
}

void ContactTracker::QueueExit(const Pair& p)
{
    if (!p.trigger) return; // collisions report only their start
    ContactEvent e;
    e.kind = ContactEvent::Kind::TriggerExit;
    e.a = Ref<Collider>(&p.a->Owner());
    e.b = Ref<Collider>(&p.b->Owner());
    m_events.push_back(e);
}

// Exits are queued before the pairs are erased. Pairs in m_current have had no enter yet, so they
// go without an exit, but they must go too since they hold raw pointers to the state.
void ContactTracker::Forget(ColliderState& state, bool report)
{
    auto involves = [&state](const Pair& p) { return p.a == &state || p.b == &state; };
    if (report)
        for (const Pair& p : m_touching)
            if (involves(p)) QueueExit(p);
    std::erase_if(m_touching, involves);
    std::erase_if(m_current, involves);
    std::erase_if(m_quiet, [&state](std::uint64_t key)
                  { return key >> 32 == state.id || (key & 0xffffffffu) == state.id; });
}

// Zero lacks the valid bit, so it matches no stamp and the next test has to ask the components
// again.
void ContactTracker::Unheard(ColliderState& s)
{
    s.hearing.valid = false;
    if (s.lone) s.lone->object->setUserIndex3(0);
    if (s.body && !s.lone) s.body->object->setUserIndex3(0);
}

void ContactTracker::Reserve(std::size_t pairs)
{
    m_current.reserve(pairs);
    m_touching.reserve(pairs);
    m_events.reserve(pairs);
    m_quiet.reserve(pairs);
}

void ContactTracker::Clear()
{
    m_quiet.clear();
    m_current.clear();
    m_touching.clear();
    m_events.clear();
}

void ContactTracker::Deliver()
{
    if (m_delivering) return; // the running delivery picks up what handlers add
    m_delivering = true;
    // Goes by index and reads the size each round, because events that handlers append are
    // delivered in this same pass and may move the vector's storage.
    for (std::size_t i = 0; i < m_events.size(); ++i)
    {
        const ContactEvent e = m_events[i]; // handlers may append
        Dispatch(e);
        // Base callbacks reached may have marked their components as deaf: look again next time.
        for (Collider* c : {e.a.Get(), e.b.Get()})
            if (c) Unheard(c->State());
    }
    m_events.clear();
    m_delivering = false;
}

void ContactTracker::Dispatch(const ContactEvent& e)
{
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(*a, *b, e, false);
    // Handlers on the first side may have destroyed either collider, so both references are tested
    // again.
    if (e.a && e.b) DeliverSide(*b, *a, e, true);
}

void ContactTracker::DeliverSide(Collider& self, Collider& other, const ContactEvent& e, bool flip)
{
    Collision collision;
    if (e.kind == ContactEvent::Kind::CollisionEnter)
    {
        collision.collider = Ref<Collider>(&other);
        collision.rigidBody = Ref<RigidBody>(other.AttachedRigidBody());
        collision.object = Ref<SceneObject>(&other.GetObject());
        // Each side sees the contact from its own point of view: if a moves at (2,0,0) and b
        // rests, a is told (2,0,0) and b (-2,0,0). The normals turn round likewise.
        collision.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
        collision.contactCount = e.contactCount;
        collision.contacts = e.contacts;
        if (flip)
            for (ContactPoint& cp : collision.contacts)
                cp.normal = -cp.normal;
    }
    // The collider's own object, then its body's object (reports reach whoever carries the collider).
    SceneObject* receivers[2] = {&self.GetObject(), nullptr};
    if (RigidBody* rb = self.AttachedRigidBody(); rb && &rb->GetObject() != receivers[0])
        receivers[1] = &rb->GetObject();
    // Tracks whether a handler destroyed the other collider; the loop then stops before passing on
    // a dead reference.
    const Ref<Collider> otherRef(&other);
    for (SceneObject* obj : receivers)
    {
        if (!obj || obj->IsDestroying() || !obj->ActiveInHierarchy()) continue;
        const auto& components = obj->Components();
        // The size is read anew each round, as a callback may add components to the object.
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            Component* c = components[i].get();
            if (!otherRef) return;
            if (c->IsDestroying() || obj->IsDestroying()) continue;
            switch (e.kind)
            {
            case ContactEvent::Kind::TriggerEnter:
                c->OnTriggerEnter(other);
                break;
            case ContactEvent::Kind::TriggerExit:
                c->OnTriggerExit(other);
                break;
            case ContactEvent::Kind::CollisionEnter:
                c->OnCollisionEnter(collision);
                break;
            }
        }
    }
}

} // namespace engine::physics_detail
