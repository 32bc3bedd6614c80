#include "GfxDevice/PropertySheetLookups.h"

namespace
{
IPropertySheetLookups* g_PropertySheetLookups = nullptr;
}

IPropertySheetLookups::~IPropertySheetLookups() = default;

void SetPropertySheetLookups(IPropertySheetLookups* lookups)
{
    g_PropertySheetLookups = lookups;
}

IPropertySheetLookups* GetPropertySheetLookups()
{
    return g_PropertySheetLookups;
}
