/*
 * Keeps a light's stored settings and the values rendering reads from them in step. Setters store
 * a value, drop the cached fixed-function record where it depends on that value, and call
 * UpdateDerived, which picks the light texture, matrix kind and keyword, computes the final colour
 * and spot terms, and then refreshes the halo and flare. The halo and flare read the cached world
 * position, so the transform cache has to be refreshed before them. The render-side methods turn
 * the derived values into device state, shader globals and keywords. Running lights are linked
 * through a node inside each light into one global circular list, which owns none of them.
 */
#include "Camera/Light.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/Halo.h"
#include "Camera/RenderSettings.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture.h"
#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Math/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Null until CreateSceneLightList runs and again after DestroySceneLightList, so users of
// GetSceneLightList check for null.
SceneLightList* g_SceneLightList = nullptr;

// Serialized fields that carry the "shown in the inspector" flag.
const uint32_t kInspectorFlag = 2048;
const uint32_t kHideInInspector = 8388608;

void HandleLightTransformChanged(Object* receiver, int, MessageData&)
{
    // The cast relies on the handler being registered under Light::kClassID.
    static_cast<Light*>(receiver)->OnTransformChanged();
}

void InitializeLightClass()
{
    RegisterMessageHandler(Light::kClassID, kOnTransformChanged, &HandleLightTransformChanged, kMessageParamInt);
}

// A light value into [low, high]; NaN counts as 0 (then clamped), as it would otherwise spread
// through the final colour, the spot terms and the shadow maps.
const float kUnbounded = std::numeric_limits<float>::infinity();
float ClampLightValue(float value, float low, float high)
{
    // NaN has to be tested first: both comparisons inside std::clamp fail for it, so it would come
    // back unchanged. A NaN spot angle with limits 1 and 179 becomes 0 and then 1.
    return std::clamp(std::isnan(value) ? 0.0f : value, low, high);
}

// The light keyword indices are the first five of the keyword registry.
const int kLightKeywords[5] = {kKeywordSpot, kKeywordDirectional, kKeywordDirectionalCookie, kKeywordPoint, kKeywordPointCookie};
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Light, &InitializeLightClass, nullptr, nullptr)

template<class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", kInspectorFlag);
    TRANSFER(m_Resolution);
    TRANSFER(m_Strength);
    TRANSFER(m_Bias);
    TRANSFER(m_Softness);
    TRANSFER(m_SoftnessFade);
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    // The base fields come first, and the order of the calls below is the order of the data, so
    // moving one changes the serialized layout.
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", kInspectorFlag);
    transfer.Transfer(m_Color, "m_Color", kInspectorFlag);
    TRANSFER(m_Intensity);
    transfer.Transfer(m_Range, "m_Range", kInspectorFlag);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kInspectorFlag);
    TRANSFER(m_CookieSize);
    TRANSFER(m_Shadows);
    TRANSFER(m_Cookie);
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kInspectorFlag);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kHideInInspector);
    // The two bools above can leave the stream off its alignment boundary, so it is padded before
    // the flare reference.
    transfer.Align();
    TRANSFER(m_Flare);
    TRANSFER(m_RenderMode);
    TRANSFER(m_CullingMask);
    TRANSFER(m_Lightmapping);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Light)

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // Until RefreshTransformCache fills the matrix, the light sits at the origin and GetForward
    // gives (0, 0, 1).
    m_WorldToLight.SetIdentity();
    // The back pointer lets a list walk get from a link to its light. Only the list's head has a
    // null one, which is what ends a walk.
    m_ListNode.light = this;
}

Light::~Light()
{
    // The link is part of the light's own memory, so its neighbours must stop pointing at it
    // before that memory goes. Each of the three calls does nothing harmful when there is nothing
    // to give back.
    SceneLightList::Remove(*this);
    RemoveHalo();
    RemoveFlare();
}

