#include "DemoData/DemoDepthEffects.h"

DemoCameraEffect DemoDepthOfFieldCameraEffect()
{
    // Its fields from the first level's content file.
    return {"DepthOfFieldEffect", {"DepthOfFieldBlur.shader", "DepthOfFieldFocus.shader", "DepthOfFieldBokeh.shader"}};
}
