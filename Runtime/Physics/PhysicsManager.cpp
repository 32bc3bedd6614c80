/*
 * Keeps the physics settings and carries them between serialized data, callers and the kit.
 * Gravity, the layer matrix, the solver count and the default material reference live in members,
 * while the bounce, sleep, angular velocity and penetration values are held by the SDK and read
 * back from it. Transfer fills the members, and ApplySettings, called from OnLoadedOrCreated,
 * pushes them into the main scene. SetGravity, SetDefaultMaterial and IgnoreLayerCollision update
 * their member and the scene together, so the two stay in step.
 */
#include "Physics/PhysicsManager.h"

#include "Physics/FiniteChecks.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsReports.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <cmath>

namespace
{
const Vector3f kDefaultGravity = {0.0f, -9.81f, 0.0f};
// Base class ID whose derived classes the constructor gathers into m_ColliderClassIDs.
const int kColliderClassID = 56;

// A kit-held setting: the SDK's value, or the kit's default while there is no SDK.
float KitHeldSetting(int parameter)
{
    KitSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->GetParameter(parameter) : GetKitDefaultParameter(parameter);
}

// Non-finite settings are refused with an error and change nothing.
bool AcceptSetting(float value, const char* name)
{
    if (std::isfinite(value))
        return true;
    ErrorStringMsg("The physics setting %s must be a finite number; the value is ignored.", name);
    return false;
}

// Without an SDK the value is dropped, not queued, so a later getter answers with its fallback
// instead of what was set.
void SetKitParameter(int parameter, float value)
{
    if (KitSDK* sdk = GetPhysicsSDK())
        sdk->SetParameter(parameter, value);
}

// Zero and negative counts become 1 and large ones stop at the maximum: 0 gives 1, 6 stays 6, 250
// gives 100.
int ClampSolverIterations(int count)
{
    return count <= 0 ? 1 : (count > PhysicsManager::kMaxSolverIterations ? PhysicsManager::kMaxSolverIterations : count);
}

void WakeDynamicActors(KitScene& scene)
{
    for (int i = 0; i < scene.GetActorCount(); ++i)
    {
        KitActor* actor = scene.GetActor(i);
        // The dynamic test comes first, so body flags are read only from dynamic actors. Kinematic
        // bodies are passed over because gravity does not move them.
        if (actor->IsDynamic() && !(actor->ReadBodyFlags() & kKitBodyKinematic))
            actor->WakeUp(kKitWakeCounter);
    }
}
} // namespace

// Ties start and teardown of the whole physics module to this class's registration, not to an
// instance. The constructor and destructor therefore only test for an SDK and do not create or
// release one.
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(PhysicsManager, &PhysicsModuleInitialize, nullptr, &PhysicsModuleCleanup)

