#pragma once
#include <cstddef>

#include "engine/core/Component.h"

namespace engine
{

class FrameBuilder;

/// Base of components that draw: while active and enabled they are listed in the RenderWorld,
/// which asks each of them every frame to add what it draws.
class Renderer : public Component
{
public:
    /// Adds this frame's geometry through `builder`.
    virtual void Collect(FrameBuilder& builder) = 0;

protected:
    /// Derived classes that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::size_t m_worldIndex = static_cast<std::size_t>(-1);
};

} // namespace engine
