#include "engine/storage/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine
{

#ifdef __EMSCRIPTEN__
// The browser build's C++ library has no floating-point to_chars/from_chars: the shortest "%g"
// text that reads back as the same float stands in for it.
std::string FloatText::Format(float value)
{
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value || !std::isfinite(value)) break;
    }
    return buffer;
}

double FloatText::ShortDouble(float value)
{
    if (!std::isfinite(value)) return static_cast<double>(value);
    return std::strtod(Format(value).c_str(), nullptr);
}
#else
std::string FloatText::Format(float value)
{
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

double FloatText::ShortDouble(float value)
{
    if (!std::isfinite(value)) return static_cast<double>(value);
    const std::string text = Format(value);
    double shortValue = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), shortValue);
    return result.ec == std::errc() ? shortValue : static_cast<double>(value);
}
#endif

bool FloatText::Narrow(double value, float& out)
{
    constexpr double maxFloat = std::numeric_limits<float>::max();
    if (std::isnan(value) || std::isinf(value) || std::fabs(value) <= maxFloat)
    {
        out = static_cast<float>(value);
        return true;
    }
    // Doubles just above FLT_MAX still round to it; converting them directly would be undefined.
    const double halfUlp =
        0.5 * (maxFloat - static_cast<double>(std::nextafter(std::numeric_limits<float>::max(), 0.0f)));
    if (std::fabs(value) < maxFloat + halfUlp)
    {
        out = static_cast<float>(std::copysign(maxFloat, value));
        return true;
    }
    return false;
}

} // namespace engine
