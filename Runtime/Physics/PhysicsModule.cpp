/*
 * Starts and stops the physics kit, owns its SDK and scenes in file-level globals, and offers
 * physics to other modules through interfaces and player loop hooks. PhysicsModuleInitialize
 * publishes the interfaces, creates the SDK and then the scenes; PhysicsModuleCleanup takes all of
 * it down again. In between, RebuildPhysicsScenesWhenEmpty swaps the main and cloth scenes for new
 * ones once a level unload has left the main scene empty. Kit resources held by materials and
 * cloths are released before the scenes, and the scenes before the SDK. A null SDK means that
 * physics is unavailable, and the functions here test for it.
 */
#include "Physics/PhysicsModule.h"

#include "Physics/Kit/ClothKit.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/BoxCollider.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/CharacterController.h"
#include "Physics/CharacterJoint.h"
#include "Physics/Cloth.h"
#include "Physics/ClothRenderer.h"
#include "Physics/ConfigurableJoint.h"
#include "Physics/Collider.h"
#include "Physics/ConstantForce.h"
#include "Physics/FixedJoint.h"
#include "Physics/HingeJoint.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/Joint.h"
#include "Physics/MemoryStream.h"
#include "Physics/MeshCollider.h"
#include "Physics/MeshCooking.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsRaycast.h"
#include "Physics/PhysicsReports.h"
#include "Physics/PhysicsStep.h"
#include "Physics/RaycastCollider.h"
#include "Physics/Rigidbody.h"
#include "Physics/SkinnedCloth.h"
#include "Physics/SphereCollider.h"
#include "Physics/SpringJoint.h"
#include "Physics/WheelCollider.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Player/PlayerLoop.h"
#include "Renderers/SkinnedMeshInterfaces.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
// Null until SetCollisionConverter supplies one; ConvertNativeCollision answers null until then.
CollisionConverter gCollisionConverter = nullptr;

// The error flag and two further flags of the log sink.
const int kPhysicsStartupLogMode = 0x8011;
const int kMaxClothSceneSlots = 32;

// Null before initialization, after a failed start and after cleanup.
KitSDK* gSDK = nullptr;

// The operations of physics that modules below this one reach through IPhysics.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override
    {
        body.SetPosition(state.position);
        body.SetRotation(state.rotation);
        body.SetVelocity(state.velocity);
        body.SetAngularVelocity(state.angularVelocity);
    }
    RigidbodyState GetRigidbodyState(Rigidbody& body) override
    {
        return {body.GetPosition(), body.GetRotation(), body.GetVelocity(), body.GetAngularVelocity()};
    }
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override { return body.GetVelocity(); }
    Vector3f GetGravity() override
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        // Without a manager the answer is the same vector a new PhysicsManager starts with.
        return manager != nullptr ? manager->GetGravity() : Vector3f{0.0f, -9.81f, 0.0f};
    }
    void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) override { collider.SetHeight(height); }
    // The untyped pointer must lead to a CollisionRecord, since the cast is unchecked.
    void* ConvertNativeCollision(void* collision) override
    {
        return gCollisionConverter != nullptr && collision != nullptr ? gCollisionConverter(*static_cast<CollisionRecord*>(collision)) : nullptr;
    }
    int GetColliderMaterial(Collider& collider) override { return collider.GetMaterialPPtr().GetInstanceID(); }

    void* CreateCollisionMeshFromStream(int kind, void* stream) override
    {
        // Only kind 1 passes true; every other value passes false. The leading :: is needed
        // because the member of the same name hides the free function.
        return stream != nullptr ? ::CreateCollisionMeshFromStream(kind == 1, *static_cast<MemoryStream*>(stream)) : nullptr;
    }
    // An untyped pointer does not tell which kind of mesh it is, so the caller must pick the
    // release that matches: this one passes false, the convex one true.
    void ReleaseTriangleMesh(void* mesh) override { ReleaseCollisionMesh(false, mesh); }
    void ReleaseConvexMesh(void* mesh) override { ReleaseCollisionMesh(true, mesh); }
    int GetMeshColliderSharedMesh(MeshCollider& collider) override { return collider.GetSharedMeshPPtr().GetInstanceID(); }
    bool CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, void* stream) override
    {
        return stream != nullptr && ::CookCollisionMesh(mesh, convex, scale, scaleKind, *static_cast<MemoryStream*>(stream));
    }
    void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind) override
    {
        return ::CreateCollisionMesh(mesh, convex, scale, scaleKind);
    }
    void* CookCollisionMeshToStream(Mesh& mesh, bool convex) override { return ::CookCollisionMeshToStream(mesh, convex); }
    // The pointer must be a MemoryStream allocated under kMemPhysics, because it is deleted with
    // that label. Null is ignored.
    void ReleaseCookedStream(void* stream) override
    {
        if (stream != nullptr)
            ORBEL_DELETE(static_cast<MemoryStream*>(stream), kMemPhysics);
    }
    void ReleaseHeightField(void* heightField) override
    {
        if (heightField != nullptr && gSDK != nullptr)
            gSDK->ReleaseHeightField(*static_cast<KitHeightField*>(heightField));
    }
    void* CreateHeightField(const KitHeightFieldDesc& desc) override { return gSDK != nullptr ? gSDK->CreateHeightField(desc) : nullptr; }
    // False covers a missing height field and a missing SDK as well as a refusal by the kit.
    bool LoadHeightField(void* heightField, const KitHeightFieldDesc& desc) override
    {
        return heightField != nullptr && gSDK != nullptr && gSDK->LoadHeightField(*static_cast<KitHeightField*>(heightField), desc);
    }
    bool ModifyHeightFieldSamples(void* heightField, int startRow, int startColumn, int rowCount, int columnCount, int stride,
                                  const void* samples) override
    {
        return heightField != nullptr && gSDK != nullptr &&
               gSDK->ModifyHeightFieldSamples(*static_cast<KitHeightField*>(heightField), startRow, startColumn, rowCount, columnCount,
                                              stride, samples);
    }
};

