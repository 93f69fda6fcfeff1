#pragma once

namespace game
{

// Adds the player control keys to every report sample: gameState, groupSize, throws, flung, boarded.
void AddControlReportFields();

} // namespace game
