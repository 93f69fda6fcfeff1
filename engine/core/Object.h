#pragma once
#include <cstdint>
#include <string>

namespace engine
{

/// Base of everything a Ref<T> can point at: scene objects, components and data assets.
/// Each object owns a slot in a generation-checked handle table, so handles to it read none once it is gone.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (scene objects and assets show it; components share their object's).
    virtual const std::string& Name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    /// Handle-table slot and generation of this object.
    std::uint32_t HandleSlot() const { return m_slot; }
    std::uint32_t HandleGeneration() const { return m_generation; }

    /// True while the object with this slot and generation exists.
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation)
    {
        return slot < s_slotCount && s_generations[slot] == generation;
    }

protected:
    /// Makes every handle to this object read none from now on (destruction that frees memory later).
    void ReleaseHandle();

    std::string m_name;

private:
    // The handle table's generations (kept in Object.cpp), seen here so every Ref checks inline.
    inline static const std::uint32_t* s_generations = nullptr;
    inline static std::uint32_t s_slotCount = 0;

    std::uint32_t m_slot;
    std::uint32_t m_generation;
    bool m_handleReleased = false;
};

} // namespace engine
