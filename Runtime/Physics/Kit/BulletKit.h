#pragma once
// The kit on the rigid-body library: included only by the kit's own sources.

#include "Physics/Kit/ClothKit.h"
#include "Physics/Kit/PhysicsKit.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StlAllocator.h"

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <new>
#include <utility>
#include <vector>

class BulletActor;
class BulletCloth;
class BulletController;
class BulletSDK;
class BulletScene;
class BulletShape;

// Library objects live on the physics label; class-level allocators of the library are
// bypassed with the global placement form so every block carries the label.
template<class T, class... Args>
T* KitNew(Args&&... args)
{
    void* memory = MallocWithLabel(sizeof(T), int(alignof(T) > 16 ? alignof(T) : 16), kMemPhysics, kAllocateOptionNone, "", __LINE__);
    return ::new (memory) T(std::forward<Args>(args)...);
}

template<class T>
void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, kMemPhysics);
}

inline btVector3 ToBullet(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vector3f FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternionf& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternionf QuaternionFromBullet(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBullet(const KitPose& pose)
{
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
inline KitPose PoseFromBullet(const btTransform& transform)
{
    return {FromBullet(transform.getOrigin()), QuaternionFromBullet(transform.getRotation())};
}
btMatrix3x3 ToBullet(const Matrix3x3f& m);
// The library's process-wide contact callbacks, installed once with the SDK.
void InstallProcessCallbacks();
Matrix3x3f MatrixFromBullet(const btMatrix3x3& m);

// Which engine-side object a library collision object stands for (its user index).
enum BulletObjectKind
{
    kBulletActorObject = 1,   // user pointer: the BulletActor
    kBulletTriggerObject = 2, // user pointer: the trigger's BulletShape
    kBulletClothObject = 3,   // user pointer: the BulletCloth
};

class KitCCDSkeleton
{
public:
    // The largest sphere about the shape's origin inside the skeleton: what the library sweeps.
    float sweptRadius = 0.0f;
};

// Meshes and height fields are held by their creator and by each shape on them: the last
// release deletes them and takes them off the SDK's list.
class KitHeldObject
{
public:
    explicit KitHeldObject(BulletSDK& sdk) : m_SDK(&sdk) {}
    virtual ~KitHeldObject() = default;
    void Retain() { ++m_Holds; }
    // False once nothing holds the object any more (it is then deleted).
    bool Release();

private:
    BulletSDK* m_SDK;
    int m_Holds = 1;
};

// A cooked triangle mesh: its points and 16-bit triangles (as cooking stored them) under one
// bounding-volume tree that every shape on the mesh shares through a wrapper of its own.
class KitTriangleMesh final : public KitHeldObject
{
public:
    KitTriangleMesh(BulletSDK& sdk, KitCookedMesh& cooked);
    ~KitTriangleMesh() override;

    btBvhTriangleMeshShape& GetLibraryShape() const { return *m_Shape; }
    // The inner-edge table smooth-sphere shapes need, made on first use.
    void UseEdgeInfo();
    int GetTriangleCount() const { return int(m_Indices.size() / 3); }
    // The triangle a hit on the library's triangle reports: a triangle that cooking gave twice
    // reports as the first.
    int ReportedTriangle(int triangle) const { return triangle < m_ReportedTriangles ? triangle : 0; }
    // Barycentric weights (u, v) of the second and third corners, as the cooked mesh's source gave
    // them, of a point in the mesh's frame.
    void Barycentric(int triangle, const btVector3& point, float& u, float& v) const;
    // Squared distance from a point in the mesh's frame to the triangle's plane within its box.
    float SquaredDistanceTo(int triangle, const btVector3& point) const;

private:
    void Corners(int triangle, btVector3& a, btVector3& b, btVector3& c) const;

    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> m_Points;
    std::vector<uint16_t, LabelledAllocator<uint16_t, kMemPhysics>> m_Indices;
    bool m_Flipped;
    int m_ReportedTriangles;
    btTriangleIndexVertexArray* m_Array = nullptr;
    btBvhTriangleMeshShape* m_Shape = nullptr;
    btTriangleInfoMap* m_EdgeInfo = nullptr;
};

// A cooked convex hull: its points, volume and centroid.
class KitConvexMesh final : public KitHeldObject
{
public:
    KitConvexMesh(BulletSDK& sdk, const KitCookedMesh& cooked);

    const std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>>& GetPoints() const { return m_Points; }
    float GetVolume() const { return m_Volume; }
    const btVector3& GetCentroid() const { return m_Centroid; }

private:
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> m_Points;
    float m_Volume = 0.0f;
    btVector3 m_Centroid{0, 0, 0};
};

// Height samples laid out as the library reads them (along the rows first), with their range.
class KitHeightField final : public KitHeldObject
{
public:
    KitHeightField(BulletSDK& sdk, const KitHeightFieldDesc& desc);
    ~KitHeightField();
    void Load(const KitHeightFieldDesc& desc);
    bool ModifySamples(int startRow, int startColumn, int rowCount, int columnCount, int stride, const void* samples);

    uint32_t GetRows() const { return m_Rows; }
    uint32_t GetColumns() const { return m_Columns; }
    const int16_t* GetHeights() const { return m_Heights.data(); }
    int GetMinimum() const { return m_Minimum; }
    int GetMaximum() const { return m_Maximum; }
    // Cells split from their first corner to the opposite one.
    bool SplitsFromFirstCorner() const { return m_FirstCornerSplit; }
    // The inner-edge information of the field's triangles at a scale (rows, heights, columns),
    // shared by the smooth shapes on the field. A map holds the information of a tile of cells
    // once a contact reaches the tile (ReachEdgeInfo), and a change of samples drops only the
    // tiles around the samples it writes: a large field costs nothing until bodies touch it.
    // Each GetEdgeInfo is matched by a ReleaseEdgeInfo once the shape is gone; the maps go with the
    // field.
    btTriangleInfoMap* GetEdgeInfo(const Vector3f& scale);
    void ReleaseEdgeInfo(btTriangleInfoMap* map);
    // Makes `map` (one of this field's) hold the information of the triangle the library numbers
    // (part, index), with the rest of its tile, as a build over the whole field would give it.
    void ReachEdgeInfo(const btTriangleInfoMap* map, int part, int index);

private:
    uint32_t m_Rows;
    uint32_t m_Columns;
    std::vector<int16_t, LabelledAllocator<int16_t, kMemPhysics>> m_Heights;
    int m_Minimum = 0;
    int m_Maximum = 0;
    bool m_FirstCornerSplit = false;
    struct EdgeInfo
    {
        Vector3f scale;
        btTriangleInfoMap* map;
        int users;
        // One flag a tile, along the rows first: the map holds the tile's current information.
        std::vector<uint8_t> tilesBuilt;
    };
    std::vector<EdgeInfo> m_EdgeInfos;

    void UpdateRange();
    int TileRows() const;
    int TileColumns() const;
    void ForgetEdgeInfo(EdgeInfo& info) const;
    void BuildEdgeTile(EdgeInfo& info, int tileRow, int tileColumn) const;
    void DropEdgeTiles(EdgeInfo& info, int firstRow, int firstColumn, int rowCount, int columnCount) const;
};

// A ray-cast wheel: lives on its shape, simulated by the scene before each step.
class BulletWheel final : public KitWheelShape
{
public:
    BulletWheel(BulletShape& shape, const KitWheelDesc& desc);
    ~BulletWheel();

    float GetSuspensionTravel() const override { return m_Desc.suspensionTravel; }
    void SetSuspensionTravel(float travel) override;
    KitSpring GetSuspension() const override { return m_Desc.suspension; }
    void SetSuspension(const KitSpring& spring) override;
    KitTireFunction GetLongitudinalTireForceFunction() const override { return m_Desc.longitudinalTireForceFunction; }
    void SetLongitudinalTireForceFunction(const KitTireFunction& function) override;
    KitTireFunction GetLateralTireForceFunction() const override { return m_Desc.lateralTireForceFunction; }
    void SetLateralTireForceFunction(const KitTireFunction& function) override;
    float GetInverseWheelMass() const override { return m_Desc.inverseWheelMass; }
    void SetInverseWheelMass(float inverseMass) override;
    float GetMotorTorque() const override { return m_Desc.motorTorque; }
    void SetMotorTorque(float torque) override;
    float GetBrakeTorque() const override { return m_Desc.brakeTorque; }
    void SetBrakeTorque(float torque) override;
    float GetSteerAngle() const override { return m_Desc.steerAngle; }
    void SetSteerAngle(float radians) override;
    float GetAxleSpeed() const override { return m_AxleSpeed; }
    bool GetContact(KitWheelContact& contact) const override;

    BulletShape& GetShape() const { return m_Shape; }
    // One step of dt in passes over every wheel of the scene: first the suspensions push their
    // bodies; then each wheel takes its motor torque and the slips it meets (BeginDrive); then
    // several rounds of SolveTire let the tires and brakes of all wheels settle together on one
    // body, so no wheel's push reads as another's slip and the order of the wheels does not steer.
    void Suspend(float dt);
    void BeginDrive(float dt);
    void SolveTire(float dt);
    // The shape the wheel stands on is going away.
    void ForgetShape(const KitShape& shape);

private:
    float Inertia() const;
    // Velocity of the body at the contact point against the ground's own.
    btVector3 ContactVelocity() const;
    // Inverse mass the contact shows to a push along the unit direction (body and dynamic ground).
    float InverseMassAlong(const btVector3& direction) const;
    void ApplyMotor(float dt);
    void ApplyBrake(float dt);

    BulletShape& m_Shape;
    KitWheelDesc m_Desc;
    float m_AxleSpeed = 0.0f;
    bool m_HasContact = false;
    KitWheelContact m_Contact;
    // The tire solve of the current step: directions on the ground, the largest impulse each
    // direction may carry, and what the tire and the brake have delivered so far.
    btVector3 m_Forward{0, 0, 0};
    btVector3 m_Sideways{0, 0, 0};
    float m_ForwardLimit = 0.0f;
    float m_SidewaysLimit = 0.0f;
    float m_ForwardImpulse = 0.0f;
    float m_SidewaysImpulse = 0.0f;
    float m_BrakeImpulse = 0.0f;
};

// A joint on the library's constraints: six-axis and revolute joints are library constraints,
// the distance joint is our own (a spring-damper, or a hard limit without the spring flag, acting
// outside the distance range). Breaking is checked after each step against the force and torque
// the joint carried, measured at actor 0's anchor.
class BulletJoint final : public KitJoint
{
public:
    BulletJoint(BulletScene& scene, const KitJointDesc& desc);
    ~BulletJoint();

    KitJointType GetType() const override { return m_Desc.type; }
    KitJointState GetState() const override { return m_State; }
    void* GetUserData() const override { return m_Desc.userData; }
    void SaveToDesc(KitJointDesc& desc) const override { desc = m_Desc; }
    bool LoadFromDesc(const KitJointDesc& desc) override;
    void SetBreakable(float maxForce, float maxTorque) override;
    float GetAngle() const override;
    float GetVelocity() const override;
    void SetDrivePosition(const Vector3f& position) override;
    void SetDriveOrientation(const Quaternionf& orientation) override;
    void SetDriveLinearVelocity(const Vector3f& velocity) override;
    void SetDriveAngularVelocity(const Vector3f& velocity) override;

    // The scene's passes around a step: our own forces before it, the break check after it
    // (true when the joint broke; the force or torque that broke it in value).
    void PreStep(float dt);
    bool CheckBreak(float dt, float& value);
    // After a step: a six-axis joint with projection puts back a body the solver let stray
    // further than the projection distance (and, in mode 1, turn further than the projection
    // angle).
    void Project();
    void Break();
    // The actor is going away: the joint leaves the simulation and forgets it.
    void ForgetActor(const BulletActor& actor);
    bool Uses(const BulletActor& actor) const { return m_Desc.actor[0] == (const KitActor*)&actor || m_Desc.actor[1] == (const KitActor*)&actor; }

private:
    void Build();
    void Unbuild();
    // The joint frame of one actor slot in its library body's space (world space for the world).
    btTransform FrameOf(int slot, bool axisAlongZ) const;
    btRigidBody& BodyOf(int slot) const;
    void DistancePreStep(float dt);
    // The six-axis constraint's limits, and its drives with their targets.
    void ApplyD6Limits();
    void ApplyD6Drives();
    // One of the six-axis constraint's axes (0-2 along, 3-5 about the frame's axes): its motion
    // and range, the soft limit records of each side (null where that side is hard), its drive
    // and the drive's target.
    struct D6Axis
    {
        KitJointMotion motion;
        float low, high;
        const KitJointLimit* softLow;
        const KitJointLimit* softHigh;
        const KitJointDrive* drive;
        float target;
    };
    void D6Axes(D6Axis (&axes)[6]) const;
    // Our own forces on the six-axis constraint: the soft limits' springs and the position drives
    // held to a force limit.
    void D6PreStep(float dt);
    // The revolute constraint's limit for the joint's present angle.
    void UpdateHingeLimit();

    BulletScene& m_Scene;
    KitJointDesc m_Desc;
    KitJointState m_State = kKitJointUnbound;
    btTypedConstraint* m_Constraint = nullptr;
    btJointFeedback m_Feedback;
    // The force (or torque) our own distance joint applied in the last step.
    float m_OwnForce = 0.0f;
    // The revolute joint's angle counted past half a turn, and the library's wrapped angle it
    // was last taken from.
    float m_HingeTurn = 0.0f;
    float m_HingeWrapped = 0.0f;
};

class BulletController final : public KitController
{
public:
    BulletController(BulletActor& actor, const KitControllerDesc& desc);

    KitActor& GetActor() const override;
    uint32_t Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float sharpness) override;
    Vector3f GetPosition() const override;
    Vector3f GetFilteredPosition() const override { return GetPosition(); }
    void SetPosition(const Vector3f& position) override;
    void SetStepOffset(float offset) override;
    void SetRadius(float radius) override;
    void SetHeight(float height) override;
    void SetCollision(bool enabled) override;
    void ReportSceneChanged() override {}

private:
    // The nearest solid shape in the way of the skin-grown capsule.
    bool SweepTo(const btVector3& motion, uint32_t mask, KitRaycastHit& hit) const;
    // Moves along the motion, sliding along what it meets; answers the distance moved.
    float Slide(btVector3 motion, uint32_t mask, bool downPass, const btVector3& direction, float& travelled, uint32_t& flags);
    void Report(const KitRaycastHit& hit, const btVector3& direction, float travelled) const;

    BulletActor& m_Actor;
    btVector3 m_Position;
    float m_Radius;
    float m_Height;
    float m_SlopeLimit;
    float m_SkinWidth;
    float m_StepOffset;
    KitControllerHitReport* m_Report;
    void* m_UserData;
};

class BulletControllerManager final : public KitControllerManager
{
public:
    ~BulletControllerManager();

    KitController* CreateController(KitScene& scene, const KitControllerDesc& desc) override;
    void ReleaseController(KitController& controller) override;
    int GetControllerCount() const override { return int(m_Controllers.size()); }

private:
    std::vector<BulletController*, LabelledAllocator<BulletController*, kMemPhysics>> m_Controllers;
};

class BulletShape final : public KitShape
{
public:
    BulletShape(BulletActor& actor, const KitShapeDesc& desc);
    ~BulletShape();

    KitActor& GetActor() const override;
    int GetType() const override { return m_Type; }
    uint32_t GetFlags() const override { return m_Flags; }
    void SetFlag(uint32_t flag, bool value) override;
    uint16_t GetGroup() const override { return m_Group; }
    void SetGroup(uint16_t group) override;
    uint16_t GetMaterialIndex() const override { return m_Material; }
    void SetMaterialIndex(uint16_t index) override;
    KitPose GetLocalPose() const override { return m_LocalPose; }
    void SetLocalPose(const KitPose& pose) override;
    KitPose GetGlobalPose() const override;
    void SetGlobalPose(const KitPose& pose) override;
    Vector3f GetDimensions() const override { return m_Dimensions; }
    void SetDimensions(const Vector3f& halfExtents) override;
    float GetRadius() const override { return m_Radius; }
    void SetRadius(float radius) override;
    float GetHeight() const override { return m_Height; }
    void SetHeight(float height) override;
    void GetWorldBounds(Vector3f& min, Vector3f& max) const override;
    KitCCDSkeleton* GetCCDSkeleton() const override { return m_Skeleton; }
    void SetCCDSkeleton(KitCCDSkeleton* skeleton) override;
    KitConvexMesh* GetConvexMesh() const override { return m_ConvexMesh; }
    KitTriangleMesh* GetTriangleMesh() const override { return m_TriangleMesh; }
    KitHeightField* GetHeightField() const override { return m_HeightField; }
    uint32_t GetMeshFlags() const override { return m_MeshFlags; }
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, KitRaycastHit& hit) const override;
    KitWheelShape* AsWheel() const override;

    // The library shape's frame in the world, and in the actor's frame (the shape's local pose,
    // then the offset of a library shape whose origin is not the shape's).
    btTransform GetWorldTransform() const;
    btTransform GetLibraryPose() const { return ToBullet(m_LocalPose) * m_LibraryOffset; }
    bool IsTrigger() const { return (m_Flags & kKitShapeTrigger) != 0; }
    bool IsWheel() const { return m_Wheel != nullptr; }
    // Triangle meshes and height fields: only static and kinematic actors collide with them.
    bool IsConcave() const { return m_Type == kKitTriangleMeshShape || m_Type == kKitHeightFieldShape; }
    // A shape the body collides with: neither a trigger nor a wheel, nor a concave shape on a
    // simulated body.
    bool IsSolid() const;
    // Fills the face index and (u, v) of a ray hit on the triangle of this shape's mesh (a triangle
    // of -1 or a shape without triangles leaves them 0).
    void FillTriangleHit(int triangle, bool withBarycentric, KitRaycastHit& hit) const;
    // Squared distance from a world point to the triangle of this shape's mesh (infinite without).
    float SquaredDistanceToTriangle(int triangle, const btVector3& worldPoint) const;
    btCollisionShape* GetLibraryShape() const { return m_Shape; }
    btCollisionObject* GetTriggerObject() const { return m_TriggerObject; }
    BulletActor& GetBulletActor() const { return m_Actor; }
    // The trigger's own object follows the actor.
    void PlaceTriggerObject();
    void CreateTriggerObject();
    void ReleaseTriggerObject();
    // Volume of the solid, for spreading mass.
    float Volume() const;
    // What a new contact point and a child pair need of the shape, kept in the library shape's own
    // index where the callbacks find it without reaching this object: the material index, then
    // kSmoothContactBit for a mesh whose inner edges are smoothed, then the layer (32 for any
    // layer past the last).
    enum { kSmoothContactBit = 1 << 16, kContactGroupShift = 17 };
    static int GroupOfContactInfo(int info) { return (info >> kContactGroupShift) & 63; }
    int m_ChildIndex = -1;

private:
    // Makes the library shape for the current type and size.
    void BuildLibraryShape();
    void BuildHeightFieldShape();
    void DeleteLibraryShape(btCollisionShape* shape);
    void ShapeChanged();
    void StoreContactInfo();

    BulletActor& m_Actor;
    int m_Type;
    btCollisionShape* m_Shape = nullptr;
    btCollisionObject* m_TriggerObject = nullptr;
    KitPose m_LocalPose;
    uint32_t m_Flags;
    uint16_t m_Group;
    uint16_t m_Material;
    Vector3f m_Dimensions;
    float m_Radius;
    float m_Height;
    KitCCDSkeleton* m_Skeleton;
    BulletWheel* m_Wheel = nullptr;
    KitConvexMesh* m_ConvexMesh;
    KitTriangleMesh* m_TriangleMesh;
    KitHeightField* m_HeightField;
    uint32_t m_MeshFlags;
    Vector3f m_HeightFieldScale;
    btTransform m_LibraryOffset = btTransform::getIdentity();
};

class BulletActor final : public KitActor
{
public:
    BulletActor(BulletScene& scene, const KitActorDesc& desc);
    ~BulletActor();

    KitScene& GetScene() override;
    bool IsDynamic() const override { return m_Dynamic; }

    KitPose GetGlobalPose() const override;
    Vector3f GetGlobalPosition() const override { return GetGlobalPose().position; }
    Quaternionf GetGlobalOrientation() const override { return GetGlobalPose().rotation; }
    void SetGlobalPose(const KitPose& pose) override;
    void SetGlobalPosition(const Vector3f& position) override;
    void SetGlobalOrientation(const Quaternionf& rotation) override;
    void MoveGlobalPose(const KitPose& pose) override;
    void MoveGlobalPosition(const Vector3f& position) override;
    void MoveGlobalOrientation(const Quaternionf& rotation) override;

    uint32_t ReadActorFlags() const override { return m_ActorFlags; }
    void RaiseActorFlag(uint32_t flag) override;
    void ClearActorFlag(uint32_t flag) override;
    // The library body carries a copy of the group (its second user index): the contact
    // collection passes over pairs that report nothing without reaching their actors, while the
    // report reads the actor's own copy beside the rest of what it needs of the actor.
    void SetGroup(uint16_t group) override
    {
        m_Group = group;
        m_Body->setUserIndex2(group);
    }
    uint16_t GetGroup() const override { return m_Group; }

    uint32_t ReadBodyFlags() const override { return m_BodyFlags; }
    void RaiseBodyFlag(uint32_t flag) override;
    void ClearBodyFlag(uint32_t flag) override;
    Vector3f GetLinearVelocity() const override;
    void SetLinearVelocity(const Vector3f& velocity) override;
    Vector3f GetAngularVelocity() const override;
    void SetAngularVelocity(const Vector3f& velocity) override;
    float GetLinearDamping() const override { return m_LinearDamping; }
    void SetLinearDamping(float damping) override;
    float GetAngularDamping() const override { return m_AngularDamping; }
    void SetAngularDamping(float damping) override;
    float GetMass() const override { return m_Dynamic ? m_Mass : 0.0f; }
    void SetMass(float mass) override;
    Vector3f GetCMassLocalPosition() const override { return m_MassLocal.position; }
    void SetCMassOffsetLocalPosition(const Vector3f& position) override;
    Matrix3x3f GetCMassLocalOrientation() const override;
    void SetCMassOffsetLocalOrientation(const Matrix3x3f& rotation) override;
    Vector3f GetCMassGlobalPosition() const override;
    Vector3f GetMassSpaceInertiaTensor() const override { return m_Dynamic ? m_Inertia : Vector3f{0.0f, 0.0f, 0.0f}; }
    void SetMassSpaceInertiaTensor(const Vector3f& inertia) override;
    void UpdateMassFromShapes(float density, float totalMass) override;

    void AddForce(const Vector3f& force, int mode, bool wake) override;
    void AddLocalForce(const Vector3f& force, int mode, bool wake) override;
    void AddTorque(const Vector3f& torque, int mode, bool wake) override;
    void AddLocalTorque(const Vector3f& torque, int mode, bool wake) override;
    void AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wake) override;
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const override;
    Vector3f GetLocalPointVelocity(const Vector3f& localPoint) const override;

    bool IsSleeping() const override;
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    int GetSolverIterationCount() const override { return m_SolverIterations; }
    void SetSolverIterationCount(int count) override;
    float GetSleepLinearVelocity() const override;
    void SetSleepLinearVelocity(float velocity) override { m_SleepLinearVelocity = velocity; }
    float GetSleepAngularVelocity() const override;
    void SetSleepAngularVelocity(float velocity) override { m_SleepAngularVelocity = velocity; }
    float GetMaxAngularVelocity() const override;
    void SetMaxAngularVelocity(float velocity) override { m_MaxAngularVelocity = velocity; }
    void SaveBodyToDesc(KitBodyDesc& desc) const override;

    bool Sweep(const Vector3f& direction, float distance, bool all, int maxHits, KitHitList& hits) const override;
    KitShape* CreateShape(const KitShapeDesc& desc) override;
    void ReleaseShape(KitShape& shape) override;
    int GetShapeCount() const override { return int(m_Shapes.size()); }
    KitShape* GetShape(int index) const override;

    // Shapes and filtering.
    BulletScene& GetBulletScene() const { return m_Scene; }
    // The solid shapes become the body's collision shape (one directly, several in the compound);
    // triggers get objects of their own.
    void RebuildCollisionShape();
    // The shape of a contact point on this actor's object (child index for the compound).
    BulletShape* ShapeOfChild(int childIndex) const;
    // The shape of a hit or contact feature on this actor's object, as the library names it: a
    // compound child (part -1, the child's index), or a triangle (part 0 or more, the triangle's
    // index) of the direct shape or of the compound's mesh whose triangle lies at the world point;
    // `triangle` gets the triangle, or -1.
    BulletShape* ShapeOfFeature(int part, int index, const btVector3& worldPoint, int& triangle) const;
    // The only solid shape when the body collides with it directly, else null.
    BulletShape* GetDirectShape() const { return m_DirectShape; }
    bool HasTriggers() const { return m_TriggerCount > 0; }
    // Layer bits of the solid shapes and the layers they collide with.
    void UpdateFilter();
    void RefreshBroadphase();
    int GetFilterGroup() const { return m_FilterGroup; }
    bool HasBody() const { return m_Dynamic; }
    bool IsKinematicBody() const { return m_Dynamic && IsKinematic(); }
    uint64_t GetSerial() const { return m_Serial; }
    btTransform GetActorTransform() const;
    void ShapeGeometryChanged(BulletShape& shape);
    void ApplyContinuousCollision();
    void PlaceTriggers();
    bool HasConcaveShape() const;

    // The scene's passes around a step.
    bool IsSimulatedBody() const;
    void ApplyMoveTarget();
    void PrepareStep();
    void ApplyPendingAndDamping(float dt);
    void AfterStep();

    btRigidBody* GetBody() const { return m_Body; }
    // The character controller whose capsule this actor is, or null.
    BulletController* GetController() const { return m_Controller; }
    void SetController(BulletController* controller) { m_Controller = controller; }
    int m_IndexInScene = -1;

private:
    bool IsKinematic() const { return (m_BodyFlags & kKitBodyKinematic) != 0; }
    btTransform BodyTransformOf(const KitPose& pose) const;
    void SetMassLocal(const KitPose& pose);
    // Pushes mass, inertia, freeze factors and the kinematic state into the library body.
    void ApplyMassProperties();
    void ApplyGravityFlag();
    void ApplyFreezeFactors();
    void UpdateChildTransforms();
    void AddToWorld();
    void RemoveFromWorld();
    btMatrix3x3 WorldInverseInertia() const;
    void ApplyLinear(const btVector3& force, int mode);
    void ApplyAngular(const btVector3& torque, int mode);

    BulletScene& m_Scene;
    btCompoundShape* m_Compound = nullptr;
    btRigidBody* m_Body = nullptr;
    bool m_Dynamic = false;
    uint32_t m_BodyFlags = 0;
    uint32_t m_ActorFlags = 0;
    uint16_t m_Group = 0;
    float m_Mass = 0.0f;
    Vector3f m_Inertia = {0.0f, 0.0f, 0.0f};
    KitPose m_MassLocal = KitPose::Identity();
    // The mass frame as transforms: actor to body and back.
    btTransform m_FromActor = btTransform::getIdentity();
    btTransform m_ToActor = btTransform::getIdentity();
    bool m_ToActorIsIdentity = true;
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.0f;
    float m_MaxAngularVelocity = -1.0f;
    float m_SleepLinearVelocity = -1.0f;
    float m_SleepAngularVelocity = -1.0f;
    float m_SleepEnergyThreshold = -1.0f;
    float m_CCDMotionThreshold = 0.0f;
    float m_SleepDamping = 0.0f;
    float m_ContactReportThreshold = 0.0f;
    int m_SolverIterations = 4;
    // Accelerations from forces of the modes that act over the next step.
    btVector3 m_PendingLinearAcceleration = btVector3(0, 0, 0);
    btVector3 m_PendingAngularAcceleration = btVector3(0, 0, 0);
    bool m_HasMoveTarget = false;
    KitPose m_MoveTarget = KitPose::Identity();
    std::vector<BulletShape*, LabelledAllocator<BulletShape*, kMemPhysics>> m_Shapes;
    BulletShape* m_DirectShape = nullptr;
    // Without a direct shape, the compound's children by index: contacts name a child by it.
    std::vector<BulletShape*, LabelledAllocator<BulletShape*, kMemPhysics>> m_ChildShapes;
    int m_TriggerCount = 0;
    int m_FilterGroup = 0;
    int m_FilterMask = 0;
    uint64_t m_Serial = 0;
    bool m_InWorld = false;
    bool m_RefreshPending = false;
    BulletController* m_Controller = nullptr;
    friend class BulletScene;
};

