/*
 * Hands out temporary render textures and takes them back for reuse. Get looks for an exact match
 * in the free list before it makes a new texture, Release moves an ID from the used set to the
 * free list with the current frame counter, and Collect advances that counter and deletes textures
 * left free too long. Both containers hold instance IDs rather than pointers, so a texture
 * destroyed elsewhere is simply not found at lookup. The one global pool is driven by a player
 * loop step and a level-load callback, installed when it is created and removed when it is
 * destroyed.
 */
#include "Textures/TemporaryRenderTexturePool.h"

#include "Textures/RenderTexture.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/FixedBlockPool.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"

#include <cstdio>
#include <cstdlib>
#include <list>
#include <set>
#include <vector>

namespace
{
const int kBubbleSize = 0x8000;

// One block pool per node size of the pool's two containers, made on first use and owned by
// the pool registry, which frees it at shutdown (the clean-up below forgets it then).
FixedBlockPool* g_NodePools[2] = {};
size_t g_NodeSizes[2] = {};

void ForgetNodePools()
{
    // Once the slots are empty, deallocate skips its block instead of reaching into a freed pool,
    // and NodePoolFor would start new pools.
    g_NodePools[0] = g_NodePools[1] = nullptr;
    g_NodeSizes[0] = g_NodeSizes[1] = 0;
}
RegisterRuntimeInitializeAndCleanup g_NodePoolCallbacks(nullptr, ForgetNodePools, 0);

// Slots are claimed in order of first request and matched by size alone, so two node types of
// equal size share a pool. A third size gets null, which sends allocate to the labelled heap.
FixedBlockPool* NodePoolFor(size_t size)
{
    for (int i = 0; i < 2; ++i)
    {
        if (g_NodePools[i] && g_NodeSizes[i] == size)
            return g_NodePools[i];
        if (!g_NodePools[i])
        {
            g_NodePools[i] = ORBEL_NEW(FixedBlockPool, kMemPoolAlloc)(true, "mempoolalloc", int(size), kBubbleSize, kMemPoolAlloc);
            RegisterFixedBlockPool(g_NodePools[i]);
            g_NodeSizes[i] = size;
            return g_NodePools[i];
        }
    }
    return nullptr;
}

// The containers rebind this to their own node types, so sizeof(T) is the size of a whole list or
// tree node, not of an Entry or int. It has no members because its state is in the globals above,
// which is why any two instances compare equal.
template<class T>
class PoolNodeAllocator
{
public:
    using value_type = T;
    PoolNodeAllocator() noexcept = default;
    template<class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        // Only single nodes come from a block pool; deallocate uses the same n == 1 test to pick
        // where the memory goes back.
        FixedBlockPool* pool = n == 1 ? NodePoolFor(sizeof(T)) : nullptr;
        void* node = pool ? pool->Allocate() : MallocWithLabel(n * sizeof(T), alignof(T), kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
        if (!node)
            std::abort();   // the memory manager has reported why
        return static_cast<T*>(node);
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n != 1)
            FreeWithLabel(p, kMemPoolAlloc);
        else
            for (int i = 0; i < 2; ++i)
                if (g_NodePools[i] && g_NodeSizes[i] == sizeof(T))
                    g_NodePools[i]->Free(p);
        // else the pools and their blocks are already gone with the shutdown.
    }
    template<class U>
    bool operator==(const PoolNodeAllocator<U>&) const noexcept { return true; }
    template<class U>
    bool operator!=(const PoolNodeAllocator<U>&) const noexcept { return false; }
};

TemporaryRenderTexturePool* g_Pool = nullptr;

void CollectTemporaryRenderTextures()
{
    if (g_Pool)
        g_Pool->Collect(15);
}

// A level load freed the assets it no longer references: every free texture goes too.
void CollectAllFreeTemporaryRenderTextures()
{
    // Collect raises the counter before it computes ages, so every entry is at least 1 old and a
    // limit of 0 keeps none of them.
    if (g_Pool)
        g_Pool->Collect(0);
}

bool IsValidAntiAliasing(int samples) { return samples == 1 || samples == 2 || samples == 4 || samples == 8; }
} // namespace

