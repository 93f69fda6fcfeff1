#include "game/passengers/StateMachine.h"

#include "engine/data/Registry.h"
#include "game/passengers/CharacterBaseState.h"

namespace game
{

CharacterBaseState* StateMachine::GetInitialStat()
{
    return nullptr;
}

void StateMachine::UpdateStates()
{
    // A machine that never got a state has nothing to tick.
    if (_currentState) _currentState->UpdateState();
}

void StateMachine::OnStart()
{
    _currentState = GetInitialStat();
    if (_currentState) _currentState->EnterState();
}

void StateMachine::OnUpdate()
{
    UpdateStates();
}

void StateMachine::Register(engine::Registry& r)
{
    r.Component<StateMachine>("StateMachine");
}

} // namespace game
