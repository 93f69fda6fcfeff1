#pragma once

namespace game
{

// Adds to every report sample of a station `levelProgress` (passengers collected in this level),
// `goal`, `won` and `unlocking` (the mission's object, its progress and unlock XP, or null), and in
// the tutorial `tutorialCount` (passengers boarded towards its end).
void AddLevelReportFields();

} // namespace game
