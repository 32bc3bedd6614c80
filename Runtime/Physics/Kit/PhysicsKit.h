#pragma once

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <vector>

// The physics kit: the rigid-body simulation library the engine's physics stands on, reached
// only through these interfaces so that the library's headers stay inside the kit's sources.
// Every kit object is made and released by its owner (the SDK makes scenes, a scene makes
// actors). Main thread only, except where a function says otherwise.

class KitScene;
class KitActor;
class KitShape;
class KitJoint;
class KitTriangleMesh;
class KitConvexMesh;
class KitHeightField;
class KitCloth;
class KitClothMesh;
struct KitClothDesc;
// The reduced mesh a fast body sweeps with for continuous collision detection.
class KitCCDSkeleton;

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

// ---- wheels

// A tire's force as a function of its slip velocity (units per second): from 0 it rises to
// extremumValue at extremumSlip, falls to asymptoteValue at asymptoteSlip and stays there; the
// result is scaled by stiffnessFactor.
struct KitTireFunction
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    bool IsValid() const;
    // The force for a slip (odd: a negative slip gives the negative force).
    float Evaluate(float slip) const;
};

// A suspension spring: force = spring x (compression - targetValue x travel) + damper x
// compression speed, never pulling. targetValue 0 rests at full extension, 1 at full compression.
struct KitSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

struct KitWheelDesc
{
    float suspensionTravel = 1.0f;
    KitSpring suspension;
    KitTireFunction longitudinalTireForceFunction;
    KitTireFunction lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f; // radians about the wheel's up axis

    bool IsValid() const;
};

// What a wheel stood on at the last step.
struct KitWheelContact
{
    KitShape* otherShape = nullptr;
    Vector3f point = {0.0f, 0.0f, 0.0f};
    Vector3f normal = {0.0f, 0.0f, 0.0f};
    Vector3f longitudinalDirection = {0.0f, 0.0f, 0.0f};
    Vector3f lateralDirection = {0.0f, 0.0f, 0.0f};
    float contactForce = 0.0f;      // the suspension's push
    float longitudinalSlip = 0.0f;  // rim speed less the ground's speed along the wheel
    float lateralSlip = 0.0f;       // the ground's speed across the wheel
};

// A ray-cast wheel on a body (shape type kKitWheelShape): a ray along the wheel's local -Y finds
// the ground within travel + radius; the suspension pushes the body at the contact, the tire
// functions turn the slips into forces along and across the wheel, the motor and brake torques
// spin the wheel. Simulated by the scene at every step, before the body moves. The wheel itself
// collides with nothing and no query finds it.
class KitWheelShape
{
public:
    virtual float GetSuspensionTravel() const = 0;
    virtual void SetSuspensionTravel(float travel) = 0;
    virtual KitSpring GetSuspension() const = 0;
    virtual void SetSuspension(const KitSpring& spring) = 0;
    virtual KitTireFunction GetLongitudinalTireForceFunction() const = 0;
    virtual void SetLongitudinalTireForceFunction(const KitTireFunction& function) = 0;
    virtual KitTireFunction GetLateralTireForceFunction() const = 0;
    virtual void SetLateralTireForceFunction(const KitTireFunction& function) = 0;
    virtual float GetInverseWheelMass() const = 0;
    virtual void SetInverseWheelMass(float inverseMass) = 0;
    virtual float GetMotorTorque() const = 0;
    virtual void SetMotorTorque(float torque) = 0;
    virtual float GetBrakeTorque() const = 0;
    virtual void SetBrakeTorque(float torque) = 0;
    virtual float GetSteerAngle() const = 0;
    virtual void SetSteerAngle(float radians) = 0;
    // Radians per second, positive rolling forward.
    virtual float GetAxleSpeed() const = 0;
    // False while the wheel touched nothing at the last step.
    virtual bool GetContact(KitWheelContact& contact) const = 0;

protected:
    ~KitWheelShape() = default;
};

