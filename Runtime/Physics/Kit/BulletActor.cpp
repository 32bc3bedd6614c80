/*
 * Backs one kit actor with a Bullet rigid body, kept at the actor's mass frame while callers read
 * and write poses in the actor's own frame. Shape changes go through RebuildCollisionShape, which
 * picks one library shape or the compound, renews the filter and puts the actor back in the world
 * if it belongs there. Body flags and mass go through ApplyMassProperties. Continuous forces and
 * kinematic move targets wait in members until ApplyPendingAndDamping and ApplyMoveTarget consume
 * them, while impulses change the velocity at once. Damping and the angular speed limit are
 * applied here, with the library's own damping set to zero.
 */
#include "Physics/Kit/BulletKit.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns three consecutive flag bits, starting at xFlag, into per-axis factors: a set bit gives 0
// and a clear one 1. With just the second bit set the result is (1, 0, 1), which freezes y.
btVector3 AxisFactors(uint32_t flags, uint32_t xFlag)
{
    return btVector3((flags & xFlag) ? 0.0f : 1.0f, (flags & (xFlag << 1)) ? 0.0f : 1.0f, (flags & (xFlag << 2)) ? 0.0f : 1.0f);
}

// Zero maps to zero, so the zero inverse mass of an immovable body does not become an infinite
// mass.
float Inverse(float value)
{
    return value != 0.0f ? 1.0f / value : 0.0f;
}

bool IsIdentity(const btTransform& transform)
{
    const float kTolerance = 1e-6f;
    if (transform.getOrigin().length2() > kTolerance * kTolerance)
        return false;
    // A quaternion and its negative are the same rotation, so w near -1 counts as identity as
    // well.
    const btQuaternion q = transform.getRotation();
    return std::fabs(std::fabs(q.w()) - 1.0f) < kTolerance;
}
} // namespace

// Builds the body massless with an empty compound, then fills in the dynamic state when the
// description has a body part; without one the actor is static. The constructor does not add it to
// the world.
BulletActor::BulletActor(BulletScene& scene, const KitActorDesc& desc) : m_Scene(scene)
{
    userData = desc.userData;
    m_Dynamic = desc.body != nullptr;
    m_Compound = KitNew<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_Compound, btVector3(0, 0, 0));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    m_Body = KitNew<btRigidBody>(info);
    m_Body->setUserPointer(this);
    m_Body->setUserIndex(kBulletActorObject);
    m_Body->setUserIndex2(m_Group);
    m_Serial = scene.NextSerial();
    if (m_Dynamic)
    {
        const KitBodyDesc& body = *desc.body;
        // The mass frame has to be known before the pose is set further down, because
        // BodyTransformOf places the body through it.
        SetMassLocal(body.massLocalPose);
        m_Inertia = body.massSpaceInertia;
        m_Mass = body.mass;
        m_BodyFlags = body.flags;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_SleepEnergyThreshold = body.sleepEnergyThreshold;
        m_CCDMotionThreshold = body.ccdMotionThreshold;
        m_SleepDamping = body.sleepDamping;
        m_ContactReportThreshold = body.contactReportThreshold;
        m_SolverIterations = std::max(1, body.solverIterationCount);
        ApplyMassProperties();
        m_Body->setLinearVelocity(ToBullet(body.linearVelocity));
        m_Body->setAngularVelocity(ToBullet(body.angularVelocity));
        // The kit's wake counter runs down while Bullet's deactivation time runs up, so the
        // remaining counter is stored as time already spent. A counter of half kKitWakeCounter
        // starts the timer at the other half, and one above kKitWakeCounter is cut to a timer of
        // 0.
        if (body.wakeUpCounter <= 0.0f)
            m_Body->setActivationState(ISLAND_SLEEPING);
        else
            m_Body->setDeactivationTime(std::max(0.0f, kKitWakeCounter - body.wakeUpCounter));
    }
    else
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    // Materials combine per contact point.
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    const btTransform pose = BodyTransformOf(desc.globalPose);
    m_Body->setWorldTransform(pose);
    m_Body->setInterpolationWorldTransform(pose);
}

BulletActor::~BulletActor()
{
    // The world must let go first: it refers to the body and to the trigger objects, and
    // RemoveFromWorld finds the latter through the shapes deleted next. The compound goes last
    // because the body may still point to it.
    RemoveFromWorld();
    for (BulletShape* shape : m_Shapes)
    {
        m_Scene.ForgetShape(*shape);
        KitDelete(shape);
    }
    KitDelete(m_Body);
    KitDelete(m_Compound);
}

