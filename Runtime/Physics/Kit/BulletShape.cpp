/*
 * Wraps one collision shape of an actor around a Bullet shape built from a descriptor. The
 * descriptor's values are kept as members, and BuildLibraryShape turns them into the Bullet
 * object, so a size setter stores the new value and has the object built again. Changes of pose,
 * group or trigger state leave that object in place and are passed to the actor instead. Material,
 * group and smoothing are packed into the Bullet shape's user index, which has to be written again
 * whenever one of them changes or a new object is built. A shape can also own a separate collision
 * object that acts as its trigger and shares the same Bullet shape.
 */
#include "Physics/Kit/BulletKit.h"

#include "Physics/FiniteChecks.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace
{
const float kBoxMargin = 0.04f;
// A hull's margin lies outside it: kept thin, so the hull keeps its size.
const float kHullMargin = 0.001f;
const float kPi = 3.14159265358979f;

bool PositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

bool IsFinite(const KitPose& pose)
{
    const Quaternionf& q = pose.rotation;
    return IsFinite(pose.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
} // namespace

// Checks only the fields that the chosen type uses, so a sphere passes whatever its dimensions
// hold. The local pose must be finite for every type, and an unknown type fails.
bool KitShapeDesc::IsValid() const
{
    if (!IsFinite(localPose))
        return false;
    switch (type)
    {
    // Half extents may be zero, which gives a flat box, while a radius or a capsule height must be
    // above zero.
    case kKitBoxShape:
        return IsFinite(dimensions) && dimensions.x >= 0.0f && dimensions.y >= 0.0f && dimensions.z >= 0.0f;
    case kKitSphereShape:
        return std::isfinite(radius) && radius > 0.0f;
    case kKitCapsuleShape:
        return std::isfinite(radius) && radius > 0.0f && std::isfinite(height) && height > 0.0f;
    case kKitWheelShape:
        return std::isfinite(radius) && radius > 0.0f && wheel != nullptr && wheel->IsValid();
    case kKitConvexShape:
        return convexMesh != nullptr;
    case kKitTriangleMeshShape:
        return triangleMesh != nullptr;
    case kKitHeightFieldShape:
        return heightField != nullptr && PositiveFinite(heightScale) && PositiveFinite(rowScale) && PositiveFinite(columnScale);
    default:
        return false;
    }
}

// Mesh and field pointers are taken only when they match the type, so a stray pointer in the
// descriptor is neither kept nor retained. The Retain calls below are balanced by the Release
// calls in the destructor.
BulletShape::BulletShape(BulletActor& actor, const KitShapeDesc& desc)
    : m_Actor(actor), m_Type(desc.type), m_LocalPose(desc.localPose), m_Flags(desc.flags), m_Group(desc.group),
      m_Material(desc.materialIndex), m_Dimensions(desc.dimensions), m_Radius(desc.radius), m_Height(desc.height),
      m_Skeleton(desc.ccdSkeleton), m_ConvexMesh(desc.type == kKitConvexShape ? desc.convexMesh : nullptr),
      m_TriangleMesh(desc.type == kKitTriangleMeshShape ? desc.triangleMesh : nullptr),
      m_HeightField(desc.type == kKitHeightFieldShape ? desc.heightField : nullptr), m_MeshFlags(desc.meshFlags),
      m_HeightFieldScale{desc.rowScale, desc.heightScale, desc.columnScale}
{
    userData = desc.userData;
    for (KitHeldObject* held : {static_cast<KitHeldObject*>(m_ConvexMesh), static_cast<KitHeldObject*>(m_TriangleMesh),
                                static_cast<KitHeldObject*>(m_HeightField)})
        if (held != nullptr)
            held->Retain();
    BuildLibraryShape();
    if (m_Type == kKitWheelShape)
    {
        // A wheel can't be a trigger, so the bit is dropped here, and SetFlag keeps it from being
        // set later.
        m_Flags &= ~uint32_t(kKitShapeTrigger);
        m_Wheel = KitNew<BulletWheel>(*this, desc.wheel != nullptr ? *desc.wheel : KitWheelDesc());
    }
}

// The order matters: the trigger object points at the Bullet shape, so it goes first, and deleting
// a height-field shape may hand edge information back to the field, so the fields and meshes are
// released last.
BulletShape::~BulletShape()
{
    KitDelete(m_Wheel);
    ReleaseTriggerObject();
    DeleteLibraryShape(m_Shape);
    for (KitHeldObject* held : {static_cast<KitHeldObject*>(m_ConvexMesh), static_cast<KitHeldObject*>(m_TriangleMesh),
                                static_cast<KitHeldObject*>(m_HeightField)})
        if (held != nullptr)
            held->Release();
}

// Triggers and wheels are never solid, and neither is a concave shape on a simulated body.
bool BulletShape::IsSolid() const
{
    return !IsTrigger() && !IsWheel() && !(IsConcave() && m_Actor.IsSimulatedBody());
}

KitActor& BulletShape::GetActor() const
{
    return m_Actor;
}

// Overwrites m_Shape without freeing the previous object: a caller that rebuilds must keep the old
// pointer and delete it, as ShapeChanged does.
void BulletShape::BuildLibraryShape()
{
    switch (m_Type)
    {
    case kKitSphereShape:
    case kKitWheelShape:
        // A wheel collides with nothing: its sphere only gives it bounds.
        m_Shape = KitNew<btSphereShape>(m_Radius);
        break;
    case kKitCapsuleShape:
        m_Shape = KitNew<btCapsuleShape>(m_Radius, m_Height);
        break;
    case kKitConvexShape:
    {
        // The hull is read from the address of the first point, with the size of a Vector3f as
        // stride, so the mesh must have at least one point. Bullet copies the points into the
        // hull.
        const auto& points = m_ConvexMesh->GetPoints();
        btConvexHullShape* hull = KitNew<btConvexHullShape>(&points[0].x, int(points.size()), int(sizeof(Vector3f)));
        hull->setMargin(kHullMargin);
        m_Shape = hull;
        break;
    }
    case kKitTriangleMeshShape:
        // The mesh's tree is shared; this wrapper carries the shape's own identity.
        if (m_MeshFlags & kKitMeshSmoothSphereCollisions)
            m_TriangleMesh->UseEdgeInfo();
        m_Shape = KitNew<btScaledBvhTriangleMeshShape>(&m_TriangleMesh->GetLibraryShape(), btVector3(1, 1, 1));
        break;
    case kKitHeightFieldShape:
        BuildHeightFieldShape();
        break;
    default:
    {
        btBoxShape* box = KitNew<btBoxShape>(ToBullet(m_Dimensions));
        // The margin lies inside the box: a thin box gets a thin margin, so its size stays exact.
        const float smallest = std::min({m_Dimensions.x, m_Dimensions.y, m_Dimensions.z});
        // Half extents of 1, 1 and 0.01 give a margin of 0.01, while a box of 1, 1 and 1 gets the
        // full 0.04.
        box->setMargin(std::min(kBoxMargin, smallest));
        m_Shape = box;
        break;
    }
    }
    // Leads from the Bullet shape back to this object. A newly built shape has neither this
    // pointer nor the user index, so both are set on each build.
    m_Shape->setUserPointer(this);
    StoreContactInfo();
}

// Packs the material index, the smoothing bit and the group into one integer. Groups above 32 are
// stored as 32: group 5 stays 5, group 40 becomes 32. The clamp affects only this packed value,
// and m_Group keeps the full number.
void BulletShape::StoreContactInfo()
{
    if (m_Shape != nullptr)
        m_Shape->setUserIndex(int(m_Material) | ((m_MeshFlags & kKitMeshSmoothSphereCollisions) ? int(kSmoothContactBit) : 0) |
                              (std::min(int(m_Group), 32) << kContactGroupShift));
}

void BulletShape::SetMaterialIndex(uint16_t index)
{
    m_Material = index;
    StoreContactInfo();
}

void BulletShape::BuildHeightFieldShape()
{
    const KitHeightField& field = *m_HeightField;
    btHeightfieldTerrainShape* shape =
        KitNew<btHeightfieldTerrainShape>(int(field.GetRows()), int(field.GetColumns()), field.GetHeights(), 1.0f, float(field.GetMinimum()),
                                          float(field.GetMaximum()), 1, field.SplitsFromFirstCorner());
    // The samples and their minimum and maximum went in unscaled. This scaling maps rows to x,
    // heights to y and columns to z.
    shape->setLocalScaling(ToBullet(m_HeightFieldScale));
    // The library centres the field on its box; the shape's origin is the first sample at height 0.
    const float middle = 0.5f * float(field.GetMinimum() + field.GetMaximum());
    // With 5 rows at a row scale of 2, x moves by 0.5 * 4 * 2 = 4. With heights from -100 to 300
    // at a scale of 0.01, the middle is 100 and y moves by 1.
    m_LibraryOffset.setOrigin(btVector3(0.5f * float(field.GetRows() - 1) * m_HeightFieldScale.x, middle * m_HeightFieldScale.y,
                                        0.5f * float(field.GetColumns() - 1) * m_HeightFieldScale.z));
    // The edge information is requested for this shape's scale, and DeleteLibraryShape gives it
    // back.
    if (m_MeshFlags & kKitMeshSmoothSphereCollisions)
        shape->setTriangleInfoMap(m_HeightField->GetEdgeInfo(m_HeightFieldScale));
    m_Shape = shape;
}

// Needs hit.point in world space to be filled in already when barycentric coordinates are wanted.
// For a shape without a triangle mesh, or a negative index, the hit is left untouched.
void BulletShape::FillTriangleHit(int triangle, bool withBarycentric, KitRaycastHit& hit) const
{
    if (m_TriangleMesh == nullptr || triangle < 0)
        return;
    hit.faceIndex = uint32_t(m_TriangleMesh->ReportedTriangle(triangle));
    if (withBarycentric)
        m_TriangleMesh->Barycentric(triangle, GetWorldTransform().invXform(ToBullet(hit.point)), hit.u, hit.v);
}

float BulletShape::SquaredDistanceToTriangle(int triangle, const btVector3& worldPoint) const
{
    // Infinity makes a shape without a triangle mesh lose any search for the nearest triangle.
    if (m_TriangleMesh == nullptr)
        return INFINITY;
    return m_TriangleMesh->SquaredDistanceTo(triangle, GetWorldTransform().invXform(worldPoint));
}

// Swaps in a new Bullet shape after a size change. The old one is deleted last, because the
// trigger object, and whatever the actor updates in ShapeGeometryChanged, may refer to it until
// then.
void BulletShape::ShapeChanged()
{
    btCollisionShape* old = m_Shape;
    BuildLibraryShape();
    if (m_TriggerObject != nullptr)
        m_TriggerObject->setCollisionShape(m_Shape);
    m_Actor.ShapeGeometryChanged(*this);
    DeleteLibraryShape(old);
}

void BulletShape::DeleteLibraryShape(btCollisionShape* shape)
{
    // A smooth height-field shape gives its field's shared edge information back.
    if (shape != nullptr && shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && m_HeightField != nullptr)
        if (btTriangleInfoMap* map = static_cast<btHeightfieldTerrainShape*>(shape)->getTriangleInfoMap())
            m_HeightField->ReleaseEdgeInfo(map);
    // Comes after the map has been handed back, since the map is read from the shape itself.
    KitDelete(shape);
}

KitWheelShape* BulletShape::AsWheel() const
{
    return m_Wheel;
}

// The flag argument may hold several bits. Only a change of the trigger state makes the actor
// rebuild its collision shape, and other flags are just stored.
void BulletShape::SetFlag(uint32_t flag, bool value)
{
    if (IsWheel())
        flag &= ~uint32_t(kKitShapeTrigger);
    const bool wasTrigger = IsTrigger();
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    if (wasTrigger != IsTrigger())
        m_Actor.RebuildCollisionShape();
}

// The new group is stored in the contact information first, then the actor's filter is updated,
// and the broadphase is refreshed last, once the filter is current.
void BulletShape::SetGroup(uint16_t group)
{
    if (group == m_Group)
        return;
    m_Group = group;
    StoreContactInfo();
    m_Actor.UpdateFilter();
    m_Actor.RefreshBroadphase();
}

// A pose that isn't finite is ignored and the old one stays. The Bullet shape isn't rebuilt, as
// the pose is kept outside it.
void BulletShape::SetLocalPose(const KitPose& pose)
{
    if (!IsFinite(pose))
        return;
    m_LocalPose = pose;
    m_Actor.ShapeGeometryChanged(*this);
}

KitPose BulletShape::GetGlobalPose() const
{
    return PoseFromBullet(m_Actor.GetActorTransform() * ToBullet(m_LocalPose));
}

void BulletShape::SetGlobalPose(const KitPose& pose)
{
    // Local pose = inverse actor transform * global pose: without rotation, an actor at x = 10 and
    // a wanted x = 12 give a local x of 2. SetLocalPose then does the finite check.
    SetLocalPose(PoseFromBullet(m_Actor.GetActorTransform().inverse() * ToBullet(pose)));
}

void BulletShape::SetDimensions(const Vector3f& halfExtents)
{
    if (m_Type != kKitBoxShape || !IsFinite(halfExtents) || halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f)
        return;
    m_Dimensions = halfExtents;
    ShapeChanged();
}

void BulletShape::SetRadius(float radius)
{
    // A wheel is accepted too, since its bounding sphere is built from the same radius.
    if ((m_Type != kKitSphereShape && m_Type != kKitCapsuleShape && m_Type != kKitWheelShape) || !std::isfinite(radius) ||
        radius <= 0.0f)
        return;
    m_Radius = radius;
    ShapeChanged();
}

void BulletShape::SetHeight(float height)
{
    if (m_Type != kKitCapsuleShape || !std::isfinite(height) || height <= 0.0f)
        return;
    m_Height = height;
    ShapeChanged();
}

void BulletShape::GetWorldBounds(Vector3f& min, Vector3f& max) const
{
    btVector3 low, high;
    m_Shape->getAabb(GetWorldTransform(), low, high);
    min = FromBullet(low);
    max = FromBullet(high);
}

void BulletShape::SetCCDSkeleton(KitCCDSkeleton* skeleton)
{
    m_Skeleton = skeleton;
    m_Actor.ApplyContinuousCollision();
}

// Shapes that enclose no solid volume here, namely wheels, triangle meshes and height fields, give
// 0.
float BulletShape::Volume() const
{
    switch (m_Type)
    {
    case kKitWheelShape:
    case kKitTriangleMeshShape:
    case kKitHeightFieldShape:
        return 0.0f;
    case kKitConvexShape:
        return m_ConvexMesh->GetVolume();
    case kKitSphereShape:
        return 4.0f / 3.0f * kPi * m_Radius * m_Radius * m_Radius;
    case kKitCapsuleShape:
        // The height is that of the cylinder alone, and the two caps add one full sphere: radius
        // 0.5 and height 1 give about 0.785 + 0.524 = 1.309.
        return kPi * m_Radius * m_Radius * m_Height + 4.0f / 3.0f * kPi * m_Radius * m_Radius * m_Radius;
    default:
        // The dimensions are half extents, hence the factor 2 * 2 * 2 = 8.
        return 8.0f * m_Dimensions.x * m_Dimensions.y * m_Dimensions.z;
    }
}

// Does nothing if the object exists already. It is created and placed here but not added to the
// world.
void BulletShape::CreateTriggerObject()
{
    if (m_TriggerObject != nullptr)
        return;
    m_TriggerObject = KitNew<btCollisionObject>();
    m_TriggerObject->setCollisionShape(m_Shape);
    m_TriggerObject->setUserPointer(this);
    m_TriggerObject->setUserIndex(kBulletTriggerObject);
    // Triggers only report: no contact response, moved by their actor and never by the solver.
    const int placement = m_Actor.HasBody() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    m_TriggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | placement);
    PlaceTriggerObject();
}

void BulletShape::ReleaseTriggerObject()
{
    KitDelete(m_TriggerObject);
    // Cleared so that CreateTriggerObject can build a new object later.
    m_TriggerObject = nullptr;
}

void BulletShape::PlaceTriggerObject()
{
    if (m_TriggerObject == nullptr)
        return;
    const btTransform transform = GetWorldTransform();
    m_TriggerObject->setWorldTransform(transform);
    // Kept equal to the world transform, so no stale pose is left for interpolation.
    m_TriggerObject->setInterpolationWorldTransform(transform);
    // The object has a broadphase handle only while it is in the world, and without one there is
    // no bounding box to update.
    if (m_TriggerObject->getBroadphaseHandle() != nullptr)
        m_Actor.GetBulletScene().GetWorld().updateSingleAabb(m_TriggerObject);
}
