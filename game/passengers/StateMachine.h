#pragma once
#include "engine/core/Component.h"

namespace engine
{
class Registry;
}

namespace game
{

class CharacterBaseState;

// Component base of a state machine: holds the current state and ticks it every frame.
class StateMachine : public engine::Component
{
public:
    CharacterBaseState* CurrentState() const { return _currentState; }
    void SetCurrentState(CharacterBaseState* state) { _currentState = state; }
    // Set at the start of every state check; nothing reads it.
    CharacterBaseState* PreviousState() const { return _previousState; }
    void SetPreviousState(CharacterBaseState* state) { _previousState = state; }

    static void Register(engine::Registry& r);

protected:
    virtual CharacterBaseState* GetInitialStat();
    virtual void UpdateStates();

    void OnStart() override;
    void OnUpdate() override;

private:
    // Owned by the machine's state factory, which lives as long as the machine.
    CharacterBaseState* _currentState = nullptr;
    CharacterBaseState* _previousState = nullptr;
};

} // namespace game
