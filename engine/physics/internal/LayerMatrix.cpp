/*
 * Keeps the layer contact table symmetric by writing both rows of a pair on each change, so a mask
 * read from either layer gives the same answer.
 */
#include "engine/physics/internal/LayerMatrix.h"

namespace engine::physics_detail
{

void LayerMatrix::Ignore(int a, int b, bool ignore)
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    std::uint32_t& rowA = m_rows[static_cast<std::size_t>(a)];
    std::uint32_t& rowB = m_rows[static_cast<std::size_t>(b)];
    // Compared below so that a call that alters no bit leaves the changed flag alone.
    const std::uint32_t beforeA = rowA, beforeB = rowB;
    if (ignore)
    {
        rowA &= ~(1u << b);
        rowB &= ~(1u << a);
    }
    else
    {
        rowA |= 1u << b;
        rowB |= 1u << a;
    }
    if (rowA != beforeA || rowB != beforeB) m_changed = true;
}

bool LayerMatrix::Ignored(int a, int b) const
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m_rows[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

} // namespace engine::physics_detail
