/*
 * Ties the three audio settings to the field names they carry in the JSON record.
 */
#include "game/framework/AudioSettings.h"

#include "engine/storage/JsonRecord.h"

namespace game
{

void AudioSettings::Bind(engine::JsonRecord& record)
{
    record.Field("EnableMusic", EnableMusic)
        .Field("EnableSfx", EnableSfx)
        .Field("MasterVolume", MasterVolume);
}

} // namespace game