// The actor (and for a trigger's own object, the trigger shape) a library object stands for.
struct ObjectSide
{
    BulletActor* actor = nullptr;
    BulletShape* trigger = nullptr;
};

inline ObjectSide SideOf(const btCollisionObject* object)
{
    ObjectSide side;
    if (object->getUserIndex() == kBulletActorObject)
        side.actor = static_cast<BulletActor*>(object->getUserPointer());
    else if (object->getUserIndex() == kBulletTriggerObject)
    {
        side.trigger = static_cast<BulletShape*>(object->getUserPointer());
        side.actor = &side.trigger->GetBulletActor();
    }
    return side;
}

class BulletScene final : public KitScene
{
public:
    BulletScene(BulletSDK& sdk, const KitSceneDesc& desc);
    ~BulletScene();

    void SetGravity(const Vector3f& gravity) override;
    Vector3f GetGravity() const override { return m_Gravity; }
    void SetTiming(float maxTimeStep, int maxIterations, int method) override;
    KitActor* CreateActor(const KitActorDesc& desc) override;
    void ReleaseActor(KitActor& actor) override;
    int GetActorCount() const override { return int(m_Actors.size()); }
    KitActor* GetActor(int index) const override;
    int GetStaticShapeCount() const override;
    int GetJointCount() const override { return int(m_Joints.size()); }
    KitCloth* CreateCloth(const KitClothDesc& desc) override;
    void ReleaseCloth(KitCloth& cloth) override;
    int GetClothCount() const override { return int(m_Cloths.size()); }
    KitCloth* GetCloth(int index) const override;
    KitJoint* CreateJoint(const KitJointDesc& desc) override;
    void ReleaseJoint(KitJoint& joint) override;
    void SetGroupCollisionFlag(int group1, int group2, bool collide) override;
    bool GetGroupCollisionFlag(int group1, int group2) const override;
    void SetActorGroupPairFlags(int group1, int group2, uint32_t flags) override;
    uint32_t GetActorGroupPairFlags(int group1, int group2) const override;
    int CreateMaterial(const KitMaterialDesc& desc) override;
    void ReleaseMaterial(int index) override;
    bool SetMaterial(int index, const KitMaterialDesc& desc) override;
    bool GetMaterial(int index, KitMaterialDesc& desc) const override;
    void SetShapePairIgnored(KitShape& shape0, KitShape& shape1, bool ignored) override;
    bool GetShapePairIgnored(const KitShape& shape0, const KitShape& shape1) const override;
    bool RaycastAny(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask) const override;
    bool RaycastClosest(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask,
                        KitRaycastHit& hit) const override;
    void RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t mask,
                    KitHitList& hits) const override;
    bool CapsuleSweep(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                      float distance, uint32_t mask, bool all, int maxHits, KitHitList& hits) const override;
    void OverlapSphere(const Vector3f& center, float radius, uint32_t mask, KitShapeList& shapes) const override;
    bool CheckSphere(const Vector3f& center, float radius, uint32_t mask) const override;
    bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t mask) const override;
    void OverlapBounds(const Vector3f& min, const Vector3f& max, uint32_t mask, bool staticOnly, int maxShapes,
                       KitShapeList& shapes) const override;
    void SetReportCallback(KitReportCallback* callback) override { m_ReportCallback = callback; }
    KitReportCallback* GetReportCallback() const override { return m_ReportCallback; }
    void Simulate(float dt) override;
    void FlushStream() override {}
    void FetchResults() override;
    void FlushCaches() override {}

    BulletSDK& GetSDK() { return m_SDK; }
    btSoftRigidDynamicsWorld& GetWorld() { return *m_World; }
    // SDK parameters that the library holds per world.
    void ApplyParameters();
    uint32_t GetCollisionRow(int group) const { return unsigned(group) < 32 ? m_GroupCollision[group] : 0; }
    bool HasIgnoredPairs() const { return !m_IgnoredPairs.empty(); }
    uint64_t NextSerial() { return ++m_Serials; }
    // Whether two solid or trigger shapes may touch (layers and ignored pairs).
    bool ShapesMayCollide(const BulletShape& a, const BulletShape& b) const;
    const KitMaterialDesc* FindMaterial(int index) const;
    // The friction and restitution of a contact between two materials; false without them.
    bool CombineMaterialPair(int index0, int index1, float& friction, float& restitution) const;
    // A shape is going away: it leaves every ignored pair.
    void ForgetShape(const BulletShape& shape);
    // The object's pairs are found again at the next collision pass.
    void MarkForRefresh(BulletActor& actor);
    void AddWheel(BulletWheel& wheel) { m_Wheels.push_back(&wheel); }
    void RemoveWheel(BulletWheel& wheel);
    // The nearest solid shape a ray or a convex shape meets, in the groups of the mask, leaving
    // out the actor's own shapes and every trigger.
    bool RaycastSolid(const btVector3& origin, const btVector3& direction, float length, uint32_t mask, const BulletActor* skip,
                      KitRaycastHit& hit) const;
    // Shapes the sweep only grazes or moves away from are left out too.
    bool SweepSolidClosest(const btConvexShape& shape, const btTransform& from, const btTransform& to, uint32_t mask,
                           const BulletActor& skip, KitRaycastHit& hit) const;