enum KitShapeType
{
    kKitSphereShape = 1,
    kKitBoxShape = 2,
    kKitCapsuleShape = 3,
    kKitWheelShape = 4, // radius from the description, the rest from its wheel description
    kKitConvexShape = 5,       // a cooked convex mesh
    kKitTriangleMeshShape = 6, // a cooked triangle mesh: static and kinematic actors only
    kKitHeightFieldShape = 7,  // a height field: static and kinematic actors only
};

// Mesh flags of mesh and height-field shapes.
enum KitMeshShapeFlags
{
    kKitMeshSmoothSphereCollisions = 0x1, // contacts on inner edges take the face normal
};

enum KitShapeFlags
{
    kKitShapeTriggerOnEnter = 0x1,
    kKitShapeTriggerOnLeave = 0x2,
    kKitShapeTriggerOnStay = 0x4,
    kKitShapeTrigger = 0x7,             // any of the three makes the shape a trigger
    kKitShapeDisableRaycasting = 0x40,
    kKitShapeDynamicDynamicCCD = 0x2000,
};

// A primitive shape. The box's dimensions are half-extents; the capsule lies along its local Y
// axis, its height being the distance between the centres of its caps.
struct KitShapeDesc
{
    int type = kKitBoxShape;
    KitPose localPose = KitPose::Identity();
    uint32_t flags = 0;
    uint16_t group = 0;          // collision group, 0..31
    uint16_t materialIndex = 0;
    void* userData = nullptr;
    Vector3f dimensions = {1.0f, 1.0f, 1.0f};
    float radius = 1.0f;
    float height = 1.0f;
    KitCCDSkeleton* ccdSkeleton = nullptr;
    const KitWheelDesc* wheel = nullptr; // for kKitWheelShape
    // Mesh shapes: the cooked mesh (its own frame is the shape's) and the mesh flags.
    KitConvexMesh* convexMesh = nullptr;
    KitTriangleMesh* triangleMesh = nullptr;
    uint32_t meshFlags = 0;
    // Height-field shapes: sample (row, column) stands at (row x rowScale, height x heightScale,
    // column x columnScale) in the shape's frame. Samples of the hole material collide with
    // nothing in the original kit; here every sample collides.
    KitHeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    uint16_t materialIndexHighBits = 0;
    uint16_t holeMaterial = 0;

    // Finite values and pose, no negative box extent, positive radius and height, a mesh for
    // the mesh kinds and positive finite scales for height fields.
    bool IsValid() const;
};

struct KitActorDesc
{
    KitPose globalPose = KitPose::Identity();
    const KitBodyDesc* body = nullptr;   // null makes a static actor
    const KitShapeDesc* shape = nullptr; // optional first shape
    float density = 0.0f;
    void* userData = nullptr;
};

// Surface values a scene's shapes refer to by index. Combine modes: 0 average, 1 minimum,
// 2 multiply, 3 maximum; of two differing modes the larger one applies.
enum KitMaterialFlags
{
    kKitMaterialAnisotropic = 0x1,
    kKitMaterialDisableFriction = 0x10,
};

struct KitMaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    Vector3f dirOfAnisotropy = {1.0f, 0.0f, 0.0f};
    uint32_t flags = 0;
    int frictionCombineMode = 0;
    int restitutionCombineMode = 0;
};

// A ray or sweep hit. Distances are along the query; the face index is the hit triangle of a
// triangle mesh (in the order its cooking was given them), and for rays (u, v) are the hit's
// barycentric weights of that triangle's second and third corners; 0 otherwise.
struct KitRaycastHit
{
    KitShape* shape = nullptr;
    Vector3f point = {0.0f, 0.0f, 0.0f};
    Vector3f normal = {0.0f, 0.0f, 0.0f};
    uint32_t faceIndex = 0;
    float distance = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
typedef std::vector<KitRaycastHit, LabelledAllocator<KitRaycastHit, kMemPhysics>> KitHitList;
typedef std::vector<KitShape*, LabelledAllocator<KitShape*, kMemPhysics>> KitShapeList;

// The longest ray or sweep the kit runs: longer (and infinite) distances stop here.
constexpr float kKitMaxQueryDistance = 1000000.0f;

// One shape of an actor.
class KitShape
{
public:
    void* userData = nullptr;

