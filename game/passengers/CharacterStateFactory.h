#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace game
{

class CharacterBaseState;
class CharacterStateMachine;

// Owns the seven states of one passenger under their keys; each accessor returns the same object
// for the passenger's whole life.
class CharacterStateFactory
{
public:
    explicit CharacterStateFactory(CharacterStateMachine& currentContext);
    ~CharacterStateFactory();
    CharacterStateFactory(const CharacterStateFactory&) = delete;
    CharacterStateFactory& operator=(const CharacterStateFactory&) = delete;

    CharacterBaseState* Idle();
    CharacterBaseState* Walking();
    CharacterBaseState* Waiting();
    CharacterBaseState* OnEscalator();
    CharacterBaseState* InTrain();
    CharacterBaseState* Throw();
    CharacterBaseState* Wonder();

    // The key `state` is filed under; empty for a state this factory does not own.
    std::string_view KeyOf(const CharacterBaseState* state) const;

private:
    CharacterBaseState* Get(std::string_view key) const;

    engine::Ref<CharacterStateMachine> _context;
    std::map<std::string, std::unique_ptr<CharacterBaseState>, std::less<>> _StateFactory;
};

} // namespace game
