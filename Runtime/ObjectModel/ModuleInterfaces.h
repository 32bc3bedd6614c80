#pragma once

// Interface slots: each holds the one object through which the core reaches an optional
// module. A module's initialise callback installs its object, its cleanup callback empties
// the slot. Getters answer null while a slot is empty; every caller tests for null and skips
// the work. The operations of each interface belong to the module that implements it.
// Slots are written on the main thread during start-up and shutdown only.

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Ray.h"

#include <cstdint>
#include <string>
#include <vector>

class CapsuleCollider;
class Object;
class Collider;
class Mesh;
class MeshCollider;
class Rigidbody;
struct KitHeightFieldDesc;
struct Matrix4x4f;

// A rigid body's pose and motion as state synchronisation reads and writes it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

// The physics module's operations for the modules below it.
class IPhysics
{
public:
    virtual ~IPhysics();
    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual RigidbodyState GetRigidbodyState(Rigidbody& body) = 0;
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    // Primitive creation gives capsules the height 2.
    virtual void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) = 0;
    // The script's Collision object (a managed object) for a native collision record, the
    // argument of collision messages to scripts; null when there is none.
    virtual void* ConvertNativeCollision(void* collision)
    {
        (void)collision;
        return nullptr;
    }
    // Instance ID of the collider's material reference.
    virtual int GetColliderMaterial(Collider& collider) = 0;

    // Collision meshes (opaque kit handles; a kind of 1 is convex, any other triangles): a kit
    // mesh from a cooked stream, the mesh cooked into a stream (scale matrix and transform-type
    // bits baked in), a kit mesh cooked from the mesh, a new cooked stream of the unscaled mesh
    // (may run on the loading thread; released with ReleaseCookedStream, which takes null), and
    // the releases. Null or false where the module cooks nothing.
    virtual void* CreateCollisionMeshFromStream(int kind, void* stream);
    virtual void ReleaseTriangleMesh(void* mesh);
    virtual void ReleaseConvexMesh(void* mesh);
    // Instance ID of the mesh collider's mesh reference.
    virtual int GetMeshColliderSharedMesh(MeshCollider& collider);
    virtual bool CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, void* stream);
    virtual void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind);
    virtual void* CookCollisionMeshToStream(Mesh& mesh, bool convex);
    virtual void ReleaseCookedStream(void* stream);
    // Kit height fields for terrain, from the kit's own height-field description.
    virtual void ReleaseHeightField(void* heightField);
    virtual void* CreateHeightField(const KitHeightFieldDesc& desc);
    // The field loaded anew from a description, and a rectangle of its samples replaced (rows,
    // columns, the source's bytes per row); false where nothing changed.
    virtual bool LoadHeightField(void* heightField, const KitHeightFieldDesc& desc);
    virtual bool ModifyHeightFieldSamples(void* heightField, int startRow, int startColumn, int rowCount, int columnCount, int stride,
                                          const void* samples);
};

// A segment to test (seven floats: a tag the tests do not read, the start and the end), a hit
// as the engine's callers see it, and a batch result naming its segment.
struct RaycastSegment
{
    uint32_t tag;
    Vector3f start;
    Vector3f end;
};
struct RaycastHitRecord
{
    Vector3f point;
    Vector3f normal;
    int colliderInstanceID;
    // The collider's attached rigid body, or the collider itself when it has none.
    int rigidbodyInstanceID;
};
struct SegmentBatchHit
{
    int index;
    RaycastHitRecord hit;
};

// The ray queries of physics for modules below it (lens flares, particle collision).
class IRaycast
{
public:
    virtual ~IRaycast();
    // The nearest solid hit of each segment, in segment order; `results` has room for `count`.
    // Answers the number of results. May run on job threads.
    virtual int BatchIntersectSegments(const RaycastSegment* segments, int count, SegmentBatchHit* results, int layerMask,
                                       bool staticOnly) = 0;
    virtual bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHitRecord& hit) = 0;
};

class Heightmap;
struct SceneNode;
struct AABB;

