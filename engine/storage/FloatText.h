#pragma once
#include <string>

namespace engine
{

/// Float <-> text helpers shared by the store and JSON records (short, exact round trips).
class FloatText
{
public:
    /// Shortest text that reads back as exactly `value` ("0.25", "0.1", "3.4028235e+38", "nan", "inf").
    static std::string Format(float value);
    /// The double nearest to the shortest text of `value` (0.1f -> 0.1), so double printers stay short.
    static double ShortDouble(float value);
    /// Narrows a double to float; false (and `out` untouched) when it lies outside the float range.
    static bool Narrow(double value, float& out);
};

} // namespace engine
