#pragma once

namespace game
{

// Adds `views` to every report sample: the kinds of the views shown, in hierarchy order.
void AddUiReportFields();

} // namespace game
