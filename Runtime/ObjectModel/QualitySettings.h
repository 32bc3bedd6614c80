#pragma once
#include <string>
#include <vector>

#include "ObjectModel/GameManager.h"

// One named quality level.
struct QualitySetting
{
    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    std::string name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1; // top mip levels textures skip
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    int vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;
};

// The list of quality levels and the current one; the chosen level persists in the user
// preference "OrbelGraphicsQuality".
class QualitySettings : public GlobalGameManager
{
    ORBEL_CLASS(QualitySettings, GlobalGameManager, 47)
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);

    enum { kDefaultLevel = 3, kBuiltinLevelCount = 6 };

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;

    // Clamps the index into the list, stores it, remembers it in the preferences and applies it.
    void SetCurrentIndex(int index, bool applyExpensive);
    void ApplySettings(int previousIndex, bool applyExpensive);

    int GetCurrentIndex() const { return m_CurrentQuality; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    std::vector<std::string> GetQualityNames() const;
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }

    // Setters of the current level used by scripts.
    void SetPixelLightCount(int count);
    void SetSoftVegetation(bool enabled);
    void SetShadowProjection(int projection);
    void SetShadowCascades(int cascades);
    void SetShadowDistance(float distance);
    void SetMasterTextureLimit(int limit);
    void SetAnisotropicTextures(int mode);
    void SetLODBias(float bias);
    void SetMaximumLODLevel(int level);
    void SetParticleRaycastBudget(int budget);
    void SetBlendWeights(int weights);
    void SetVSyncCount(int count);
    void SetAntiAliasing(int samples);

    static const QualitySetting& GetBuiltinLevel(int index);

    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    int m_CurrentQuality = 0;

private:
    QualitySetting& Current()
    {
        EnsureLevels();
        return m_QualitySettings[m_CurrentQuality];
    }
    // Stores a changed value and runs the consistency check; false when unchanged.
    template<class T> bool StoreIfChanged(T QualitySetting::*field, T value);
    void ReapplyResolution();
    // An empty list gets the default level so that the current index always names a level.
    void EnsureLevels();
    // The index moved into the list's range; the list must not be empty.
    int ClampToLevels(int index) const;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

extern const char* const kGraphicsQualityPreference;

ORBEL_DECLARE_CLASS_ENTRY(QualitySettings);
