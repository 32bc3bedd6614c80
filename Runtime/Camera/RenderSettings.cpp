/*
 * Keeps a level's fog, ambient, skybox, halo, flare and spot-cookie settings and pushes them to
 * the device and the shader globals. A setter stores its value and, where something derived
 * depends on it, runs the step that pushes it: ApplyFog, ApplyHaloTexture or the refresh of the
 * lights. Loading runs the same steps. Ambient goes to the device separately, through
 * SetupAmbient. Colours are stored as set and converted to the active colour space when pushed or
 * asked for. The current fog mode is a file-level value, so the settings object applied last
 * decides it.
 */
#include "Camera/RenderSettings.h"

#include "Camera/Light.h"

#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"

#include "Foundation/Math/ColorSpaceConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const uint32_t kRenderSettingsInspectorFlag = 2048;

int g_CurrentFogMode = 0;
// The built-in default spot cookie by instance ID once looked up (-1: the resources lack it).
int g_DefaultSpotCookieID = 0;

void InitializeRenderSettingsClass()
{
    // Data that carries the name m_Ambient loads into m_AmbientLight; without this the stored
    // colour would not be found.
    RegisterFieldNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
    CreateSceneLightList();
}

// The built-in textures need the texture class and a device to upload to.
void PostInitializeRenderSettingsClass()
{
    if (IsClassRegistered(Texture2D::kClassID) && IsGfxDeviceCreated())
        InitializeBuiltinTextures();
}

void CleanupRenderSettingsClass()
{
    DestroySceneLightList();
    CleanupBuiltinTextures();
    g_DefaultSpotCookieID = 0;
    g_CurrentFogMode = 0;
}

ColorRGBAf InActiveColorSpace(const ColorRGBAf& color)
{
    return GetActiveColorSpace() == 1 ? GammaToLinearSpace(color) : color;
}

// Settings made or changed before a device exists (the data builder writes them) push nothing.
void SetBuiltinVector(const char* name, float x, float y, float z, float w)
{
    int index = -1;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || !FindBuiltinVector(name, index))
        return;
    float* vector = device->GetBuiltinValues().GetVector(index);
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
    vector[3] = w;
}

void SetBuiltinVector(const char* name, float value)
{
    SetBuiltinVector(name, value, value, value, value);
}

void SetGlobalTexture(const FastPropertyName& name, Texture* texture)
{
    // A null texture leaves the global as it was, so this cannot clear one.
    Vexil::PropertySheet* global = Vexil::GetGlobalProperties();
    if (global && texture)
        global->SetTexture(name, texture);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(RenderSettings, &InitializeRenderSettingsClass, &PostInitializeRenderSettingsClass,
                                     &CleanupRenderSettingsClass)

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kRenderSettingsInspectorFlag);
    // m_Fog takes a single byte; the padding after it belongs to the stored layout, and dropping
    // it would shift the later fields.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kRenderSettingsInspectorFlag);
    transfer.Transfer(m_FogMode, "m_FogMode", kRenderSettingsInspectorFlag);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kRenderSettingsInspectorFlag);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kRenderSettingsInspectorFlag);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kRenderSettingsInspectorFlag);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kRenderSettingsInspectorFlag);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kRenderSettingsInspectorFlag);
    TRANSFER(m_HaloStrength);
    TRANSFER(m_FlareStrength);
    TRANSFER(m_FlareFadeSpeed);
    TRANSFER(m_HaloTexture);
    TRANSFER(m_SpotCookie);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = 3;
    m_FogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    // Empty references select fallbacks: ApplyHaloTexture uses the built-in halo and
    // GetDefaultSpotCookie the built-in cookie.
    m_SpotCookie = PPtr<Texture2D>();
    m_HaloTexture = PPtr<Texture2D>();
    m_SkyboxMaterial = PPtr<Material>();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    const FastPropertyName kLightTextureB0("_LightTextureB0");
    SetGlobalTexture(kLightTextureB0, GetBuiltinAttenuationTexture());
    ApplyFog();
    ApplyHaloTexture();
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DisableLights(0);
    // Bit 0 of the mode suppresses the light refresh: mode 3 skips it, mode 2 runs it.
    if ((awakeMode & 1) == 0)
        UpdateLightHalosAndFlares();
}

// --- setters

void RenderSettings::SetUseFog(bool fog)
{
    // m_FogMode is left alone, so switching fog back on restores the mode it had.
    m_Fog = fog;
    ApplyFog();
}

void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFog();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFog();
}

ColorRGBAf RenderSettings::GetAmbientLightInActiveColorSpace() const
{
    return InActiveColorSpace(m_AmbientLight);
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateLightHalosAndFlares();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateLightHalosAndFlares();
}