    virtual KitActor& GetActor() const = 0;
    virtual int GetType() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlag(uint32_t flag, bool value) = 0;
    virtual uint16_t GetGroup() const = 0;
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetMaterialIndex() const = 0;
    virtual void SetMaterialIndex(uint16_t index) = 0;
    // Pose in the actor's frame, and in the world.
    virtual KitPose GetLocalPose() const = 0;
    virtual void SetLocalPose(const KitPose& pose) = 0;
    virtual KitPose GetGlobalPose() const = 0;
    virtual void SetGlobalPose(const KitPose& pose) = 0;
    virtual Vector3f GetDimensions() const = 0;
    virtual void SetDimensions(const Vector3f& halfExtents) = 0;
    virtual float GetRadius() const = 0;
    virtual void SetRadius(float radius) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetHeight(float height) = 0;
    // The world box around the shape.
    virtual void GetWorldBounds(Vector3f& min, Vector3f& max) const = 0;
    virtual KitCCDSkeleton* GetCCDSkeleton() const = 0;
    virtual void SetCCDSkeleton(KitCCDSkeleton* skeleton) = 0;
    // The mesh of a mesh or height-field shape, null for the other kinds; the mesh flags.
    virtual KitConvexMesh* GetConvexMesh() const { return nullptr; }
    virtual KitTriangleMesh* GetTriangleMesh() const { return nullptr; }
    virtual KitHeightField* GetHeightField() const { return nullptr; }
    virtual uint32_t GetMeshFlags() const { return 0; }
    // A ray against this shape alone (unit direction).
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, KitRaycastHit& hit) const = 0;
    // The wheel of a wheel shape, null for the other kinds.
    virtual KitWheelShape* AsWheel() const { return nullptr; }

protected:
    ~KitShape() = default;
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

    // Sweeps every solid shape of the actor along a unit direction against the other actors'
    // solid shapes: the closest hit, or with `all` every hit up to maxHits.
    virtual bool Sweep(const Vector3f& direction, float distance, bool all, int maxHits, KitHitList& hits) const = 0;

    // Null when the description is not valid.
    virtual KitShape* CreateShape(const KitShapeDesc& desc) = 0;
    virtual void ReleaseShape(KitShape& shape) = 0;
    virtual int GetShapeCount() const = 0;
    virtual KitShape* GetShape(int index) const = 0;

protected:
    ~KitActor() = default;
};

// What a scene found touching during its last step or collision pass. Contact normals point
// from the second actor's shape toward the first's.
struct KitContactPoint
{
    KitShape* shape0;
    KitShape* shape1;
    Vector3f point;
    Vector3f normal;
    float separation;
};

struct KitContactPair
{
    KitActor* actor0;
    KitActor* actor1;
    Vector3f sumNormalForce;
    Vector3f sumFrictionForce;
    const KitContactPoint* points;
    int pointCount;
};

struct KitTriggerPair
{
    KitShape* trigger;
    KitShape* other;
};

// Receives the touching pairs when a scene's results are fetched, on the calling thread. Contact
// pairs are those whose actor groups report something; trigger pairs are every trigger shape
// overlapping a solid shape, one of the two on a body.
class KitReportCallback
{
public:
    virtual void OnContactPairs(const KitContactPair* pairs, int count) = 0;
    virtual void OnTriggerPairs(const KitTriggerPair* pairs, int count) = 0;
    // A joint carried more than its maximum force or torque during the step: told with the
    // joint's user data and the force or torque that broke it, right after the step. The scene
    // releases the joint itself once this returns.
    virtual void OnJointBreak(void* jointUserData, float impulse)
    {
        (void)jointUserData;
        (void)impulse;
    }

protected:
    ~KitReportCallback() = default;
};