btTransform BulletActor::GetActorTransform() const
{
    // The body's transform is the actor's times m_FromActor, so multiplying by the inverse gives
    // the actor's frame back.
    return m_Body->getWorldTransform() * m_ToActor;
}

KitShape* BulletActor::GetShape(int index) const
{
    return index >= 0 && index < int(m_Shapes.size()) ? m_Shapes[size_t(index)] : nullptr;
}

// The actor owns the shape it returns; it lives until ReleaseShape or the actor's destruction.
// Null comes back for an invalid description, or for a mesh or height field on a simulated body.
KitShape* BulletActor::CreateShape(const KitShapeDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    // Triangle meshes and height fields collide as static or kinematic actors only.
    const bool concave = desc.type == kKitTriangleMeshShape || desc.type == kKitHeightFieldShape;
    if (concave && IsSimulatedBody())
        return nullptr;
    BulletShape* shape = KitNew<BulletShape>(*this, desc);
    m_Shapes.push_back(shape);
    RebuildCollisionShape();
    return shape;
}

void BulletActor::ReleaseShape(KitShape& kitShape)
{
    BulletShape* shape = static_cast<BulletShape*>(&kitShape);
    auto found = std::find(m_Shapes.begin(), m_Shapes.end(), shape);
    if (found == m_Shapes.end())
        return;
    // Leaving the world comes before the erase, since RemoveFromWorld walks m_Shapes and would
    // miss this shape's trigger object. The rebuild below then sees the actor outside the world
    // and adds it again on the strength of m_IndexInScene.
    RemoveFromWorld();
    m_Shapes.erase(found);
    m_Scene.ForgetShape(*shape);
    if (m_DirectShape == shape)
        m_DirectShape = nullptr;
    KitDelete(shape);
    RebuildCollisionShape();
}

BulletShape* BulletActor::ShapeOfChild(int childIndex) const
{
    if (m_DirectShape != nullptr)
        return m_DirectShape;
    // The unsigned cast turns a negative index into a huge one, so a single comparison refuses
    // both ends of the range.
    return unsigned(childIndex) < m_ChildShapes.size() ? m_ChildShapes[size_t(childIndex)] : nullptr;
}

// Finds the shape behind a contact. A negative part means that index names a child of the
// compound; otherwise index names a triangle. The triangle output stays -1 unless the contact is
// on a concave shape.
BulletShape* BulletActor::ShapeOfFeature(int part, int index, const btVector3& worldPoint, int& triangle) const
{
    triangle = -1;
    if (m_DirectShape != nullptr)
    {
        if (part >= 0 && m_DirectShape->IsConcave())
            triangle = index;
        return m_DirectShape;
    }
    if (part < 0)
        return ShapeOfChild(index);
    // A triangle of a mesh in the compound: the library names the triangle, not the child, so
    // the mesh is the one whose triangle of that index lies at the point.
    BulletShape* best = nullptr;
    float bestDistance = INFINITY;
    for (BulletShape* shape : m_Shapes)
    {
        if (shape->m_ChildIndex < 0 || !shape->IsConcave())
            continue;
        const float distance = shape->SquaredDistanceToTriangle(index, worldPoint);
        // The null test lets the first mesh win even at an infinite distance, so a result is found
        // whenever the compound holds a concave shape.
        if (best == nullptr || distance < bestDistance)
        {
            best = shape;
            bestDistance = distance;
        }
    }
    if (best != nullptr)
        triangle = index;
    return best;
}

bool BulletActor::HasConcaveShape() const
{
    return std::any_of(m_Shapes.begin(), m_Shapes.end(), [](const BulletShape* shape) { return shape->IsConcave(); });
}

void BulletActor::AddToWorld()
{
    if (m_InWorld)
        return;
    btSoftRigidDynamicsWorld& world = m_Scene.GetWorld();
    world.addRigidBody(m_Body, m_FilterGroup, m_FilterMask);
    for (BulletShape* shape : m_Shapes)
        if (btCollisionObject* trigger = shape->GetTriggerObject())
        {
            // Each trigger enters the world as an object of its own, under its own group and
            // collision row: group 3 becomes bit 8. The body's filter covers the solid shapes
            // alone.
            const int group = 1 << shape->GetGroup();
            world.addCollisionObject(trigger, group, int(m_Scene.GetCollisionRow(shape->GetGroup())));
        }
    m_InWorld = true;
}

void BulletActor::RemoveFromWorld()
{
    if (!m_InWorld)
        return;
    btSoftRigidDynamicsWorld& world = m_Scene.GetWorld();
    for (BulletShape* shape : m_Shapes)
        if (btCollisionObject* trigger = shape->GetTriggerObject())
            world.removeCollisionObject(trigger);
    world.removeRigidBody(m_Body);
    m_InWorld = false;
}