PhysicsManager& GetPhysicsManager()
{
    // Callers must know that the manager exists; GetPhysicsManagerPtr is the form to use where it
    // may be null.
    return *GetPhysicsManagerPtr();
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return GetManagerOfClass<PhysicsManager>(kPhysicsManagerIndex);
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_Gravity(kDefaultGravity)
{
    // Runs before the SDK test so that the matrix has its 32 rows even when the kit did not start;
    // the layer methods index it without checking its size.
    ResetLayerMatrix();
    if (GetPhysicsSDK() == nullptr)
        return;
    SetKitParameter(kKitSkinWidth, 0.01f);
    SetKitParameter(kKitContinuousCollision, 1.0f);
    SetKitParameter(kKitContinuousCollisionEpsilon, 0.01f);
    ApplyDefaultMaterial();
    InstallPhysicsReportCallbacks();
    // Gathered in a plain vector and copied over, because the member's vector type uses its own
    // allocator.
    std::vector<int> colliders;
    Object::CollectDerivedClassIDs(kColliderClassID, colliders, 1);
    m_ColliderClassIDs.assign(colliders.begin(), colliders.end());
}

PhysicsManager::~PhysicsManager()
{
    if (GetPhysicsSDK() != nullptr)
        ReleasePhysicsReportCallbacks();
}

// Sets every bit of every row, so all layers collide. Only the member changes; the scene learns of
// it through ApplyLayerCollisionMatrix.
void PhysicsManager::ResetLayerMatrix()
{
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
}

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass is concerned with object references, so of this class's own fields only the
    // material is visited.
    if constexpr (TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 2048);
        return;
    }
    if constexpr (TransferFunction::IsReading())
    {
        // Read into a copy so that a non-finite value leaves the stored gravity intact. The scene
        // is not touched here; ApplySettings hands the gravity over.
        Vector3f gravity = m_Gravity;
        transfer.Transfer(gravity, "m_Gravity", 2048);
        if (IsFinite(gravity))
            m_Gravity = gravity;
        else
            ErrorString("The physics setting m_Gravity must be finite; the value is ignored.");
    }
    else
        transfer.Transfer(m_Gravity, "m_Gravity", 2048);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 2048);

    // Kit-held settings: read values go to the kit at once, written ones come from it.
    float bounce = GetBounceThreshold();
    float sleep = GetSleepVelocity();
    float sleepAngular = GetSleepAngularVelocity();
    float maxAngular = GetMaxAngularVelocity();
    float penetration = GetMinPenetrationForPenalty();
    int32_t solver = m_SolverIterationCount;
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleep, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(penetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(solver, "m_SolverIterationCount");
    // Going through the setters gives loaded values the same checks as set ones: non-finite
    // numbers are refused and a stored solver count of 0 becomes 1.
    if constexpr (TransferFunction::IsReading())
    {
        SetBounceThreshold(bounce);
        SetSleepVelocity(sleep);
        SetSleepAngularVelocity(sleepAngular);
        SetMaxAngularVelocity(maxAngular);
        SetMinPenetrationForPenalty(penetration);
        SetSolverIterationCount(solver);
    }
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
    {
        std::vector<uint32_t> stored;
        transfer.Transfer(stored, "m_LayerCollisionMatrix", 1);
        ReadLayerMatrix(stored);
    }
    else
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

void PhysicsManager::ReadLayerMatrix(std::vector<uint32_t>& stored)
{
    // Other code indexes 32 rows unchecked, so the size is repaired before the copy. With 20
    // stored rows, rows 20 to 31 are filled with ones; with 40, the last 8 are cut off.
    if (stored.size() != size_t(kLayerCount))
    {
        ErrorStringMsg("The layer collision matrix holds %d rows instead of %d; missing rows collide with every layer.",
                       int(stored.size()), int(kLayerCount));
        stored.resize(kLayerCount, 0xFFFFFFFFu);
    }
    m_LayerCollisionMatrix.assign(stored.begin(), stored.end());
}

void PhysicsManager::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    ApplySettings();
}

void PhysicsManager::ApplySettings()
{
    KitScene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->SetGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    // The default material belongs to the whole scene, so a manager that is not the context's
    // current one must not replace it.
    if (GetManagerPtrByContextIndex(kPhysicsManagerIndex) == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Super::Reset();
    // Without an SDK only the base class is reset. Otherwise gravity and the matrix change in the
    // members alone and reach the scene with the next ApplySettings.
    if (GetPhysicsSDK() == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    ResetLayerMatrix();
    m_SolverIterationCount = 6;
    SetKitParameter(kKitSkinWidth, 0.01f);
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    // Walks each pair of layers once, with i not above j, so only the upper half of the matrix
    // counts here. For layers 2 and 5 the flag is bit 5 of row 2; bit 2 of row 5 is not read.
    for (int i = 0; i < kLayerCount; ++i)
        for (int j = i; j < kLayerCount; ++j)
            scene->SetGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[size_t(i)] >> j) & 1u);
}

// Resolves the reference anew on each call and refreshes the cached pointer. When nothing
// resolves, material 0 of the main scene gets friction 0.6 instead.
void PhysicsManager::ApplyDefaultMaterial()
{
    m_CachedDefaultMaterial = m_DefaultMaterial.Resolve();
    if (m_CachedDefaultMaterial != nullptr)
    {
        m_CachedDefaultMaterial->CopyToDefaultMaterial();
        return;
    }
    if (KitScene* scene = GetMainScene())
    {
        KitMaterialDesc desc;
        desc.dynamicFriction = 0.6f;
        desc.staticFriction = 0.6f;
        scene->SetMaterial(0, desc);
    }
}

// The manager has no field for ignored pairs, so the setting lives with the shapes in the main
// scene and is not serialized.
void PhysicsManager::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore)
{
    KitShape* shape1 = collider1.GetShape();
    KitShape* shape2 = collider2.GetShape();
    KitScene* scene = GetMainScene();
    if (shape1 == nullptr || shape2 == nullptr || scene == nullptr)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    scene->SetShapePairIgnored(*shape1, *shape2, ignore);
}

void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material)
{
    // Must be stored before applying, because ApplyDefaultMaterial works from this reference.
    m_DefaultMaterial = PPtr<PhysicMaterial>(material);
    ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    if (!IsFinite(gravity))
    {
        ErrorString("The physics setting m_Gravity must be finite; the value is ignored.");
        return;
    }
    // An unchanged gravity stops here, which spares sleeping bodies from being woken for nothing.
    if (gravity == m_Gravity)
        return;
    m_Gravity = gravity;
    if (KitScene* scene = GetMainScene())
    {
        scene->SetGravity(gravity);
        // Sleeping bodies are not simulated and would keep resting under the old gravity.
        WakeDynamicActors(*scene);
    }
}

