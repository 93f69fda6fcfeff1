#include "engine/app/EngineTypes.h"

#include "engine/data/Registry.h"

namespace engine
{

void RegisterEngineTypes()
{
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Global();
    (void)r; // each engine area adds its registration line here as it lands
}

} // namespace engine