// Rebuilds what the library collides with from m_Shapes and keeps the actor's pose. One solid
// shape lying exactly in the body's frame is used directly; otherwise the solid shapes become
// children of the compound. Wheels and triggers are not among the children unless they count as
// solid.
void BulletActor::RebuildCollisionShape()
{
    const bool inWorld = m_InWorld;
    RemoveFromWorld();
    // Read under the old mass frame, because a static actor may get a new one below and the same
    // body transform would then mean another pose.
    const KitPose pose = GetGlobalPose();
    while (m_Compound->getNumChildShapes() > 0)
        m_Compound->removeChildShapeByIndex(m_Compound->getNumChildShapes() - 1);
    // Removing a child by index leaves the compound's box as it was and adding one only widens
    // it, so without this the box would keep every place a child ever had: a body whose parts
    // once flew apart would keep a box across all of them, and with it a contact distance
    // (relative to its size) at which a wheel takes a mesh edge half a unit away for the ground
    // beneath it.
    m_Compound->recalculateLocalAabb();
    std::vector<BulletShape*, LabelledAllocator<BulletShape*, kMemPhysics>> solid;
    for (BulletShape* shape : m_Shapes)
    {
        // -1 marks a shape outside the compound, and ShapeOfFeature skips such shapes. Those added
        // as children get their index further down.
        shape->m_ChildIndex = -1;
        if (shape->IsTrigger())
            shape->CreateTriggerObject();
        else
        {
            shape->ReleaseTriggerObject();
            if (shape->IsSolid())
                solid.push_back(shape);
        }
    }
    m_DirectShape = nullptr;
    m_ChildShapes.clear();
    m_TriggerCount = int(std::count_if(m_Shapes.begin(), m_Shapes.end(), [](const BulletShape* shape) { return shape->IsTrigger(); }));
    // A static actor has no centre of mass to respect, so its frame can follow a lone shape. With
    // the actor at (5, 0, 0) and the shape at (0, 1, 0) the body goes to (5, 1, 0), and m_ToActor
    // still yields (5, 0, 0).
    if (!m_Dynamic)
    {
        // A static actor's frame for the library is its shape's frame when it has one shape.
        SetMassLocal(solid.size() == 1 ? PoseFromBullet(solid[0]->GetLibraryPose()) : KitPose::Identity());
        if (solid.size() == 1)
            m_DirectShape = solid[0];
    }
    else if (solid.size() == 1 && IsIdentity(m_ToActor * solid[0]->GetLibraryPose()))
        m_DirectShape = solid[0];
    if (m_DirectShape != nullptr)
        m_Body->setCollisionShape(m_DirectShape->GetLibraryShape());
    else
    {
        const btTransform& toBody = m_ToActor;
        for (BulletShape* shape : solid)
        {
            shape->m_ChildIndex = m_Compound->getNumChildShapes();
            m_ChildShapes.push_back(shape);
            m_Compound->addChildShape(toBody * shape->GetLibraryPose(), shape->GetLibraryShape());
        }
        m_Body->setCollisionShape(m_Compound);
    }
    // Uses the mass frame as it is now, so the actor stays where it was even if the frame moved.
    const btTransform transform = BodyTransformOf(pose);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    PlaceTriggers();
    UpdateFilter();
    ApplyContinuousCollision();
    // The filter must be current by now, as AddToWorld hands it to the library. The index test
    // covers callers that took the actor out of the world themselves, such as ReleaseShape.
    if (inWorld || m_IndexInScene >= 0)
        AddToWorld();
}

void BulletActor::ShapeGeometryChanged(BulletShape& shape)
{
    // A wheel reads its pose and size at each step.
    if (shape.IsWheel())
        return;
    if (shape.IsTrigger())
    {
        // A trigger is a separate object and not part of the body's shape, so placing it anew is
        // enough.
        shape.PlaceTriggerObject();
        return;
    }
    // A moved or resized solid shape may change whether the body can use it directly.
    RebuildCollisionShape();
}

// Joins the groups and collision rows of the solid shapes: shapes in groups 0 and 3 give the group
// bits 1 | 8 = 9. The union can admit a pair that suits just one of the shapes. Both values are 0
// without solid shapes, and they reach the library at the next AddToWorld.
void BulletActor::UpdateFilter()
{
    int group = 0, mask = 0;
    for (const BulletShape* shape : m_Shapes)
        if (shape->IsSolid())
        {
            group |= 1 << shape->GetGroup();
            mask |= int(m_Scene.GetCollisionRow(shape->GetGroup()));
        }
    m_FilterGroup = group;
    m_FilterMask = mask;
}