// The kit holds the threshold negated: 2 is stored as -2, and the getter negates it back to 2.
void PhysicsManager::SetBounceThreshold(float threshold)
{
    if (AcceptSetting(threshold, "m_BounceThreshold"))
        SetKitParameter(kKitBounceThreshold, -threshold);
}

float PhysicsManager::GetBounceThreshold() const
{
    return -KitHeldSetting(kKitBounceThreshold);
}

// The kit compares squared speeds, so 0.5 is stored as 0.25 and the getter takes the root. The
// sign is lost on the way: -0.5 reads back as 0.5.
void PhysicsManager::SetSleepVelocity(float velocity)
{
    if (AcceptSetting(velocity, "m_SleepVelocity"))
        SetKitParameter(kKitDefaultSleepLinearVelocitySq, velocity * velocity);
}

float PhysicsManager::GetSleepVelocity() const
{
    return std::sqrt(KitHeldSetting(kKitDefaultSleepLinearVelocitySq));
}

void PhysicsManager::SetSleepAngularVelocity(float velocity)
{
    if (AcceptSetting(velocity, "m_SleepAngularVelocity"))
        SetKitParameter(kKitDefaultSleepAngularVelocitySq, velocity * velocity);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return std::sqrt(KitHeldSetting(kKitDefaultSleepAngularVelocitySq));
}

void PhysicsManager::SetMaxAngularVelocity(float velocity)
{
    if (AcceptSetting(velocity, "m_MaxAngularVelocity"))
        SetKitParameter(kKitMaxAngularVelocity, velocity);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return KitHeldSetting(kKitMaxAngularVelocity);
}

// The minimum penetration is the kit's skin width, the same parameter that the constructor and
// Reset set to 0.01.
void PhysicsManager::SetMinPenetrationForPenalty(float penetration)
{
    if (AcceptSetting(penetration, "m_MinPenetrationForPenalty"))
        SetKitParameter(kKitSkinWidth, penetration);
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    KitSDK* sdk = GetPhysicsSDK();
    // Unlike the other kit-held settings, this one answers a fixed 1 without an SDK, not the kit's
    // default.
    return sdk != nullptr ? sdk->GetParameter(kKitSkinWidth) : 1.0f;
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    // Without an SDK the count keeps its previous value, although it is a plain member.
    if (GetPhysicsSDK() != nullptr)
        m_SolverIterationCount = ClampSolverIterations(count);
}

void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    // The unsigned comparison rejects negative numbers as well, since -1 turns into a huge value.
    // This also keeps the shifts below 32.
    if (unsigned(layer1) >= unsigned(kLayerCount) || unsigned(layer2) >= unsigned(kLayerCount))
    {
        ErrorStringMsg("layer numbers must be between 0 and %d", kLayerCount - 1);
        return;
    }
    if (KitScene* scene = GetMainScene())
        scene->SetGroupCollisionFlag(layer1, layer2, !ignore);
    // Both rows are written to keep the matrix symmetric: ignoring layers 2 and 5 clears bit 5 of
    // row 2 and bit 2 of row 5. With equal layers both references name the same row.
    uint32_t& row1 = m_LayerCollisionMatrix[size_t(layer1)];
    uint32_t& row2 = m_LayerCollisionMatrix[size_t(layer2)];
    if (ignore)
    {
        row1 &= ~(1u << layer2);
        row2 &= ~(1u << layer1);
    }
    else
    {
        row1 |= 1u << layer2;
        row2 |= 1u << layer1;
    }
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (unsigned(layer1) >= unsigned(kLayerCount) || unsigned(layer2) >= unsigned(kLayerCount))
    {
        ErrorStringMsg("layer numbers must be between 0 and %d", kLayerCount - 1);
        return false;
    }
    // The scene's flag takes precedence; the stored matrix answers only while there is no main
    // scene. An invalid layer answers false, the same as a colliding pair.
    if (KitScene* scene = GetMainScene())
        return !scene->GetGroupCollisionFlag(layer1, layer2);
    return ((m_LayerCollisionMatrix[size_t(layer1)] >> layer2) & 1u) == 0;
}

// Depth picks the bucket, with negative depths going to bucket 0. Bucket 63 takes depth 63 and
// everything deeper, so bodies in it are no longer told apart by depth.
void PhysicsManager::AddRigidbodyToDepthBucket(int depth, ListNode<Rigidbody>& link)
{
    if (depth >= kDepthBucketCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthBucketCount - 1;
    }
    m_DepthBuckets[depth < 0 ? 0 : depth].push_back(link);
}
