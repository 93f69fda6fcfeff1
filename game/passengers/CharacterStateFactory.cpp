/*
 * Builds the states of one passenger up front and hands them out by string key, so a switch reuses
 * an existing object and a state keeps its fields between visits. The key in each accessor must
 * match the one used in the constructor, or the accessor returns null.
 */
#include "game/passengers/CharacterStateFactory.h"

#include "game/passengers/CharacterStateMachine.h"
#include "game/passengers/states/IdleState.h"
#include "game/passengers/states/InTrainState.h"
#include "game/passengers/states/OnEscalator.h"
#include "game/passengers/states/RunTowardTrain.h"
#include "game/passengers/states/ThrownOffState.h"
#include "game/passengers/states/WaitingState.h"
#include "game/passengers/states/Walking.h"

namespace game
{

// The factory is passed on while still being filled, so a state's constructor may keep the
// reference but must not ask for other states yet.
CharacterStateFactory::CharacterStateFactory(CharacterStateMachine& currentContext)
    : _context(&currentContext)
{
    // The accessors below share the state classes' names, hence the qualified names.
    _StateFactory.emplace("Idle", std::make_unique<game::IdleState>(currentContext, *this));
    _StateFactory.emplace("Walking", std::make_unique<game::Walking>(currentContext, *this));
    _StateFactory.emplace("Waiting", std::make_unique<game::WaitingState>(currentContext, *this));
    // This spelling of the key is repeated in OnEscalator(); change both or neither.
    _StateFactory.emplace("OnEsclator", std::make_unique<game::OnEscalator>(currentContext, *this));
    _StateFactory.emplace("InTrain", std::make_unique<game::InTrainState>(currentContext, *this));
    _StateFactory.emplace("Throw", std::make_unique<game::ThrownOffState>(currentContext, *this));
    _StateFactory.emplace("Wonder", std::make_unique<game::RunTowardTrain>(currentContext, *this));
}

// Defined here because destroying the map needs the complete CharacterBaseState, which the header
// only declares.
CharacterStateFactory::~CharacterStateFactory() = default;

CharacterBaseState* CharacterStateFactory::Get(std::string_view key) const
{
    const auto it = _StateFactory.find(key);
    return it != _StateFactory.end() ? it->second.get() : nullptr;
}

CharacterBaseState* CharacterStateFactory::Idle()
{
    return Get("Idle");
}
CharacterBaseState* CharacterStateFactory::Walking()
{
    return Get("Walking");
}
CharacterBaseState* CharacterStateFactory::Waiting()
{
    return Get("Waiting");
}
CharacterBaseState* CharacterStateFactory::OnEscalator()
{
    return Get("OnEsclator");
}
CharacterBaseState* CharacterStateFactory::InTrain()
{
    return Get("InTrain");
}
CharacterBaseState* CharacterStateFactory::Throw()
{
    return Get("Throw");
}
// Hands out the RunTowardTrain state, which is filed under this key.
CharacterBaseState* CharacterStateFactory::Wonder()
{
    return Get("Wonder");
}

std::string_view CharacterStateFactory::KeyOf(const CharacterBaseState* state) const
{
    // Searches by address; the returned view points into the map's key and lives as long as the
    // factory.
    for (const auto& [key, owned] : _StateFactory)
        if (owned.get() == state) return key;
    return {};
}

} // namespace game