// The terrain module for the modules below it: the terrain collider's height fields and the
// navigation's terrain heights. The data-side operations answer neutral values here.
class ITerrainManager
{
public:
    virtual ~ITerrainManager();
    // The physics kit height field of the heightmap (an opaque kit handle), made on first use;
    // null without physics.
    virtual void* GetHeightField(Heightmap& heightmap);
    // The kit material index of the heightmap's default physic material, 0 when none.
    virtual int GetMaterialIndex(Heightmap& heightmap);
    // (scale.x x (width - 1), scale.y, scale.z x (height - 1)).
    virtual Vector3f GetTerrainSize(Heightmap& heightmap);
    // The terrain's world height under the point (x and z) for terrain data placed at the
    // position; false for null, an object that is not terrain data, or a point outside.
    virtual bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point, float& height);
    // The camera's cull, before the scene is culled: selects and queues the geometry of every
    // enabled terrain whose layer is in the mask for the render manager's current camera.
    virtual void CullAllTerrains(int cullingMask);
    // The culling input's terrain list: this frame's renderers of the terrains' trees and their
    // bounds, appended to the two arrays.
    virtual void CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds);
    // The graphics device is going away: every terrain gives its vertex buffers back.
    virtual void UnloadTerrainsFromGfxDevice();
    virtual void ReloadTerrainsToGfxDevice();
};

class WWW;

// Audio for the modules below it: the player loop's audio steps and pause, clips made from
// downloads, and the audio manager's awakening.
namespace AudioKit
{
class DSP;
}
class MonoBehaviour;
// A script component's audio filter, made by the audio module; the component deletes it.
class IAudioCustomFilter
{
public:
    virtual ~IAudioCustomFilter();
};

class IAudio
{
public:
    virtual ~IAudio();
    virtual void SetPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    // A clip (an AudioClip) built on the download, or null when the download cannot give one.
    virtual Object* CreateAudioClipFromDownload(WWW* download, bool threeD, bool stream, int type) = 0;
    // A clip of the download's bytes as Ogg Vorbis, or null.
    virtual Object* CreateAudioClipFromDownloadData(WWW* download) = 0;
    virtual bool IsKnownNonVorbisType(const std::string& extension) = 0;
    // Script filters of script components (the components' OnAudioFilterRead on the mixer
    // thread). The unit, made first when missing; a new filter for the component (which owns it
    // and deletes it with itself); the unit without making it; the unit's bypass.
    virtual AudioKit::DSP* GetCustomFilterUnit(IAudioCustomFilter* filter) = 0;
    virtual IAudioCustomFilter* CreateCustomFilter(MonoBehaviour* behaviour) = 0;
    virtual AudioKit::DSP* GetExistingCustomFilterUnit(IAudioCustomFilter* filter) = 0;
    virtual void SetCustomFilterBypass(AudioKit::DSP* unit, bool bypass) = 0;
    virtual void AwakeAudioManager(int awakeMode) = 0;
};

// Video textures (the video-texture module, filled when its classes register): the pause of every
// playing one when a level replaces the scene. Their per-frame update is the module's player-loop step.
class IVideoTextures
{
public:
    virtual ~IVideoTextures();
    virtual void PauseVideoTextures() = 0;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D();
    // The script's Collision2D object (a managed object) for a queued 2D collision record, the
    // argument of 2D collision messages to scripts; null when there is none.
    virtual void* CreateCollision2D(void* record)
    {
        (void)record;
        return nullptr;
    }
};

class IAnimation
{
public:
    virtual ~IAnimation();
};

// One animation state as the network carries it.
struct AnimationStateRecord
{
    uint8_t enabled;
    float weight;
    float time;
};

// The networking code's view of an animation component's states: their count (building them
// when needed) and their enabled flag, weight and time, copied out or applied in state order.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider();
    virtual int GetStateCount(Object& component) = 0;
    virtual void WriteStates(Object& component, AnimationStateRecord* records, int count) = 0;
    virtual void ReadStates(Object& component, const AnimationStateRecord* records, int count) = 0;
};

