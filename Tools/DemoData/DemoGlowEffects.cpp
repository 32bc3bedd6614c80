#include "DemoData/DemoGlowEffects.h"

DemoCameraEffect DemoBloomCameraEffect()
{
    // Its fields from the first level's content file.
    return {"BloomFlareEffect", {"BloomFlare.shader", "BloomComposite.shader", "BloomBlur.shader", "BloomBrightPass.shader"}};
}

DemoCameraEffect DemoVignetteCameraEffect()
{
    // Its fields from the first level's content file.
    return {"VignetteAberrationEffect", {"Vignette.shader", "SeparableBlur.shader", "Aberration.shader"}};
}