// What the skinned mesh renderer's cloth pass hands its skinned cloth.
class SkinnedClothBridge final : public SkinnedClothInterface
{
public:
    // The cloth pointer must be a SkinnedCloth, since the cast is unchecked. The const is cast
    // away because the cloth's method takes plain pointers, so the signature does not promise that
    // the buffers stay unchanged.
    void SetSkinnedVertices(void* cloth, const void* vertices, const void* normals, const void* tangents, int stride) override
    {
        if (cloth != nullptr)
            static_cast<SkinnedCloth*>(cloth)->UpdateSkinnedClothFromSkin(const_cast<void*>(vertices), const_cast<void*>(normals),
                                                                         const_cast<void*>(tangents), stride);
    }
};
// A static object, unlike gModule and gRaycast, so cleanup withdraws it but does not delete it.
SkinnedClothBridge gSkinnedClothBridge;

// Returns a snapshot of plain pointers without ownership; they hold only as long as no material is
// destroyed. The cast relies on the query having asked for PhysicMaterial and its derived classes.
std::vector<PhysicMaterial*> LiveMaterials()
{
    std::vector<Object*> objects;
    Object::CollectDerivedObjects(PhysicMaterial::kClassID, objects, false);
    std::vector<PhysicMaterial*> materials;
    for (Object* object : objects)
        materials.push_back(static_cast<PhysicMaterial*>(object));
    return materials;
}

KitScene* gMainScene = nullptr;
KitScene* gSecondScene = nullptr;
// Only the first gClothSlotCount entries are in use. A null entry there is a slot whose scene
// PickClothScene has yet to create.
KitScene* gClothSlots[kMaxClothSceneSlots] = {};
int gClothSlotCount = 0;
PhysicsModule* gModule = nullptr;
PhysicsRaycast* gRaycast = nullptr;
// Read once, in PhysicsModuleInitialize, so it has to be set before that runs.
bool gKitStartFails = false;

int MachineProcessorCount()
{
    // The standard library may answer 0 when the count is unknown; ClothSlotCountFor then gives
    // one slot.
    return int(std::thread::hardware_concurrency());
}
ProcessorCountSource gProcessorCount = &MachineProcessorCount;

