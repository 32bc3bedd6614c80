/*
 * Keeps the list of quality levels and the index of the current one, and pushes the current level
 * to the texture, LOD and screen services. Loading repairs the list, lets the user preference
 * override the stored index, then applies the result. The scripting setters write into the current
 * level; those built on StoreIfChanged also clamp the levels and push the result when the value
 * differs. GetCurrent indexes the list directly, so it relies on EnsureLevels having run since the
 * list or index last changed.
 */
#include "ObjectModel/QualitySettings.h"

#include <algorithm>

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"

// Loading reads the level index under this key and SetCurrentIndex writes it, so renaming the key
// loses the choices users have already saved.
const char* const kGraphicsQualityPreference = "OrbelGraphicsQuality";

namespace
{
// Stored fields of the levels carry this meta flag; "softVegetation" also the base-field bit.
const uint32_t kQualityFieldFlags = 0x800;

QualitySetting MakeLevel(const char* name, int pixelLights, int shadows, int shadowResolution, int cascades,
                         float shadowDistance, int blendWeights, int textureQuality, int anisotropic, int antiAliasing,
                         int vSync, bool softParticles, bool softVegetation, float lodBias, int raycastBudget)
{
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = pixelLights;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowCascades = cascades;
    level.shadowDistance = shadowDistance;
    level.blendWeights = blendWeights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropic;
    level.antiAliasing = antiAliasing;
    level.vSyncCount = vSync;
    level.softParticles = softParticles;
    level.softVegetation = softVegetation;
    level.lodBias = lodBias;
    level.particleRaycastBudget = raycastBudget;
    return level;
}

// Columns follow the parameter order of MakeLevel. shadowProjection and maximumLODLevel are not
// parameters, so each row keeps the member defaults of 1 and 0. Row order matters too:
// kDefaultLevel is 3, which picks "Good".
const QualitySetting kBuiltinLevels[QualitySettings::kBuiltinLevelCount] = {
    MakeLevel("Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, 0, false, false, 0.3f, 4),
    MakeLevel("Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, 0, false, false, 0.4f, 16),
    MakeLevel("Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, 0, false, false, 0.7f, 64),
    MakeLevel("Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, 1, false, true, 1.0f, 256),
    MakeLevel("Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, 1, true, true, 1.5f, 1024),
    MakeLevel("Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, 1, true, true, 2.0f, 4096),
};

// 1, 2 or 4.
int ClampOneTwoFour(int value)
{
    value = std::clamp(value, 1, 4);
    // Within 1 to 4 only 3 is not allowed, and it goes down: 3 gives 2, 9 gives 4 and -5 gives 1.
    return value == 3 ? 2 : value;
}

// Rounds down to a supported sample count, with 0 for off: 1 gives 0, 3 gives 2, 6 gives 4 and 16
// gives 8.
int ClampAntiAliasing(int value)
{
    if (value <= 1)
        return 0;
    if (value <= 3)
        return 2;
    if (value <= 7)
        return 4;
    return 8;
}

void ClampLevel(QualitySetting& level)
{
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = std::clamp(level.shadows, 0, 2);
    level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
    level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
    level.shadowCascades = ClampOneTwoFour(level.shadowCascades);
    level.shadowDistance = std::max(level.shadowDistance, 0.0f);
    level.blendWeights = ClampOneTwoFour(level.blendWeights);
    level.textureQuality = std::clamp(level.textureQuality, 0, 10);
    level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
    level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
    level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(level.lodBias > 0.0f))
        level.lodBias = 0.0f;
    level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
}
} // namespace

ORBEL_IMPLEMENT_CLASS(QualitySettings)

template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    // The version is set just while a type tree is built; for other transfer types if constexpr
    // discards the call, so they need no SetVersion.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // The order of these calls sets the order of the stored fields and differs from the struct:
    // vSyncCount comes after the two bools. Reordering them changes the stored layout.
    transfer.Transfer(name, "name", kQualityFieldFlags);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualityFieldFlags);
    transfer.Transfer(shadows, "shadows", kQualityFieldFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualityFieldFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kQualityFieldFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualityFieldFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityFieldFlags);
    transfer.Transfer(blendWeights, "blendWeights", kQualityFieldFlags);
    transfer.Transfer(textureQuality, "textureQuality", kQualityFieldFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualityFieldFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualityFieldFlags);
    transfer.Transfer(softParticles, "softParticles", kQualityFieldFlags);
    transfer.Transfer(softVegetation, "softVegetation", kQualityFieldFlags | 0x1);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kQualityFieldFlags);
    transfer.Transfer(lodBias, "lodBias", kQualityFieldFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kQualityFieldFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kQualityFieldFlags);
    transfer.Align();
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(5);
    // The index is transferred before the list it points into, so it can be checked against the
    // list only after loading, which OnLoadedOrCreated does through EnsureLevels.
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityFieldFlags);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualityFieldFlags);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

const QualitySetting& QualitySettings::GetBuiltinLevel(int index)
{
    // Out-of-range indices give the nearest end: -1 returns "Fastest" and 99 returns "Fantastic".
    return kBuiltinLevels[std::clamp(index, 0, kBuiltinLevelCount - 1)];
}

void QualitySettings::Reset()
{
    Super::Reset();
    // Copies the table, so later setter calls change this object's levels and not the built-in
    // ones.
    m_QualitySettings.assign(kBuiltinLevels, kBuiltinLevels + kBuiltinLevelCount);
    m_CurrentQuality = kDefaultLevel;
}

void QualitySettings::EnsureLevels()
{
    // Must come before the clamp, which needs at least one level. An empty list with index 3 gets
    // one copy of "Good", and the index then becomes 0.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(kBuiltinLevels[kDefaultLevel]);
    m_CurrentQuality = ClampToLevels(m_CurrentQuality);
}

int QualitySettings::ClampToLevels(int index) const
{
    // The size is cast before the subtraction, so it is done in signed arithmetic. An empty list
    // would give the bounds 0 and -1, which std::clamp does not accept.
    return std::clamp(index, 0, int(m_QualitySettings.size()) - 1);
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    EnsureLevels();
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level);
}

void QualitySettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // A stored empty list would leave no level to select or apply.
    EnsureLevels();
    int chosen = m_CurrentQuality;
    // The stored index is the fallback for a user who has saved no choice.
    if (IPlayerPrefs* prefs = GetPlayerPrefsInterface())
        chosen = prefs->GetInt(kGraphicsQualityPreference, m_CurrentQuality);
    // The preference may have been saved against a longer list: a saved 5 with three levels
    // selects 2.
    m_CurrentQuality = ClampToLevels(chosen);
    // There is no previous level to compare with at load, hence -1; passing false leaves the
    // screen resolution alone.
    ApplySettings(-1, false);
}

void QualitySettings::SetCurrentIndex(int index, bool applyExpensive)
{
    EnsureLevels();
    const int newIndex = ClampToLevels(index);
    // Taken before the index is overwritten, because ApplySettings compares the old level with the
    // new one.
    const int oldIndex = m_CurrentQuality;
    m_CurrentQuality = newIndex;
    if (IPlayerPrefs* prefs = GetPlayerPrefsInterface())
        prefs->SetInt(kGraphicsQualityPreference, newIndex);
    ApplySettings(oldIndex, applyExpensive);
}

// Pushes the current level in two stages: texture and LOD values go out on each call, and the
// resolution is re-applied only when applyExpensive is set and the comparison with the previous
// level does not rule it out. A service whose interface is null is skipped.
void QualitySettings::ApplySettings(int previousIndex, bool applyExpensive)
{
    EnsureLevels();
    const QualitySetting& level = GetCurrent();
    if (ITextureSettings* textures = GetTextureSettingsInterface())
    {
        textures->SetAnisotropicFilteringMode(level.anisotropicTextures);
        textures->SetMasterTextureLimit(level.textureQuality, true);
    }
    // The player always runs in play mode, so the stripped floor applies.
    const int maximumLOD = std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel);
    // The higher of the two limits wins: a level asking for 0 with a stripped level of 2 sends 2.
    if (ILODGroupManager* lod = GetLODGroupManager())
    {
        lod->SetLODBias(level.lodBias);
        lod->SetMaximumLODLevel(maximumLOD);
    }
    if (!applyExpensive)
        return;
    // An index outside the list, such as -1, means the previous level is unknown, so the
    // resolution is re-applied without comparing.
    if (previousIndex >= 0 && previousIndex < int(m_QualitySettings.size()))
    {
        const QualitySetting& previous = m_QualitySettings[previousIndex];
        // Only these two fields decide whether the resolution is re-applied. "Fastest" to "Fast"
        // has 0 for both on each side and stops here; "Simple" to "Good" raises vSyncCount from 0
        // to 1 and goes on.
        if (previous.antiAliasing == level.antiAliasing && previous.vSyncCount == level.vSyncCount)
            return;
    }
    ReapplyResolution();
}

