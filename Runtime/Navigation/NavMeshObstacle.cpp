/*
 * Makes a scene object hinder agents either as a shape in the crowd or, with carving on, as a box
 * cut out of the mesh; SyncCarving moves it from one to the other. Transform messages only collect
 * change flags and refresh the crowd shape. CarveNeedsRedo weighs those flags against the state at
 * the last carve, and RedoCarve stores a new state and clears them. The registry index, crowd slot
 * and carve index are each -1 while the obstacle has no such place.
 */
#include "Navigation/NavMeshObstacle.h"

#include "Navigation/NavMeshCarving.h"
#include "Navigation/NavMeshManager.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Renderers/LocalBounds.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(NavMeshObstacle, &NavMeshObstacle::InitializeClass, nullptr, nullptr)

namespace
{
const float kObstacleMinimumSize = 0.00001f;
// The physics step sends its velocity notices to objects with this interest.
const uint32_t kVelocityChangeInterest = 0x20;

// NaN counts as the minimum too.
float ObstacleSizeAtLeastMinimum(float value)
{
    return value > kObstacleMinimumSize ? value : kObstacleMinimumSize;
}

void HandleObstacleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(int(data.data));
}

void HandleObstacleVelocityChange(Object* receiver, int, MessageData& data)
{
    // Here the message carries the address of a vector, whereas the transform message carries the
    // flag bits themselves. SetVelocity copies the vector, so the address is not kept.
    static_cast<NavMeshObstacle*>(receiver)->SetVelocity(*reinterpret_cast<const Vector3f*>(data.data));
}
} // namespace

template<class TransferFunction> void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
    // Values read from data get limits as well: a radius of -1 becomes 0.00001, and a negative or
    // NaN threshold becomes 0.
    if constexpr (TransferFunction::IsReading())
    {
        m_Radius = ObstacleSizeAtLeastMinimum(m_Radius);
        m_Height = ObstacleSizeAtLeastMinimum(m_Height);
        m_MoveThreshold = m_MoveThreshold > 0.0f ? m_MoveThreshold : 0.0f;
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleObstacleTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, kOnDidVelocityChange, &HandleObstacleVelocityChange, kMessageParamVelocityChange);
}

NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

NavMeshObstacle::~NavMeshObstacle()
{
    RemoveFromManager();
}

uint32_t NavMeshObstacle::GetMessageInterest()
{
    return kVelocityChangeInterest;
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_MoveThreshold = 0.0f;
    m_Carve = false;
}

void NavMeshObstacle::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // The data just read may have switched m_Carve. An obstacle not yet registered is left to
    // AddToManager.
    if (m_RegistryIndex >= 0)
        SyncCarving();
    RefreshCrowdShape();
}

void NavMeshObstacle::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager)
        return;
    manager->RegisterObstacle(*this, m_RegistryIndex);
    // Before the first mesh load there is no crowd and no carving state, and both calls find
    // nothing to join. LoadNavMesh repeats them for every registered obstacle.
    AddToCrowd();
    SyncCarving();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    NavMeshManager* manager = GetNavMeshManager();
    if (manager)
        manager->UnregisterObstacle(m_RegistryIndex);
    m_RegistryIndex = -1;
    // Its last carve is undone at the next update.
    if (NavMeshCarving* carving = manager ? manager->GetCarving() : nullptr)
        carving->RemoveObstacle(m_CarveIndex);
    m_CarveIndex = -1;
}

Transform& NavMeshObstacle::TransformOf() const
{
    return *const_cast<NavMeshObstacle*>(this)->GetComponent<Transform>();
}