// Read by the player loop each frame: the time manager steps when the slot is empty or
// when its object answers true.
class ITimeUpdateGate
{
public:
    virtual ~ITimeUpdateGate();
    virtual bool ShouldUpdateTime() = 0;
};

// The user preferences of the app shell: integers, floats and strings under UTF-8 keys. A getter
// answers its default when the key is missing or holds another kind of value.
class IPlayerPrefs
{
public:
    virtual ~IPlayerPrefs();
    virtual int GetInt(const char* key, int defaultValue) = 0;
    // Each setter answers whether the store keeps the value (false when it cannot be written).
    virtual bool SetInt(const char* key, int value) = 0;
    // The rest of the store; a filler that keeps only integers leaves these as they are here
    // (floats and strings read as their defaults, nothing to delete or write).
    virtual float GetFloat(const char* key, float defaultValue);
    virtual bool SetFloat(const char* key, float value);
    virtual std::string GetString(const char* key, const std::string& defaultValue);
    virtual bool SetString(const char* key, const std::string& value);
    virtual bool HasKey(const char* key);
    virtual void DeleteKey(const char* key);
    virtual void DeleteAll();
    // Writes the values to permanent storage.
    virtual void Sync();
};

// Facts and operations of the graphics device and its screen manager used by the settings
// managers. While the slot is empty there is no graphics device.
class IGfxDeviceServices
{
public:
    virtual ~IGfxDeviceServices();
    virtual bool IsGfxDeviceCreated() = 0;
    // The device has both sRGB format extensions.
    virtual bool HasSRGBFormats() = 0;
    // Applies the screen manager's requested resolution again, rebuilding the display surface
    // with the current antialiasing and vertical sync.
    virtual void ReapplyScreenResolution() = 0;
};

// Global texture values set by the quality settings.
class ITextureSettings
{
public:
    virtual ~ITextureSettings();
    virtual void SetAnisotropicFilteringMode(int mode) = 0;
    // Nothing when the limit is unchanged; with reload set, uploads every loaded texture again.
    virtual void SetMasterTextureLimit(int limit, bool reload) = 0;
};

// Textures read on the loading thread queue themselves for the graphics device; the preload
// manager has the textures module upload them on the main thread while it integrates.
class ITextureUploadQueue
{
public:
    virtual ~ITextureUploadQueue();
    virtual void UploadQueuedTextures() = 0;
};

// The procedural-texture system's part in level loading: a level load starts a new load
// sequence, the loading thread waits once the level's objects are read until the procedural
// materials they made are generated (advancing the load's progress as they are linked), and the
// preload manager's main-thread step updates the system while that load is not done (and
// discards its queue while the manager shuts down). Installed while the system exists.
struct LoadingProgress;
class IProceduralTextureLoading
{
public:
    virtual ~IProceduralTextureLoading();
    virtual void BeginLevelLoad() = 0;
    virtual void WaitForCurrentLoad(LoadingProgress* progress) = 0;
    virtual bool IsCurrentLoadDone() = 0;
    virtual void Update(bool discardQueue) = 0;
};

// The level-of-detail group manager; installed once it exists.
class ILODGroupManager
{
public:
    virtual ~ILODGroupManager();
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int level) = 0;
};

// Creates and destroys the global render manager from the graphics settings' class hooks.
class IRenderManagerModule
{
public:
    virtual ~IRenderManagerModule();
    virtual void InitializeRenderManager() = 0;
    virtual void CleanupRenderManager() = 0;
};

// The image filters of the camera on a behaviour's game object, for script behaviours that
// post-process the camera's image. The callback gets the behaviour, the source render texture
// and the destination (null for the back buffer).
class Component;
class Object;
typedef void (*ImageFilterCallback)(Component& behaviour, Object* source, Object* destination);
class IImageFilterRegistry
{
public:
    virtual ~IImageFilterRegistry();
    // Nothing when the behaviour's game object has no camera.
    virtual void AddImageFilter(Component& behaviour, ImageFilterCallback callback, bool transformsToLDR, bool afterOpaque) = 0;
    virtual void RemoveImageFilter(Component& behaviour, ImageFilterCallback callback) = 0;
};