void BulletActor::RefreshBroadphase()
{
    // An actor outside the world has no pairs to refresh and gets its present filter when it is
    // added.
    if (m_InWorld)
        m_Scene.MarkForRefresh(*this);
}

void BulletActor::PlaceTriggers()
{
    if (m_TriggerCount == 0)
        return;
    for (BulletShape* shape : m_Shapes)
        shape->PlaceTriggerObject();
}

void BulletActor::ApplyContinuousCollision()
{
    // The largest swept radius among the solid shapes serves the whole body. It stays 0 for static
    // actors, without skeletons or with the SDK parameter off, and a zero threshold turns Bullet's
    // sweep off.
    float radius = 0.0f;
    if (m_Dynamic && m_Scene.GetSDK().GetParameter(kKitContinuousCollision) != 0.0f)
        for (const BulletShape* shape : m_Shapes)
            if (shape->IsSolid() && shape->GetCCDSkeleton() != nullptr)
                radius = std::max(radius, shape->GetCCDSkeleton()->sweptRadius);
    // Bodies that move more than the swept sphere in one step are swept against the others.
    m_Body->setCcdMotionThreshold(radius);
    m_Body->setCcdSweptSphereRadius(radius);
}

KitScene& BulletActor::GetScene()
{
    return m_Scene;
}

// Changes the frames without moving the body, so the actor's pose shifts until the caller sets it
// again. Callers therefore read GetGlobalPose first and restore it afterwards. A mass frame at (0,
// 1, 0) puts the body of an actor at (2, 0, 0) at (2, 1, 0).
void BulletActor::SetMassLocal(const KitPose& pose)
{
    m_MassLocal = pose;
    m_FromActor = ToBullet(pose);
    m_ToActor = m_FromActor.inverse();
    m_ToActorIsIdentity = m_ToActor == btTransform::getIdentity();
}

btTransform BulletActor::BodyTransformOf(const KitPose& pose) const
{
    return ToBullet(pose) * m_FromActor;
}

KitPose BulletActor::GetGlobalPose() const
{
    // Most bodies sit at their actor's frame: the product with the identity would give the body's
    // own transform, bit for bit.
    if (m_ToActorIsIdentity)
        return PoseFromBullet(m_Body->getWorldTransform());
    return PoseFromBullet(m_Body->getWorldTransform() * m_ToActor);
}

