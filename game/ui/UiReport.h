#pragma once

namespace game
{

// Adds to every report sample `views` (the kinds of the views shown, in hierarchy order) and
// `music` ("playing", "muted" or "off").
void AddUiReportFields();

} // namespace game