// One slot per cloth worker: 1 on a single processor, else 4 per processor up to 32.
int ClothSlotCountFor(int processors)
{
    // 2 processors give 8 slots, 6 give 24, and 12 would give 48 but stop at 32.
    return processors < 2 ? 1 : std::min(4 * processors, kMaxClothSceneSlots);
}

// Needs a live SDK, which the callers check. The gravity set here is a starting value:
// ApplySettings later replaces it in the main scene, not in the cloth scenes.
KitScene* CreateSimulatedScene()
{
    KitSceneDesc desc;
    KitScene* scene = gSDK->CreateScene(desc);
    if (scene == nullptr)
        return nullptr;
    scene->SetGravity({0.0f, -9.81f, 0.0f});
    scene->SetTiming(1.0f, 8, 1);
    return scene;
}

// Sets or clears all five hooks together, so the player loop does not see a partial set.
void InstallStepHooks(bool install)
{
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    hooks.PhysicsFixedStep = install ? &PhysicsFixedStep : nullptr;
    hooks.PhysicsAfterFixedSteps = install ? &PhysicsInterpolateFrame : nullptr;
    hooks.PhysicsZeroTimeScale = install ? &PhysicsPausedFrameStep : nullptr;
    hooks.PhysicsClothUpdate = install ? &PhysicsClothFrameStep : nullptr;
    hooks.PhysicsBeforeFixedSteps = install ? &ResetInterpolatedPoses : nullptr;
}

// Every cloth gives its kit cloth back before the scenes holding them go.
void ReleaseAllKitCloths()
{
    std::vector<Object*> cloths;
    Object::CollectDerivedObjects(Cloth::kClassID, cloths, false);
    for (Object* cloth : cloths)
        static_cast<Cloth*>(cloth)->ReleaseCloth();
}

// Empties the slots but keeps their count, so PickClothScene can fill them again. Needs the SDK,
// and so has to run before it is released.
void ReleaseClothScenes()
{
    for (int i = 0; i < gClothSlotCount; ++i)
        if (gClothSlots[i] != nullptr)
        {
            gSDK->ReleaseScene(*gClothSlots[i]);
            gClothSlots[i] = nullptr;
        }
}
} // namespace

KitSDK* GetPhysicsSDK()
{
    return gSDK;
}

KitScene* GetMainScene()
{
    return gMainScene;
}

KitScene* GetSecondScene()
{
    return gSecondScene;
}

int GetClothSceneSlotCount()
{
    return gClothSlotCount;
}

// Null means either an index out of range or a slot without a scene.
KitScene* GetClothSceneSlot(int index)
{
    return index >= 0 && index < gClothSlotCount ? gClothSlots[index] : nullptr;
}

// Spreads cloths over the slots by particle count. The walk ends at the first slot without a
// scene, which gets one, or at the first scene without particles; otherwise the scene with the
// fewest wins. With all slots filled and counts of 300, 120 and 200, the second is chosen. The
// result is null without an SDK or slots, or when the kit cannot create a scene.
KitScene* PickClothScene()
{
    if (gSDK == nullptr || gClothSlotCount == 0)
        return nullptr;
    int best = -1;
    uint64_t fewest = 0;
    for (int i = 0; i < gClothSlotCount; ++i)
    {
        if (gClothSlots[i] == nullptr)
        {
            gClothSlots[i] = CreateSimulatedScene();
            return gClothSlots[i];
        }
        uint64_t particles = 0;
        for (int c = 0; c < gClothSlots[i]->GetClothCount(); ++c)
            particles += gClothSlots[i]->GetCloth(c)->GetNumberOfParticles();
        // The strict comparison lets the lower index win a tie.
        if (best < 0 || particles < fewest)
        {
            best = i;
            fewest = particles;
        }
        // Nothing can beat zero, and going on could reach a null slot and create a scene while
        // this one stands idle.
        if (particles == 0)
            break;
    }
    return gClothSlots[best];
}

// The cleared slot can be filled again by PickClothScene. Cloths are not given back here, so the
// caller must see to those still in the scene.
void ReleaseClothSceneSlot(int index)
{
    if (index < 0 || index >= gClothSlotCount || gClothSlots[index] == nullptr)
        return;
    gSDK->ReleaseScene(*gClothSlots[index]);
    gClothSlots[index] = nullptr;
}