// Teleports the actor. The interpolation transform is set too, so that the jump is not taken for
// motion, and a move target still waiting is dropped.
void BulletActor::SetGlobalPose(const KitPose& pose)
{
    const btTransform transform = BodyTransformOf(pose);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    m_HasMoveTarget = false;
    // The body has a broadphase handle just while it is in the world; outside it there is no box
    // to update.
    if (m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.GetWorld().updateSingleAabb(m_Body);
    PlaceTriggers();
}

void BulletActor::SetGlobalPosition(const Vector3f& position)
{
    KitPose pose = GetGlobalPose();
    pose.position = position;
    SetGlobalPose(pose);
}

void BulletActor::SetGlobalOrientation(const Quaternionf& rotation)
{
    KitPose pose = GetGlobalPose();
    pose.rotation = rotation;
    SetGlobalPose(pose);
}

// A kinematic body keeps the pose as a target for ApplyMoveTarget, and a later call replaces it.
// Static and simulated actors are placed at once.
void BulletActor::MoveGlobalPose(const KitPose& pose)
{
    if (!m_Dynamic || !IsKinematic())
    {
        SetGlobalPose(pose);
        return;
    }
    m_MoveTarget = pose;
    m_HasMoveTarget = true;
    m_Body->activate(true);
}

void BulletActor::MoveGlobalPosition(const Vector3f& position)
{
    // Starts from the waiting target if there is one, so a position move and a rotation move made
    // before the same step add up instead of the second undoing the first.
    KitPose target = m_HasMoveTarget ? m_MoveTarget : GetGlobalPose();
    target.position = position;
    MoveGlobalPose(target);
}

void BulletActor::MoveGlobalOrientation(const Quaternionf& rotation)
{
    KitPose target = m_HasMoveTarget ? m_MoveTarget : GetGlobalPose();
    target.rotation = rotation;
    MoveGlobalPose(target);
}

void BulletActor::RaiseActorFlag(uint32_t flag)
{
    const uint32_t old = m_ActorFlags;
    m_ActorFlags |= flag;
    // The xor leaves the bits that really changed, so raising a flag that is already up costs no
    // refresh.
    if ((old ^ m_ActorFlags) & kKitActorDisableCollision)
        RefreshBroadphase();
}

void BulletActor::ClearActorFlag(uint32_t flag)
{
    const uint32_t old = m_ActorFlags;
    m_ActorFlags &= ~flag;
    if ((old ^ m_ActorFlags) & kKitActorDisableCollision)
        RefreshBroadphase();
}

void BulletActor::RaiseBodyFlag(uint32_t flag)
{
    if (!m_Dynamic)
        return;
    const uint32_t old = m_BodyFlags;
    m_BodyFlags |= flag;
    if (old != m_BodyFlags)
        ApplyMassProperties();
}

void BulletActor::ClearBodyFlag(uint32_t flag)
{
    if (!m_Dynamic)
        return;
    const uint32_t old = m_BodyFlags;
    m_BodyFlags &= ~flag;
    if (old != m_BodyFlags)
        ApplyMassProperties();
}

void BulletActor::ApplyGravityFlag()
{
    if (m_BodyFlags & kKitBodyDisableGravity)
    {
        // The flag keeps Bullet from giving the body the world's gravity when it is added to the
        // world, which would undo the zero set here.
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(ToBullet(m_Scene.GetGravity()));
    }
}

void BulletActor::ApplyFreezeFactors()
{
    m_Body->setLinearFactor(AxisFactors(m_BodyFlags, kKitBodyFrozenPositionX));
    m_Body->setAngularFactor(AxisFactors(m_BodyFlags, kKitBodyFrozenRotationX));
}

// Brings the library's body in line with m_Mass, m_Inertia and m_BodyFlags. It runs after a change
// to any of them, including the switch between kinematic and simulated.
void BulletActor::ApplyMassProperties()
{
    const int collisionFlagsBefore = m_Body->getCollisionFlags();
    int collisionFlags = collisionFlagsBefore;
    if (IsKinematic())
    {
        // The solver must treat a kinematic body as immovable: no inverse mass or inertia.
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet's setMassProps marks a massless body as static. The local copy of the flags,
        // written back below, replaces that mark with the kinematic one.
        collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        collisionFlags &= ~btCollisionObject::CF_STATIC_OBJECT;
    }
    else
    {
        // Bullet takes a mass of 0 for a static body, so a mass of zero or less becomes a tiny
        // positive one here. m_Mass keeps the value it was given.
        const float mass = m_Mass > 0.0f ? m_Mass : 1e-7f;
        m_Body->setMassProps(mass, ToBullet(m_Inertia));
        collisionFlags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    m_Body->setCollisionFlags(collisionFlags);
    ApplyFreezeFactors();
    // Comes after setMassProps because Bullet's setGravity turns the acceleration into a force
    // with the body's current mass.
    ApplyGravityFlag();
    m_Body->updateInertiaTensor();
    // Which pairs a body takes part in depends on whether it is kinematic, and so do its meshes.
    if ((collisionFlags ^ collisionFlagsBefore) & btCollisionObject::CF_KINEMATIC_OBJECT)
    {
        if (HasConcaveShape())
            RebuildCollisionShape();
        RefreshBroadphase();
    }
}

Vector3f BulletActor::GetLinearVelocity() const
{
    return FromBullet(m_Body->getLinearVelocity());
}

void BulletActor::SetLinearVelocity(const Vector3f& velocity)
{
    if (m_Dynamic)
        m_Body->setLinearVelocity(ToBullet(velocity));
}

Vector3f BulletActor::GetAngularVelocity() const
{
    return FromBullet(m_Body->getAngularVelocity());
}

void BulletActor::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Dynamic)
        m_Body->setAngularVelocity(ToBullet(velocity));
}

// Just stored: ApplyPendingAndDamping reads it at each step, while the library's own damping stays
// 0.
void BulletActor::SetLinearDamping(float damping)
{
    if (m_Dynamic)
        m_LinearDamping = damping;
}

void BulletActor::SetAngularDamping(float damping)
{
    if (m_Dynamic)
        m_AngularDamping = damping;
}

void BulletActor::SetMass(float mass)
{
    if (!m_Dynamic)
        return;
    m_Mass = mass;
    ApplyMassProperties();
}

// Child poses are relative to the mass frame, so a new frame makes them stale. The rebuild also
// decides again whether a lone shape can be used directly.
void BulletActor::UpdateChildTransforms()
{
    if (m_DirectShape != nullptr || m_Compound->getNumChildShapes() > 0)
        RebuildCollisionShape();
}