// ---- joints

enum KitJointType
{
    kKitJointD6 = 0,       // six degrees of freedom, each locked, limited or free
    kKitJointRevolute = 1, // turns about the axis only
    kKitJointDistance = 2, // keeps the anchors within a distance range
};

enum KitJointState
{
    kKitJointUnbound = 0,    // not in the simulation (an actor of it is gone)
    kKitJointSimulating = 1,
    kKitJointBroken = 2,
};

// Joint flags.
enum
{
    kKitJointCollisionEnabled = 1, // the two actors collide with each other
};

// Revolute flags.
enum
{
    kKitRevoluteLimitEnabled = 1,
    kKitRevoluteMotorEnabled = 2,
    kKitRevoluteSpringEnabled = 4,
};

// Distance flags.
enum
{
    kKitDistanceMinEnabled = 1,
    kKitDistanceMaxEnabled = 2,
    kKitDistanceSpringEnabled = 4,
};

enum KitJointMotion
{
    kKitMotionLocked = 0,
    kKitMotionLimited = 1,
    kKitMotionFree = 2,
};

// One end of a revolute joint's angle range: the angle (radians), its restitution and a third
// value carried along; six-axis limits also carry a softening spring and damping.
struct KitJointLimit
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

// Six-axis drive types (bits) and flags.
enum
{
    kKitDrivePosition = 1, // a spring pulls toward the drive position or orientation
    kKitDriveVelocity = 2, // a motor of at most the force limit drives toward the drive velocity
};
enum
{
    kKitD6SlerpDrive = 1, // the slerp drive turns all three angles; twist and swing drives are unused
};

// A six-axis drive: its type (the bits above), the position spring and damping and the largest
// force (torque for angular drives) the motor gives.
struct KitJointDrive
{
    int32_t driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = 3.4028235e38f;
};

// A motor drives toward a velocity with at most its force; with free spin it lets go while the
// joint turns faster than the target.
struct KitMotor
{
    float velocityTarget = 0.0f;
    float maxForce = 0.0f;
    bool freeSpin = false;
};

