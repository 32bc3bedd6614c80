#pragma once

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Quaternion.h"

#include <cstdint>

// The physics kit: the rigid-body simulation library the engine's physics stands on, reached
// only through these interfaces so that the library's headers stay inside the kit's sources.
// Every kit object is made and released by its owner (the SDK makes scenes, a scene makes
// actors). Main thread only, except where a function says otherwise.

class KitScene;
class KitActor;

// A rigid pose: position and unit rotation.
struct KitPose
{
    Vector3f position;
    Quaternionf rotation;

    static KitPose Identity() { return {{0.0f, 0.0f, 0.0f}, Quaternionf::identity()}; }
};

// The SDK's numbered parameters. Each is held in the SDK's own table, so a value reads back
// exactly as it was set.
enum KitParameter
{
    kKitSkinWidth = 1,                  // allowed penetration before contacts push apart
    kKitDefaultSleepLinearVelocitySq = 2,
    kKitDefaultSleepAngularVelocitySq = 3,
    kKitBounceThreshold = 4,            // stored negated: contacts slower than -value do not bounce
    kKitMaxAngularVelocity = 7,         // default for new bodies
    kKitContinuousCollision = 8,        // non-zero turns continuous collision detection on
    kKitContinuousCollisionEpsilon = 73,
    kKitReservedParameter98 = 98,       // stored only
    kKitParameterCount = 99
};

// Body flags (KitActor::RaiseBodyFlag and friends).
enum KitBodyFlags
{
    kKitBodyDisableGravity = 0x1,
    kKitBodyFrozenPositionX = 0x2,
    kKitBodyFrozenPositionY = 0x4,
    kKitBodyFrozenPositionZ = 0x8,
    kKitBodyFrozenRotationX = 0x10,
    kKitBodyFrozenRotationY = 0x20,
    kKitBodyFrozenRotationZ = 0x40,
    kKitBodyFrozen = 0x7e,
    kKitBodyKinematic = 0x80,
    kKitBodyVisualization = 0x100,
    kKitBodyEnergySleepTest = 0x800,
};

// Actor flags.
enum KitActorFlags
{
    kKitActorDisableCollision = 0x1,
    kKitActorForceConeFriction = 0x20,
};

// How a force argument acts on a body.
enum KitForceMode
{
    kKitForce = 0,               // mass x acceleration over the next step
    kKitImpulse = 1,             // momentum change, at once
    kKitVelocityChange = 2,      // velocity change, at once, whatever the mass
    kKitSmoothImpulse = 3,       // as kKitImpulse (the kit takes one sub-step per step)
    kKitSmoothVelocityChange = 4,
    kKitAcceleration = 5,        // acceleration over the next step, whatever the mass
    kKitForceModeCount
};

// The time a body waits below its sleep velocities before it falls asleep; a woken body starts
// its counter here.
constexpr float kKitWakeCounter = 0.4f;

// Everything a body is made of. A value of -1 for the sleep velocities or the maximum angular
// velocity selects the SDK's default.
struct KitBodyDesc
{
    KitPose massLocalPose = KitPose::Identity(); // centre of mass and inertia frame, in actor space
    Vector3f massSpaceInertia = {0.0f, 0.0f, 0.0f};
    float mass = 0.0f;
    Vector3f linearVelocity = {0.0f, 0.0f, 0.0f};
    Vector3f angularVelocity = {0.0f, 0.0f, 0.0f};
    float wakeUpCounter = kKitWakeCounter;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float maxAngularVelocity = -1.0f;
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    float sleepEnergyThreshold = -1.0f;
    float ccdMotionThreshold = 0.0f;
    uint32_t flags = kKitBodyVisualization | kKitBodyEnergySleepTest;
    float sleepDamping = 0.0f;
    float contactReportThreshold = 3.4028235e38f;
    int solverIterationCount = 4;
};

struct KitActorDesc
{
    KitPose globalPose = KitPose::Identity();
    const KitBodyDesc* body = nullptr; // null makes a static actor
    float density = 0.0f;
    void* userData = nullptr;
};

// A simulated (or, in a scene that is never stepped, parked) actor.
class KitActor
{
public:
    void* userData = nullptr;

    virtual KitScene& GetScene() = 0;
    virtual bool IsDynamic() const = 0;

    // The actor's frame; the centre of mass sits at the mass-local pose inside it.
    virtual KitPose GetGlobalPose() const = 0;
    virtual Vector3f GetGlobalPosition() const = 0;
    virtual Quaternionf GetGlobalOrientation() const = 0;
    // Teleports: no velocity results.
    virtual void SetGlobalPose(const KitPose& pose) = 0;
    virtual void SetGlobalPosition(const Vector3f& position) = 0;
    virtual void SetGlobalOrientation(const Quaternionf& rotation) = 0;
    // Kinematic moves: the body reaches the target during the next step, pushing what it meets.
    virtual void MoveGlobalPose(const KitPose& pose) = 0;
    virtual void MoveGlobalPosition(const Vector3f& position) = 0;
    virtual void MoveGlobalOrientation(const Quaternionf& rotation) = 0;

    virtual uint32_t ReadActorFlags() const = 0;
    virtual void RaiseActorFlag(uint32_t flag) = 0;
    virtual void ClearActorFlag(uint32_t flag) = 0;
    // Contact-report group of the actor (0 to 2).
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;