void BulletActor::SetCMassOffsetLocalPosition(const Vector3f& position)
{
    if (!m_Dynamic)
        return;
    // Taken before the mass frame changes and restored at the end, so the body moves and the actor
    // does not. For an unrotated actor at the origin, a new centre at (0, 1, 0) moves the body
    // there.
    const KitPose pose = GetGlobalPose();
    SetMassLocal({position, m_MassLocal.rotation});
    UpdateChildTransforms();
    SetGlobalPose(pose);
}

Matrix3x3f BulletActor::GetCMassLocalOrientation() const
{
    return MatrixFromBullet(btMatrix3x3(ToBullet(m_MassLocal.rotation)));
}

void BulletActor::SetCMassOffsetLocalOrientation(const Matrix3x3f& rotation)
{
    if (!m_Dynamic)
        return;
    const KitPose pose = GetGlobalPose();
    btQuaternion q;
    // The matrix may carry rounding errors, so the quaternion taken from it is normalized before
    // it becomes the mass frame.
    ToBullet(rotation).getRotation(q);
    SetMassLocal({m_MassLocal.position, QuaternionFromBullet(q.normalized())});
    UpdateChildTransforms();
    SetGlobalPose(pose);
}

Vector3f BulletActor::GetCMassGlobalPosition() const
{
    return FromBullet(m_Body->getWorldTransform().getOrigin());
}

void BulletActor::SetMassSpaceInertiaTensor(const Vector3f& inertia)
{
    if (!m_Dynamic)
        return;
    m_Inertia = inertia;
    ApplyMassProperties();
}

// Derives mass, centre of mass and principal inertia from the solid, non-concave shapes. A
// positive totalMass takes precedence over density. Nothing changes if neither is positive, no
// shape qualifies or the masses sum to zero.
void BulletActor::UpdateMassFromShapes(float density, float totalMass)
{
    if (!m_Dynamic || !(totalMass > 0.0f || density > 0.0f))
        return;
    // The solid shapes in actor space, each with its share of the mass.
    btCompoundShape solids(false, int(m_Shapes.size()));
    std::vector<float, LabelledAllocator<float, kMemPhysics>> masses;
    float volume = 0.0f;
    for (const BulletShape* shape : m_Shapes)
        if (shape->IsSolid() && !shape->IsConcave())
        {
            // A hull's mass sits at its centroid.
            btTransform pose = shape->GetLibraryPose();
            if (const KitConvexMesh* hull = shape->GetConvexMesh())
                pose.setOrigin(pose * hull->GetCentroid());
            solids.addChildShape(pose, shape->GetLibraryShape());
            masses.push_back(shape->Volume());
            volume += shape->Volume();
        }
    if (masses.empty())
        return;
    for (float& mass : masses)
    {
        // Shares follow volume: a total of 6 over volumes 1 and 2 gives 2 and 4. If the volumes
        // sum to zero the total is split evenly. With density 2 instead, the same volumes weigh 2
        // and 4.
        if (totalMass > 0.0f)
            mass = volume > 0.0f ? totalMass * mass / volume : totalMass / float(masses.size());
        else
            mass *= density;
    }
    float sum = 0.0f;
    for (float mass : masses)
        sum += mass;
    // Bullet divides by the total mass to find the centre, so a zero sum must not get there. The
    // negated test refuses NaN too.
    if (!(sum > 0.0f))
        return;
    btTransform principal;
    btVector3 inertia;
    // Yields the frame at the common centre of mass, turned to the principal axes, and the inertia
    // along those axes. That frame becomes the mass frame, so the inertia can be kept as a plain
    // vector.
    solids.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    const KitPose pose = GetGlobalPose();
    m_Mass = sum;
    SetMassLocal(PoseFromBullet(principal));
    m_Inertia = FromBullet(inertia);
    ApplyMassProperties();
    RebuildCollisionShape();
    SetGlobalPose(pose);
}

btMatrix3x3 BulletActor::WorldInverseInertia() const
{
    const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
    // Rotates the diagonal inverse inertia into world space as R * D * transposed R. After a
    // quarter turn about z, a diagonal of (1, 2, 3) becomes (2, 1, 3).
    return basis.scaled(m_Body->getInvInertiaDiagLocal()) * basis.transpose();
}