float NavMeshObstacle::GetScaledRadius() const
{
    const Vector3f scale = TransformOf().GetWorldScaleLossy();
    // The larger horizontal scale wins and mirroring is ignored: radius 0.5 at scale (2, 5, -3)
    // gives 1.5. The height uses y alone, so 2 becomes 10.
    return m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

float NavMeshObstacle::GetScaledHeight() const
{
    return m_Height * std::fabs(TransformOf().GetWorldScaleLossy().y);
}

void NavMeshObstacle::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    NavCrowd* crowd = manager ? manager->GetCrowd() : nullptr;
    if (m_CrowdSlot >= 0 || !crowd || !crowd->GetQuery())
        return;
    if (!crowd->AddObstacle(&m_CrowdSlot))
    {
        m_CrowdSlot = -1;
        return;
    }
    // A new slot gets position, shape and the last velocity, which may have been set while the
    // obstacle was out of the crowd. This needs m_CrowdSlot already filled in, since
    // RefreshCrowdShape returns at once below 0.
    RefreshCrowdShape();
    crowd->SetObstacleVelocity(m_CrowdSlot, &m_Velocity.x);
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (m_CrowdSlot < 0)
        return;
    NavMeshManager* manager = GetNavMeshManager();
    if (NavCrowd* crowd = manager ? manager->GetCrowd() : nullptr)
        crowd->RemoveObstacle(&m_CrowdSlot);
    m_CrowdSlot = -1;
}

void NavMeshObstacle::RefreshCrowdShape()
{
    if (m_CrowdSlot < 0)
        return;
    // No null tests are needed: a slot of 0 or more means the crowd exists, because UnloadNavMesh
    // empties the slots before deleting it.
    NavCrowd* crowd = GetNavMeshManager()->GetCrowd();
    const Vector3f position = TransformOf().GetPosition();
    crowd->SetObstaclePosition(m_CrowdSlot, &position.x);
    crowd->SetObstacleShape(m_CrowdSlot, GetScaledRadius(), GetScaledHeight());
}

void NavMeshObstacle::SyncCarving()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (NavMeshCarving* carving = manager ? manager->GetCarving() : nullptr)
    {
        // The index tells whether a record exists, so repeated calls neither add a second one nor
        // remove one twice.
        if (m_Carve && m_CarveIndex < 0)
        {
            m_CarveIndex = carving->AddObstacle(*this);
            RemoveFromCrowd();
        }
        else if (!m_Carve && m_CarveIndex >= 0)
        {
            carving->RemoveObstacle(m_CarveIndex);
            AddToCrowd();
        }
    }
    // Raised on every call, also when no record changed hands, and it stays until RedoCarve clears
    // it.
    m_ChangeFlags |= kCarveNow;
}

Vector3f NavMeshObstacle::GetCarveExtents() const
{
    // The extents are in local space without the object's scale; the matrix in RedoCarve brings
    // that in.
    AABB bounds;
    if (GetRendererOrMeshLocalAABB(const_cast<NavMeshObstacle*>(this)->GetGameObject(), bounds))
        return bounds.m_Extent;
    return Vector3f{m_Radius, m_Height, m_Radius};
}

bool NavMeshObstacle::CarveNeedsRedo() const
{
    if (m_ChangeFlags == 0)
        return false;
    if (m_ChangeFlags & kCarveNow)
        return true;
    // Squares are compared, which saves the root. Change is measured from the last carve, not the
    // last frame, so small steps add up: with a threshold of 1, steps of 0.4 trigger at the third,
    // as 1.2 squared is 1.44. At threshold 0 any measurable change is enough.
    const float limit = m_MoveThreshold * m_MoveThreshold;
    const Transform& transform = TransformOf();
    if (m_ChangeFlags & kMoved)
    {
        const Vector3f moved = transform.GetPosition() - m_CarvePosition;
        if (Dot(moved, moved) > limit)
            return true;
    }
    if (m_ChangeFlags & kRotated)
    {
        // The dot product of two unit quaternions is the cosine of half the angle between them.
        // The absolute value is taken because q and -q are the same turn, and the cap at 1 keeps
        // rounding from making acos return NaN.
        const float cosine = std::min(std::fabs(Dot(m_CarveRotation, transform.GetRotation())), 1.0f);
        const float angle = 2.0f * std::acos(cosine);
        // Angle times extents length times scale length estimates how far a corner swings. A
        // quarter turn with extents and scale all 1 gives about 2.47 * 3 * 3 = 22.2, which passes
        // a threshold of 4 (16) but not one of 5 (25).
        if (angle * angle * m_CarveExtentsSq * Dot(m_CarveScale, m_CarveScale) > limit)
            return true;
    }
    if (m_ChangeFlags & kScaled)
    {
        const Vector3f grown = m_CarveScale - transform.GetWorldScaleLossy();
        // Extents (1, 2, 1) have a squared length of 6; growing x from 1 to 1.5 gives 6 * 0.25 =
        // 1.5, over a threshold of 1.
        if (m_CarveExtentsSq * Dot(grown, grown) > limit)
            return true;
    }
    return false;
}

