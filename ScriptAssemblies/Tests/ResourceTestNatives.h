#pragma once
// Resource tables, the demo data folder, unused-asset collections and crash-report files that
// the C# tests of the asset classes use.
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

std::string ResourceTest_DemoDataFolder();
void ResourceTest_SetResources(const std::vector<std::string>& paths, ScriptingArrayPtr assets);
void ResourceTest_ClearResources();
// The resource manager the data builder wrote into the demo data's "mainData" (its assets load
// from that folder until the resources are cleared).
void ResourceTest_UseDemoDataResources();
// The data builder's built-in resources file stands in for the engine's (its table filled) until
// the resources are cleared.
void ResourceTest_UseDemoBuiltinResources();
ScriptingObjectPtr ResourceTest_NewText(const std::string& name, const std::string& text);
int ResourceTest_CollectUnusedAssets();
void ResourceTest_WriteCrashReport(const std::string& name, long long timestamp);
// A 2D texture made at run time, saved nowhere.
ScriptingObjectPtr ResourceTest_NewTexture(const std::string& name);
// The cursor request the cursor record holds now: its texture's instance ID and hotspot.
int ResourceTest_CursorTexture();
float ResourceTest_CursorHotspotX();
float ResourceTest_CursorHotspotY();
// Flags the object's class for the unused-asset collection's walk.
void ResourceTest_RegisterForAssetCollection(ScriptingObjectPtr object);

// The persistent manager, the default tags and layers, the unused-asset collector and the
// crash-report folder (below the given folder) the tests need; called once at the host's start.
void StartResourceTestServices(const std::string& folder);