// Forces and accelerations add up until the next ApplyPendingAndDamping; impulses and velocity
// changes act at once. For a mass of 2, a force of 10 adds an acceleration of 5, worth 0.1 of
// velocity over a step of 0.02, while an impulse of 10 adds 5 immediately. The immediate modes
// apply the freeze factor here, the others at the step. Unknown modes do nothing.
void BulletActor::ApplyLinear(const btVector3& force, int mode)
{
    const float inverseMass = m_Body->getInvMass();
    switch (mode)
    {
    case kKitForce:
        m_PendingLinearAcceleration += force * inverseMass;
        break;
    case kKitAcceleration:
        m_PendingLinearAcceleration += force;
        break;
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + force * inverseMass * m_Body->getLinearFactor());
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + force * m_Body->getLinearFactor());
        break;
    default:
        break;
    }
}

void BulletActor::ApplyAngular(const btVector3& torque, int mode)
{
    switch (mode)
    {
    case kKitForce:
        m_PendingAngularAcceleration += WorldInverseInertia() * torque;
        break;
    case kKitAcceleration:
        m_PendingAngularAcceleration += torque;
        break;
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + (WorldInverseInertia() * torque) * m_Body->getAngularFactor());
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + torque * m_Body->getAngularFactor());
        break;
    default:
        break;
    }
}

void BulletActor::AddForce(const Vector3f& force, int mode, bool wake)
{
    if (!m_Dynamic || IsKinematic())
        return;
    // Without wake, a continuous force on a sleeping body stays pending: ApplyPendingAndDamping
    // skips sleepers, and PutToSleep discards it.
    ApplyLinear(ToBullet(force), mode);
    if (wake)
        WakeUp(kKitWakeCounter);
}

void BulletActor::AddLocalForce(const Vector3f& force, int mode, bool wake)
{
    AddForce(RotateVectorByQuat(GetGlobalOrientation(), force), mode, wake);
}

void BulletActor::AddTorque(const Vector3f& torque, int mode, bool wake)
{
    if (!m_Dynamic || IsKinematic())
        return;
    ApplyAngular(ToBullet(torque), mode);
    if (wake)
        WakeUp(kKitWakeCounter);
}

void BulletActor::AddLocalTorque(const Vector3f& torque, int mode, bool wake)
{
    AddTorque(RotateVectorByQuat(GetGlobalOrientation(), torque), mode, wake);
}

void BulletActor::AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wake)
{
    if (!m_Dynamic || IsKinematic() || mode < 0 || mode >= kKitForceModeCount)
        return;
    // The modes that ignore mass act as the force or impulse that gives the same linear change.
    btVector3 effective = ToBullet(force);
    int baseMode = mode;
    if (mode == kKitAcceleration)
    {
        // Dividing by the inverse mass gives the matching force: an acceleration of 3 on a mass of
        // 2 becomes 6, which ApplyLinear turns back into 3. The torque below needs this force, as
        // the turning effect depends on the real inertia.
        effective *= Inverse(m_Body->getInvMass());
        baseMode = kKitForce;
    }
    else if (mode == kKitVelocityChange || mode == kKitSmoothVelocityChange)
    {
        effective *= Inverse(m_Body->getInvMass());
        baseMode = kKitImpulse;
    }
    // The body's origin is the centre of mass, so this is the lever arm; a force through the
    // centre causes no turning.
    const btVector3 arm = ToBullet(position) - m_Body->getWorldTransform().getOrigin();
    ApplyLinear(effective, baseMode);
    ApplyAngular(arm.cross(effective), baseMode);
    if (wake)
        WakeUp(kKitWakeCounter);
}

Vector3f BulletActor::GetPointVelocity(const Vector3f& worldPoint) const
{
    // Bullet expects the offset from the centre of mass in world orientation, not a point in the
    // body's space.
    return FromBullet(m_Body->getVelocityInLocalPoint(ToBullet(worldPoint) - m_Body->getWorldTransform().getOrigin()));
}

Vector3f BulletActor::GetLocalPointVelocity(const Vector3f& localPoint) const
{
    return GetPointVelocity(FromBullet(ToBullet(GetGlobalPose()) * ToBullet(localPoint)));
}

bool BulletActor::IsSleeping() const
{
    return m_Body->getActivationState() == ISLAND_SLEEPING;
}

void BulletActor::WakeUp(float wakeCounter)
{
    if (!m_Dynamic)
        return;
    m_Body->activate(true);
    // Has to follow activate, which resets the timer to 0.
    m_Body->setDeactivationTime(std::max(0.0f, kKitWakeCounter - wakeCounter));
}

void BulletActor::PutToSleep()
{
    if (!m_Dynamic)
        return;
    m_Body->setActivationState(ISLAND_SLEEPING);
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    // Forces gathered before the sleep would otherwise act when the body wakes.
    m_PendingLinearAcceleration.setZero();
    m_PendingAngularAcceleration.setZero();
}

