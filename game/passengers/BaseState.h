#pragma once
#include "engine/core/Ref.h"

namespace game
{

class CharacterBaseState;
class CharacterStateFactory;
class CharacterStateMachine;

// One behaviour of a passenger. Not a component: it lives in its passenger's state factory.
class BaseState
{
public:
    BaseState(CharacterStateMachine& currentContext, CharacterStateFactory& factory);
    virtual ~BaseState() = default;
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    virtual void EnterState() = 0;
    virtual void UpdateState() = 0;
    virtual void ExitState() = 0;
    virtual void CheckSwitchState() = 0;

protected:
    // Leaves this state, enters the new one, and only then makes it current.
    void SwitchState(CharacterBaseState* newState);

    engine::Ref<CharacterStateMachine> _ctx;
    CharacterStateFactory& _factory;
};

} // namespace game