private:
    static void PreTick(btDynamicsWorld* world, btScalar timeStep);
    // After the bodies' solve, before the cloths': the speeds of the bodies one-way cloths touch.
    static void PostTick(btDynamicsWorld* world, btScalar timeStep);
    void RefreshChangedFilters();
    // `walked`: the walk over the actors before this step noted their groups and triggers.
    void CollectContacts(bool walked);
    // The steps of CollectContacts: a trigger manifold's trigger pairs; a touching manifold's
    // actor pair found or added in the pair table, its touching points added and its forces
    // summed.
    void AddTriggerPairs(const btPersistentManifold& manifold, const ObjectSide& a, const ObjectSide& b);
    void AddContactPoints(const btPersistentManifold& manifold, const ObjectSide& a, const ObjectSide& b, float touching,
                          float inverseStep);

    struct Material
    {
        KitMaterialDesc desc;
        bool used;
    };

    enum { kActorGroupCount = 8 };
    BulletSDK& m_SDK;
    btSoftBodyRigidBodyCollisionConfiguration* m_Configuration = nullptr;
    btCollisionDispatcher* m_Dispatcher = nullptr;
    btDbvtBroadphase* m_Broadphase = nullptr;
    btSequentialImpulseConstraintSolver* m_Solver = nullptr;
    btSoftRigidDynamicsWorld* m_World = nullptr;
    Vector3f m_Gravity = {0.0f, 0.0f, 0.0f};
    float m_MaxTimeStep = 1.0f / 60.0f;
    int m_MaxIterations = 8;
    int m_TimingMethod = 0;
    uint32_t m_GroupCollision[32];
    uint32_t m_ActorGroupPairFlags[kActorGroupCount][kActorGroupCount];
    // Layers whose collision flags changed since the last collision pass.
    uint32_t m_ChangedGroups = 0;
    float m_LastStep = 0.0f;
    // What the last walk over the actors before a step found: their report groups (a bit each)
    // and whether any has a trigger; m_StepWalked until the contacts of that step are collected.
    uint32_t m_StepGroups = 0;
    bool m_StepHasTriggers = false;
    bool m_StepWalked = false;
    // Whether any pair of the groups (bits) has report flags.
    bool AnyGroupPairReports(uint32_t groups) const;
    std::vector<BulletActor*, LabelledAllocator<BulletActor*, kMemPhysics>> m_Actors;
    std::vector<BulletActor*, LabelledAllocator<BulletActor*, kMemPhysics>> m_RefreshActors;
    std::vector<Material, LabelledAllocator<Material, kMemPhysics>> m_Materials;
    // Every new contact point combines the materials of its shapes, and a scene has few of them:
    // the last pairs combined are kept by their indices until any material changes.
    static constexpr uint32_t kCombinedMaterialSlots = 8;
    static constexpr uint64_t kNoCombinedMaterials = ~uint64_t(0);
    struct CombinedMaterials
    {
        uint64_t key = kNoCombinedMaterials;
        float friction = 0.0f;
        float restitution = 0.0f;
    };
    mutable CombinedMaterials m_Combined[kCombinedMaterialSlots];
    void ForgetCombinedMaterials();
    std::vector<std::pair<const KitShape*, const KitShape*>, LabelledAllocator<std::pair<const KitShape*, const KitShape*>, kMemPhysics>> m_IgnoredPairs;
    btOverlapFilterCallback* m_Filter = nullptr;
    KitReportCallback* m_ReportCallback = nullptr;
    uint64_t m_Serials = 0;
    std::vector<KitContactPair, LabelledAllocator<KitContactPair, kMemPhysics>> m_ContactPairs;
    std::vector<KitContactPoint, LabelledAllocator<KitContactPoint, kMemPhysics>> m_ContactPoints;
    std::vector<KitTriggerPair, LabelledAllocator<KitTriggerPair, kMemPhysics>> m_TriggerPairs;
    // Working space of the contact collection, kept between steps.
    std::vector<int, LabelledAllocator<int, kMemPhysics>> m_PairTable;
    std::vector<uint64_t, LabelledAllocator<uint64_t, kMemPhysics>> m_PairKeys;
    std::vector<int, LabelledAllocator<int, kMemPhysics>> m_PointPairs; // per point, its pair
    std::vector<size_t, LabelledAllocator<size_t, kMemPhysics>> m_PairFill;
    std::vector<KitContactPoint, LabelledAllocator<KitContactPoint, kMemPhysics>> m_SortedPoints;
    bool m_PointsGrouped = true;
    std::vector<BulletWheel*, LabelledAllocator<BulletWheel*, kMemPhysics>> m_Wheels;
    std::vector<BulletJoint*, LabelledAllocator<BulletJoint*, kMemPhysics>> m_Joints;
    std::vector<BulletCloth*, LabelledAllocator<BulletCloth*, kMemPhysics>> m_Cloths;
    struct HeldSpeed
    {
        btRigidBody* body;
        btVector3 linear;
        btVector3 angular;
    };
    // Bodies touched by cloths without two-way collision, with their speeds before the cloths'
    // solve pushed them; given back after the step.
    std::vector<HeldSpeed, LabelledAllocator<HeldSpeed, kMemPhysics>> m_HeldSpeeds;
    void CheckJointBreaks(float dt);
};

