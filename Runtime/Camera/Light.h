#pragma once

// The light component: a spot, directional, point or area light with colour, intensity, range,
// spot angle, cookie and shadow settings. While enabled on an active game object it is linked
// into the scene light list that light culling walks. It keeps the values the render loops read
// every frame: the final colour, the spot terms, the light texture and keyword, the texture
// matrix kind and a cached fixed-function record.

#include "Camera/Flare.h"
#include "Scene/Behaviour.h"

#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Utilities/BitField.h"

#include <vector>

class Texture;

enum LightType
{
    kLightTypeSpot = 0,
    kLightTypeDirectional = 1,
    kLightTypePoint = 2,
    kLightTypeArea = 3,
};

enum LightRenderMode
{
    kLightRenderModeAuto = 0,
    kLightRenderModeForcePixel = 1,
    kLightRenderModeForceVertex = 2,
};

// How the light texture maps world space.
enum LightTextureMatrixKind
{
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixNone = 3,
};

struct ShadowSettings
{
    int m_Type = 0;
    int m_Resolution = -1;   // -1: the quality level decides
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    void Reset() { *this = ShadowSettings(); }
    DECLARE_SERIALIZE(ShadowSettings)
};

// The per-light record of the device's fixed-function light slots and the vertex-light paths.
struct FixedFunctionLight
{
    Vector4f position{0, 0, 0, 1};
    Vector4f spotDirection{0, 0, 1, 1};
    ColorRGBAf color{0, 0, 0, 1};
    float range = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotAngle = 0.0f;
    int type = kLightTypeDirectional;
};

class Light;
// A link of the scene light list (the list's own head links no light).
struct LightListNode
{
    LightListNode* previous = nullptr;
    LightListNode* next = nullptr;
    Light* light = nullptr;
};

class Light : public Behaviour
{
    ORBEL_CLASS(Light, Behaviour, 108)
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // --- stored values; each setter keeps the derived values current
    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    // Kept in [0, 8].
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    Texture* GetCookie() const;
    void SetCookie(Texture* cookie);
    int GetRenderMode() const { return m_RenderMode; }
    // False (nothing stored) for modes above 2.
    bool SetRenderMode(int mode);
    int GetLightmappingMode() const { return m_Lightmapping; }
    void SetLightmappingMode(int mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool value);
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    Flare* GetFlare() const;
    // Registers the flare at once while the light runs.
    void SetFlare(Flare* flare);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw)
    {
        m_DrawHalo = draw;
        UpdateHalo();
    }
    ShadowSettings& GetShadowsForWrite() { return m_Shadows; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    void SetShadowType(int type) { m_Shadows.m_Type = type; }

    // --- derived values
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetSpotCotangent() const { return m_SpotCotangent; }
    float GetSpotInverseCosine() const { return m_SpotInverseCosine; }
    int GetLightTextureInstanceID() const { return m_LightTexture; }
    int GetTextureMatrixKind() const { return m_TextureMatrixKind; }
    int GetLightKeyword() const { return m_LightKeyword; }
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLight; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The rotation applied to (0, 0, 1): the third row of the world-to-light rotation.
    Vector3f GetForward() const { return {m_WorldToLight.m_Data[2], m_WorldToLight.m_Data[6], m_WorldToLight.m_Data[10]}; }
    // The light's position and rotation (the inverse of the world-to-light matrix).
    Matrix4x4f GetLightToWorldMatrix() const;
    void UpdateDerived();

    // Spot lights need a range and an angle, point lights a range; a NaN intensity never renders.
    bool IsValidToRender() const;
    int GetShadowResolution() const;
    const FixedFunctionLight& GetFixedFunctionLight();
    // The record with r, g, b scaled, into device light slot index.
    void SetupFixedFunctionLight(int index, float scale);
    // "_LightColor0" = final colour x scale; "_LightTexture0" = the light texture (global sheet).
    void SetLightColorAndTexture(float scale) const;
    // Only this light's keyword of the five light keywords on.
    void SetLightKeyword() const;
    // False for a light without a texture matrix.
    bool ComputeLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& outMatrix) const;

    // The halo and the flare follow the light's values and the render settings' strengths while
    // the light is enabled on an active game object (the halo only with m_DrawHalo, the flare
    // only with a flare); otherwise their records are given back.
    void UpdateHalo();
    void UpdateFlare();
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

    bool IsInSceneList() const { return m_ListNode.next != nullptr; }
    void OnTransformChanged();