void RenderSettings::SetFlareFadeSpeed(float speed)
{
    m_FlareFadeSpeed = speed;
    UpdateLightHalosAndFlares();
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial.Resolve();
}

void RenderSettings::SetSkyboxMaterial(Material* material)
{
    // Nothing is pushed: the reference is resolved whenever GetSkyboxMaterial is asked.
    m_SkyboxMaterial = PPtr<Material>(material);
}

Texture2D* RenderSettings::GetHaloTexture() const
{
    return m_HaloTexture.Resolve();
}

void RenderSettings::SetHaloTexture(Texture2D* texture)
{
    m_HaloTexture = PPtr<Texture2D>(texture);
    ApplyHaloTexture();
}

void RenderSettings::SetSpotCookie(Texture2D* cookie)
{
    m_SpotCookie = PPtr<Texture2D>(cookie);
}

// --- device state

void RenderSettings::SetupAmbient() const
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // Converted before it is halved; the conversion is not linear, so the other order gives
    // another colour. Without conversion the default 0.2, 0.2, 0.2, 1 reaches the device as 0.1,
    // 0.1, 0.1, 0.5.
    const ColorRGBAf color = InActiveColorSpace(m_AmbientLight);
    device->SetAmbient({color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f});
}

void RenderSettings::ApplyFog() const
{
    // With fog off the mode is 0 and the vectors below take values that leave objects unfogged. A
    // linear (end - d) / (end - start) at distance 100 is (20000 - 100) / 10000 = 1.99, clamped to
    // 1 for fully visible, and a density of 0 makes an exponential exp(0) = 1.
    const int mode = m_Fog ? m_FogMode : 0;
    g_CurrentFogMode = mode;
    SetBuiltinVector("orbel_FogStart", mode == 0 ? 10000.0f : m_LinearFogStart);
    SetBuiltinVector("orbel_FogEnd", mode == 0 ? 20000.0f : m_LinearFogEnd);
    SetBuiltinVector("orbel_FogDensity", mode == 0 ? 0.0f : m_FogDensity);
    const ColorRGBAf color = InActiveColorSpace(m_FogColor);
    SetBuiltinVector("orbel_FogColor", color.r, color.g, color.b, color.a);
}

void RenderSettings::ApplyHaloTexture() const
{
    const FastPropertyName kHaloFalloff("_HaloFalloff");
    Texture2D* texture = m_HaloTexture.Resolve();
    SetGlobalTexture(kHaloFalloff, texture ? texture : GetBuiltinHaloTexture());
}

void RenderSettings::UpdateLightHalosAndFlares()
{
    std::vector<int> lights;
    // Collects IDs first and resolves each at its turn, so a light that has gone by then is
    // skipped instead of being reached through a stale pointer.
    Object::FindAllDerivedObjects(Light::kClassID, &lights, false);
    for (int instanceID : lights)
        if (Light* light = static_cast<Light*>(ResolveInstanceID(instanceID, Light::kClassID)))
        {
            light->UpdateHalo();
            light->UpdateFlare();
        }
}

Texture2D* RenderSettings::GetDefaultSpotCookie() const
{
    if (Texture2D* cookie = m_SpotCookie.Resolve())
        return cookie;
    // The cached ID is resolved again on each call; if that texture is gone, the search below runs
    // anew.
    if (g_DefaultSpotCookieID > 0)
        if (Object* cached = ResolveInstanceID(g_DefaultSpotCookieID, Texture2D::kClassID))
            return static_cast<Texture2D*>(cached);
    BuiltinResources& resources = GetBuiltinResources();
    // A recorded miss (-1) ends the search until the class cleanup resets the ID, while resources
    // that are not ready leave the ID untouched, so a later call tries again.
    if (g_DefaultSpotCookieID < 0 || !resources.IsReady())
        return nullptr;
    Texture2D* soft = resources.GetResource<Texture2D>("Soft.psd");
    g_DefaultSpotCookieID = soft ? soft->GetInstanceID() : -1;
    return soft;
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // Squared-exponential curve from 0, no fog, towards 1: at density 0.01 a distance of 50 gives
    // d = 0.5 and 1 - exp(-0.25), about 0.22, and a distance of 100 gives d = 1 and about 0.63.
    const float d = m_FogDensity * distance;
    return 1.0f - std::exp(-(d * d));
}

RenderSettings* GetRenderSettingsPtr()
{
    return GetManagerOfClass<RenderSettings>(kRenderSettingsIndex);
}

int GetCurrentFogMode()
{
    // The mode ApplyFog set last, 0 while fog is off; readable without a settings object.
    return g_CurrentFogMode;
}
