/*
 * Gives tests direct reads of engine state and small objects with known contents. The readers go
 * straight to the device's built-in vectors, the LOD manager's records and the flare manager's
 * records, and answer a fixed value (0 or -1) when the device, manager or record is absent, so a
 * test can call them at any time. SettingsTest_RestartQualitySettings replaces shared state
 * instead: it rewrites the preferences and puts a new quality settings manager in the context.
 */
#include "SettingsTestNatives.h"

#include "CameraTestNatives.h"

#include "Camera/Flare.h"
#include "Camera/LODGroup.h"
#include "Camera/Light.h"
#include "Camera/LightProbes.h"
#include "Camera/RenderSettings.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "Images/TextureFormat.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Preferences/PlayerPrefs.h"
#include "Textures/Cubemap.h"

namespace
{
// The name is looked up on each call. `index` means something only after FindBuiltinVector
// succeeds, so an unknown name reads as 0 like a missing device.
float BuiltinVectorX(const char* name)
{
    int index = -1;
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr && FindBuiltinVector(name, index) ? device->GetBuiltinValues().GetVector(index)[0] : 0.0f;
}
} // namespace

int SettingsTest_DeviceFogMode()
{
    return GetCurrentFogMode();
}

void SettingsTest_DeviceFog(Vector4f* startEndDensity, ColorRGBAf* color)
{
    *startEndDensity = {BuiltinVectorX("orbel_FogStart"), BuiltinVectorX("orbel_FogEnd"), BuiltinVectorX("orbel_FogDensity"), 0.0f};
    *color = {0.0f, 0.0f, 0.0f, 0.0f};
    int index = -1;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr && FindBuiltinVector("orbel_FogColor", index))
    {
        const float* value = device->GetBuiltinValues().GetVector(index);
        *color = {value[0], value[1], value[2], value[3]};
    }
}

void SettingsTest_RestartQualitySettings()
{
    CameraTest_SetAntiAliasing(-1);
    PlayerPrefs::Sync();
    PlayerPrefs::UseFile(PlayerPrefs::GetFilePath());
    // This comes last because the new manager reads its level from the preferences, which must
    // have been written out and loaded again by then.
    SetManagerInContext(kQualitySettingsIndex, CreateGameManagerFromCode(QualitySettings::kClassID));
}

float SettingsTest_LODBias()
{
    const LODGroupManager* manager = GetLODGroupManagerInstancePtr();
    return manager != nullptr ? manager->GetLODBias() : 0.0f;
}

int SettingsTest_ForcedLODMask(LODGroup* group)
{
    const LODGroupManager* manager = GetLODGroupManagerInstancePtr();
    // Index 0 is refused along with negative ones: it is shared by groups registered without
    // levels and so is no group's own record.
    if (group == nullptr || manager == nullptr || group->GetLODGroupIndex() <= 0 || group->GetLODGroupIndex() >= manager->GetLODGroupCount())
        return -1;
    return manager->GetRecord(group->GetLODGroupIndex()).forceLODLevelMask;
}

int SettingsTest_LODGroupHandle(LODGroup* group)
{
    return group != nullptr ? group->GetLODGroupIndex() : -1;
}

float SettingsTest_LightFlareBrightness(Light* light)
{
    if (light == nullptr || light->GetFlareHandle() < 0)
        return -1.0f;
    // A handle is an index into these records, and its upper bound is checked too before it is
    // used.
    const std::vector<FlareRecord>& records = GetFlareManagerWithoutMaterial().GetRecords();
    return size_t(light->GetFlareHandle()) < records.size() ? records[size_t(light->GetFlareHandle())].brightness : -1.0f;
}

Cubemap* SettingsTest_NewCubemap(int size)
{
    Cubemap* cube = CreateObjectFromCode<Cubemap>();
    cube->InitTexture(size, size, kTexFormatRGBA32, 0, 6);
    return cube;
}

LightProbes* SettingsTest_NewLightProbes()
{
    LightProbes* probes = CreateObjectFromCode<LightProbes>();
    std::vector<Vector3f> positions = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    // The cell's matrix maps p minus the last corner to the first three weights: with the last
    // corner at the origin and the others on the axes, the identity.
    ProbeCell cell{};
    for (int i = 0; i < 4; ++i)
    {
        // Weights follow the order of the indices: the point (0.2, 0.3, 0.1) gives probes 0, 1 and
        // 2 those weights and probe 3 the remaining 0.4. A neighbour of -1 marks a face with no
        // cell behind it.
        cell.indices[i] = i;
        cell.neighbors[i] = -1;
    }
    for (int i = 0; i < 3; ++i)
        cell.matrix.Get(i, i) = 1.0f;
    std::vector<Vector3f> rays = positions;
    probes->SetBakedData(positions, std::vector<LightProbeCoefficients>(4, LightProbeCoefficients{}), {cell}, rays);
    return probes;
}
