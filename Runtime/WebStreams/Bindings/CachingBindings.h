#pragma once
// Natives of the scripts' Caching class over the caching manager and its current cache. Main thread.
#include <cstdint>
#include <string>

#include "Mono/ScriptingTypes.h"
#include "WebStreams/Caching/Cache.h"

bool ScriptCaching_CleanCache();
bool ScriptCaching_CleanNamedCache(const std::string& name);
// There are no per-address versions to delete or look up here.
bool ScriptCaching_DeleteFromCache(const std::string& url);
int ScriptCaching_GetVersionFromCache(const std::string& url);
bool ScriptCaching_IsVersionCached(const std::string& url, int version);
bool ScriptCaching_MarkAsUsed(const std::string& url, int version);
void ScriptCaching_SetNoBackupFlag(const std::string& url, int version);
void ScriptCaching_ResetNoBackupFlag(const std::string& url, int version);
ScriptingArrayPtr ScriptCaching_GetIndex();
void ScriptCaching_SetMaximumDiskSpace(long long bytes);
