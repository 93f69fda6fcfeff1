/*
 * Plays a passenger's mood particles, the happy one on each call and the angry one by chance.
 */
#include "game/passengers/EmotionManager.h"

#include "engine/core/Random.h"
#include "engine/data/Registry.h"
#include "engine/render/ParticleBurst.h"

namespace game
{

namespace
{
constexpr float k_AngryChance = 0.25f;
}

void EmotionManager::Happy()
{
    m_HappyParticle->Play();
}

void EmotionManager::Angry()
{
    // A roll of 0.1 plays the effect, while 0.6 leaves the call without one.
    if (engine::Random::Range(0.0f, 1.0f) < k_AngryChance) m_AngryParticle->Play();
}

void EmotionManager::Register(engine::Registry& r)
{
    r.Component<EmotionManager>("EmotionManager")
        .Field("m_HappyParticle", &EmotionManager::m_HappyParticle)
        .Field("m_AngryParticle", &EmotionManager::m_AngryParticle);
}

} // namespace game