class BulletSDK final : public KitSDK
{
public:
    BulletSDK();
    ~BulletSDK();

    void SetParameter(int parameter, float value) override;
    float GetParameter(int parameter) const override;
    KitScene* CreateScene(const KitSceneDesc& desc) override;
    void ReleaseScene(KitScene& scene) override;
    KitCCDSkeleton* CreateCCDSkeleton(const Vector3f* points, int pointCount, const uint32_t* indices, int triangleCount) override;
    void ReleaseCCDSkeleton(KitCCDSkeleton* skeleton) override;
    KitTriangleMesh* CreateTriangleMesh(KitStream& stream) override;
    void ReleaseTriangleMesh(KitTriangleMesh& mesh) override { mesh.Release(); }
    KitConvexMesh* CreateConvexMesh(KitStream& stream) override;
    void ReleaseConvexMesh(KitConvexMesh& mesh) override { mesh.Release(); }
    KitHeightField* CreateHeightField(const KitHeightFieldDesc& desc) override;
    void ReleaseHeightField(KitHeightField& heightField) override { heightField.Release(); }
    bool LoadHeightField(KitHeightField& heightField, const KitHeightFieldDesc& desc) override;
    bool ModifyHeightFieldSamples(KitHeightField& heightField, int startRow, int startColumn, int rowCount, int columnCount, int stride,
                                  const void* samples) override;
    int GetTriangleMeshCount() const override;
    int GetConvexMeshCount() const override;
    int GetHeightFieldCount() const override;
    KitClothMesh* CreateClothMesh(KitStream& stream) override;
    void ReleaseClothMesh(KitClothMesh& mesh) override;
    int GetClothMeshCount() const override;

