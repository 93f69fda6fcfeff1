#pragma once
#include "engine/core/Routine.h"
#include "game/passengers/CharacterBaseState.h"

namespace game
{

// "Throw": a ragdoll flight that ends in a wagon, on the platform, or back in the pool.
class ThrownOffState : public CharacterBaseState
{
public:
    using CharacterBaseState::CharacterBaseState;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;

    void ComeBackAfterThrow();

private:
    engine::Routine ThrownOn();
    // Slower than the rest speed for long enough to be lying still, not just turning in the air.
    bool IsAtRest();
    // Below the floor or far beyond the walls: it would fall or fly for ever.
    bool IsOutOfStation() const;
    void LeaveStation();

    // The flight has lasted long enough for the rest test.
    bool isMoved = false;
    // Got up on the platform.
    bool ShouldComeBack = false;
    // Came down off the walkable area and went back to the pool; its next hand-out rides down.
    bool isReturnedToPool = false;
    // How long the body has been slow: the top of a steep hop is slow too, but only for a moment.
    float m_slowSeconds = 0;
};

} // namespace game
