/*
 * Script calls on lights and light probes end here: arguments are checked, engine objects do the
 * work, and results travel back as managed arrays or a plain float vector. Probe coefficients
 * cross as one flat run of floats, 27 for a probe, in probe order, and the getters and the setter
 * all rely on that stride. A failed length check raises the managed exception and returns before
 * the probe set is touched.
 */
#include "Camera/Bindings/LightBindings.h"

#include "Camera/Light.h"
#include "Camera/LightProbes.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"

#include <cstring>

void ScriptLight_SetRenderMode(Light* self, int mode)
{
    if (!self->SetRenderMode(mode))
        RaiseArgumentException("Invalid value for renderMode");
}

// Counted first, then written straight into the managed array: no temporary list per call (no
// script runs between the two walks, so the list stays the same).
ScriptingArrayPtr ScriptLight_GetLights(int type, int layer)
{
    int count = 0;
    ForEachLightOfType(type, layer, [&](Light*) { ++count; });
    ScriptingArrayPtr array = ScriptingArrayNew(ClassIDToScriptingClass(Light::kClassID), count);
    int index = 0;
    ForEachLightOfType(type, layer, [&](Light* light) {
        // The bound keeps the second walk inside the array that the first walk sized; `index`
        // moves on only when an element is stored.
        if (index < count)
            ScriptingArraySetObjectElement(array, index++, ObjectToScriptingObject(light));
    });
    return array;
}

ScriptingArrayPtr ScriptLightProbeGroup_GetProbePositions(ScriptingObjectPtr)
{
    return ScriptingArrayNew(GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "Vector3"), 0);
}

void ScriptLightProbes_GetInterpolatedLightProbe(ScriptingObjectPtr self, Vector3f* position, Renderer* renderer, ScriptingArrayPtr coefficients)
{
    // The copy at the end writes exactly 27 floats, so a shorter array would be overrun.
    if (ScriptingArrayLength(coefficients) != 27)
    {
        RaiseArgumentException("Coefficients array must have 9*3 elements");
        return;
    }
    LightProbes* probes = ScriptingObjectToNativeOrThrow<LightProbes>(self);
    if (probes == nullptr)
        return;
    float sh[27];
    float weights[4];
    float extrusion = 0.0f;
    int cell = -1;
    probes->GetInterpolatedProbe(*position, renderer, sh, cell, weights, extrusion);
    std::memcpy(ScriptingArrayElementAddress(coefficients, 0, sizeof(float)), sh, sizeof(sh));
}

std::vector<float> ScriptLightProbes_GetCoefficients(LightProbes* self)
{
    std::vector<float> all;
    all.reserve(self->GetCoefficients().size() * 27);
    for (const LightProbeCoefficients& probe : self->GetCoefficients())
        all.insert(all.end(), probe.sh, probe.sh + 27);
    return all;
}

void ScriptLightProbes_SetCoefficients(LightProbes* self, ScriptingArrayPtr coefficients)
{
    const int length = ScriptingArrayLength(coefficients);
    // The product is taken in 64 bits because 27 floats a probe leave the int range from
    // 79,536,432 probes on. For 3 probes the array must hold 81 floats.
    if (int64_t(length) != int64_t(self->GetProbeCount()) * 27)
    {
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
        return;
    }
    const float* data = coefficients != nullptr ? static_cast<const float*>(ScriptingArrayElementAddress(coefficients, 0, sizeof(float))) : nullptr;
    self->SetCoefficients(data, length);
}
