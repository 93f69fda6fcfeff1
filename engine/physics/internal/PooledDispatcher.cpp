/*
 * Keeps a watched subset of Bullet's live manifolds in step with Bullet's own list. m_slots runs
 * parallel to that list, each entry holding the manifold's index in m_watched or -1. Adding
 * appends to the ends and removing swaps with the last element, so neither has to search.
 */
#include "engine/physics/internal/PooledDispatcher.h"

namespace engine::physics_detail
{

void PooledDispatcher::Reserve(int manifolds)
{
    if (manifolds <= m_manifoldsPtr.capacity()) return;
    m_manifoldsPtr.reserve(manifolds);
    m_slots.reserve(static_cast<std::size_t>(manifolds));
    m_watched.reserve(static_cast<std::size_t>(manifolds));
}

btPersistentManifold* PooledDispatcher::getNewManifold(const btCollisionObject* b0,
                                                       const btCollisionObject* b1)
{
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    // Bullet appends it to its list: its slot is the last.
    m_slots.push_back(-1);
    if (m_test && m_test(*m)) Watch(*m);
    return m;
}

void PooledDispatcher::releaseManifold(btPersistentManifold* manifold)
{
    // Has to come before the base call, which frees the manifold and renumbers the one moved into
    // its place; both lookups here go through m_index1a.
    Unwatch(*manifold);
    const auto index = static_cast<std::size_t>(manifold->m_index1a);
    // Bullet moves its last manifold into the freed place: its slot goes with it.
    m_slots[index] = m_slots.back();
    m_slots.pop_back();
    btCollisionDispatcher::releaseManifold(manifold);
}

void PooledDispatcher::Rewatch()
{
    m_watched.clear();
    m_slots.assign(static_cast<std::size_t>(m_manifoldsPtr.size()), -1);
    for (int i = 0; i < m_manifoldsPtr.size(); ++i)
        if (m_test && m_test(*m_manifoldsPtr[i])) Watch(*m_manifoldsPtr[i]);
}

void PooledDispatcher::Unwatch(const btPersistentManifold& m)
{
    int& slot = m_slots[static_cast<std::size_t>(m.m_index1a)];
    if (slot < 0) return;
    btPersistentManifold* moved = m_watched.back();
    m_watched[static_cast<std::size_t>(slot)] = moved;
    m_slots[static_cast<std::size_t>(moved->m_index1a)] = slot;
    m_watched.pop_back();
    // Comes last because, when `m` is itself the last watched manifold, the swap above has just
    // written its old slot back.
    slot = -1;
}

void PooledDispatcher::Watch(btPersistentManifold& m)
{
    m_slots[static_cast<std::size_t>(m.m_index1a)] = static_cast<int>(m_watched.size());
    m_watched.push_back(&m);
}

} // namespace engine::physics_detail