// Frames: for each of the two actors, the joint's anchor, its primary axis and a normal
// perpendicular to it in the actor's space; an empty actor slot is the world, its frame given in
// world space. A joint needs at least one actor with a body.
struct KitJointDesc
{
    KitJointType type = kKitJointD6;
    KitActor* actor[2] = {nullptr, nullptr};
    Vector3f localNormal[2] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    Vector3f localAxis[2] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    Vector3f localAnchor[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    float maxForce = 3.4028235e38f;
    float maxTorque = 3.4028235e38f;
    void* userData = nullptr;
    uint32_t jointFlags = 0;

    // Six degrees of freedom: translation along the frame's axis, normal and binormal; twist
    // about the axis, swing 1 about the normal and swing 2 about the binormal.
    KitJointMotion xMotion = kKitMotionFree;
    KitJointMotion yMotion = kKitMotionFree;
    KitJointMotion zMotion = kKitMotionFree;
    KitJointMotion twistMotion = kKitMotionFree;
    KitJointMotion swing1Motion = kKitMotionFree;
    KitJointMotion swing2Motion = kKitMotionFree;

    // Six degrees of freedom, limited motions: the distance from the anchor, the twist range and
    // the two swing angles (radians).
    KitJointLimit linearLimit;
    KitJointLimit twistLowLimit;
    KitJointLimit twistHighLimit;
    KitJointLimit swing1Limit;
    KitJointLimit swing2Limit;
    // Six degrees of freedom, drives: along the three axes, twist, swing and slerp, and their
    // targets in the frame of actor 1 (the world's for an empty slot). Projection and the gear
    // ratio are carried along.
    KitJointDrive xDrive;
    KitJointDrive yDrive;
    KitJointDrive zDrive;
    KitJointDrive twistDrive;
    KitJointDrive swingDrive;
    KitJointDrive slerpDrive;
    Vector3f drivePosition = {0.0f, 0.0f, 0.0f};
    Quaternionf driveOrientation = Quaternionf::identity();
    Vector3f driveLinearVelocity = {0.0f, 0.0f, 0.0f};
    Vector3f driveAngularVelocity = {0.0f, 0.0f, 0.0f};
    int32_t projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872665f;
    uint32_t d6Flags = 0;
    float gearRatio = 1.0f;

    // Revolute.
    KitJointLimit lowLimit;
    KitJointLimit highLimit;
    KitMotor motor;
    KitSpring spring;
    uint32_t revoluteFlags = 0;

    // Distance: the spring acts outside the range.
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    KitSpring distanceSpring;
    uint32_t distanceFlags = 0;

    // Every frame, limit, motor, spring and distance value is finite.
    bool IsFinite() const;
    bool IsValid() const;
};

class KitJoint
{
public:
    virtual KitJointType GetType() const = 0;
    virtual KitJointState GetState() const = 0;
    virtual void* GetUserData() const = 0;
    // The live description, and a new one taken over whole (refused when not valid).
    virtual void SaveToDesc(KitJointDesc& desc) const = 0;
    virtual bool LoadFromDesc(const KitJointDesc& desc) = 0;
    virtual void SetBreakable(float maxForce, float maxTorque) = 0;
    // Revolute joints: the angle of actor 0's frame against actor 1's about the axis (radians)
    // and its rate; 0 for other kinds.
    virtual float GetAngle() const = 0;
    virtual float GetVelocity() const = 0;
    // Six-axis joints: new drive targets, taken as they are (an orientation is normalised only
    // where the library needs a rotation).
    virtual void SetDrivePosition(const Vector3f& position) = 0;
    virtual void SetDriveOrientation(const Quaternionf& orientation) = 0;
    virtual void SetDriveLinearVelocity(const Vector3f& velocity) = 0;
    virtual void SetDriveAngularVelocity(const Vector3f& velocity) = 0;

protected:
    ~KitJoint() = default;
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
    // Null when the description is not valid.
    virtual KitJoint* CreateJoint(const KitJointDesc& desc) = 0;
    virtual void ReleaseJoint(KitJoint& joint) = 0;
    // Cloths (ClothKit.h): null when the description is not valid.
    virtual KitCloth* CreateCloth(const KitClothDesc& desc) = 0;
    virtual void ReleaseCloth(KitCloth& cloth) = 0;
    virtual int GetClothCount() const = 0;
    virtual KitCloth* GetCloth(int index) const = 0;

    // Collision groups 0..31: whether shapes of the two groups collide (symmetric).
    virtual void SetGroupCollisionFlag(int group1, int group2, bool collide) = 0;
    virtual bool GetGroupCollisionFlag(int group1, int group2) const = 0;
    // Actor groups: which contact events a pair of actor groups reports (2 start, 4 end, 8 touch).
    virtual void SetActorGroupPairFlags(int group1, int group2, uint32_t flags) = 0;
    virtual uint32_t GetActorGroupPairFlags(int group1, int group2) const = 0;

    // Materials by index; 0 is the default material. Creation answers -1 when refused.
    virtual int CreateMaterial(const KitMaterialDesc& desc) = 0;
    virtual void ReleaseMaterial(int index) = 0;
    virtual bool SetMaterial(int index, const KitMaterialDesc& desc) = 0;
    virtual bool GetMaterial(int index, KitMaterialDesc& desc) const = 0;

    // Two shapes that never collide with each other.
    virtual void SetShapePairIgnored(KitShape& shape0, KitShape& shape1, bool ignored) = 0;
    virtual bool GetShapePairIgnored(const KitShape& shape0, const KitShape& shape1) const = 0;
    virtual void SetReportCallback(KitReportCallback* callback) = 0;
    virtual KitReportCallback* GetReportCallback() const = 0;

