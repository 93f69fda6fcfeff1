/*
 * Ties the generated mesh shapes to the names scene data uses for them.
 */
#include "engine/render/PrimitiveType.h"

#include "engine/data/Registry.h"

namespace engine
{

// A new enumerator needs its own pair here to be usable by name; changing a string breaks scene
// data that already holds the old one.
void RegisterPrimitiveType(Registry& r)
{
    r.Enum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                            {"Box", PrimitiveType::Box},
                                            {"Plane", PrimitiveType::Plane},
                                            {"Quad", PrimitiveType::Quad},
                                            {"Cylinder", PrimitiveType::Cylinder},
                                            {"Capsule", PrimitiveType::Capsule},
                                            {"Sphere", PrimitiveType::Sphere},
                                            {"Humanoid", PrimitiveType::Humanoid}});
}

} // namespace engine
