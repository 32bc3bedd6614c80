#include "DemoData/DemoDepthEffects.h"

#include <string>

namespace
{
// The first level's rider, whose transform the focus follows.
int RiderNode()
{
    const std::vector<DemoSceneNode>& nodes = GetDemoFirstLevelNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == std::string("Rider"))
            return int(i);
    return 0;
}
} // namespace

DemoCameraEffect DemoDepthOfFieldCameraEffect()
{
    using F = DemoScriptField;
    const F none = F::None();
    // The base's support flags; the rider as focus target; the three shaders, their materials
    // and the bokeh sprite none; the six buffers none; quality 1 (background only), resolution
    // level 4, simple mode at distance 1 with falloff 0.5; the advanced curves and per-frame
    // values at their defaults; two blur iterations, spread 1.75, overlap 1.15; no zones; bokeh
    // off with its defaults.
    return {"DepthOfFieldEffect",
            {F::Bool(true), F::Bool(false), F::Bool(true), F::TransformOf(RiderNode()), F::ShaderNamed("Hidden/ImageEffects/DepthOfFieldBlur"),
             none, F::ShaderNamed("Hidden/ImageEffects/DepthOfFieldFocus"), none, F::ShaderNamed("Hidden/ImageEffects/DepthOfFieldBokeh"), none,
             none, none, none, none, none, none, none, F::Int(1), F::Int(4), F::Bool(true), 1.0f, 0.5f, 0.0f, 1.0f, 1.0f, 2.0f, 2.0f, 0.1f,
             0.0f, F::Int(2), 1.75f, 1.15f, F::Bool(false), F::Int(1), 1.25f, 1.0f / 512, F::Bool(false), F::Bool(true), 2.4f, 0.15f, 0.1f,
             0.55f, F::Int(1)},
            {"DepthOfFieldBlur.shader", "DepthOfFieldFocus.shader", "DepthOfFieldBokeh.shader"}};
}
