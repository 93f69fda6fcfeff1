#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game
{

class CharacterStateMachine;
class GameController;
class TrainController;
class WagonCollider;

// What the bot may know: read-only looks at the game and the screen. Nothing here changes state.
class BotView
{
public:
    // The train standing at the platform with its doors open, or null.
    static const TrainController* OpenTrain();
    // The passengers of `all` the player could grab now (layer 6, not held), standing on the
    // platform and visible on screen, in their order.
    static void GrabbablePassengers(const std::vector<CharacterStateMachine*>& all,
                                    std::vector<CharacterStateMachine*>& out);
    // Active, on the grabbable layer and not held.
    static bool IsGrabbable(const CharacterStateMachine& people);
    // The wagon of `train` whose centre is nearest to `x` along the track, or null.
    static const WagonCollider* NearestWagon(const TrainController& train, float x);
    // Mean position of the controller's group (the origin when it is empty).
    static engine::Vector3 GroupCentre(const GameController& controller);
    // Pixel of a world point; false when it lies behind the camera or off screen.
    static bool ToScreen(const engine::Vector3& world, engine::Vector2& pixel);
    // True when a press at this pixel would land on the throw area (layer 1).
    static bool OnThrowArea(const engine::Vector2& pixel);
    // True when the point lies on the platform's walkable top, inside a margin.
    static bool OnPlatform(const engine::Vector3& world, float margin);
};

} // namespace game
