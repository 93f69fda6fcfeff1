#include "game/startup/FrameRateSetter.h"

#include <string>

#include "engine/app/services/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"

namespace game
{

void FrameRateSetter::OnStart()
{
    engine::Time::SetTargetFrameRate(k_FrameRate);
    // The continuation may come from another thread: it touches only the backend and the log.
    engine::OutsideServices::AppBackend().CheckAndFixDependencies(
        [](int status)
        {
            if (status == 0)
                engine::OutsideServices::AppBackend().FetchDefaultInstance();
            else
                engine::Log::Error("Could not resolve all app backend dependencies: status " +
                                   std::to_string(status));
        });
}

void FrameRateSetter::Register(engine::Registry& r)
{
    r.Component<FrameRateSetter>("FrameRateSetter");
}

} // namespace game