    // Body state; static actors answer zeros and ignore the setters.
    virtual uint32_t ReadBodyFlags() const = 0;
    virtual void RaiseBodyFlag(uint32_t flag) = 0;
    virtual void ClearBodyFlag(uint32_t flag) = 0;
    virtual Vector3f GetLinearVelocity() const = 0;
    virtual void SetLinearVelocity(const Vector3f& velocity) = 0;
    virtual Vector3f GetAngularVelocity() const = 0;
    virtual void SetAngularVelocity(const Vector3f& velocity) = 0;
    // Damping is the fraction of velocity lost per second: each step divides the velocity by
    // (1 + damping x step). Negative values act as 0.
    virtual float GetLinearDamping() const = 0;
    virtual void SetLinearDamping(float damping) = 0;
    virtual float GetAngularDamping() const = 0;
    virtual void SetAngularDamping(float damping) = 0;
    virtual float GetMass() const = 0;
    virtual void SetMass(float mass) = 0;
    virtual Vector3f GetCMassLocalPosition() const = 0;
    virtual void SetCMassOffsetLocalPosition(const Vector3f& position) = 0;
    virtual Matrix3x3f GetCMassLocalOrientation() const = 0;
    virtual void SetCMassOffsetLocalOrientation(const Matrix3x3f& rotation) = 0;
    virtual Vector3f GetCMassGlobalPosition() const = 0;
    virtual Vector3f GetMassSpaceInertiaTensor() const = 0;
    virtual void SetMassSpaceInertiaTensor(const Vector3f& inertia) = 0;
    // Spreads the total mass (or, with total mass 0, density x volume) over the solid shapes and
    // derives the centre of mass and inertia from them.
    virtual void UpdateMassFromShapes(float density, float totalMass) = 0;

    virtual void AddForce(const Vector3f& force, int mode, bool wake) = 0;
    virtual void AddLocalForce(const Vector3f& force, int mode, bool wake) = 0;
    virtual void AddTorque(const Vector3f& torque, int mode, bool wake) = 0;
    virtual void AddLocalTorque(const Vector3f& torque, int mode, bool wake) = 0;
    virtual void AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wake) = 0;
    virtual Vector3f GetPointVelocity(const Vector3f& worldPoint) const = 0;
    virtual Vector3f GetLocalPointVelocity(const Vector3f& localPoint) const = 0;

    virtual bool IsSleeping() const = 0;
    virtual void WakeUp(float wakeCounter) = 0;
    virtual void PutToSleep() = 0;
    virtual int GetSolverIterationCount() const = 0;
    virtual void SetSolverIterationCount(int count) = 0;
    virtual float GetSleepLinearVelocity() const = 0;
    virtual void SetSleepLinearVelocity(float velocity) = 0;
    virtual float GetSleepAngularVelocity() const = 0;
    virtual void SetSleepAngularVelocity(float velocity) = 0;
    virtual float GetMaxAngularVelocity() const = 0;
    virtual void SetMaxAngularVelocity(float velocity) = 0;

    // The whole body state, for remaking the actor elsewhere.
    virtual void SaveBodyToDesc(KitBodyDesc& desc) const = 0;

protected:
    ~KitActor() = default;
};

struct KitSceneDesc
{
    // Small scenes (never stepped) keep small caches.
    bool simulated = true;
};

class KitScene
{
public:
    virtual void SetGravity(const Vector3f& gravity) = 0;
    virtual Vector3f GetGravity() const = 0;
    // Stored: each Simulate call advances by exactly the time it is given.
    virtual void SetTiming(float maxTimeStep, int maxIterations, int method) = 0;

    // Null when the kit refuses the description.
    virtual KitActor* CreateActor(const KitActorDesc& desc) = 0;
    virtual void ReleaseActor(KitActor& actor) = 0;
    virtual int GetActorCount() const = 0;
    virtual KitActor* GetActor(int index) const = 0;
    virtual int GetStaticShapeCount() const = 0;
    virtual int GetJointCount() const = 0;

    // Collision groups 0..31: whether shapes of the two groups collide (symmetric).
    virtual void SetGroupCollisionFlag(int group1, int group2, bool collide) = 0;
    virtual bool GetGroupCollisionFlag(int group1, int group2) const = 0;
    // Actor groups: which contact events a pair of actor groups reports (2 start, 4 end, 8 touch).
    virtual void SetActorGroupPairFlags(int group1, int group2, uint32_t flags) = 0;
    virtual uint32_t GetActorGroupPairFlags(int group1, int group2) const = 0;

    // One step of dt seconds; the results are complete when it returns.
    virtual void Simulate(float dt) = 0;
    virtual void FlushStream() = 0;
    virtual void FetchResults() = 0;
    virtual void FlushCaches() = 0;

protected:
    ~KitScene() = default;
};

class KitSDK
{
public:
    virtual void SetParameter(int parameter, float value) = 0;
    virtual float GetParameter(int parameter) const = 0;
    // Null when the kit refuses.
    virtual KitScene* CreateScene(const KitSceneDesc& desc) = 0;
    virtual void ReleaseScene(KitScene& scene) = 0;

protected:
    ~KitSDK() = default;
};

// The SDK; every kit allocation goes through the engine's memory manager (label Physics).
// Null on failure.
KitSDK* CreateKitSDK();
void ReleaseKitSDK(KitSDK* sdk);
// The value a parameter has in a new SDK (0 for unknown numbers).
float GetKitDefaultParameter(int parameter);