void BulletActor::SetSolverIterationCount(int count)
{
    if (m_Dynamic)
        m_SolverIterations = std::clamp(count, 1, 255);
}

// A negative own value means the SDK default, which is held as a square: 0.0225 gives a speed of
// 0.15.
float BulletActor::GetSleepLinearVelocity() const
{
    if (m_SleepLinearVelocity >= 0.0f)
        return m_SleepLinearVelocity;
    return std::sqrt(std::max(0.0f, m_Scene.GetSDK().GetParameter(kKitDefaultSleepLinearVelocitySq)));
}

float BulletActor::GetSleepAngularVelocity() const
{
    if (m_SleepAngularVelocity >= 0.0f)
        return m_SleepAngularVelocity;
    return std::sqrt(std::max(0.0f, m_Scene.GetSDK().GetParameter(kKitDefaultSleepAngularVelocitySq)));
}

float BulletActor::GetMaxAngularVelocity() const
{
    if (m_MaxAngularVelocity >= 0.0f)
        return m_MaxAngularVelocity;
    return m_Scene.GetSDK().GetParameter(kKitMaxAngularVelocity);
}

void BulletActor::SaveBodyToDesc(KitBodyDesc& desc) const
{
    // Writes the stored settings and not the resolved ones, so a negative velocity limit stays
    // negative and a body built from the description goes on following the SDK defaults.
    desc.massLocalPose = m_MassLocal;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
    // Reverses the constructor's conversion: the time not yet spent is the counter that remains,
    // and 0 stands for asleep.
    desc.wakeUpCounter = IsSleeping() ? 0.0f : std::max(0.0f, kKitWakeCounter - m_Body->getDeactivationTime());
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.sleepEnergyThreshold = m_SleepEnergyThreshold;
    desc.ccdMotionThreshold = m_CCDMotionThreshold;
    desc.flags = m_BodyFlags;
    desc.sleepDamping = m_SleepDamping;
    desc.contactReportThreshold = m_ContactReportThreshold;
    desc.solverIterationCount = m_SolverIterations;
}

bool BulletActor::IsSimulatedBody() const
{
    return m_Dynamic && !IsKinematic();
}

void BulletActor::ApplyMoveTarget()
{
    if (!m_HasMoveTarget)
        return;
    // Only the current transform moves: the library derives the kinematic velocity from the
    // previous one during the step.
    m_Body->setWorldTransform(BodyTransformOf(m_MoveTarget));
    m_HasMoveTarget = false;
    m_Body->activate(true);
}

void BulletActor::PrepareStep()
{
    if (!IsSimulatedBody())
        return;
    // Set at each call because the thresholds may come from SDK parameters, which can change
    // between steps.
    m_Body->setSleepingThresholds(GetSleepLinearVelocity(), GetSleepAngularVelocity());
}

// Turns the gathered accelerations into velocity, then damps, freezes axes and limits the spin, in
// that order, so that the limit holds for the final angular velocity.
void BulletActor::ApplyPendingAndDamping(float dt)
{
    if (IsSleeping())
        return;
    btVector3 linear = m_Body->getLinearVelocity() + m_PendingLinearAcceleration * dt;
    btVector3 angular = m_Body->getAngularVelocity() + m_PendingAngularAcceleration * dt;
    m_PendingLinearAcceleration.setZero();
    m_PendingAngularAcceleration.setZero();
    // Dividing by 1 + damping * dt slows the body without reversing it, however large the damping:
    // 50 at a step of 0.02 halves the speed. Negative damping counts as 0.
    linear /= 1.0f + std::max(0.0f, m_LinearDamping) * dt;
    angular /= 1.0f + std::max(0.0f, m_AngularDamping) * dt;
    linear *= m_Body->getLinearFactor();
    angular *= m_Body->getAngularFactor();
    const float maxAngular = GetMaxAngularVelocity();
    const float angularSpeed = angular.length();
    // Scales the vector and keeps its axis: a speed of 10 with a limit of 7 is multiplied by 0.7.
    // A negative limit, possible if the SDK parameter is negative too, means no limit. A resting
    // body fails the test, so there is no division by zero.
    if (maxAngular >= 0.0f && angularSpeed > maxAngular)
        angular *= maxAngular / angularSpeed;
    m_Body->setLinearVelocity(linear);
    m_Body->setAngularVelocity(angular);
}

void BulletActor::AfterStep()
{
    // A body that fell asleep rests.
    if (IsSimulatedBody() && IsSleeping())
    {
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
    }
}