// Null restores the machine's own count. The source is asked in CreatePhysicsScenes, so a change
// takes effect when scenes are next created.
void SetPhysicsProcessorCountSource(ProcessorCountSource source)
{
    gProcessorCount = source != nullptr ? source : &MachineProcessorCount;
}

void SetCollisionConverter(CollisionConverter converter)
{
    gCollisionConverter = converter;
}

void SetPhysicsKitStartFailsForTests(bool fail)
{
    gKitStartFails = fail;
}

// Runs at start and on every rebuild. The main scene pointer and the cloth slots are overwritten
// without a release, so the caller must have released the old scenes first.
void CreatePhysicsScenes()
{
    if (gSDK == nullptr)
        return;
    // A rebuild does not release this scene, so an existing one is kept. It is created as not
    // simulated.
    if (gSecondScene == nullptr)
    {
        KitSceneDesc parked;
        parked.simulated = false;
        gSecondScene = gSDK->CreateScene(parked);
    }
    gMainScene = CreateSimulatedScene();
    gClothSlotCount = ClothSlotCountFor(gProcessorCount());
    std::fill(std::begin(gClothSlots), std::end(gClothSlots), nullptr);
    if (gMainScene == nullptr)
        return;
    // Contact reports by actor group: 0 none, 1 start and end of touch, 2 also every touch.
    static const uint32_t kGroupReports[3] = {0, 6, 14};
    // Flags of the two groups are joined, so the more demanding one decides: groups 0 and 1 give
    // 6, groups 0 and 2 give 14, and group 0 with itself reports nothing.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            gMainScene->SetActorGroupPairFlags(i, j, kGroupReports[i] | kGroupReports[j]);
    gMainScene->SetGroupCollisionFlag(3, 3, false);
    // Material 1: no friction, no bounce; material 2: friction switched off.
    gMainScene->CreateMaterial(KitMaterialDesc());
    KitMaterialDesc frictionless;
    frictionless.flags = kKitMaterialDisableFriction;
    gMainScene->CreateMaterial(frictionless);
}

// The interfaces are published even when the kit does not start, so other modules can call them
// and get null or false from the operations that need the SDK. The SDK must exist before the
// scenes, which it creates.
void PhysicsModuleInitialize()
{
    // Lets data that carries the first spelling load into the field name that
    // PhysicsManager::Transfer uses.
    RegisterFieldNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");

    gRaycast = ORBEL_NEW(PhysicsRaycast, kMemPhysics)();
    SetRaycastInterface(gRaycast);
    gModule = ORBEL_NEW(PhysicsModule, kMemPhysics)();
    SetPhysicsInterface(gModule);
    SetSkinnedClothInterface(&gSkinnedClothBridge);

    gSDK = gKitStartFails ? nullptr : CreateKitSDK();
    // A failed start is logged and tolerated: CreatePhysicsScenes returns at once, while the step
    // hooks and the level callback are still installed.
    if (gSDK == nullptr)
        LogMessage("Couldn't load physics", 0, "", __LINE__, kPhysicsStartupLogMode, 0, 0);
    else
    {
        gSDK->SetParameter(kKitReservedParameter98, 0.0f);
        CreateControllerManager();
    }
    CreatePhysicsScenes();
    InstallStepHooks(true);
    AddGlobalCallback(kGlobalCallbackLevelUnloaded, &RebuildPhysicsScenesWhenEmpty);
}