// The immediate-mode GUI's editing state read by the input manager.
class IGUIState
{
public:
    virtual ~IGUIState();
    virtual bool HasActiveTextEditor() = 0;
};

// A script behaviour's place among the immediate-mode GUI manager's clients, made by the GUI
// module. Deleting it takes it out of the list and frees its control-ID state.
class IScriptGUIClient
{
public:
    virtual ~IScriptGUIClient();
};

// The GUI module's side of a script's GUI function: the behaviours' clients, and the GUI state
// around each call of the function.
class IScriptGUI
{
public:
    virtual ~IScriptGUI();
    // The manager calls the behaviour's GUI entry through `invoke` (true when the event ended as
    // used) and asks `usesLayout` whether it joins the layout pass.
    typedef bool (*InvokeGUIFunc)(Component& behaviour, int layout, int skinMode);
    typedef bool (*UsesGUILayoutFunc)(Component& behaviour);
    virtual IScriptGUIClient* CreateClient(Component& behaviour, InvokeGUIFunc invoke, UsesGUILayoutFunc usesLayout) = 0;
    // Appends the client to the manager's list (nothing without a manager); RemoveClient takes
    // it out.
    virtual void AddClient(IScriptGUIClient& client) = 0;
    virtual void RemoveClient(IScriptGUIClient& client) = 0;
    // Before the call: the clip stack begins for the current event and the client's object state
    // becomes current, colours and flags reset. After it: the object state ends and the clip stack
    // ends for the event; after an exception the clip stack is emptied without a word instead.
    virtual void BeginClientGUI(IScriptGUIClient& client) = 0;
    virtual void EndClientGUI(IScriptGUIClient& client, bool afterException) = 0;
    // The type of the event the GUI processes now (12: used).
    virtual int GetCurrentEventType() = 0;
};

// The time manager's per-frame operations as the player loop and the start-up stages use them.
class ITimeManagerLoop
{
public:
    virtual ~ITimeManagerLoop();
    // New frame time, delta and frame count.
    virtual void Update() = 0;
    // True when the fixed clock must advance; it has then advanced by one fixed step and is current.
    virtual bool StepFixedTime() = 0;
    // Makes the dynamic clock current again after the fixed steps.
    virtual void EndFixedSteps() = 0;
    virtual float GetTimeScale() = 0;
    virtual float GetDeltaTime() = 0;
    // The clock restarts at 0.
    virtual void ResetTime() = 0;
    // The next frame's delta is taken as 0.02 s times the time scale instead of the real time.
    virtual void DidPause() = 0;
};

// Runs the delayed calls whose mode mask meets the given bits (1 fixed step, 2 after Update,
// 4 frame start, 32 end of frame).
class IDelayedCallLoop
{
public:
    virtual ~IDelayedCallLoop();
    virtual void Update(int modeMask) = 0;
};

// What the player loop needs of the graphics device and the screen around it.
class IPlayerLoopDevice
{
public:
    virtual ~IPlayerLoopDevice();
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() = 0;
    virtual bool PresentsAtEndOfFrame() = 0;
    virtual void ResetFrameStats() = 0;
    virtual bool IsInsideFrame() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    // Waits until every submitted command has finished.
    virtual void FinishRendering() = 0;
    virtual void SetPointerInsideScreen(bool inside) = 0;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    // Applies a pending resolution or full-screen change; true when one was applied.
    virtual bool ApplyPendingResolution() = 0;
};

// Screenshots asked for by scripts: the absolute file path and the super size (0 to 16), written
// at the end of the frame by the rendering side that fills the slot.
class IScreenshotQueue
{
public:
    virtual ~IScreenshotQueue();
    virtual void QueueScreenshot(const std::string& path, int superSize) = 0;
};

// Web addresses that scripts ask the platform to open ("http" and "https" only reach it).
class IURLOpener
{
public:
    virtual ~IURLOpener();
    virtual void OpenURL(const std::string& url) = 0;
};

