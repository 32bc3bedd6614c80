/*
 * Starts and stops the state that all shaders share: the global property sheet, the default
 * texture environments, the LOD limit and the links to the device and the parser. While it runs,
 * the device reads sheet values through SheetLookups, which forwards to PropertySheet's static
 * look-ups. InitializeShaderSystem does its work once until CleanupShaderSystem undoes it, and a
 * non-null g_GlobalProperties marks the running state.
 */
#include "Shaders/ShaderSystem.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/PropertySheetLookups.h"

#include <climits>
#include <utility>

namespace Vexil
{
namespace
{
PropertySheet* g_GlobalProperties = nullptr;

// Calls a sheet look-up and hands its source out as the device's plain int.
template<class Result, class... Parameters, class... Arguments>
Result WithSource(int& outSource, Result (*lookup)(Parameters...), Arguments&&... arguments)
{
    // The look-ups take the source as their last parameter and by its own type, so a local
    // receives it and is then converted to the caller's int.
    PropertySource source;
    Result result = lookup(std::forward<Arguments>(arguments)..., source);
    outSource = source;
    return result;
}

// The device reads sheet values through these while the shader system runs.
class SheetLookups : public IPropertySheetLookups
{
public:
    const float* FindValue(const PropertySheet* sheet, FastPropertyName name, int& outSource) override
    {
        return WithSource(outSource, &PropertySheet::FindValueProperty, sheet, name);
    }
    const float* FindVector(const PropertySheet* sheet, FastPropertyName name, int& outSource) override
    {
        return WithSource(outSource, &PropertySheet::FindVectorProperty, sheet, name);
    }
    const float* FindMatrix(const PropertySheet* sheet, FastPropertyName name, int wantedCount, int& outCount, int& outSource) override
    {
        return WithSource(outSource, &PropertySheet::FindMatrixProperty, sheet, name, wantedCount, outCount);
    }
    TexEnv* FindTexEnv(const PropertySheet* sheet, FastPropertyName name, int dimension, int& outSource) override
    {
        return WithSource(outSource, &PropertySheet::FindTexEnvProperty, sheet, name, dimension);
    }
    const ComputeBufferID* FindBuffer(const PropertySheet* sheet, FastPropertyName name, int& outSource) override
    {
        return WithSource(outSource, &PropertySheet::FindBufferProperty, sheet, name);
    }
    void PrepareTexEnvBinding(TexEnv& texEnv, int bindingIndex, const PropertySheet* sheet, TexEnvBinding& out) override
    {
        texEnv.PrepareBinding(bindingIndex, FastPropertyName(), sheet, out);
    }
    TexEnv* SetGlobalTexture(FastPropertyName name, TexEnvTexture* texture) override
    {
        // Outside the running system there is no sheet to hold the texture, so the caller gets
        // null.
        if (!g_GlobalProperties)
            return nullptr;
        g_GlobalProperties->SetTexture(name, texture);
        // Reads back the entry for the name just set, so it can be given a neutral transform
        // below.
        TexEnv* texEnv = g_GlobalProperties->GetTexEnv(name);
        if (!texEnv)
            return nullptr;
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Resets whatever an earlier use of the name left behind: identity matrix, scale 1 and
        // offset 0 leave texture coordinates unchanged.
        texEnv->SetTexGenMode(-1);
        texEnv->SetMatrix(kIdentity);
        texEnv->m_IdentityMatrix = true;
        texEnv->SetScale(1.0f, 1.0f);
        texEnv->SetOffset(0.0f, 0.0f);
        return texEnv;
    }
};
SheetLookups g_SheetLookups;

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
    // Shader constructors may call this many times. Without the check a later call would replace
    // the global sheet and lift a LOD limit already set.
    if (g_GlobalProperties)
        return;
    g_GlobalProperties = new PropertySheet();
    ResetDefaultTexEnvs();
    // The largest int, so no shader is held back until a limit is set.
    SetGlobalMaximumShaderLODValue(INT_MAX);
    SetPropertySheetLookups(&g_SheetLookups);
    // Program creation names the shader being built in its warnings.
    SetParsedShaderNameListener(&SetCurrentShaderName);
}

void CleanupShaderSystem()
{
    // Detaches the look-ups only if they are still the installed ones.
    if (GetPropertySheetLookups() == &g_SheetLookups)
        SetPropertySheetLookups(nullptr);
    if (g_GlobalProperties)
        g_GlobalProperties->Release();
    // Must become null, or the next start would return early and leave a released sheet in use.
    g_GlobalProperties = nullptr;
    ResetDefaultTexEnvs();
    ClearParsedShaderName();
    SetParsedShaderNameListener(nullptr);
    CleanupShaderNameRegistries();
}

PropertySheet* GetGlobalProperties()
{
    return g_GlobalProperties;
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    // A dimension outside 0 to kTexDimCount - 1 gets entry 0, so the reference is valid for any
    // input.
    return DefaultTexEnvs()[dimension >= 0 && dimension < kTexDimCount ? dimension : 0];
}
}
