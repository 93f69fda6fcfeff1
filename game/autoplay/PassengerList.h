#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace game
{

class CharacterStateMachine;

// Every passenger of the current runtime, looked up again only after a component was added
// somewhere: the bot reads the crowd each frame without a dynamic cast over every component.
class PassengerList
{
public:
    // The active and enabled passengers not being destroyed, in the runtime's order.
    void Active(std::vector<CharacterStateMachine*>& out);

private:
    void Refresh();

    std::vector<engine::Ref<CharacterStateMachine>> m_all;
    std::uint32_t m_version = 0;
    bool m_known = false;
};

} // namespace game
