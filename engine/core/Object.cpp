/*
 * Gives each Object a slot and a generation that handles compare against. A slot's first owner
 * gets generation 1, release makes it 2, and the next owner gets 3, so a handle holding 1 no
 * longer matches.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
namespace
{

struct HandleTable
{
    std::vector<std::uint32_t> generations; // odd = alive
    std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

} // namespace

Object::Object()
{
    HandleTable& t = Table();
    if (!t.freeSlots.empty())
    {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    else
    {
        m_slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(0);
        // push_back may move the array, so the pointer used by IsAlive is refreshed.
        s_generations = t.generations.data();
        s_slotCount = static_cast<std::uint32_t>(t.generations.size());
    }
    m_generation = ++t.generations[m_slot]; // becomes odd: alive
}

Object::~Object()
{
    ReleaseHandle();
}

void Object::ReleaseHandle()
{
    // Destruction may release early and the destructor calls again; a second pass would free the
    // slot twice.
    if (m_handleReleased) return;
    m_handleReleased = true;
    HandleTable& t = Table();
    ++t.generations[m_slot]; // even: dead; every old handle now mismatches
    t.freeSlots.push_back(m_slot);
}

} // namespace engine
