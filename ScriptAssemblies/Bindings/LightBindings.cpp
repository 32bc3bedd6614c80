/*
 * Turns light calls from scripts into engine calls, and adds the script exception or the managed
 * array that those calls do not provide themselves.
 */
#include "LightBindings.h"

#include "Camera/Light.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"

void ScriptLight_SetRenderMode(Light* self, int mode)
{
    if (!self->SetRenderMode(mode))
        RaiseArgumentException("Invalid value for renderMode");
}

ScriptingArrayPtr ScriptLight_GetLights(int type, int layer)
{
    const std::vector<Light*> lights = GetLightsOfType(type, layer);
    // Sized once from the list, so a type and layer without lights give an empty array, not null.
    ScriptingArrayPtr array = ScriptingArrayNew(ClassIDToScriptingClass(Light::kClassID), int(lights.size()));
    for (size_t i = 0; i < lights.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), ObjectToScriptingObject(lights[i]));
    return array;
}

ScriptingArrayPtr ScriptLightProbeGroup_GetProbePositions(ScriptingObjectPtr)
{
    return ScriptingArrayNew(GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "Vector3"), 0);
}
