#include "Shaders/ShaderSystem.h"
#include "Shaders/PropertySheet.h"

namespace Vexil
{
namespace
{
PropertySheet* g_GlobalProperties = nullptr;

// Never linked to a texture, so they can live in static storage; a start and a clean-up
// each return them to their first state.
TexEnv* DefaultTexEnvs()
{
    static TexEnv s_Defaults[kTexDimCount] = {TexEnv(0), TexEnv(1), TexEnv(2), TexEnv(3), TexEnv(4), TexEnv(5)};
    return s_Defaults;
}

void ResetDefaultTexEnvs()
{
    TexEnv* defaults = DefaultTexEnvs();
    for (int dimension = 0; dimension < kTexDimCount; ++dimension)
        defaults[dimension] = TexEnv(dimension);
}
}

void InitializeShaderSystem()
{
    if (g_GlobalProperties)
        return;
    g_GlobalProperties = new PropertySheet();
    ResetDefaultTexEnvs();
}

void CleanupShaderSystem()
{
    if (g_GlobalProperties)
        g_GlobalProperties->Release();
    g_GlobalProperties = nullptr;
    ResetDefaultTexEnvs();
    CleanupPropertyNames();
}

PropertySheet* GetGlobalProperties()
{
    return g_GlobalProperties;
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    return DefaultTexEnvs()[dimension >= 0 && dimension < kTexDimCount ? dimension : 0];
}
}
