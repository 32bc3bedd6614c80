/*
 * Scripts reach the render, quality and lightmap settings through these functions, which fetch the
 * manager from the context, or make it on first use, and then forward the call. Graphics device
 * and player settings are not made on demand; without them the getters answer with a fixed value.
 * Lightmap lists are converted record by record between native structs and managed objects, using
 * field offsets that are looked up once and kept in gLightmapData.
 */
#include "Camera/Bindings/SettingsBindings.h"

#include "Camera/LightmapSettings.h"
#include "Camera/RenderSettings.h"
#include "GfxDevice/GfxDevice.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/QualitySettings.h"
#include "Textures/Texture2D.h"

#include <algorithm>

namespace
{
// Returns the existing manager, or makes one and puts it in the context slot `index`. That slot
// must be the one the caller's getter reads, or the next call would find nothing and make another.
// The downcast holds because the object is created with the class ID of `Manager`.
template <class Manager> Manager& ManagerForScripts(int index, Manager* existing)
{
    if (existing != nullptr)
        return *existing;
    Object* made = CreateGameManagerFromCode(Manager::kClassID);
    SetManagerInContext(index, made);
    return *static_cast<Manager*>(made);
}

// The managed LightmapData class and the offsets of its two texture fields from the object's
// start, looked up once the engine assembly is loaded (-1 while the class cannot be found).
struct LightmapDataLayout
{
    ScriptingClassPtr klass = nullptr;
    int lightmap = -1;
    int indirect = -1;

    // Must have returned true before the offsets are used: at -1 they would point in front of the
    // object.
    bool Resolve()
    {
        if (klass != nullptr)
            return true;
        ScriptingClassPtr found = GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "LightmapData");
        if (found == nullptr)
            return false;
        lightmap = ScriptingClassGetFieldOffset(found, "m_Lightmap");
        indirect = ScriptingClassGetFieldOffset(found, "m_IndirectLightmap");
        if (lightmap < 0 || indirect < 0)
            return false;
        // Set last, since a non-null class marks the whole layout as found. If a field lookup
        // fails, the class stays null and the next call tries again.
        klass = found;
        return true;
    }
};
LightmapDataLayout gLightmapData;

ScriptingObjectPtr* LightmapDataField(ScriptingObjectPtr object, int offset)
{
    return reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(object) + offset);
}

void LightmapToScript(const LightmapData& record, ScriptingObjectPtr element)
{
    ScriptingObjectStoreReference(element, LightmapDataField(element, gLightmapData.lightmap), ObjectToScriptingObject(record.m_Lightmap.Resolve()));
    ScriptingObjectStoreReference(element, LightmapDataField(element, gLightmapData.indirect),
                                  ObjectToScriptingObject(record.m_IndirectLightmap.Resolve()));
}

void ScriptToLightmap(ScriptingObjectPtr element, LightmapData& record)
{
    record.m_Lightmap = PPtr<Texture2D>(ScriptingObjectToNative<Texture2D>(*LightmapDataField(element, gLightmapData.lightmap)));
    record.m_IndirectLightmap = PPtr<Texture2D>(ScriptingObjectToNative<Texture2D>(*LightmapDataField(element, gLightmapData.indirect)));
    // The managed object carries two textures only, so the third one of a record coming from a
    // script is none.
    record.m_ThirdLightmap = PPtr<Texture2D>();
}
} // namespace

RenderSettings& ScriptRenderSettings()
{
    return ManagerForScripts(kRenderSettingsIndex, GetRenderSettingsPtr());
}

QualitySettings& ScriptQualitySettings()
{
    return ManagerForScripts(kQualitySettingsIndex, GetQualitySettingsPtr());
}

LightmapSettings& ScriptLightmapSettings()
{
    return ManagerForScripts(kLightmapSettingsIndex, GetLightmapSettingsPtr());
}

// ---- QualitySettings

int ScriptQuality_GetQualityLevel()
{
    return ScriptQualitySettings().GetCurrentIndex();
}

void ScriptQuality_SetQualityLevel(int index, bool applyExpensiveChanges)
{
    ScriptQualitySettings().SetCurrentIndex(index, applyExpensiveChanges);
}

void ScriptQuality_IncreaseLevel(bool applyExpensiveChanges)
{
    QualitySettings& quality = ScriptQualitySettings();
    // The stepped index goes on as it is, with no range check at this level.
    quality.SetCurrentIndex(quality.GetCurrentIndex() + 1, applyExpensiveChanges);
}

void ScriptQuality_DecreaseLevel(bool applyExpensiveChanges)
{
    QualitySettings& quality = ScriptQualitySettings();
    quality.SetCurrentIndex(quality.GetCurrentIndex() - 1, applyExpensiveChanges);
}

int ScriptQuality_GetMaxQueuedFrames()
{
    const GfxDevice* device = GetGfxDeviceUnchecked();
    // 0 stands for no device here, just as -1 does for missing player settings in
    // ScriptQuality_GetDesiredColorSpace.
    return device != nullptr ? device->GetMaxQueuedFrames() : 0;
}

void ScriptQuality_SetMaxQueuedFrames(int frames)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetMaxQueuedFrames(std::clamp(frames, -1, 10));
}

int ScriptQuality_GetDesiredColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_ActiveColorSpace : -1;
}

// ---- LightmapSettings

ScriptingArrayPtr ScriptLightmapSettings_GetLightmaps()
{
    if (!gLightmapData.Resolve())
        return nullptr;
    const std::vector<LightmapData>& sets = ScriptLightmapSettings().GetLightmaps();
    return RecordsToScriptingClassArray(sets.data(), int(sets.size()), sizeof(LightmapData), gLightmapData.klass,
                                        [](const void* record, ScriptingObjectPtr element) {
                                            LightmapToScript(*static_cast<const LightmapData*>(record), element);
                                        });
}

void ScriptLightmapSettings_SetLightmaps(ScriptingArrayPtr lightmaps)
{
    std::vector<LightmapData> sets(size_t(ScriptingArrayLength(lightmaps)));
    // An empty list needs no field offsets, so a script can clear the lightmaps even while the
    // managed class cannot be found.
    if (!sets.empty())
    {
        if (!gLightmapData.Resolve())
            return;
        const bool converted = ScriptingClassArrayToRecords(lightmaps, sets.data(), sizeof(LightmapData), [](ScriptingObjectPtr element, void* record) {
            ScriptToLightmap(element, *static_cast<LightmapData*>(record));
        });
        // Conversion fills the local vector, so an element that fails halfway leaves the manager's
        // list as it was; SetLightmaps runs only with a complete list.
        if (!converted)
            return;
    }
    ScriptLightmapSettings().SetLightmaps(sets);
}

void ScriptLightmapSettings_SetLightmapsMode(int mode)
{
    if (mode < 0 || mode > 3)
    {
        RaiseArgumentException("Invalid value for lightmapsmode");
        return;
    }
    ScriptLightmapSettings().SetLightmapsMode(mode);
}
