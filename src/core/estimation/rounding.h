#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace quorimet {

// Rounds to the nearest integer; a value exactly halfway goes to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Every rounding of the system to
// an integer goes through here. An infinity or NaN gives 0 and values beyond
// the 64-bit range are clamped, so no caller ever sees undefined conversions.
inline qint64 roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (whole >= limit)
        return std::numeric_limits<qint64>::max();
    if (whole < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

// The same rounding clamped to the 32-bit range of the integer columns.
inline int roundHalfEvenToInt(double value)
{
    const qint64 r = roundHalfEven(value);
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace quorimet
