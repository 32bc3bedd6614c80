/*
 * Answers platform queries with constants; nothing is probed at run time, so the answers hold at
 * any moment and from any thread.
 */
#include "Foundation/Utilities/PlatformFacts.h"

namespace
{
const int kHandheldPlayerPlatform = 8;
const int kHandheldDeviceType = 1;
}

int GetRuntimePlatformCode()
{
    return kHandheldPlayerPlatform;
}

bool SupportsAccelerometer()
{
    return true;
}

bool SupportsLocationService()
{
    return true;
}

int GetDeviceType()
{
    return kHandheldDeviceType;
}

bool HasGyroscope()
{
    return false;
}

bool HasDeviceMotion()
{
    return false;
}

bool AreLocationServicesEnabled()
{
    return true;
}

bool IsHeadingAvailable()
{
    return true;
}
