#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{
class ParticleBurst;
class Registry;
} // namespace engine

namespace game
{

// The happy and angry effects over the passenger's head.
class EmotionManager : public engine::Component
{
public:
    engine::Ref<engine::ParticleBurst> m_HappyParticle;
    engine::Ref<engine::ParticleBurst> m_AngryParticle;

    void Happy();
    // Only one call in four shows anything.
    void Angry();

    static void Register(engine::Registry& r);
};

} // namespace game
