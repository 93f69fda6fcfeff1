#pragma once

namespace engine
{
class JsonRecord;
}

namespace game
{

// The player's audio choices, stored as one JSON record.
struct AudioSettings
{
    bool EnableMusic = true;
    bool EnableSfx = true;
    float MasterVolume = 0.25f;

    // Binds the members in their stored order.
    void Bind(engine::JsonRecord& record);
};

} // namespace game