private:
    void RefreshTransformCache();
    void RemoveHalo();
    void RemoveFlare();
    void InvalidateFixedFunction() { m_FixedFunctionValid = false; }
    friend class SceneLightList;

    LightListNode m_ListNode;
    Matrix4x4f m_WorldToLight;
    Vector3f m_WorldPosition{0, 0, 0};
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color{1, 1, 1, 1};
    ColorRGBAf m_FinalColor{1, 1, 1, 1};
    PPtr<Flare> m_Flare;
    PPtr<Texture> m_Cookie;
    BitField m_CullingMask{0xFFFFFFFFu};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_SpotCotangent = 3.7320508f;
    float m_SpotInverseCosine = 1.0352762f;
    int m_RenderMode = kLightRenderModeAuto;
    int m_Lightmapping = 1;
    int m_Type = kLightTypePoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int m_LightTexture = 0;
    int m_TextureMatrixKind = kLightMatrixPoint;
    int m_LightKeyword = 3;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    FixedFunctionLight m_FixedFunction;
    bool m_FixedFunctionValid = false;
};

// The process-wide list of lights for light culling: a circular list through a sentinel.
class SceneLightList
{
public:
    SceneLightList();
    // Every light is unlinked.
    ~SceneLightList();
    SceneLightList(const SceneLightList&) = delete;
    SceneLightList& operator=(const SceneLightList&) = delete;
    // Appends, unlinking the light first when it is linked.
    void Add(Light& light);
    static void Remove(Light& light);
    // Null for an empty list, and after the last light.
    Light* First() const { return m_Head.next->light; }
    static Light* Next(const Light& light) { return light.m_ListNode.next->light; }
    int Count() const;

private:
    LightListNode m_Head;
};
// Null before the render settings made it.
SceneLightList* GetSceneLightList();
void CreateSceneLightList();
void DestroySceneLightList();

// Calls visit(Light*) for each light of the type whose culling mask has the layer's bit (none
// for layers of 32 or more), in the list's order.
template <class Visit>
void ForEachLightOfType(int type, int layer, Visit&& visit)
{
    const SceneLightList* list = GetSceneLightList();
    if (!list || layer < 0 || layer >= 32)
        return;
    for (Light* light = list->First(); light; light = SceneLightList::Next(*light))
        if (light->GetType() == type && (light->GetCullingMask() & (1u << layer)))
            visit(light);
}
// The same lights as a list.
std::vector<Light*> GetLightsOfType(int type, int layer);

// The device ambient from the render settings, then the lights (null entries skipped) into the
// device's fixed-function slots from 0; the slots after them are switched off.
void SetupVertexLights(const std::vector<Light*>& lights);

class GfxDevice;
struct Rectf;
struct RectInt;
// A light's screen rectangle (viewport-relative, 0 to 1) as the device scissor: scaled to the
// viewport (its offset left out when drawing into a texture), rounded to pixels and flipped to
// the device's window convention.
void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool intoTexture, GfxDevice& device);
// Enable 1 sets the scissor rectangle; anything else switches the scissor off.
void ApplyLightScissor(int enable, const RectInt& rect, GfxDevice& device);

float LightQuadraticAttenuation(float range);
float LightAttenuationAtDistanceSq(const Light& light, float distanceSq);

ORBEL_DECLARE_CLASS_ENTRY(Light);
