/*
 * Supplies the shared pieces behind the module interfaces: neutral default operations, the slots
 * that hold each module's object, and the signal by which loading work is announced. A module
 * installs its object through a setter, and core code fetches it through the matching getter and
 * tests it for null. Two helpers turn an empty slot into a plain yes or no, so their callers need
 * no test. The two geometry functions at the end use no slots and work only on the float arrays
 * passed in.
 */
#include "ObjectModel/ModuleInterfaces.h"

#include <atomic>
#include <cmath>
#include <limits>

// The destructors are virtual so that an object can be deleted through its interface. Defining
// them outside the class also gives compilers using the Itanium C++ ABI one place to emit each
// interface's virtual table.
IPhysics::~IPhysics() = default;
// A physics module that does not override these reports null or false, which callers read as
// nothing cooked; the releases then have nothing to free.
void* IPhysics::CreateCollisionMeshFromStream(int, void*) { return nullptr; }
void IPhysics::ReleaseTriangleMesh(void*) {}
void IPhysics::ReleaseConvexMesh(void*) {}
int IPhysics::GetMeshColliderSharedMesh(MeshCollider&) { return 0; }
bool IPhysics::CookCollisionMesh(Mesh&, bool, const Matrix4x4f&, int, void*) { return false; }
void* IPhysics::CreateCollisionMesh(Mesh&, bool, const Matrix4x4f&, int) { return nullptr; }
void* IPhysics::CookCollisionMeshToStream(Mesh&, bool) { return nullptr; }
void IPhysics::ReleaseCookedStream(void*) {}
void IPhysics::ReleaseHeightField(void*) {}
void* IPhysics::CreateHeightField(const KitHeightFieldDesc&) { return nullptr; }
bool IPhysics::LoadHeightField(void*, const KitHeightFieldDesc&) { return false; }
bool IPhysics::ModifyHeightFieldSamples(void*, int, int, int, int, int, const void*) { return false; }
IRaycast::~IRaycast() = default;
ITerrainManager::~ITerrainManager() = default;
void* ITerrainManager::GetHeightField(Heightmap&) { return nullptr; }
int ITerrainManager::GetMaterialIndex(Heightmap&) { return 0; }
Vector3f ITerrainManager::GetTerrainSize(Heightmap&) { return {0.0f, 0.0f, 0.0f}; }
// The height argument is left unwritten, so a caller may use it only after true.
bool ITerrainManager::GetInterpolatedHeight(const Object*, const Vector3f&, const Vector3f&, float&) { return false; }
void ITerrainManager::CullAllTerrains(int) {}
void ITerrainManager::CollectTreeRenderers(std::vector<SceneNode>&, std::vector<AABB>&) {}
void ITerrainManager::UnloadTerrainsFromGfxDevice() {}
void ITerrainManager::ReloadTerrainsToGfxDevice() {}
IAudio::~IAudio() = default;
IVideoTextures::~IVideoTextures() = default;
IAudioCustomFilter::~IAudioCustomFilter() = default;
IPhysics2D::~IPhysics2D() = default;
IAnimation::~IAnimation() = default;
IAnimationStateNetworkProvider::~IAnimationStateNetworkProvider() = default;
ITimeUpdateGate::~ITimeUpdateGate() = default;
ITimeManagerLoop::~ITimeManagerLoop() = default;
IDelayedCallLoop::~IDelayedCallLoop() = default;
IPlayerLoopDevice::~IPlayerLoopDevice() = default;
IPlayerPrefs::~IPlayerPrefs() = default;
// The caller's default comes back unchanged, just as for a missing key.
float IPlayerPrefs::GetFloat(const char*, float defaultValue) { return defaultValue; }
bool IPlayerPrefs::SetFloat(const char*, float) { return false; }
std::string IPlayerPrefs::GetString(const char*, const std::string& defaultValue) { return defaultValue; }
bool IPlayerPrefs::SetString(const char*, const std::string&) { return false; }
bool IPlayerPrefs::HasKey(const char*) { return false; }
void IPlayerPrefs::DeleteKey(const char*) {}
void IPlayerPrefs::DeleteAll() {}
void IPlayerPrefs::Sync() {}
IGfxDeviceServices::~IGfxDeviceServices() = default;
ITextureSettings::~ITextureSettings() = default;
ITextureUploadQueue::~ITextureUploadQueue() = default;
IProceduralTextureLoading::~IProceduralTextureLoading() = default;
ILODGroupManager::~ILODGroupManager() = default;
IRenderManagerModule::~IRenderManagerModule() = default;
IImageFilterRegistry::~IImageFilterRegistry() = default;
IGUIState::~IGUIState() = default;
IScriptGUIClient::~IScriptGUIClient() = default;
IScriptGUI::~IScriptGUI() = default;
IScreenshotQueue::~IScreenshotQueue() = default;
IURLOpener::~IURLOpener() = default;
INetworkReachability::~INetworkReachability() = default;

