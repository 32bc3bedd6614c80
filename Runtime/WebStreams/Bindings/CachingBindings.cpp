#include "WebStreams/Bindings/CachingBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/SerializationCommands.h"

#include <cstdint>
#include <cstring>

bool ScriptCaching_CleanCache()
{
    return GetCachingManager().GetCurrentCache().CleanCache();
}

bool ScriptCaching_CleanNamedCache(const std::string& name)
{
    // The empty name would name the whole cache root.
    if (!IsSingleCacheName(name))
    {
        ErrorString(("CleanNamedCache: '" + name + "' is no cache name").c_str());
        return false;
    }
    return CleanCacheFolder(name);
}

bool ScriptCaching_DeleteFromCache(const std::string&)
{
    return false;
}

int ScriptCaching_GetVersionFromCache(const std::string&)
{
    return -1;
}

bool ScriptCaching_IsVersionCached(const std::string& url, int version)
{
    return GetCachingManager().IsVersionCached(url, version);
}

bool ScriptCaching_MarkAsUsed(const std::string& url, int version)
{
    return GetCachingManager().MarkAsUsed(url, version);
}

void ScriptCaching_SetNoBackupFlag(const std::string& url, int version)
{
    GetCachingManager().SetNoBackupFlag(url, version);
}

void ScriptCaching_ResetNoBackupFlag(const std::string& url, int version)
{
    GetCachingManager().ResetNoBackupFlag(url, version);
}

ScriptingArrayPtr ScriptCaching_GetIndex()
{
    ScriptingClassPtr record = GetScriptingHost().types.GetType("OrbelEngine.dll", "OrbelEngine", "CacheIndex");
    if (record == nullptr)
        return nullptr;
    const std::vector<Cache*>& caches = GetCacheIndex();
    const int elementSize = ScriptingClassGetValueSize(record);
    // Field offsets of a value type count from a boxed object's start.
    const int nameOffset = ScriptingClassGetFieldOffset(record, "name") - kScriptObjectHeaderSize;
    const int bytesOffset = ScriptingClassGetFieldOffset(record, "bytesUsed") - kScriptObjectHeaderSize;
    const int expiresOffset = ScriptingClassGetFieldOffset(record, "expires") - kScriptObjectHeaderSize;
    ScriptingArrayPtr index = ScriptingArrayNew(record, int(caches.size()));
    for (int i = 0; i < int(caches.size()); ++i)
    {
        char* element = static_cast<char*>(ScriptingArrayElementAddress(index, i, elementSize));
        ScriptingStoreObjectReference(element + nameOffset,
                                      reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(caches[i]->GetName())));
        // The record's byte count is an int: a cache of 2 GiB or more reads as the largest int
        // (its low 32 bits could read as a small or negative size). Scripts see the low 32 bits of
        // the expiry time.
        const int64_t occupied = caches[i]->GetSpaceOccupied();
        const int32_t bytesUsed = occupied > INT32_MAX ? INT32_MAX : occupied < 0 ? 0 : int32_t(occupied);
        const int32_t expires = int32_t(uint32_t(uint64_t(caches[i]->GetExpiry())));
        std::memcpy(element + bytesOffset, &bytesUsed, sizeof(bytesUsed));
        std::memcpy(element + expiresOffset, &expires, sizeof(expires));
    }
    return index;
}

void ScriptCaching_SetMaximumDiskSpace(long long bytes)
{
    GetCachingManager().SetMaximumDiskSpace(int64_t(bytes));
}