    // Queries of the shapes whose collision group is in the mask (bit i for group i; the shapes'
    // own collision settings play no part). Rays skip shapes with the raycast-disable flag.
    // Directions are unit vectors.
    virtual bool RaycastAny(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask) const = 0;
    virtual bool RaycastClosest(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask,
                                KitRaycastHit& hit) const = 0;
    // Every hit, in the order found.
    virtual void RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask,
                            KitHitList& hits) const = 0;
    // A capsule between two points (a sphere when they coincide) swept along a unit direction.
    virtual bool CapsuleSweep(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                              float distance, uint32_t mask, bool all, int maxHits, KitHitList& hits) const = 0;
    // Shapes overlapping a sphere (exactly, not by their bounds).
    virtual void OverlapSphere(const Vector3f& center, float radius, uint32_t mask, KitShapeList& shapes) const = 0;
    virtual bool CheckSphere(const Vector3f& center, float radius, uint32_t mask) const = 0;
    virtual bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t mask) const = 0;
    // Shapes whose world bounds overlap the box, at most maxShapes; static ones only when asked.
    virtual void OverlapBounds(const Vector3f& min, const Vector3f& max, uint32_t mask, bool staticOnly, int maxShapes,
                               KitShapeList& shapes) const = 0;

    // One step of dt seconds; the results are complete when it returns. A step of no length
    // only runs the collision detection, so its results report what touches now.
    virtual void Simulate(float dt) = 0;
    virtual void FlushStream() = 0;
    virtual void FetchResults() = 0;
    virtual void FlushCaches() = 0;

protected:
    ~KitScene() = default;
};

// ---- cooking and height fields

// The byte stream cooking writes into and mesh creation reads from, values in the machine's byte
// order. A read beyond the stored bytes copies nothing, leaves the read position where it was and
// gives false (the typed reads 0).
class KitStream
{
public:
    virtual uint8_t ReadByte() = 0;
    virtual uint16_t ReadWord() = 0;
    virtual uint32_t ReadDword() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    virtual bool ReadBuffer(void* destination, size_t size) = 0;
    virtual KitStream& StoreByte(uint8_t value) = 0;
    virtual KitStream& StoreWord(uint16_t value) = 0;
    virtual KitStream& StoreDword(uint32_t value) = 0;
    virtual KitStream& StoreFloat(float value) = 0;
    virtual KitStream& StoreDouble(double value) = 0;
    virtual KitStream& StoreBuffer(const void* source, size_t size) = 0;
    // Bytes stored and not yet read.
    virtual size_t GetReadableSize() const = 0;

protected:
    ~KitStream() = default;
};

// Flags of the cooking descriptions.
enum KitCookingFlags
{
    kKitMeshFlipNormals = 0x1,    // triangles wound the other way round
    kKitMesh16BitIndices = 0x2,   // three 16-bit indices per triangle, else three 32-bit ones
    kKitConvexComputeHull = 0x4,  // the convex hull of the points
};

// Points and triangles to cook: counts, strides in bytes, the arrays and the flags above.
struct KitSimpleMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 6;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;
};

struct KitTriangleMeshDesc : KitSimpleMeshDesc
{
    uint32_t materialIndexStride = 0; // per-triangle materials are not kept
    uint32_t heightFieldVerticalAxis = 255;
    float heightFieldVerticalExtent = 0.0f;
    float convexEdgeThreshold = 0.001f;
};

struct KitConvexMeshDesc : KitSimpleMeshDesc
{
};

// Cooking works on the description and the stream alone (any thread, no SDK needed): true when
// the stream holds a cooked mesh. Triangle meshes need at least one triangle, indices below the
// vertex count and finite points; convex meshes at least three finite points, their hull being
// kept. Up to 65,536 vertices.
bool KitCookTriangleMesh(const KitTriangleMeshDesc& desc, KitStream& stream);
bool KitCookConvexMesh(const KitConvexMeshDesc& desc, KitStream& stream);