// The platform's reachability of the internet (the address 0.0.0.0).
class INetworkReachability
{
public:
    enum Flags
    {
        kReachable = 1,
        kConnectionRequired = 2,
        kCellular = 4, // over the cellular data network
    };
    virtual ~INetworkReachability();
    // False when the platform cannot tell.
    virtual bool GetReachabilityFlags(unsigned* flags) = 0;
};

IPhysics* GetPhysicsInterface();
void SetPhysicsInterface(IPhysics* physics);
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* raycast);
ITerrainManager* GetTerrainInterface();
void SetTerrainInterface(ITerrainManager* terrain);
IAudio* GetAudioInterface();
void SetAudioInterface(IAudio* audio);
IVideoTextures* GetVideoTexturesInterface();
void SetVideoTexturesInterface(IVideoTextures* video);
IPhysics2D* GetPhysics2DInterface();
void SetPhysics2DInterface(IPhysics2D* physics2D);
IAnimation* GetAnimationInterface();
void SetAnimationInterface(IAnimation* animation);
IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
ITimeUpdateGate* GetTimeUpdateGate();
void SetTimeUpdateGate(ITimeUpdateGate* gate);
// True when the player loop should run the time manager's per-frame step.
bool ShouldRunTimeManagerUpdate();

ITimeManagerLoop* GetTimeManagerLoop();
void SetTimeManagerLoop(ITimeManagerLoop* time);
IDelayedCallLoop* GetDelayedCallLoop();
void SetDelayedCallLoop(IDelayedCallLoop* calls);
IPlayerLoopDevice* GetPlayerLoopDevice();
void SetPlayerLoopDevice(IPlayerLoopDevice* device);

IScreenshotQueue* GetScreenshotQueue();
void SetScreenshotQueue(IScreenshotQueue* queue);
IURLOpener* GetURLOpener();
void SetURLOpener(IURLOpener* opener);
INetworkReachability* GetNetworkReachability();
void SetNetworkReachability(INetworkReachability* reachability);
IPlayerPrefs* GetPlayerPrefsInterface();
void SetPlayerPrefsInterface(IPlayerPrefs* prefs);
IGfxDeviceServices* GetGfxDeviceServices();
void SetGfxDeviceServices(IGfxDeviceServices* services);
ITextureSettings* GetTextureSettingsInterface();
void SetTextureSettingsInterface(ITextureSettings* textures);
// Tells whoever waits on the main thread for the loading thread (the preload manager) that the
// loading thread left it work: objects to integrate, textures to upload. Does nothing while no
// one listens.
typedef void (*LoadingWorkSignal)();
void SignalLoadingWork();
void SetLoadingWorkSignal(LoadingWorkSignal signal);
ITextureUploadQueue* GetTextureUploadQueue();
void SetTextureUploadQueue(ITextureUploadQueue* queue);
IProceduralTextureLoading* GetProceduralTextureLoading();
void SetProceduralTextureLoading(IProceduralTextureLoading* loading);
ILODGroupManager* GetLODGroupManager();
void SetLODGroupManager(ILODGroupManager* manager);
IRenderManagerModule* GetRenderManagerModule();
void SetRenderManagerModule(IRenderManagerModule* module);
IImageFilterRegistry* GetImageFilterRegistry();
void SetImageFilterRegistry(IImageFilterRegistry* registry);
IGUIState* GetGUIStateInterface();
void SetGUIStateInterface(IGUIState* gui);
IScriptGUI* GetScriptGUIInterface();
void SetScriptGUIInterface(IScriptGUI* gui);

// False while no graphics device services are installed.
bool IsGfxDeviceCreated();

// The active colour space of the player settings in context slot 0, or -1 when there are none.
int GetActiveColorSpace();

// Geometry of the raycast interface. A batch record is seven floats: one leading value,
// then a start point and an end point.
struct SegmentBatchBounds
{
    float min[3];
    float max[3];
};
SegmentBatchBounds ComputeSegmentBatchBounds(const float* records, int recordCount);
// Boxes are (centre x, y, z, extents x, y, z). True at the first box the segment's box overlaps
// (touching counts).
bool SegmentBoxOverlapsAny(const float* record, const float* boxes, int boxCount);
