#pragma once

namespace game
{

// Adds the passengers' keys to every report sample: population, inGamePeople, maxPopulation,
// satisfaction, spawnRate, escalatorSpeed, states (key -> count) and positions.
void AddPassengerReportFields();

} // namespace game