// The cooked stream as mesh creation reads it: false (with the reason in `problem`) for a stream
// that is not a valid cooked mesh of the kind. Reads nothing beyond the stream's stored bytes.
struct KitCookedMesh
{
    bool convex = false;
    bool flipped = false; // triangles stored turned round (their hits report the original corners)
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> points;
    std::vector<uint16_t, LabelledAllocator<uint16_t, kMemPhysics>> indices;
};
bool KitReadCookedMesh(KitStream& stream, bool convex, KitCookedMesh& mesh, const char*& problem);

// Height-field samples: the 16-bit signed height in the low half; bits 16-22 the material of the
// cell's first triangle, bit 23 the tessellation flag (set: the cell is split from its first
// corner to the opposite one), bits 24-30 the second triangle's material.
enum
{
    kKitHeightFieldSampleS16TM = 1,
    kKitHeightFieldTessellationFlag = 0x800000,
};

// Samples in rows: sample (row, column) at byte (row x columns + column) x sampleStride.
struct KitHeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    uint32_t format = kKitHeightFieldSampleS16TM;
    uint32_t sampleStride = 4;
    const void* samples = nullptr;
    float verticalExtent = 0.0f;
    float thickness = 0.0f;
    float convexEdgeThreshold = 4.0f;
    uint32_t flags = 0;

    // At least 2 x 2 samples of the one format, a stride of at least 4 bytes.
    bool IsValid() const;
};

class KitSDK
{
public:
    virtual void SetParameter(int parameter, float value) = 0;
    virtual float GetParameter(int parameter) const = 0;
    // Null when the kit refuses.
    virtual KitScene* CreateScene(const KitSceneDesc& desc) = 0;
    virtual void ReleaseScene(KitScene& scene) = 0;
    // A closed triangle mesh in shape space (three indices per triangle); null when refused.
    virtual KitCCDSkeleton* CreateCCDSkeleton(const Vector3f* points, int pointCount, const uint32_t* indices, int triangleCount) = 0;
    virtual void ReleaseCCDSkeleton(KitCCDSkeleton* skeleton) = 0;

    // Meshes from cooked streams (read from the stream's read position); null, with an error
    // logged, when the stream holds no valid cooked mesh of the kind. A mesh lives on while shapes
    // use it: releasing it only gives up the caller's hold.
    virtual KitTriangleMesh* CreateTriangleMesh(KitStream& stream) = 0;
    virtual void ReleaseTriangleMesh(KitTriangleMesh& mesh) = 0;
    virtual KitConvexMesh* CreateConvexMesh(KitStream& stream) = 0;
    virtual void ReleaseConvexMesh(KitConvexMesh& mesh) = 0;
    // A height field owns a copy of the samples; null when the description is not valid.
    virtual KitHeightField* CreateHeightField(const KitHeightFieldDesc& desc) = 0;
    virtual void ReleaseHeightField(KitHeightField& heightField) = 0;
    // Loads the field anew from a description (it may change its size); false, the field left
    // as it was, for a description that is not valid. Shapes made on the field before must be
    // made again.
    virtual bool LoadHeightField(KitHeightField& heightField, const KitHeightFieldDesc& desc) = 0;
    // Replaces the rectangle of rowCount x columnCount samples from (startRow, startColumn) by
    // `samples` (sample (r, c) of the rectangle at byte r x stride + c x 4, the description's
    // format); false, nothing changed, for a rectangle that does not lie inside the field.
    // Shapes made on the field before must be made again.
    virtual bool ModifyHeightFieldSamples(KitHeightField& heightField, int startRow, int startColumn, int rowCount, int columnCount,
                                          int stride, const void* samples) = 0;
    // A cloth mesh from a stream cooked by KitCookClothMesh (null for anything else); released
    // by the SDK once no cloth is made of it.
    virtual KitClothMesh* CreateClothMesh(KitStream& stream) = 0;
    virtual void ReleaseClothMesh(KitClothMesh& mesh) = 0;
    virtual int GetClothMeshCount() const = 0;
    // Meshes and height fields held by a caller or a shape.
    virtual int GetTriangleMeshCount() const = 0;
    virtual int GetConvexMeshCount() const = 0;
    virtual int GetHeightFieldCount() const = 0;

protected:
    ~KitSDK() = default;
};

