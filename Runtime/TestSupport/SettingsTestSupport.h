#pragma once
// Stand-ins for the services the settings managers reach through interface slots, recording
// what they were asked.
#include "ObjectModel/ModuleInterfaces.h"

#include <map>
#include <string>
#include <vector>

struct RecordingPrefs : IPlayerPrefs
{
    int GetInt(const char* key, int defaultValue) override
    {
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    bool SetInt(const char* key, int value) override
    {
        values[key] = value;
        return true;
    }
    std::map<std::string, int> values;
};

struct RecordingGfx : IGfxDeviceServices, ITextureSettings, ILODGroupManager
{
    bool IsGfxDeviceCreated() override { return created; }
    bool HasSRGBFormats() override { return srgb; }
    void ReapplyScreenResolution() override { ++resolutionApplied; }
    void SetAnisotropicFilteringMode(int mode) override { anisotropic = mode; }
    void SetMasterTextureLimit(int limit, bool reload) override
    {
        masterTextureLimit = limit;
        reloadRequested = reload;
    }
    void SetLODBias(float bias) override { lodBias = bias; }
    void SetMaximumLODLevel(int level) override { maximumLODLevel = level; }

    void Install()
    {
        SetGfxDeviceServices(this);
        SetTextureSettingsInterface(this);
        SetLODGroupManager(this);
    }
    static void Uninstall()
    {
        SetGfxDeviceServices(nullptr);
        SetTextureSettingsInterface(nullptr);
        SetLODGroupManager(nullptr);
    }

    bool created = true;
    bool srgb = true;
    int resolutionApplied = 0;
    int anisotropic = -1;
    int masterTextureLimit = -1;
    bool reloadRequested = false;
    float lodBias = -1.0f;
    int maximumLODLevel = -1;
};

#include "ObjectModel/Object.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <cstdint>

// An object's stored bytes through its own binary transfers.
inline std::vector<uint8_t> WriteObjectBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(cache);
    object.TransferWrite(transfer);
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

inline size_t ReadObjectBytes(const std::vector<uint8_t>& bytes, Object& object)
{
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetReader().End();
}