void NavMeshObstacle::RedoCarve(float* matrix, float* extents, float* boundsMin, float* boundsMax)
{
    Transform& transform = TransformOf();
    const Matrix4x4f localToWorld = transform.GetLocalToWorldMatrix();
    const Vector3f e = GetCarveExtents();
    for (int i = 0; i < 16; ++i)
        matrix[i] = localToWorld[i];
    extents[0] = e.x;
    extents[1] = e.y;
    extents[2] = e.z;
    // These four values are what CarveNeedsRedo compares with, so they must be taken together with
    // the matrix and extents handed out, and the flags cleared with them.
    m_CarvePosition = transform.GetPosition();
    m_CarveRotation = transform.GetRotation();
    m_CarveScale = transform.GetWorldScaleLossy();
    m_CarveExtentsSq = Dot(e, e);
    m_ChangeFlags = 0;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the corner number pick the sign of x, y and z: corner 5 is (+x, -y,
        // +z). All eight are needed because a turned box can have its extremes at any corner.
        const Vector3f local{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z};
        const Vector3f world = localToWorld.MultiplyPoint3(local);
        const float w[3] = {world.x, world.y, world.z};
        for (int a = 0; a < 3; ++a)
        {
            // Corner 0 sets both bounds outright, so the caller's arrays need no starting values.
            boundsMin[a] = corner == 0 || w[a] < boundsMin[a] ? w[a] : boundsMin[a];
            boundsMax[a] = corner == 0 || w[a] > boundsMax[a] ? w[a] : boundsMax[a];
        }
    }
}

void NavMeshObstacle::SetRadius(float value)
{
    m_Radius = ObstacleSizeAtLeastMinimum(value);
    RefreshCrowdShape();
}

void NavMeshObstacle::SetHeight(float value)
{
    m_Height = ObstacleSizeAtLeastMinimum(value);
    RefreshCrowdShape();
}

void NavMeshObstacle::SetCarving(bool carve)
{
    // Setting the same value again must not raise the carve-now flag.
    if (carve == m_Carve)
        return;
    m_Carve = carve;
    SyncCarving();
}

void NavMeshObstacle::SetVelocity(const Vector3f& velocity)
{
    m_Velocity = velocity;
    if (m_CrowdSlot >= 0)
        GetNavMeshManager()->GetCrowd()->SetObstacleVelocity(m_CrowdSlot, &m_Velocity.x);
}

void NavMeshObstacle::OnTransformChanged(int flags)
{
    // The kinds of change gather over several messages: flags of 9 mark both moved and scaled. A
    // turn alone is marked for carving but does not refresh the crowd shape.
    if (flags & 1)
        m_ChangeFlags |= kMoved;
    if (flags & 2)
        m_ChangeFlags |= kRotated;
    if (flags & 8)
        m_ChangeFlags |= kScaled;
    if (m_CrowdSlot >= 0 && (flags & (1 | 8)))
        RefreshCrowdShape();
}