// The SDK; every kit allocation goes through the engine's memory manager (label Physics).
// Null on failure.
KitSDK* CreateKitSDK();
void ReleaseKitSDK(KitSDK* sdk);
// The value a parameter has in a new SDK (0 for unknown numbers).
float GetKitDefaultParameter(int parameter);

// ---- character controllers

// Which sides of a controller touched something during a move.
enum KitControllerFlags
{
    kKitControllerCollisionSides = 1,
    kKitControllerCollisionUp = 2,
    kKitControllerCollisionDown = 4,
};

// One shape a move touched: the point and normal of the touch, the move's direction and how far
// the controller had gone in it.
struct KitControllerShapeHit
{
    KitShape* shape = nullptr;
    void* controllerUserData = nullptr; // the moving controller's, as its description gave it
    Vector3f point = {0.0f, 0.0f, 0.0f};
    Vector3f normal = {0.0f, 0.0f, 0.0f};
    Vector3f direction = {0.0f, 0.0f, 0.0f};
    float length = 0.0f;
};

// Told of every shape a move touches, except other controllers' capsules, during the move.
class KitControllerHitReport
{
public:
    virtual void OnShapeHit(const KitControllerShapeHit& hit) = 0;

protected:
    ~KitControllerHitReport() = default;
};

// An upright capsule (up is +Y) moved by displacements: it climbs steps up to the step offset,
// slides along what it meets, walks slopes whose normal's up component is at least the slope
// limit (a cosine) and keeps the skin width between itself and every surface.
struct KitControllerDesc
{
    Vector3f position = {0.0f, 0.0f, 0.0f}; // the capsule's centre
    float radius = 0.5f;
    float height = 1.0f; // between the centres of the caps
    float slopeLimit = 0.70710677f;
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    KitControllerHitReport* callback = nullptr;
    void* userData = nullptr; // of the capsule's shape
    uint16_t group = 0;       // of the capsule's shape

    bool IsValid() const;
};

class KitController
{
public:
    // The kinematic actor holding the capsule shape that other bodies, rays and triggers meet.
    virtual KitActor& GetActor() const = 0;
    // Sweeps the capsule through the displacement against the shapes in the groups of the mask;
    // moves shorter than minDistance are not made. Answers the KitControllerFlags touched.
    virtual uint32_t Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float sharpness) = 0;
    // The centre as moved, and as the last move left it after filtering (the same here).
    virtual Vector3f GetPosition() const = 0;
    virtual Vector3f GetFilteredPosition() const = 0;
    virtual void SetPosition(const Vector3f& position) = 0;
    virtual void SetStepOffset(float offset) = 0;
    virtual void SetRadius(float radius) = 0;
    virtual void SetHeight(float height) = 0;
    // Off: the capsule takes part in no collision (moves still sweep).
    virtual void SetCollision(bool enabled) = 0;
    // The scene's shapes may have moved since the last move.
    virtual void ReportSceneChanged() = 0;

protected:
    ~KitController() = default;
};

// Makes and releases the controllers of every scene.
class KitControllerManager
{
public:
    // Null when the description is not valid.
    virtual KitController* CreateController(KitScene& scene, const KitControllerDesc& desc) = 0;
    virtual void ReleaseController(KitController& controller) = 0;
    virtual int GetControllerCount() const = 0;

protected:
    ~KitControllerManager() = default;
};

KitControllerManager* CreateKitControllerManager();
void ReleaseKitControllerManager(KitControllerManager* manager);