namespace
{
// Atomic because the loading thread reads it while another thread may install or clear the
// listener.
std::atomic<LoadingWorkSignal> s_LoadingWorkSignal{nullptr};
}

void SignalLoadingWork()
{
    // The pointer is loaded once, so the null test and the call see the same value even if the
    // slot is cleared in between. Clearing does not wait for a call already under way. Acquire
    // pairs with the setter's release, so what the installer wrote beforehand is visible to the
    // signal function.
    if (LoadingWorkSignal signal = s_LoadingWorkSignal.load(std::memory_order_acquire))
        signal();
}

void SetLoadingWorkSignal(LoadingWorkSignal signal) { s_LoadingWorkSignal.store(signal, std::memory_order_release); }

// The variable is named after the getter, for example s_GetPhysicsInterface, which keeps the slots
// apart in the shared unnamed namespace. Its null is a constant initialiser, in place before any
// dynamic initialisation, so an early setter call is not overwritten. The pointer is not atomic,
// and the setter replaces it without deleting the old object, which stays with whoever installed
// it.
#define ORBEL_INTERFACE_SLOT(TYPE, GETTER, SETTER) \
    namespace { TYPE* s_##GETTER = nullptr; }      \
    TYPE* GETTER() { return s_##GETTER; }          \
    void SETTER(TYPE* value) { s_##GETTER = value; }

// Each getter and setter name must match its declaration in the header; a misspelt one compiles
// but leaves callers with a link error.
ORBEL_INTERFACE_SLOT(IPhysics, GetPhysicsInterface, SetPhysicsInterface)
ORBEL_INTERFACE_SLOT(IRaycast, GetRaycastInterface, SetRaycastInterface)
ORBEL_INTERFACE_SLOT(ITerrainManager, GetTerrainInterface, SetTerrainInterface)
ORBEL_INTERFACE_SLOT(IAudio, GetAudioInterface, SetAudioInterface)
ORBEL_INTERFACE_SLOT(IVideoTextures, GetVideoTexturesInterface, SetVideoTexturesInterface)
ORBEL_INTERFACE_SLOT(IPhysics2D, GetPhysics2DInterface, SetPhysics2DInterface)
ORBEL_INTERFACE_SLOT(IAnimation, GetAnimationInterface, SetAnimationInterface)
ORBEL_INTERFACE_SLOT(IAnimationStateNetworkProvider, GetAnimationStateNetworkProvider, SetAnimationStateNetworkProvider)
ORBEL_INTERFACE_SLOT(ITimeUpdateGate, GetTimeUpdateGate, SetTimeUpdateGate)
ORBEL_INTERFACE_SLOT(ITimeManagerLoop, GetTimeManagerLoop, SetTimeManagerLoop)
ORBEL_INTERFACE_SLOT(IDelayedCallLoop, GetDelayedCallLoop, SetDelayedCallLoop)
ORBEL_INTERFACE_SLOT(IPlayerLoopDevice, GetPlayerLoopDevice, SetPlayerLoopDevice)
ORBEL_INTERFACE_SLOT(IPlayerPrefs, GetPlayerPrefsInterface, SetPlayerPrefsInterface)
ORBEL_INTERFACE_SLOT(IGfxDeviceServices, GetGfxDeviceServices, SetGfxDeviceServices)
ORBEL_INTERFACE_SLOT(ITextureSettings, GetTextureSettingsInterface, SetTextureSettingsInterface)
ORBEL_INTERFACE_SLOT(ITextureUploadQueue, GetTextureUploadQueue, SetTextureUploadQueue)
ORBEL_INTERFACE_SLOT(IProceduralTextureLoading, GetProceduralTextureLoading, SetProceduralTextureLoading)
ORBEL_INTERFACE_SLOT(ILODGroupManager, GetLODGroupManager, SetLODGroupManager)
ORBEL_INTERFACE_SLOT(IRenderManagerModule, GetRenderManagerModule, SetRenderManagerModule)
ORBEL_INTERFACE_SLOT(IImageFilterRegistry, GetImageFilterRegistry, SetImageFilterRegistry)
ORBEL_INTERFACE_SLOT(IGUIState, GetGUIStateInterface, SetGUIStateInterface)
ORBEL_INTERFACE_SLOT(IScriptGUI, GetScriptGUIInterface, SetScriptGUIInterface)
ORBEL_INTERFACE_SLOT(IScreenshotQueue, GetScreenshotQueue, SetScreenshotQueue)
ORBEL_INTERFACE_SLOT(IURLOpener, GetURLOpener, SetURLOpener)
ORBEL_INTERFACE_SLOT(INetworkReachability, GetNetworkReachability, SetNetworkReachability)

bool ShouldRunTimeManagerUpdate()
{
    ITimeUpdateGate* gate = GetTimeUpdateGate();
    // An empty slot means yes here, so time advances when no module has a say.
    return gate == nullptr || gate->ShouldUpdateTime();
}

bool IsGfxDeviceCreated()
{
    IGfxDeviceServices* gfx = GetGfxDeviceServices();
    // An empty slot means no here; the null test must come first, as it guards the call.
    return gfx != nullptr && gfx->IsGfxDeviceCreated();
}

SegmentBatchBounds ComputeSegmentBatchBounds(const float* records, int recordCount)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first coordinate replace both limits. With no records the result
    // stays inverted, with min above max on every axis.
    SegmentBatchBounds bounds = {{inf, inf, inf}, {-inf, -inf, -inf}};
    for (int r = 0; r < recordCount; ++r)
    {
        // Records are seven floats apart, so record 2 starts at float 14. Index 0 is skipped; the
        // end point's z is at 1 + 1 * 3 + 2 = 6, the last float.
        const float* record = records + r * 7;
        for (int point = 0; point < 2; ++point)
            for (int axis = 0; axis < 3; ++axis)
            {
                const float v = record[1 + point * 3 + axis];
                // When one operand is NaN, fmin and fmax return the other, so a NaN coordinate
                // does not spoil the bounds.
                bounds.min[axis] = std::fmin(bounds.min[axis], v);
                bounds.max[axis] = std::fmax(bounds.max[axis], v);
            }
    }
    return bounds;
}

bool SegmentBoxOverlapsAny(const float* record, const float* boxes, int boxCount)
{
    float centre[3];
    float extents[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const float start = record[1 + axis];
        const float end = record[4 + axis];
        // The segment is replaced by its axis-aligned box: start 6 and end 2 give centre 6 - 2 = 4
        // and extent 2. The absolute value is needed because the end may lie below the start.
        centre[axis] = start + (end - start) / 2.0f;
        extents[axis] = std::fabs((end - start) / 2.0f);
    }
    for (int b = 0; b < boxCount; ++b)
    {
        const float* box = boxes + b * 6;
        bool overlaps = true;
        // Boxes overlap only if they do so on all three axes, so the loop stops at the first gap.
        // Centre 4 with extent 2 against centre 7 with extent 1 gives 3 <= 3, which counts as
        // touching. As the segment's box is tested and not the segment, a diagonal segment can
        // report a box it passes by.
        for (int axis = 0; axis < 3 && overlaps; ++axis)
            overlaps = std::fabs(centre[axis] - box[axis]) <= extents[axis] + box[3 + axis];
        if (overlaps)
            return true;
    }
    // Also the answer when there are no boxes.
    return false;
}