    // A held object's last hold went.
    void Forget(KitHeldObject& object);

private:
    template<class T> T* CreateHeldMesh(KitStream& stream, bool convex);

    float m_Parameters[kKitParameterCount];
    std::vector<BulletScene*, LabelledAllocator<BulletScene*, kMemPhysics>> m_Scenes;
    std::vector<KitHeldObject*, LabelledAllocator<KitHeldObject*, kMemPhysics>> m_Held;
};

// A cooked cloth mesh: the sheet's points and triangles, held by its creator and by every cloth
// made of it. The held object comes first: its release frees the block from its own address.
class BulletClothMesh final : public KitHeldObject, public KitClothMesh
{
public:
    BulletClothMesh(BulletSDK& sdk, KitCookedMesh& cooked, bool tearable);

    uint32_t GetVertexCount() const override { return uint32_t(m_Points.size()); }
    uint32_t GetTriangleCount() const override { return uint32_t(m_Indices.size() / 3); }
    bool IsTearable() const override { return m_Tearable; }
    const std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>>& GetPoints() const { return m_Points; }
    const std::vector<uint16_t, LabelledAllocator<uint16_t, kMemPhysics>>& GetIndices() const { return m_Indices; }

private:
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> m_Points;
    std::vector<uint16_t, LabelledAllocator<uint16_t, kMemPhysics>> m_Indices;
    bool m_Tearable;
};