// Names come in list order, so a name's position is the index that SetCurrentIndex takes.
std::vector<std::string> QualitySettings::GetQualityNames() const
{
    std::vector<std::string> names;
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

void QualitySettings::SetPixelLightCount(int count)
{
    // ApplySettings does not read this field, so there is nothing to push to a service.
    Current().pixelLightCount = count;
}

void QualitySettings::SetSoftVegetation(bool enabled)
{
    Current().softVegetation = enabled;
}

void QualitySettings::SetShadowProjection(int projection)
{
    Current().shadowProjection = std::clamp(projection, 0, 1);
}

void QualitySettings::SetShadowCascades(int cascades)
{
    Current().shadowCascades = ClampOneTwoFour(cascades);
}

void QualitySettings::SetShadowDistance(float distance)
{
    Current().shadowDistance = std::max(distance, 0.0f);
}

// The member pointer picks the field, so one body serves the int and float settings. The test uses
// the value before clamping: antiAliasing 3 over a stored 2 counts as changed, though clamping
// brings it back to 2.
template<class T>
bool QualitySettings::StoreIfChanged(T QualitySetting::*field, T value)
{
    if (Current().*field == value)
        return false;
    Current().*field = value;
    // Clamping has to happen before returning, because callers apply the level straight after a
    // true result.
    CheckConsistency();
    return true;
}

void QualitySettings::ReapplyResolution()
{
    if (IGfxDeviceServices* gfx = GetGfxDeviceServices())
        gfx->ReapplyScreenResolution();
}

void QualitySettings::SetMasterTextureLimit(int limit)
{
    if (StoreIfChanged(&QualitySetting::textureQuality, limit))
        ApplySettings(-1, false);
}

void QualitySettings::SetAnisotropicTextures(int mode)
{
    if (StoreIfChanged(&QualitySetting::anisotropicTextures, mode))
        ApplySettings(-1, false);
}

void QualitySettings::SetLODBias(float bias)
{
    if (StoreIfChanged(&QualitySetting::lodBias, bias))
        ApplySettings(-1, false);
}

void QualitySettings::SetMaximumLODLevel(int level)
{
    if (StoreIfChanged(&QualitySetting::maximumLODLevel, level))
        ApplySettings(-1, false);
}

void QualitySettings::SetParticleRaycastBudget(int budget)
{
    if (StoreIfChanged(&QualitySetting::particleRaycastBudget, budget))
        ApplySettings(-1, false);
}

void QualitySettings::SetBlendWeights(int weights)
{
    if (StoreIfChanged(&QualitySetting::blendWeights, weights))
        ApplySettings(-1, false);
}

void QualitySettings::SetVSyncCount(int count)
{
    // Goes to ReapplyResolution directly, since ApplySettings with applyExpensive false returns
    // before reaching it.
    if (StoreIfChanged(&QualitySetting::vSyncCount, count))
        ReapplyResolution();
}

void QualitySettings::SetAntiAliasing(int samples)
{
    if (StoreIfChanged(&QualitySetting::antiAliasing, samples))
        ReapplyResolution();
}


QualitySettings* GetQualitySettingsPtr()
{
    return GetManagerOfClass<QualitySettings>(kQualitySettingsIndex);
}

QualitySettings& GetQualitySettings()
{
    // Dereferences without a check, so the manager must already exist; callers that may run
    // earlier need GetQualitySettingsPtr and a null test.
    return *GetQualitySettingsPtr();
}