void PhysicsModuleCleanup()
{
    // Each interface is withdrawn before its object is deleted, so that no caller can reach a
    // dangling pointer through it.
    SetRaycastInterface(nullptr);
    ORBEL_DELETE(gRaycast, kMemPhysics);
    gRaycast = nullptr;
    SetPhysicsInterface(nullptr);
    // Another module may have installed its own bridge in the meantime; that one stays. The step
    // hooks below get the same test, judged by the fixed step hook alone.
    if (GetSkinnedClothInterface() == &gSkinnedClothBridge)
        SetSkinnedClothInterface(nullptr);
    ORBEL_DELETE(gModule, kMemPhysics);
    gModule = nullptr;
    RemoveGlobalCallback(kGlobalCallbackLevelUnloaded, &RebuildPhysicsScenesWhenEmpty);
    if (GetPlayerLoopModuleHooks().PhysicsFixedStep == &PhysicsFixedStep)
        InstallStepHooks(false);
    DestroyControllerManager();
    if (gSDK == nullptr)
        return;
    // Materials, report callbacks and cloths let go while the scenes still exist, because what
    // they hold belongs to the kit.
    for (PhysicMaterial* material : LiveMaterials())
        material->ReleaseRuntimeResources();
    ReleasePhysicsReportCallbacks();
    ReleaseAllKitCloths();
    if (gMainScene != nullptr)
        gSDK->ReleaseScene(*gMainScene);
    gMainScene = nullptr;
    if (gSecondScene != nullptr)
        gSDK->ReleaseScene(*gSecondScene);
    gSecondScene = nullptr;
    ReleaseClothScenes();
    // Must follow ReleaseClothScenes, which loops up to this count; with zero it would release
    // nothing.
    gClothSlotCount = 0;
    ReleaseKitSDK(gSDK);
    gSDK = nullptr;
}

// Runs on each level unload but acts only when no actor, static shape, joint or cloth is left in
// the main scene, as releasing it would pull the scene from under them.
void RebuildPhysicsScenesWhenEmpty()
{
    if (gSDK == nullptr || gMainScene == nullptr)
        return;
    if (gMainScene->GetActorCount() != 0 || gMainScene->GetStaticShapeCount() != 0 || gMainScene->GetJointCount() != 0 ||
        gMainScene->GetClothCount() != 0)
        return;
    // Every material keeps its description across the new scene.
    const std::vector<PhysicMaterial*> materials = LiveMaterials();
    std::vector<KitMaterialDesc> descriptions;
    // Descriptions are gathered in the order of the materials list, and the loop at the end pairs
    // the two by index, so both must come from this one snapshot.
    for (PhysicMaterial* material : materials)
    {
        KitMaterialDesc desc = material->BuildDesc();
        // A material with its own index takes over the description the scene holds, which replaces
        // the one just built. Index 0 is the scene's default material and is not read. This has to
        // happen before the release below gives the index up.
        if (material->GetRawMaterialIndex() > 0)
            gMainScene->GetMaterial(material->GetRawMaterialIndex(), desc);
        descriptions.push_back(desc);
        material->ReleaseRuntimeResources();
    }
    ReleasePhysicsReportCallbacks();
    ReleaseAllKitCloths();
    ReleaseClothScenes();
    gSDK->ReleaseScene(*gMainScene);
    gMainScene = nullptr;
    CreatePhysicsScenes();
    InstallPhysicsReportCallbacks();
    // The kit materials can be made again only now that the new main scene exists.
    for (size_t i = 0; i < materials.size(); ++i)
        materials[i]->RecreateKitMaterial(descriptions[i]);
    // The new scene has only its starting values, so the stored gravity, layer matrix and default
    // material are pushed again.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ApplySettings();
}

// The PhysicsManager entry also carries the module's start and teardown functions, given to its
// class macro.
void RegisterPhysicsClasses()
{
    RegisterClass_BoxCollider();
    RegisterClass_CapsuleCollider();
    RegisterClass_CharacterController();
    RegisterClass_CharacterJoint();
    RegisterClass_InteractiveCloth();
    RegisterClass_Collider();
    RegisterClass_ConfigurableJoint();
    RegisterClass_ConstantForce();
    RegisterClass_Cloth();
    RegisterClass_FixedJoint();
    RegisterClass_HingeJoint();
    RegisterClass_Joint();
    RegisterClass_MeshCollider();
    RegisterClass_PhysicMaterial();
    RegisterClass_PhysicsManager();
    RegisterClass_RaycastCollider();
    RegisterClass_Rigidbody();
    RegisterClass_SkinnedCloth();
    RegisterClass_SphereCollider();
    RegisterClass_SpringJoint();
    RegisterClass_WheelCollider();
    RegisterClass_ClothRenderer();
}
