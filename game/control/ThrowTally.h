#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"

namespace game
{

class CharacterStateMachine;

// Counts the player's throws and the boardings they lead to, for the run report. One per runtime,
// so it spans scene loads.
class ThrowTally final : public engine::RuntimeModule
{
public:
    // The current runtime's tally, made on first use.
    static ThrowTally& Current();

    // A throw of these passengers has just been asked for.
    void RecordThrow(const std::vector<engine::Ref<CharacterStateMachine>>& group);

    int Throws() const { return m_throws; }
    int Flung() const { return m_flung; }
    // Passengers that came aboard a wagon. Boarding ends a flight, so these are the player's flung
    // passengers and the bystanders their flight (or the held group) knocked aboard.
    int Boarded() const { return m_boarded; }
    // Of those, the ones the player flung, counted at the end of that flight.
    int FlungBoarded() const { return m_flungBoarded; }

    // Follows flights and boardings after the frame's per-frame steps.
    void OnStage(engine::FrameStage stage, float dt) override;

private:
    void FollowFlights();
    void CountBoardings();
    // True when the flung passenger is done with: boarded, landed or gone.
    bool Settle(const CharacterStateMachine* people);

    std::vector<engine::Ref<CharacterStateMachine>> m_inFlight;
    // Aboard now, so each boarding counts once.
    std::vector<engine::Ref<CharacterStateMachine>> m_aboard;
    int m_throws = 0;
    int m_flung = 0;
    int m_boarded = 0;
    int m_flungBoarded = 0;
};

} // namespace game
