#pragma once
// Small matrix helpers shared by the render sources.
#include "engine/math/Matrix4x4.h"

namespace engine::render_detail
{

/// Determinant of the upper-left 3x3 block: negative when the transform mirrors.
inline float Determinant3(const Matrix4x4& m)
{
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace engine::render_detail