struct TemporaryRenderTexturePool::State
{
    // releaseFrame is the value of frameCounter at release, which counts Collect calls, including
    // those made by level loads.
    struct Entry
    {
        int releaseFrame;
        int instanceID;
    };
    std::list<Entry, PoolNodeAllocator<Entry>> freeList;
    std::set<int, std::less<int>, PoolNodeAllocator<int>> used;
    int createdCount = 0;
    int frameCounter = 0;
};

TemporaryRenderTexturePool::TemporaryRenderTexturePool() : m_State(ORBEL_NEW(State, kMemTexture)()) {}

TemporaryRenderTexturePool::~TemporaryRenderTexturePool()
{
    // ClearAll reads m_State, so it has to run before the state is deleted.
    ClearAll();
    ORBEL_DELETE(m_State, kMemTexture);
}

int TemporaryRenderTexturePool::GetUsedCount() const { return int(m_State->used.size()); }
int TemporaryRenderTexturePool::GetFreeCount() const { return int(m_State->freeList.size()); }

RenderTexture* TemporaryRenderTexturePool::Get(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite,
                                               int antiAliasing)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The two placeholder codes are replaced by real formats first, because the free-list match
    // and the HDR test for sRGB below compare the resolved code.
    if (colorFormat == 7)
        colorFormat = device ? device->GetDefaultRTFormat() : 0;
    const int hdrFormat = device ? device->GetDefaultHDRRTFormat() : 2;
    if (colorFormat == 9)
        colorFormat = hdrFormat;
    // A render texture keeps its sRGB flag only in linear colour space (its setter's rule), so an
    // sRGB request in gamma space matches textures without the flag; else it could never be reused.
    const bool linear = GetActiveColorSpace() == 1;
    const bool sRGB = linear && (readWrite == kReadWriteSRGB || readWrite == kReadWriteDefault) && colorFormat != hdrFormat;
    const bool cube = (flags & kFlagCube) != 0;
    const int dimension = cube ? kTexDimCUBE : kTexDim2D;
    const bool depthSurface = (flags & kFlagDepthSurface) != 0;

    // One side below 1 makes both sides follow the camera: 0 takes its full size and a negative
    // value divides it, so -2 with a 1920-wide camera gives 960. Cubes need an explicit size, and
    // without a current camera there is no texture.
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        IRenderTextureCameraContext* camera = GetRenderTextureCameraContext();
        int cameraWidth = 0, cameraHeight = 0;
        if (!camera || !camera->GetCurrentCameraPixelSize(cameraWidth, cameraHeight))
            return nullptr;
        width = width < 0 ? cameraWidth / -width : cameraWidth;
        height = height < 0 ? cameraHeight / -height : cameraHeight;
    }
    if (cube && (!IsPowerOfTwoSide(width) || width != height))
        return nullptr;
    if (!IsValidAntiAliasing(antiAliasing))
        return nullptr;

    State& state = *m_State;
    // The search runs from the oldest release and takes the first texture equal in all parameters.
    // Entries whose object is gone are passed over and stay until Collect ages them out.
    for (auto it = state.freeList.begin(); it != state.freeList.end(); ++it)
    {
        Object* object = FindObjectByInstanceID(it->instanceID);
        RenderTexture* texture = object && object->Is<RenderTexture>() ? static_cast<RenderTexture*>(object) : nullptr;
        if (!texture || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetUseDepthSurfaceFlag() != depthSurface || texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        // The ID has to be copied into the used set before erase invalidates the iterator.
        state.used.insert(it->instanceID);
        state.freeList.erase(it);
        // Sampling settings are not part of the match, so they are put back to a fixed state;
        // otherwise the last user's filter or wrap mode would carry over.
        texture->GetSettingsForWrite() = GLTextureSettings();
        texture->GetSettingsForWrite().m_WrapMode = 1;
        texture->GetSettingsForWrite().m_Aniso = 0;
        texture->ApplySettings();
        texture->SetCreatedFromScript((flags & kFlagFromScript) != 0);
        if (flags & kFlagFromScript)
            texture->DiscardContents(true, true);
        return texture;
    }

    ++state.createdCount;
    RenderTexture* texture = static_cast<RenderTexture*>(ProduceObjectOfClass<RenderTexture>(kMemBaseObject, kCreateObjectDefault));
    if (!texture)
        return nullptr;
    // The ID must be assigned before the insert into the used set below, since Release and
    // ClearAll find the texture by it.
    texture->AssignNewInstanceID();
    texture->Reset();
    texture->SetHideFlags(4);
    char name[32];
    std::snprintf(name, sizeof(name), "TempBuffer %d", state.createdCount);
    texture->SetName(name);
    // The setters refuse changes once surfaces exist, so the parameters are set while the texture
    // is still new. They must cover what the free-list search compares, or this texture could not
    // be matched later.
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetUseDepthSurfaceFlag(depthSurface);
    texture->SetCreatedFromScript((flags & kFlagFromScript) != 0);
    texture->OnLoadedOrCreated(kDidCreateFromCode);
    state.used.insert(texture->GetInstanceID());
    return texture;
}

