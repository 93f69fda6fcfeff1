/*
 * Splits the lookup in two: a costly search cached behind a version number, and a cheap state
 * filter run on each call.
 */
#include "game/autoplay/PassengerList.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/passengers/CharacterStateMachine.h"

namespace game
{

void PassengerList::Refresh()
{
    const std::uint32_t version = engine::SceneObject::AnyComponentsVersion();
    // m_known forces the first search even if the global version equals m_version's initial 0.
    if (m_known && version == m_version) return;
    std::vector<CharacterStateMachine*> all;
    engine::Runtime::Current().FindComponents(all, true);
    m_all.assign(all.begin(), all.end());
    m_version = version;
    m_known = true;
}

void PassengerList::Active(std::vector<CharacterStateMachine*>& out)
{
    Refresh();
    out.clear();
    for (const engine::Ref<CharacterStateMachine>& ref : m_all)
        if (CharacterStateMachine* p = ref.Get(); p && !p->IsDestroying() && p->IsActiveAndEnabled())
            out.push_back(p);
}

} // namespace game
