#pragma once

namespace game
{

// Adds the train keys to every report sample: trains, isTrainInStation, scoreEvents, scoreTotal.
void AddTrainReportFields();

} // namespace game
