// The only file built with the ad-mediation key (a CMake cache setting, empty by default).
#ifndef METRO_AD_MEDIATION_KEY
#define METRO_AD_MEDIATION_KEY ""
#endif

namespace engine
{

const char* BuildAdMediationKey()
{
    return METRO_AD_MEDIATION_KEY;
}

} // namespace engine
