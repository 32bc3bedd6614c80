#pragma once

// The level's render settings: fog, ambient light, the skybox material, halo and flare strength,
// the flare fade speed, the halo falloff texture and the default spot-light cookie. Loading or a
// script change pushes the fog state and the global textures to the device and the global
// property sheet; the render loops ask for the device ambient before they draw.

#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Transfer/SerializeTraits.h"

#include "Foundation/Math/Color.h"

class Material;
class Texture2D;

class RenderSettings : public LevelGameManager
{
    ORBEL_CLASS(RenderSettings, LevelGameManager, 104)
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    // Fog density and halo strength into [0, 1] (after loading; scripts set them unclamped).
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;

    // --- values; the setters store as given and push what depends on them
    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start);
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    // The device sees it at the next SetupAmbient.
    void SetAmbientLight(const ColorRGBAf& color);
    // The ambient as the lighting code uses it: r, g, b linearised in linear colour space.
    ColorRGBAf GetAmbientLightInActiveColorSpace() const;
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength);
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength);
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed);
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Material* material);
    Texture2D* GetHaloTexture() const;
    void SetHaloTexture(Texture2D* texture);
    void SetSpotCookie(Texture2D* cookie);

    // The device ambient: 0.5 x the ambient (r, g, b in the active colour space).
    void SetupAmbient() const;
    // CurrentFogMode and the fog built-ins ("orbel_FogStart", "orbel_FogEnd",
    // "orbel_FogDensity" with 10000, 20000, 0 when fog is off; "orbel_FogColor" always).
    void ApplyFog() const;
    // "_HaloFalloff": the halo texture, or the built-in halo falloff.
    void ApplyHaloTexture() const;
    // Every light refreshes its halo and flare from these values.
    void UpdateLightHalosAndFlares();
    // The spot cookie, else the built-in "Soft.psd" (remembered once found); null without either.
    Texture2D* GetDefaultSpotCookie() const;
    // 0 with fog off, else 1 - e^-(density x distance)^2 whatever the fog mode.
    float CalcFogFactor(float distance) const;

private:
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    int m_FogMode = 3;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Material> m_SkyboxMaterial;
};

// The level's render settings (manager slot 18); null when there are none.
RenderSettings* GetRenderSettingsPtr();

// The scene's fog mode for passes without one of their own: 0 off, else the fog mode.
int GetCurrentFogMode();

ORBEL_DECLARE_CLASS_ENTRY(RenderSettings);
