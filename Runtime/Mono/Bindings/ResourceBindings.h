#pragma once
// Native side of the script classes of assets: asset bundles and their requests, resources and
// their requests, layers by name, scriptable objects, the profiler's fixed answers, the
// reproduction refusal and the crash reports of earlier runs. Each converts its arguments and
// calls one engine service.
#include <string>
#include <vector>

#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

class AssetBundle;
class Object;

// OrbelEngine.AssetBundleCreateRequest
ScriptingObjectPtr ScriptAssetBundleCreateRequest_GetAssetBundle(ScriptingObjectPtr self);
void ScriptAssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObjectPtr self);

// OrbelEngine.AssetBundle
ScriptingObjectPtr ScriptAssetBundle_CreateFromMemory(const dynamic_array<unsigned char>& bytes);
ScriptingObjectPtr ScriptAssetBundle_CreateFromMemoryImmediate(const dynamic_array<unsigned char>& bytes);
ScriptingObjectPtr ScriptAssetBundle_CreateFromFile(const std::string& path);
ScriptingObjectPtr ScriptAssetBundle_GetMainAsset(AssetBundle* self);
bool ScriptAssetBundle_Contains(AssetBundle* self, const std::string& name);
ScriptingObjectPtr ScriptAssetBundle_Load(ScriptingObjectPtr self, const std::string& name, ScriptingObjectPtr type);
ScriptingObjectPtr ScriptAssetBundle_LoadAsync(AssetBundle* self, const std::string& name, ScriptingObjectPtr type);
ScriptingArrayPtr ScriptAssetBundle_LoadAll(ScriptingObjectPtr self, ScriptingObjectPtr type);
void ScriptAssetBundle_Unload(AssetBundle* self, bool unloadAllLoadedObjects);

// OrbelEngine.Resources
ScriptingArrayPtr ScriptResources_FindObjectsOfTypeAll(ScriptingObjectPtr type);
ScriptingObjectPtr ScriptResources_Load(const std::string& path, ScriptingObjectPtr type);
ScriptingObjectPtr ScriptResources_LoadAsync(const std::string& path, ScriptingObjectPtr type);
ScriptingArrayPtr ScriptResources_LoadAll(const std::string& path, ScriptingObjectPtr type);
ScriptingObjectPtr ScriptResources_GetBuiltinResource(ScriptingObjectPtr type, const std::string& path);
ScriptingObjectPtr ScriptResources_LoadAssetAtPath(const std::string& path, ScriptingObjectPtr type);
// Assets only: a game object, a component or a bundle is refused with an error.
void ScriptResources_UnloadAsset(ScriptingObjectPtr asset);
ScriptingObjectPtr ScriptResources_UnloadUnusedAssets();

// Whether a resource path (stored, any case) lies in the folder: equal to it, or below it after
// a "/", or the folder is empty or ends with "/"; compared without regard to ASCII case.
bool IsResourcePathInFolder(const std::string& storedPath, const std::string& folder);

// OrbelEngine.LayerMask
std::string ScriptLayerMask_LayerToName(int layer);
int ScriptLayerMask_NameToLayer(const std::string& name);

// OrbelEngine.ScriptableObject
void ScriptScriptableObject_SetDirty(ScriptingObjectPtr self);

// OrbelEngine.Profiler: setters log "Profiler is not supported in this build".
void ScriptProfiler_Refuse();
void ScriptProfiler_Ignore(const std::string& text);
void ScriptProfiler_IgnoreNone();
int ScriptProfiler_NoSize(ScriptingObjectPtr object);
unsigned int ScriptProfiler_Zero();
unsigned int ScriptProfiler_GetTotalAllocatedMemory();
unsigned int ScriptProfiler_GetTotalUnusedReservedMemory();
unsigned int ScriptProfiler_GetTotalReservedMemory();

// OrbelEngineInternal.Reproduction
void ScriptReproduction_CaptureScreenshot();

// OrbelEngine.CrashReport
std::vector<std::string> ScriptCrashReport_GetReports();
std::string ScriptCrashReport_GetReportData(const std::string& id, double* secondsSinceEpoch);
bool ScriptCrashReport_RemoveReport(const std::string& id);
