#include "DemoData/DemoGlowEffects.h"

namespace
{
const float kWhite[] = {1.0f, 1.0f, 1.0f, 1.0f};
// The ghost colours; the flares stay off in the demo (intensity 0).
const float kFlareTint0[] = {0.4f, 0.4f, 0.8f, 0.75f};
const float kFlareTint1[] = {0.4f, 0.8f, 0.8f, 0.75f};
const float kFlareTint2[] = {0.8f, 0.4f, 0.8f, 0.75f};
const float kFlareTint3[] = {0.8f, 0.4f, 0.0f, 0.75f};
} // namespace

DemoCameraEffect DemoBloomCameraEffect()
{
    using F = DemoScriptField;
    const F none = F::None();
    // The base's support flags; no flare mask; the four shaders with their materials none;
    // blendPass 1, hdrMode 0, hdrActive; blurStep 4, the high-quality path, intensity 1,
    // threshold 0.5 untinted, two blur passes; the streak's settings, flare intensity 0.
    return {"BloomFlareEffect",
            {F::Bool(true), F::Bool(false), F::Bool(true), none, F::ShaderNamed("Hidden/ImageEffects/BloomFlare"), none,
             F::ShaderNamed("Hidden/ImageEffects/BloomComposite"), none, F::ShaderNamed("Hidden/ImageEffects/BloomBlur"), none,
             F::ShaderNamed("Hidden/ImageEffects/BloomBrightPass"), none, F::Int(1), F::Int(0), F::Bool(false), 4.0f, F::Int(1), 1.0f,
             0.5f, F::Colour(kWhite), F::Int(2), F::Int(2), 0.0f, F::Int(1), 2.5f, 0.0f, 0.3f, 0.75f, F::Colour(kFlareTint0),
             F::Colour(kFlareTint1), F::Colour(kFlareTint2), F::Colour(kFlareTint3)},
            {"BloomFlare.shader", "BloomComposite.shader", "BloomBlur.shader", "BloomBrightPass.shader"}};
}

DemoCameraEffect DemoVignetteCameraEffect()
{
    // Its fields from the first level's content file.
    return {"VignetteAberrationEffect", {}, {"Vignette.shader", "SeparableBlur.shader", "Aberration.shader"}};
}
