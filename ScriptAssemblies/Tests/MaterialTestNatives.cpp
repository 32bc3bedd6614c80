/*
 * Gives material and shader tests what they need from the engine: services, registered shaders, an
 * sRGB override, and views of global properties, buffers and keywords. Property names arrive as
 * managed strings and are turned into property IDs before the sheets are searched. The last
 * functions read the pass state recorded by a script's SetPass and can draw a mesh with it.
 */
#include "MaterialTestNatives.h"

#include "Shaders/Bindings/ShaderBindings.h"
#include "Shaders/Bindings/ShaderPropertyBindings.h"

#include "Foundation/Math/Matrix4x4.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/ShaderSystem.h"

namespace
{
// Device services that report sRGB formats, so the player's colour space decides; everything
// else is asked of the services they replace.
class SRGBCapabilityOverride : public IGfxDeviceServices
{
public:
    // Not owned. Set before this object is installed, because the other calls are forwarded to it.
    IGfxDeviceServices* replaced = nullptr;
    bool IsGfxDeviceCreated() override { return replaced != nullptr && replaced->IsGfxDeviceCreated(); }
    bool HasSRGBFormats() override { return true; }
    void ReapplyScreenResolution() override
    {
        if (replaced != nullptr)
            replaced->ReapplyScreenResolution();
    }
};
SRGBCapabilityOverride gSRGBOverride;
// Tells whether the override is installed now, so that installing and removing it stay paired.
bool gSRGBOverridden = false;

FastPropertyName MaterialTestProperty(ScriptingObjectPtr name)
{
    // The managed string is passed as a plain object pointer and must really be a string, as the
    // cast does not check it.
    FastPropertyName property;
    property.index = ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(name));
    return property;
}
} // namespace

void StartMaterialTestServices()
{
    Vexil::InitializeShaderSystem();
}

void MaterialTest_AddBlendShapeChannel(Mesh* mesh, const std::string& name)
{
    if (mesh == nullptr)
        return;
    // The channel gets a name only; no frames or vertices are added here. A name used before gives
    // a second channel.
    MeshBlendShapeChannel channel;
    channel.name.Assign(name.c_str(), kMemGeometry);
    mesh->GetBlendShapeData().channels.push_back(channel);
}

void MaterialTest_RegisterShader(Shader* shader, const std::string& name)
{
    ScriptMapper* mapper = GetScriptMapper();
    // Makes the script mapper on first use and puts it in the manager context, where later calls
    // find it. This happens even for a null shader, which is then not registered.
    if (mapper == nullptr)
    {
        mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, mapper);
    }
    if (shader != nullptr)
        mapper->AddShader(PPtr<Shader>(shader), name);
}

void MaterialTest_OverrideSRGBCapability(bool hasSRGB)
{
    // A repeated call with the same value changes nothing. Without the flag, a second install
    // would save the override as its own replaced services, and IsGfxDeviceCreated would then call
    // itself without end.
    if (hasSRGB && !gSRGBOverridden)
    {
        gSRGBOverride.replaced = GetGfxDeviceServices();
        SetGfxDeviceServices(&gSRGBOverride);
        gSRGBOverridden = true;
    }
    else if (!hasSRGB && gSRGBOverridden)
    {
        // Puts back the services saved at install time, so anything installed over the override in
        // between is dropped too.
        SetGfxDeviceServices(gSRGBOverride.replaced);
        gSRGBOverridden = false;
    }
}

void MaterialTest_GlobalVector(ScriptingObjectPtr name, ColorRGBAf* value)
{
    *value = {0.0f, 0.0f, 0.0f, 0.0f};
    const Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties();
    if (sheet == nullptr)
        return;
    FastPropertyName property;
    property.index = ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(name));
    const auto found = sheet->GetVectorsMap().find(property);
    // The zeros written at the start stay when there is no sheet or no such vector, so a missing
    // property looks the same as one set to zero.
    if (found != sheet->GetVectorsMap().end())
        *value = {found->second.x, found->second.y, found->second.z, found->second.w};
}

float MaterialTest_GlobalFloat(ScriptingObjectPtr name)
{
    const Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties();
    if (sheet == nullptr)
        return 0.0f;
    FastPropertyName property;
    property.index = ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(name));
    // Looks in the float map alone; a name stored as another kind of property reads as 0.
    const auto found = sheet->GetFloatsMap().find(property);
    return found != sheet->GetFloatsMap().end() ? found->second : 0.0f;
}

int MaterialTest_GlobalBuffer(ScriptingObjectPtr name)
{
    const Vexil::PropertySheet* sheet = Vexil::GetGlobalProperties();
    // 0 stands for a missing sheet here; otherwise the sheet's own answer is passed on.
    return sheet != nullptr ? sheet->GetBuffer(MaterialTestProperty(name)) : 0;
}

int MaterialTest_MaterialBuffer(Material* material, ScriptingObjectPtr name)
{
    // Reads the material's own sheet and does not fall back to the global one, so a buffer set
    // only globally is not looked up here.
    const Vexil::PropertySheet* sheet = material != nullptr ? material->GetPropertySheet() : nullptr;
    return sheet != nullptr ? sheet->GetBuffer(MaterialTestProperty(name)) : 0;
}

bool MaterialTest_GlobalKeywordEnabled(const std::string& keyword)
{
    return GlobalShaderKeywords.IsEnabled(GetShaderKeywordIndex(keyword));
}

int MaterialTest_RecordedPassShader()
{
    return GetScriptSetPassState().shaderInstanceID;
}

bool MaterialTest_RecordedPassHasChannels()
{
    // MaterialTest_DrawWithRecordedPass needs these channels and refuses to draw without them.
    return GetScriptSetPassState().channels != nullptr;
}

// Applies no pass itself: it draws with whatever device state the script's SetPass left, so that
// call must come first.
bool MaterialTest_DrawWithRecordedPass(Mesh* mesh, int width, int height)
{
    const ScriptSetPassState& state = GetScriptSetPassState();
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The shader is looked up again by its ID, so a pass whose shader no longer resolves is
    // refused before its channels are used.
    if (device == nullptr || mesh == nullptr || state.channels == nullptr || PPtr<Shader>(state.shaderInstanceID).Resolve() == nullptr)
        return false;
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetViewport(0, 0, width, height);
    // With all three matrices at identity, a shader that transforms by them takes mesh positions
    // as clip coordinates. At a width of 200, x = 0.5 lands at pixel (0.5 + 1) / 2 * 200 = 150.
    // The viewport and matrices are not restored afterwards.
    device->SetWorldMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetProjectionMatrix(identity);
    // Only submesh 0 is drawn; true means the draw was issued, not that pixels were covered.
    DrawMeshSubmesh(*state.channels, *mesh, 0);
    return true;
}