void TemporaryRenderTexturePool::Release(RenderTexture* texture)
{
    if (!texture)
        return;
    State& state = *m_State;
    auto it = state.used.find(texture->GetInstanceID());
    // This also catches a second release of the same texture, whose ID has already left the used
    // set, so no ID gets onto the free list twice.
    if (it == state.used.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture->GetInstanceID());
        return;
    }
    state.used.erase(it);
    state.freeList.push_back({state.frameCounter, texture->GetInstanceID()});
}

void TemporaryRenderTexturePool::Collect(int maxAge)
{
    State& state = *m_State;
    ++state.frameCounter;
    for (auto it = state.freeList.begin(); it != state.freeList.end();)
    {
        // With a maxAge of 15, a texture released at counter 100 survives the calls that raise it
        // to 101 through 115 and is deleted at 116, age 16. A negative age counts as expired.
        const int age = state.frameCounter - it->releaseFrame;
        if (age <= maxAge && age >= 0)
        {
            ++it;
            continue;
        }
        // The entry leaves the list before its object is deleted, so the list never names a
        // texture that is being destroyed here.
        const int instanceID = it->instanceID;
        it = state.freeList.erase(it);
        if (Object* object = FindObjectByInstanceID(instanceID))
            DeleteObjectNow(object);
    }
}

void TemporaryRenderTexturePool::ClearAll()
{
    State& state = *m_State;
    // The IDs are copied out and both containers emptied before the first deletion. Textures still
    // in use are deleted too, so pointers callers hold to them become invalid.
    std::vector<int> instanceIDs(state.used.begin(), state.used.end());
    for (const State::Entry& entry : state.freeList)
        instanceIDs.push_back(entry.instanceID);
    state.used.clear();
    state.freeList.clear();
    for (int instanceID : instanceIDs)
        if (Object* object = FindObjectByInstanceID(instanceID))
            DeleteObjectNow(object);
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePoolPtr() { return g_Pool; }
// Needs CreateTemporaryRenderTexturePool to have run; callers that cannot be sure can test the
// pointer form for null.
TemporaryRenderTexturePool& GetTemporaryRenderTexturePool() { return *g_Pool; }

void CreateTemporaryRenderTexturePool()
{
    if (!g_Pool)
        g_Pool = ORBEL_NEW(TemporaryRenderTexturePool, kMemTexture)();
    SetPlayerLoopStep(kStepRenderTextureCollect, &CollectTemporaryRenderTextures);
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &CollectAllFreeTemporaryRenderTextures);
}

void DestroyTemporaryRenderTexturePool()
{
    // The step is cleared only if it still holds this function, so a replacement installed by
    // other code stays. Both hooks go before the pool is deleted.
    if (GetPlayerLoopStep(kStepRenderTextureCollect) == &CollectTemporaryRenderTextures)
        SetPlayerLoopStep(kStepRenderTextureCollect, nullptr);
    RemoveGlobalCallback(kGlobalCallbackLevelLoaded, &CollectAllFreeTemporaryRenderTextures);
    if (g_Pool)
        ORBEL_DELETE(g_Pool, kMemTexture);
    g_Pool = nullptr;
}