// A cloth on the library's soft body: one node per particle, a structural link per triangle edge
// and bending links across neighbouring triangles, each with a material of its own. What the
// library lacks, the cloth does around the scene's step: external acceleration and gravity as
// node forces, tearing, self collision, target constraints, attachment tearing and sleeping.
class BulletCloth final : public KitCloth
{
public:
    BulletCloth(BulletScene& scene, const KitClothDesc& desc);
    ~BulletCloth();

    KitClothMesh& GetClothMesh() const override { return *m_Mesh; }
    uint32_t GetFlags() const override { return m_Flags; }
    void SetFlags(uint32_t flags) override;
    void SetBendingStiffness(float value) override;
    void SetStretchingStiffness(float value) override;
    void SetDampingCoefficient(float value) override;
    void SetThickness(float value) override;
    void SetSelfCollisionThickness(float value) override { m_SelfCollisionThickness = value; }
    void SetFriction(float value) override;
    void SetPressure(float value) override;
    void SetTearFactor(float value) override { m_TearFactor = value; }
    void SetAttachmentTearFactor(float value) override { m_AttachmentTearFactor = value; }
    void SetAttachmentResponseCoefficient(float value) override;
    void SetCollisionResponseCoefficient(float value) override { m_CollisionResponse = value; }
    float GetDensity() const override { return m_Density; }
    float GetTearFactor() const override { return m_TearFactor; }
    void SetExternalAcceleration(const Vector3f& acceleration) override { m_ExternalAcceleration = acceleration; }
    Vector3f GetExternalAcceleration() const override { return m_ExternalAcceleration; }
    bool IsSleeping() const override { return m_Sleeping; }
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    void AddDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius, int mode) override;
    void AttachToShape(KitShape& shape, uint32_t attachmentFlags) override;
    void DetachFromShape(KitShape& shape) override;
    int GetAttachmentCount() const override { return m_Body->m_anchors.size(); }
    void SetPositions(const void* positions, uint32_t stride) override;
    void SetConstrainPositions(const void* positions, uint32_t stride) override;
    void SetConstrainNormals(const void* normals, uint32_t stride) override;
    void SetConstrainCoefficients(const void* coefficients, uint32_t stride) override;
    uint32_t GetNumberOfParticles() const override { return uint32_t(m_Body->m_nodes.size()); }

    btSoftBody& GetBody() const { return *m_Body; }
    uint16_t GetGroup() const { return m_Group; }
    // Without two-way collision the bodies the cloth touches do not feel it.
    bool PushesBodies() const { return (m_Flags & kKitClothCollisionTwoWay) != 0; }
    // The layers the cloth meets changed: its pairs are found again.
    void UpdateFilter();
    // Around the scene's step: the forces of this step before it, the cloth's own passes after.
    void PrepareStep(float dt);
    void AfterStep(float dt);
    // The results into the caller's lists.
    void WriteResults();
    // The actor goes away: attachments to its body are dropped.
    void ForgetActor(const BulletActor& actor);

