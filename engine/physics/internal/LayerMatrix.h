#pragma once
#include <array>
#include <cstdint>

namespace engine::physics_detail
{

/// Which of the 32 layers touch which: row i has bit j set when layer i touches layer j.
class LayerMatrix
{
public:
    /// Every layer touches every layer.
    LayerMatrix() { m_rows.fill(0xFFFFFFFFu); }

    /// Stops (or restores) contacts between `a` and `b`; out-of-range layers are ignored.
    void Ignore(int a, int b, bool ignore);
    /// True when `a` and `b` do not touch.
    bool Ignored(int a, int b) const;
    /// The layers `layer` touches: the filter mask of its objects.
    std::uint32_t Row(int layer) const { return m_rows[static_cast<std::size_t>(layer & 31)]; }
    /// True once after a change: objects must be re-added (live proxies keep their old pairs).
    bool TakeChanged()
    {
        const bool c = m_changed;
        m_changed = false;
        return c;
    }

private:
    std::array<std::uint32_t, 32> m_rows{};
    bool m_changed = false;
};

} // namespace engine::physics_detail
