#pragma once
// Resource tables, the demo data folder, unused-asset collections and crash-report files that
// the C# tests of the asset classes use.
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

std::string ResourceTest_DemoDataFolder();
void ResourceTest_SetResources(const std::vector<std::string>& paths, ScriptingArrayPtr assets);
void ResourceTest_ClearResources();
ScriptingObjectPtr ResourceTest_NewText(const std::string& name, const std::string& text);
int ResourceTest_CollectUnusedAssets();
void ResourceTest_WriteCrashReport(const std::string& name, long long timestamp);

// The classes, the persistent manager and the crash-report folder (below the given folder) the
// tests need; called once at the host's start.
void StartResourceTestServices(const std::string& folder);
void RegisterResourceTestClasses();