private:
    struct Attachment
    {
        KitShape* shape;
        bool tearable;
    };
    bool Simulated() const { return !m_Sleeping && !(m_Flags & kKitClothStatic); }
    void ApplyStructuralStiffness();
    void ApplyBending();
    void ApplyCollisionFlags();
    void RemoveAnchor(int index);
    void TearLinks();
    bool SplitNode(int node, const btVector3& away);
    void SolveSelfCollision();
    void HoldToTargets();
    void TearAttachments();
    void UpdateSleep(float dt);
    float RestLength(int node0, int node1) const;

    BulletScene& m_Scene;
    BulletClothMesh* m_Mesh;
    btSoftBody* m_Body = nullptr;
    btSoftBody::Material* m_Structural = nullptr;
    btSoftBody::Material* m_BendingMaterial = nullptr;
    KitClothMeshData m_Data;
    uint32_t m_Flags;
    float m_Thickness;
    float m_SelfCollisionThickness;
    float m_Density;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Friction;
    float m_Pressure;
    float m_TearFactor;
    float m_CollisionResponse;
    float m_AttachmentResponse;
    float m_AttachmentTearFactor;
    float m_SleepVelocity;
    float m_WakeCounter;
    bool m_Sleeping = false;
    uint16_t m_Group;
    Vector3f m_ExternalAcceleration;
    // One record per library anchor, in the same order.
    std::vector<Attachment, LabelledAllocator<Attachment, kMemPhysics>> m_Attachments;
    // Every particle's source: the mesh vertex it was torn from (itself for the mesh's own).
    std::vector<uint16_t, LabelledAllocator<uint16_t, kMemPhysics>> m_Parents;
    // Rest positions of the particles (a torn particle takes its parent's).
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> m_RestPositions;
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> m_Targets;
    std::vector<float, LabelledAllocator<float, kMemPhysics>> m_MaxDistances;
    // One vector per particle from a strided array (nothing when there is none).
    void CopyPerParticle(std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>>& into, const void* vectors, uint32_t stride);
    // The skinned normals at the targets and each particle's collision sphere.
    struct CollisionSphere
    {
        float radius;
        float distance;
    };
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> m_TargetNormals;
    std::vector<CollisionSphere, LabelledAllocator<CollisionSphere, kMemPhysics>> m_CollisionSpheres;
    float m_AverageEdge = 0.0f;
};
