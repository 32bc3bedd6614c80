/*
 * Turns number and vector references into plain floats, using look-ups that another module
 * installs in a single global pointer. A literal reference needs no look-ups; a property reference
 * asks them and falls back to zero.
 */
#include "GfxDevice/PropertySheetLookups.h"

namespace
{
IPropertySheetLookups* g_PropertySheetLookups = nullptr;
}

IPropertySheetLookups::~IPropertySheetLookups() = default;
TexEnv* IPropertySheetLookups::SetGlobalTexture(FastPropertyName, TexEnvTexture*) { return nullptr; }

void SetPropertySheetLookups(IPropertySheetLookups* lookups)
{
    // Only the pointer is kept and nothing is deleted here, so the installer must clear the slot
    // before its object goes away.
    g_PropertySheetLookups = lookups;
}

IPropertySheetLookups* GetPropertySheetLookups()
{
    return g_PropertySheetLookups;
}

float ResolveFloatRef(const Vexil::FloatRef& value, const Vexil::PropertySheet* sheet)
{
    if (value.ID == -1)
        return value.val;
    FastPropertyName name;
    name.index = value.ID;
    int source = 0;
    const float* found = g_PropertySheetLookups ? g_PropertySheetLookups->FindValue(sheet, name, source) : nullptr;
    return found ? *found : 0.0f;
}

void ResolveVectorRef(const Vexil::VectorRef& value, const Vexil::PropertySheet* sheet, float out[4])
{
    if (value.ID == -1)
    {
        // Each component carries its own ID, so literals and float properties can be mixed in one
        // vector.
        out[0] = ResolveFloatRef(value.r, sheet);
        out[1] = ResolveFloatRef(value.g, sheet);
        out[2] = ResolveFloatRef(value.b, sheet);
        out[3] = ResolveFloatRef(value.a, sheet);
        return;
    }
    FastPropertyName name;
    name.index = value.ID;
    int source = 0;
    const float* found = g_PropertySheetLookups ? g_PropertySheetLookups->FindVector(sheet, name, source) : nullptr;
    for (int i = 0; i < 4; ++i)
        out[i] = found ? found[i] : 0.0f;
}
