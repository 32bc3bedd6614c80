/*
 * Carries a script's array of LOD values into a native LODGroup. The managed layout of one value
 * is resolved once and cached in gLOD, then each element is read in place, clamped and checked
 * against the level before it. The group is changed only after the whole array has passed, so a
 * refused array leaves its old levels standing.
 */
#include "Camera/Bindings/LODGroupBindings.h"

#include "Camera/LODGroup.h"
#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Renderers/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The managed LOD value: its size in an array and where its two fields lie in the value.
struct LODLayout
{
    ScriptingClassPtr klass = nullptr;
    int size = 0;
    int height = -1;
    int renderers = -1;

    // The class pointer doubles as the "resolved" mark and is set last. A failed lookup leaves it
    // null, so the next call tries again.
    bool Resolve()
    {
        if (klass != nullptr)
            return true;
        ScriptingClassPtr found = GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "LOD");
        if (found == nullptr)
            return false;
        // Field offsets of a value type count the object header of its boxed form.
        const int header = int(2 * sizeof(void*));
        // On a 64-bit runtime the header is 16 bytes, so a reported offset of 16 becomes 0, the
        // start of the value.
        height = ScriptingClassGetFieldOffset(found, "screenRelativeTransitionHeight") - header;
        renderers = ScriptingClassGetFieldOffset(found, "renderers") - header;
        size = ScriptingClassGetValueSize(found);
        if (height < 0 || renderers < 0 || size <= 0)
            return false;
        klass = found;
        return true;
    }
};
LODLayout gLOD;

// Screen fractions: NaN counts as 0, as in a group read from a file.
float ClampHeight(float height)
{
    // NaN needs its own test: comparisons with it are false, so it would slip through the clamp
    // and the ordering check.
    if (std::isnan(height) || height < 0.0f)
        return 0.0f;
    return std::min(height, 1.0f);
}
} // namespace

void ScriptLODGroup_RecalculateBounds(LODGroup* self)
{
    self->RecalculateBounds();
}

void ScriptLODGroup_SetLODS(ScriptingObjectPtr self, ScriptingArrayPtr levels)
{
    int count = ScriptingArrayLength(levels);
    if (count > kMaximumLODLevels)
    {
        count = kMaximumLODLevels;
        WarningStringMsg("SetLODs: Attempting to set more then the maximum number of LODS (%i) clamping", int(kMaximumLODLevels));
    }
    std::vector<LOD> lods(static_cast<size_t>(count));
    if (count > 0 && !gLOD.Resolve())
        return;
    for (int i = 0; i < count; ++i)
    {
        const char* value = static_cast<const char*>(ScriptingArrayElementAddress(levels, i, gLOD.size));
        float height;
        std::memcpy(&height, value + gLOD.height, sizeof(height));
        LOD& lod = lods[size_t(i)];
        lod.screenRelativeHeight = ClampHeight(height);
        // Heights must fall strictly, after clamping: 0.6, 0.3, 0.3 fails at the third level, and
        // 1.5, 1.2 fails at the second because both become 1.
        if (i >= 1 && lod.screenRelativeHeight >= lods[size_t(i - 1)].screenRelativeHeight)
        {
            ErrorString("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a higher detail LOD level.");
            return;
        }
        ScriptingArrayPtr renderers;
        std::memcpy(&renderers, value + gLOD.renderers, sizeof(renderers));
        const int rendererCount = ScriptingArrayLength(renderers);
        lod.renderers.resize(size_t(rendererCount));
        for (int j = 0; j < rendererCount; ++j)
            lod.renderers[size_t(j)].renderer = PPtr<Renderer>(ScriptingObjectToNative<Renderer>(ScriptingArrayGetObjectElement(renderers, j)));
    }
    LODGroup* group = ScriptingObjectToNativeOrThrow<LODGroup>(self);
    if (group == nullptr)
        return;
    // The bounds are recalculated after the new levels are in place, so that they cover the new
    // renderers.
    group->SetLODs(lods);
    group->RecalculateBounds();
}

void ScriptLODGroup_ForceLOD(LODGroup* self, int index)
{
    self->ForceLOD(index);
}