void Light::Reset()
{
    Super::Reset();
    m_Color = {1, 1, 1, 1};
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    // These two match the 30 degree angle above: the cotangent and the inverse cosine of the 15
    // degree half angle.
    m_SpotCotangent = 3.7320508f;
    m_SpotInverseCosine = 1.0352762f;
    m_RenderMode = kLightRenderModeAuto;
    m_DrawHalo = false;
    m_Type = kLightTypePoint;
    m_Lightmapping = 1;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Shadows.Reset();
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie.Resolve())
    {
        const bool isCube = cookie->GetClassID() == Cubemap::kClassID;
        // A point light takes only a cube map and the other types take anything but a cube map; a
        // mismatch drops the cookie. The square rule applies to 2D spot cookies alone, so a 256 x
        // 128 texture stays on a directional light but is dropped from a spot light with an error.
        if (isCube != (m_Type == kLightTypePoint))
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightTypeSpot && cookie->GetDimension() == kTexDim2D && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = ClampLightValue(m_Range, 0.0f, kUnbounded);
    // The half angle thus stays between 0.5 and 89.5 degrees, where neither the sine nor the
    // cosine that UpdateDerived divides by is zero.
    m_SpotAngle = ClampLightValue(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = ClampLightValue(m_CookieSize, 0.0f, kUnbounded);
    m_Shadows.m_Bias = ClampLightValue(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = ClampLightValue(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = ClampLightValue(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // This must come before UpdateDerived, which hands the cached position to the halo and flare.
    // A light that is not running is skipped here, as AddToManager refreshes the cache when it
    // starts.
    if ((awakeMode & 1) == 0 && GetEnabled() && IsActiveInHierarchy())
        RefreshTransformCache();
    InvalidateFixedFunction();
    UpdateDerived();
}

void Light::AddToManager()
{
    // Transform changes are not cached while the light is out of the manager, so the position may
    // be stale here and is read again before the halo and flare use it.
    RefreshTransformCache();
    // Without a scene list the light is simply not linked; its halo and flare are still updated.
    if (SceneLightList* list = GetSceneLightList())
        list->Add(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    SceneLightList::Remove(*this);
    RemoveHalo();
    RemoveFlare();
}

void Light::RefreshTransformCache()
{
    Transform* transform = GetComponent<Transform>();
    // Without a transform the cached position and matrix keep their last values.
    if (!transform)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_WorldPosition = position;
    // Only position and rotation go in, not scale, so the matrix is rigid. GetForward depends on
    // this to read a unit direction straight from the third row.
    m_WorldToLight.MakeInversePositionRotation(position, rotation);
}

void Light::OnTransformChanged()
{
    // Only a light in the manager pays for the refresh, and UpdateDerived then moves its halo and
    // flare. The fixed-function record is dropped either way, since it holds the position and
    // direction.
    if (IsAddedToManager())
    {
        RefreshTransformCache();
        UpdateDerived();
    }
    InvalidateFixedFunction();
}

// --- setters

void Light::SetType(int type)
{
    // The fixed-function record copies the type, colour, range and spot angle, so a setter that
    // changes one of them must invalidate it as well as update the derived values.
    m_Type = type;
    InvalidateFixedFunction();
    UpdateDerived();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    InvalidateFixedFunction();
    UpdateDerived();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = ClampLightValue(intensity, 0.0f, 8.0f);
    InvalidateFixedFunction();
    UpdateDerived();
}

void Light::SetRange(float range)
{
    m_Range = ClampLightValue(range, 0.0f, kUnbounded);
    InvalidateFixedFunction();
    UpdateDerived();
}

void Light::SetSpotAngle(float angle)
{
    // The raw angle is stored first and CheckConsistency brings it into range, so 200 becomes 179.
    // That has to happen before UpdateDerived takes its sine and cosine.
    m_SpotAngle = angle;
    CheckConsistency();
    InvalidateFixedFunction();
    UpdateDerived();
}

void Light::SetCookieSize(float size)
{
    m_CookieSize = size;
    CheckConsistency();
    InvalidateFixedFunction();
    UpdateDerived();
}

Texture* Light::GetCookie() const
{
    return m_Cookie.Resolve();
}

void Light::SetCookie(Texture* cookie)
{
    const PPtr<Texture> reference(cookie);
    if (reference == m_Cookie)
        return;
    m_Cookie = reference;
    // This may clear the reference just stored, for instance a 2D texture on a point light, so
    // GetCookie can return null afterwards. It runs before UpdateDerived so that the fallback
    // texture is then chosen. The fixed-function record holds nothing of the cookie and stays
    // valid.
    CheckConsistency();
    UpdateDerived();
}

bool Light::SetRenderMode(int mode)
{
    // Negative modes are refused too, and the cached record is left alone in that case.
    if (mode < 0 || mode > 2)
        return false;
    m_RenderMode = mode;
    InvalidateFixedFunction();
    return true;
}

void Light::SetActuallyLightmapped(bool value)
{
    if (value == m_ActuallyLightmapped)
        return;
    m_ActuallyLightmapped = value;
    InvalidateFixedFunction();
}

// --- derived values

void Light::UpdateDerived()
{
    // The keyword numbers set below are indices into kLightKeywords: 0 spot, 1 directional, 2
    // directional with cookie, 3 point, 4 point with cookie. Textures are kept as instance IDs,
    // with 0 for none.
    Texture* cookie = m_Cookie.Resolve();
    switch (m_Type)
    {
        case kLightTypePoint:
        {
            // A point light without a cookie samples the built-in attenuation texture instead,
            // using the same matrix kind but a different keyword.
            Texture* attenuation = GetBuiltinAttenuationTexture();
            m_LightTexture = cookie ? cookie->GetInstanceID() : (attenuation ? attenuation->GetInstanceID() : 0);
            m_TextureMatrixKind = kLightMatrixPoint;
            m_LightKeyword = cookie ? 4 : 3;
            break;
        }
        case kLightTypeDirectional:
            m_LightTexture = cookie ? cookie->GetInstanceID() : 0;
            m_TextureMatrixKind = cookie ? kLightMatrixDirectionalCookie : kLightMatrixNone;
            m_LightKeyword = cookie ? 2 : 1;
            break;
        case kLightTypeSpot:
        {
            // Without a cookie of its own a spot light takes the render settings' default cookie.
            if (!cookie)
                if (const RenderSettings* settings = GetRenderSettingsPtr())
                    cookie = settings->GetDefaultSpotCookie();
            m_LightTexture = cookie ? cookie->GetInstanceID() : 0;
            m_TextureMatrixKind = kLightMatrixSpot;
            m_LightKeyword = 0;
            break;
        }
        // Area lights and unknown types keep the texture, matrix kind and keyword they had before.
        default:
            break;
    }
    // The colour is converted before intensity is applied, so intensity scales linear values when
    // the colour space is 1. Alpha is never converted. Nothing is clamped: without conversion, a
    // channel of 0.5 at intensity 8 gives 4.0.
    const ColorRGBAf color = GetActiveColorSpace() == 1 ? GammaToLinearSpace(m_Color) : m_Color;
    m_FinalColor = {color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity, m_Color.a * m_Intensity};
    // Full angle in degrees to half angle in radians: 30 gives about 0.2618, hence a cotangent of
    // about 3.732 and an inverse cosine of about 1.035.
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * 2.0f * kPI;
    m_SpotCotangent = std::cos(halfAngle) / std::sin(halfAngle);
    m_SpotInverseCosine = 1.0f / std::cos(halfAngle);
    // These come last because the flare is given the final colour computed above.
    UpdateHalo();
    UpdateFlare();
}

void Light::UpdateHalo()
{
    HaloManager* manager = GetHaloManager();
    if (m_DrawHalo && GetEnabled() && IsActiveInHierarchy() && manager != nullptr)
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float strength = settings ? settings->GetHaloStrength() : 0.5f;
        // Handle 0 means no halo. One is requested only when none is held, so repeated updates
        // reuse the same record; if the manager returns 0, the next update tries again.
        if (m_HaloHandle == 0)
            m_HaloHandle = manager->AddHalo();
        if (m_HaloHandle == 0)
            return;
        // The halo works from the stored colour, not the final one, so no colour space conversion
        // applies. With strength 0.5, intensity 1 and white at alpha 1, every channel becomes 0.5
        // x 255 + 0.5 = 128.
        const float scale = strength * m_Intensity * m_Color.a;
        auto toByte = [scale](float c) { return uint8_t(std::clamp(c * scale, 0.0f, 1.0f) * 255.0f + 0.5f); };
        const ColorRGBA32 color{toByte(m_Color.r), toByte(m_Color.g), toByte(m_Color.b), toByte(m_Color.a)};
        const unsigned layer = GetGameObject().GetLayer();
        // The layer becomes a one-bit mask, and a layer of 32 or more gives 0, because shifting a
        // 32-bit value that far is undefined.
        manager->UpdateHalo(m_HaloHandle, m_WorldPosition, color, strength * m_Range, layer < 32 ? int(1u << layer) : 0);
    }
    else
        RemoveHalo();
}

void Light::RemoveHalo()
{
    if (m_HaloHandle != 0)
        if (HaloManager* manager = GetHaloManager())
            manager->DeleteHalo(m_HaloHandle);
    // The handle is forgotten even when the manager no longer exists, so a later call does not try
    // to delete it again.
    m_HaloHandle = 0;
}

void Light::UpdateFlare()
{
    Flare* flare = m_Flare.Resolve();
    if (flare == nullptr || !GetEnabled() || !IsActiveInHierarchy())
    {
        RemoveFlare();
        return;
    }
    FlareManager& manager = GetFlareManager();
    // Here -1 means no flare, unlike the halo's 0.
    if (m_FlareHandle == -1)
        m_FlareHandle = manager.AddFlare();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const bool directional = m_Type == kLightTypeDirectional;
    const unsigned layer = GetGameObject().GetLayer();
    // A directional light has no meaningful position, so its forward direction goes in that
    // argument and the flag tells the manager which it is. Without render settings, strength 1 and
    // fade speed 3 are used.
    manager.UpdateFlare(m_FlareHandle, flare, directional ? GetForward() : m_WorldPosition, directional, settings ? settings->GetFlareStrength() : 1.0f,
                        m_FinalColor, settings ? settings->GetFlareFadeSpeed() : 3.0f, layer < 32 ? 1u << layer : 0u, 6u);
}

void Light::RemoveFlare()
{
    if (m_FlareHandle != -1)
        GetFlareManagerWithoutMaterial().DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

Flare* Light::GetFlare() const
{
    return m_Flare.Resolve();
}

void Light::SetFlare(Flare* flare)
{
    const PPtr<Flare> reference(flare);
    if (reference == m_Flare)
        return;
    m_Flare = reference;
    // A light that is not running only stores the reference, and AddToManager registers it later.
    // On a running light a null flare makes UpdateFlare give the record back.
    if (GetEnabled() && IsActiveInHierarchy())
        UpdateFlare();
}

Matrix4x4f Light::GetLightToWorldMatrix() const
{
    Matrix4x4f lightToWorld;
    // The inverse is computed on every call, so hold on to the result when it is needed
    // repeatedly.
    InvertAffineMatrix4x4(m_WorldToLight, lightToWorld);
    return lightToWorld;
}

bool Light::IsValidToRender() const
{
    // A NaN from a file would spread through every colour and importance it reaches.
    if (std::isnan(m_Intensity))
        return false;
    switch (m_Type)
    {
        case kLightTypeSpot: return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
        case kLightTypePoint: return m_Range >= 1e-8f;
        default: return true;
    }
}

int Light::GetShadowResolution() const
{
    // An explicit resolution wins over the quality level; with neither available the result is 0.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().shadowResolution : 0;
}

const FixedFunctionLight& Light::GetFixedFunctionLight()
{
    // The record is built on first use after an invalidation. The returned reference is to the
    // light's own member, so a later rebuild changes what it shows.
    if (m_FixedFunctionValid)
        return m_FixedFunction;
    FixedFunctionLight& record = m_FixedFunction;
    record.type = m_Type;
    const Vector3f forward = GetForward();
    switch (m_Type)
    {
        case kLightTypeSpot:
            record.position = {m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f};
            record.spotDirection = {forward.x, forward.y, forward.z, 0.0f};
            record.spotAngle = m_SpotAngle;
            record.quadraticAttenuation = LightQuadraticAttenuation(m_Range);
            break;
        case kLightTypeDirectional:
            // For a directional light the position slot holds the forward direction, with w = 0
            // marking a direction rather than a point. The spot angle of -1 marks a light without
            // a cone.
            record.position = {forward.x, forward.y, forward.z, 0.0f};
            record.spotDirection = {1, 0, 0, 0};
            record.quadraticAttenuation = 0.0f;
            record.spotAngle = -1.0f;
            break;
        case kLightTypePoint:
            record.position = {m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f};
            record.spotDirection = {1, 0, 0, 0};
            record.quadraticAttenuation = LightQuadraticAttenuation(m_Range);
            record.spotAngle = -1.0f;
            break;
        case kLightTypeArea:
            break;
        default:
            // The record is still marked valid below, so this is logged once per invalidation
            // rather than on every request.
            ErrorStringObject("Unsupported light type", GetInstanceID());
            break;
    }
    record.color = m_FinalColor;
    record.range = m_Range;
    m_FixedFunctionValid = true;
    return record;
}

void Light::SetupFixedFunctionLight(int index, float scale)
{
    const FixedFunctionLight& record = GetFixedFunctionLight();
    GfxLight light;
    light.position[0] = record.position.x;
    light.position[1] = record.position.y;
    light.position[2] = record.position.z;
    light.spotDirection[0] = record.spotDirection.x;
    light.spotDirection[1] = record.spotDirection.y;
    light.spotDirection[2] = record.spotDirection.z;
    light.color[0] = record.color.r * scale;
    light.color[1] = record.color.g * scale;
    light.color[2] = record.color.b * scale;
    // Alpha is left unscaled here, whereas SetLightColorAndTexture scales all four channels. The
    // scale is applied to the copy, so the cached record serves calls with different scales.
    light.color[3] = record.color.a;
    light.range = record.range;
    light.quadAtten = record.quadraticAttenuation;
    light.spotAngle = record.spotAngle;
    light.type = record.type;
    GetGfxDevice().SetLight(index, light);
}

void Light::SetLightColorAndTexture(float scale) const
{
    GfxDevice& device = GetGfxDevice();
    int index = -1;
    if (FindBuiltinVector("_LightColor0", index))
    {
        float* color = device.GetBuiltinValues().GetVector(index);
        color[0] = m_FinalColor.r * scale;
        color[1] = m_FinalColor.g * scale;
        color[2] = m_FinalColor.b * scale;
        color[3] = m_FinalColor.a * scale;
    }
    // Looked up on each call: the name registry starts afresh with the shader system.
    const FastPropertyName kLightTexture0("_LightTexture0");
    Texture* texture = static_cast<Texture*>(ResolveInstanceID(m_LightTexture, Texture::kClassID));
    Vexil::PropertySheet* global = Vexil::GetGlobalProperties();
    // When the texture does not resolve, the global sheet is not touched and keeps whatever was
    // set before.
    if (texture && global)
        global->SetTexture(kLightTexture0, texture);
}

void Light::SetLightKeyword() const
{
    // An earlier light may have left another of these keywords on, so all five are switched off
    // before one is enabled.
    for (int keyword : kLightKeywords)
        GlobalShaderKeywords.Disable(keyword);
    GlobalShaderKeywords.Enable(kLightKeywords[std::clamp(m_LightKeyword, 0, 4)]);
}

bool Light::ComputeLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    switch (m_TextureMatrixKind)
    {
        case kLightMatrixDirectionalCookie:
        {
            // A size of 0 gives a scale of 0 instead of a division by zero, and every point then
            // maps to the cookie's centre. With size 10, a point 5 units to the side of the
            // light's axis maps to 5 / 10 + 0.5 = 1.0, the cookie's edge.
            const float s = m_CookieSize > 0.0f ? 1.0f / m_CookieSize : 0.0f;
            Matrix4x4f m;
            m.MakeTranslation({0.5f, 0.5f, 0.0f});
            m.Scale({s, s, 0.0f});
            m.MultiplyInPlace(worldToLight);
            out = m;
            return true;
        }
        case kLightMatrixPoint:
        case kLightMatrixSpot:
        {
            // Distances become fractions of the range: with range 10, a point 5 units away ends up
            // at length 0.5.
            const float s = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
            Matrix4x4f m;
            m.SetIdentity();
            if (m_TextureMatrixKind == kLightMatrixSpot)
            {
                // w' = 2 tan(h) z: the fourth row is (0, 0, 2 / cotangent, 0).
                m.m_Data[15] = 0.0f;
                // Storage is column by column, so index 11 is the fourth row's z entry, and
                // clearing index 15 removes the identity's constant w. On the cone's edge x = z
                // tan(h), so x / w' = 0.5 whatever the distance; the cone therefore fills -0.5 to
                // 0.5 after the divide.
                m.m_Data[11] = 2.0f / m_SpotCotangent;
            }
            m.Scale({s, s, s});
            m.MultiplyInPlace(worldToLight);
            out = m;
            return true;
        }
        default:
            // The output matrix is not written in this case.
            return false;
    }
}

// --- the scene light list

SceneLightList::SceneLightList()
{
    // An empty list is a head linked to itself, so Add and Remove need no special case for the
    // first or last light, and First returns the head's null light.
    m_Head.previous = m_Head.next = &m_Head;
}

SceneLightList::~SceneLightList()
{
    LightListNode* node = m_Head.next;
    while (node != &m_Head)
    {
        LightListNode* next = node->next;
        // Clearing both links lets a light outlive the list: its own destructor then finds a null
        // next in Remove and returns without touching the freed head. The next pointer is saved
        // first because this line wipes it.
        node->previous = node->next = nullptr;
        node = next;
    }
}

void SceneLightList::Add(Light& light)
{
    // Linking a node that is already in the ring would break the ring. A light added again
    // therefore moves to the end.
    Remove(light);
    LightListNode& node = light.m_ListNode;
    node.previous = m_Head.previous;
    node.next = &m_Head;
    m_Head.previous->next = &node;
    m_Head.previous = &node;
}

void SceneLightList::Remove(Light& light)
{
    LightListNode& node = light.m_ListNode;
    // A null next means not linked, which makes repeated calls harmless. No list object is needed,
    // since the neighbours alone are enough to close the gap.
    if (!node.next)
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}

int SceneLightList::Count() const
{
    int count = 0;
    // This walks the whole ring, so the cost grows with the number of lights.
    for (const LightListNode* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

SceneLightList* GetSceneLightList()
{
    return g_SceneLightList;
}

void CreateSceneLightList()
{
    if (!g_SceneLightList)
        g_SceneLightList = ORBEL_NEW(SceneLightList, kMemRenderer)();
}

void DestroySceneLightList()
{
    ORBEL_DELETE(g_SceneLightList, kMemRenderer);
    // The list's destructor has unlinked the lights by now; clearing the pointer lets
    // CreateSceneLightList build a new one.
    g_SceneLightList = nullptr;
}

std::vector<Light*> GetLightsOfType(int type, int layer)
{
    std::vector<Light*> lights;
    // The walk reads a light's next link after visiting it, so a visitor must not unlink that
    // light. Collecting pointers here leaves the list as it is, and callers can then change it
    // while going through the result.
    ForEachLightOfType(type, layer, [&](Light* light) { lights.push_back(light); });
    return lights;
}

void SetupVertexLights(const std::vector<Light*>& lights)
{
    GfxDevice& device = GetGfxDevice();
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    int index = 0;
    // The slot number advances only for non-null entries, so the slots stay contiguous: {A, null,
    // B} fills slots 0 and 1, and switching off starts at 2.
    for (Light* light : lights)
        if (light)
            light->SetupFixedFunctionLight(index++, 1.0f);
    device.DisableLights(index);
}

void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool intoTexture, GfxDevice& device)
{
    // With a viewport at (100, 50) of 800 x 600, the rectangle (0.25, 0.5, 0.5, 0.25) becomes x
    // 300, y 350, 400 wide and 150 high. Into a texture it starts at (200, 300) instead.
    const float offsetX = intoTexture ? 0.0f : viewport.x;
    const float offsetY = intoTexture ? 0.0f : viewport.y;
    const Rectf pixels{offsetX + rect.x * viewport.width, offsetY + rect.y * viewport.height, rect.width * viewport.width,
                       rect.height * viewport.height};
    const RectInt scissor = FlipScreenRectIfNeeded(RoundRectToPixels(pixels), device);
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void ApplyLightScissor(int enable, const RectInt& rect, GfxDevice& device)
{
    if (enable == 1)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}

float LightQuadraticAttenuation(float range)
{
    // Chosen with the formula below, this gives the same falloff shape for every range; a range of
    // 10 yields 0.25.
    return 25.0f / (range * range);
}

float LightAttenuationAtDistanceSq(const Light& light, float distanceSq)
{
    // Taking the squared distance saves callers a square root. The result is 1 at the light and 1
    // / 26, about 0.038, at the full range, so it does not reach zero there. With range 10 and
    // distance 5 it is 1 / (1 + 25 x 0.25), about 0.138.
    return 1.0f / (1.0f + distanceSq * LightQuadraticAttenuation(light.GetRange()));
}
