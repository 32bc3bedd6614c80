#pragma once

#include "ProceduralTextures/SubstanceKit.h"

#include <atomic>
#include <cstdint>
#include <string>

class SubstanceArchive;
class SubstanceOutputTexture;
class SubstanceSystem;

// One input value as requests carry it: four scalars, then the instance ID of a texture input's
// texture (0 for none).
struct SubstanceValue
{
    float scalar[4] = {0, 0, 0, 0};
    int texture = 0;
};

// The kit handle that the materials linked in one batch share: the linked data it runs on, the
// kit's engine handle and one reference per material using it.
struct SubstanceHandle
{
    unsigned char* linkedData = nullptr;
    SubstanceEngineHandle* handle = nullptr;
    int32_t refCount = 0;
};

// Bits of a procedural material's flags.
enum ProceduralMaterialFlag : uint32_t
{
    kProceduralFlagReadMarker = 0x1,           // cleared whenever the material is read from a file
    kProceduralFlagAnimated = 0x4,             // stored: "$time" follows the clock
    kProceduralFlagTexturesFromClone = 0x8,    // the textures are still the source's of a clone
    kProceduralFlagFixedSizeAndSeed = 0x20,    // stored: "$outputsize" and "$randomseed" fixed when linked
    kProceduralFlagGenerateAfterLink = 0x40,   // generate as soon as linked, whatever the loading behaviour
    kProceduralFlagArchiveOwnsLinkedData = 0x80,
    kProceduralFlagUnsupported = 0x800,        // cannot be generated; the system ignores it
    kProceduralFlagReadable = 0x1000,          // stored: generated pixels kept for scripts
    kProceduralFlagClearCacheAfter = 0x2000,   // after the next generation: idle budget, input images freed
    kProceduralFlagRemoved = 0x4000,           // removed from the system
    kProceduralFlagOutputsCached = 0x8000,
    kProceduralFlagSkipCache = 0x10000
};

// What the substance system schedules of a procedural material: its flags, loading behaviour,
// load sequence, kit handle and budget levels, and the material's own steps of a generation,
// which the system calls on its worker. The flags, the handle and the levels are read by the
// worker and the main thread alike, so they are atomic.
class SubstanceMaterialState
{
public:
    virtual ~SubstanceMaterialState();

    // --- the material's steps of a generation
    // Applies one input value to the stored inputs.
    virtual void SetInputValue(const std::string& name, const SubstanceValue& value);
    // Runs the kit on the material's handle for the system's current request (on the worker);
    // true when the request goes on to be uploaded.
    virtual bool StartComputation(SubstanceSystem& system);
    // Advances "$time" for an animated material (main thread).
    virtual void UpdateTime(float time);
    virtual void FreeTextureInputImages();
    // Prepares the pixels of an image input that the kit asks for while it computes (worker).
    virtual void ApplyTextureInput(unsigned int inputIndex, SubstanceTextureInput* image);
    // The instance ID that log entries about the material carry.
    virtual int GetLogInstanceID() const { return 0; }

    uint32_t GetMaterialFlags() const { return m_Flags.load(std::memory_order_acquire); }
    bool HasFlag(uint32_t flag) const { return (GetMaterialFlags() & flag) != 0; }
    void SetFlag(uint32_t flag) { m_Flags.fetch_or(flag, std::memory_order_acq_rel); }
    void ClearFlag(uint32_t flag) { m_Flags.fetch_and(~flag, std::memory_order_acq_rel); }
    void SetMaterialFlags(uint32_t flags) { m_Flags.store(flags, std::memory_order_release); }
    bool IsUnsupported() const { return HasFlag(kProceduralFlagUnsupported); }

    int GetLoadingBehavior() const { return m_LoadingBehavior.load(std::memory_order_relaxed); }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior.store(behavior, std::memory_order_relaxed); }
    // Loading behaviours 0 (not generated at load) and 5 (not generated at load, cached once
    // generated) wait for an explicit rebuild.
    bool IsGeneratedAtLoad() const { return GetLoadingBehavior() != 0 && GetLoadingBehavior() != 5; }

    SubstanceHandle* GetSubstanceHandle() const { return m_SubstanceHandle.load(std::memory_order_acquire); }
    void SetSubstanceHandle(SubstanceHandle* handle) { m_SubstanceHandle.store(handle, std::memory_order_release); }
    SubstanceEngineHandle* GetEngineHandle() const
    {
        SubstanceHandle* handle = GetSubstanceHandle();
        return handle ? handle->handle : nullptr;
    }

    int GetWorkingLevel() const { return m_WorkingLevel.load(std::memory_order_relaxed); }
    void SetWorkingLevel(int level) { m_WorkingLevel.store(level, std::memory_order_relaxed); }
    int GetCacheSize() const { return m_CacheSize.load(std::memory_order_relaxed); }
    void SetCacheSizeValue(int size) { m_CacheSize.store(size, std::memory_order_relaxed); }

    uint32_t GetLoadSequence() const { return m_LoadSequence; }
    void SetLoadSequence(uint32_t sequence) { m_LoadSequence = sequence; }
    SubstanceArchive* GetArchive() const { return m_Archive.load(std::memory_order_acquire); }
    void SetArchive(SubstanceArchive* archive) { m_Archive.store(archive, std::memory_order_release); }

protected:
    std::atomic<uint32_t> m_Flags{0};
    std::atomic<int> m_LoadingBehavior{1};
    std::atomic<int> m_WorkingLevel{0};
    std::atomic<int> m_CacheSize{4};
    std::atomic<SubstanceHandle*> m_SubstanceHandle{nullptr};
    std::atomic<SubstanceArchive*> m_Archive{nullptr};
    uint32_t m_LoadSequence = 0; // set at construction, read-only afterwards
};

// What the substance system fills of a procedural texture: the output's UIDs, its material and
// the upload of generated pixels (main thread).
class SubstanceOutputTexture
{
public:
    virtual ~SubstanceOutputTexture();
    virtual void UploadSubstanceData(SubstanceTexture& record) = 0;
    virtual SubstanceMaterialState* GetOutputMaterial() const = 0;

    // Low word: the output's UID in the linked graph; high word: its UID as stored.
    uint32_t GetLinkedOutputUID() const { return uint32_t(m_SubstanceTextureUID.load(std::memory_order_acquire)); }
    uint32_t GetStoredOutputUID() const { return uint32_t(m_SubstanceTextureUID.load(std::memory_order_acquire) >> 32); }
    void SetLinkedUID(uint32_t uid)
    {
        uint64_t value = m_SubstanceTextureUID.load(std::memory_order_acquire);
        m_SubstanceTextureUID.store((value & 0xFFFFFFFF00000000ull) | uid, std::memory_order_release);
    }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID.load(std::memory_order_acquire); }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID.store(uid, std::memory_order_release); }

protected:
    std::atomic<uint64_t> m_SubstanceTextureUID{0};
};
