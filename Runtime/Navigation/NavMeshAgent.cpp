/*
 * Ties a component to one agent in the shared crowd. Setters store a value and push the whole
 * parameter set, SetDestination turns a point into a move request, PostCrowdUpdate settles
 * stopping and repathing, and WriteBackTransform copies the crowd's position and the turned
 * heading to the transform. Outside changes to the transform come back through OnTransformChanged.
 * A negative m_CrowdSlot means the agent is not in the crowd, so methods test it together with the
 * crowd pointer before they use either. The crowd works with the position of the feet, which
 * m_BaseOffset separates from the transform's origin.
 */
#include "Navigation/NavMeshAgent.h"

#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/OffMeshLink.h"
#include "Navigation/Tiles/NavMesh.h"
#include "Navigation/NavMeshManager.h"
#include "Navigation/Tiles/NavCrowd.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/LocalBounds.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(NavMeshAgent, &NavMeshAgent::InitializeClass, nullptr, nullptr)

template<class TransferFunction> void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The bools before this point take single bytes, so the stream is aligned before the next
    // float. The order of these calls is the stored layout.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

namespace
{
const float kPi = 3.14159265358979323846f;
const float kMinimumSize = 0.00001f;
const float kMaximumSpeed = 1e15f;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(int(data.data));
}

// Keeps sizes above zero. Written as "greater than, else minimum", it also turns NaN into the
// minimum, because a comparison with NaN is false.
float AtLeastMinimumSize(float value)
{
    return value > kMinimumSize ? value : kMinimumSize;
}

// Negative and NaN speeds become 0, and infinity is cut to kMaximumSpeed, so the result is always
// finite.
float ClampSpeed(float value)
{
    return value > 0.0f ? std::min(value, kMaximumSpeed) : 0.0f;
}

float PositiveOrZero(float value)
{
    return value > 0.0f ? value : 0.0f;
}

Vector3f FloatsToVector(const float* p)
{
    return Vector3f{p[0], p[1], p[2]};
}

void ErrorNotOnMesh(const char* operation, int instanceID)
{
    const std::string message = std::string("\"") + operation +
                                "\" can only be called on an active agent that has been placed on a NavMesh.";
    ErrorStringObject(message.c_str(), instanceID);
}
} // namespace

void NavMeshAgent::InitializeClass()
{
    // Registered once for the class; the handler casts the receiver back to the agent and passes
    // on the change bits as an int.
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParamInt);
}

// Infinity stands for "not set yet": in both destinations until the agent joins a crowd, and in
// m_Heading until Turn reads the yaw from the transform.
NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Destination{kCrowdInfinity, kCrowdInfinity, kCrowdInfinity},
      m_RequestedDestination{kCrowdInfinity, kCrowdInfinity, kCrowdInfinity}, m_Heading(kCrowdInfinity)
{
    m_StateFlags = kUpdatePosition | kUpdateRotation;
}

NavMeshAgent::~NavMeshAgent()
{
    // The registry index stays non-negative while the agent is registered, so an agent still known
    // to the manager leaves it before its memory goes.
    if (m_RegistryIndex >= 0)
        RemoveFromManager();
}

void NavMeshAgent::OnLoadedOrCreated(int awakeMode)
{
    // Stored values get the setters' checks before the agent can join the crowd.
    CheckConsistency();
    Super::OnLoadedOrCreated(awakeMode);
    // Matters for an agent already in the crowd, which would otherwise go on with the old values;
    // without a slot it only repeats the checks.
    UpdateCrowdParameters();
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, 99);
    m_Speed = ClampSpeed(m_Speed);
    m_StoppingDistance = PositiveOrZero(m_StoppingDistance);
    m_Acceleration = PositiveOrZero(m_Acceleration);
    m_AngularSpeed = PositiveOrZero(m_AngularSpeed);
    m_Height = AtLeastMinimumSize(m_Height);
    m_Radius = AtLeastMinimumSize(m_Radius);
    // The crowd keeps five avoidance records.
    m_ObstacleAvoidanceType = std::clamp(m_ObstacleAvoidanceType, 0, 4);
}

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Speed = 3.5f;
    m_Acceleration = 8.0f;
    m_AvoidancePriority = 50;
    m_AngularSpeed = 120.0f;
    m_StoppingDistance = 0.0f;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_WalkableMask = 0xFFFFFFFFu;
    m_ObstacleAvoidanceType = 4;
    // Turns both kinds of transform updates on again and drops the full stop, while the other
    // state bits keep their values.
    m_StateFlags = uint8_t((m_StateFlags | kUpdatePosition | kUpdateRotation) & ~kStoppedWithoutUpdates);
    m_RememberedLinkUserId = 0;
}

// Fits the agent to the object's local bounds, or uses default sizes when there are none.
void NavMeshAgent::ResetForOwner()
{
    Super::ResetForOwner();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // Measures from the local origin to the upper corner of the bounds. A box centred on the
        // origin with extents 0.5, 1, 0.5 gives radius 0.5, height 2 and base offset 1, which puts
        // the feet at its bottom.
        const Vector3f top = bounds.m_Center + bounds.m_Extent;
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
        SetBaseOffset(top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
    SetBaseOffset(0.0f);
}

void NavMeshAgent::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager)
        return;
    // Registration comes first and does not depend on the crowd, so an agent that finds no mesh
    // nearby is still registered.
    manager->RegisterAgent(*this, m_RegistryIndex);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    // The crowd slot is given up before the registry entry. The index is reset last because
    // UnregisterAgent still needs it.
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(m_RegistryIndex);
    m_RegistryIndex = -1;
}

NavCrowd* NavMeshAgent::GetCrowd() const
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager ? manager->GetCrowd() : nullptr;
}

Transform& NavMeshAgent::GetTransformComponent() const
{
    return *const_cast<NavMeshAgent*>(this)->GetComponent<Transform>();
}

// The feet lie m_BaseOffset below the origin in local space, so scale and rotation of the
// transform change the world offset too.
Vector3f NavMeshAgent::GetFeetPosition() const
{
    return GetTransformComponent().TransformPoint(Vector3f{0.0f, -m_BaseOffset, 0.0f});
}

// The inverse of GetFeetPosition: it takes the current world offset between feet and origin off a
// feet position, which gives the position the transform must have.
Vector3f NavMeshAgent::TransformPositionForFeet(const Vector3f& feet) const
{
    const Transform& transform = GetTransformComponent();
    const Vector3f offset = GetFeetPosition() - transform.GetPosition();
    return feet - offset;
}

NavCrowdAgentParams NavMeshAgent::GetCrowdParameters() const
{
    const Vector3f scale = GetTransformComponent().GetWorldScaleLossy();
    NavCrowdAgentParams params;
    // The radius takes the larger sideways scale and the height takes the vertical one. Absolute
    // values keep mirrored objects valid: radius 0.5 under a scale of -2 on x and 1 on z becomes
    // 1. The lower bound catches a scale of zero.
    params.radius = AtLeastMinimumSize(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    params.height = AtLeastMinimumSize(m_Height * std::fabs(scale.y));
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The crowd's scale runs the other way round: a stored priority of 0 becomes 99, and 50
    // becomes 49.
    params.priority = 99 - m_AvoidancePriority;
    params.updateFlags = uint8_t((m_ObstacleAvoidanceType != 0 ? kNavCrowdObstacleAvoidance : 0) |
                                 (m_AutoTraverseOffMeshLink ? kNavCrowdAutoTraverseOffMeshLink : 0) |
                                 (m_AutoBraking ? kNavCrowdAutoBraking : 0));
    params.obstacleAvoidanceType = uint8_t(m_ObstacleAvoidanceType);
    params.walkableMask = m_WalkableMask;
    return params;
}

// Seats the agent at its feet position. On failure it only warns and leaves the slot negative,
// which callers such as Warp use as the result.
void NavMeshAgent::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    NavCrowd* crowd = GetCrowd();
    if (!manager || !manager->GetCrowdQuery() || !crowd)
    {
        WarningStringObject("Failed to create agent because there is no valid NavMesh", GetInstanceID());
        return;
    }
    const Vector3f feet = GetFeetPosition();
    if (!crowd->AddAgent(&m_CrowdSlot, &feet.x, GetCrowdParameters()))
    {
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    // The corridor begins where the crowd actually put the agent, so the destination starts as
    // that point rather than the raw feet position.
    const NavPathCorridor& corridor = crowd->GetAgent(m_CrowdSlot)->corridor;
    m_TargetPolygon = corridor.GetFirstPoly();
    m_Destination = m_RequestedDestination = FloatsToVector(corridor.GetPos());
    m_Heading = kCrowdInfinity;
    // A newly seated agent starts from the layer table's costs, so values set earlier through
    // SetLayerCost don't survive leaving and rejoining the crowd.
    if (const NavMeshLayers* layers = GetNavMeshLayers())
    {
        float costs[NavMeshLayers::kLayerCount];
        layers->GetLayerCosts(costs);
        crowd->SetAreaCosts(m_CrowdSlot, costs, NavMeshLayers::kLayerCount);
    }
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (m_CrowdSlot < 0)
        return;
    if (NavCrowd* crowd = GetCrowd())
        crowd->RemoveAgent(&m_CrowdSlot);
    // Reset even when the crowd is already gone, so that no stale slot number can be used against
    // a later crowd.
    m_CrowdSlot = -1;
    m_TargetPolygon = kNoTargetPolygon;
}

// Keeps the slot while the agent is seated anew, and leaves the crowd if that fails. The target
// polygon is forgotten first, so the repeated destination below goes out as a new request instead
// of an adjustment of the old one.
void NavMeshAgent::RefreshInCrowd()
{
    m_TargetPolygon = kNoTargetPolygon;
    NavCrowd* crowd = GetCrowd();
    if (!crowd || !crowd->ReseatAgent(m_CrowdSlot))
    {
        RemoveFromCrowd();
        return;
    }
    if (!m_AutoRepath || !(m_StateFlags & kHasRequestedDestination))
        return;
    // SetDestination releases a stop made by script and turns position updates on. Both are saved
    // and put back, so an automatic repath doesn't start an agent that a script has stopped.
    const bool updatePosition = GetUpdatePosition();
    const bool stopped = (m_StateFlags & kStoppedByScript) != 0;
    SetDestination(m_RequestedDestination);
    SetFlag(kStoppedByScript, stopped);
    SetUpdatePosition(updatePosition);
}

void NavMeshAgent::EnsureInCrowd()
{
    if (m_CrowdSlot < 0)
        AddToCrowd();
    else
        RefreshInCrowd();
}

void NavMeshAgent::UpdateCrowdParameters()
{
    // Runs the range checks on all values before each push, so setters that store their argument
    // as it comes still end with a valid value.
    CheckConsistency();
    if (m_CrowdSlot < 0)
        return;
    if (NavCrowd* crowd = GetCrowd())
        crowd->UpdateAgentParameters(m_CrowdSlot, GetCrowdParameters());
}

// Snaps the point to the nearest polygon that the agent's own filter accepts and asks the crowd to
// go there. False means the agent is not in the crowd, no polygon was near, or the crowd refused
// the request.
bool NavMeshAgent::SetDestination(const Vector3f& point)
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
    {
        ErrorNotOnMesh("SetDestination", GetInstanceID());
        return false;
    }
    // The raw point is remembered before the search can fail, so automatic repathing can try the
    // same point again later.
    m_RequestedDestination = point;
    m_StateFlags |= kHasRequestedDestination;

    NavPolyRef ref = 0;
    float nearest[3];
    crowd->GetQuery()->findNearestPoly(&point.x, crowd->GetQueryExtents(), crowd->GetFilter(m_CrowdSlot), &ref, nearest);
    if (!ref)
        return false;
    // A new polygon or a stale path needs a full request. If the target stays on the same polygon,
    // only the end point is moved, which keeps the current path.
    if (m_TargetPolygon == kNoTargetPolygon || m_TargetPolygon != ref || crowd->IsPathStale(m_CrowdSlot))
    {
        if (!crowd->RequestMoveTarget(m_CrowdSlot, ref, nearest))
            return false;
        m_TargetPolygon = ref;
    }
    else if (!crowd->AdjustMoveTarget(m_CrowdSlot, m_TargetPolygon, nearest))
        return false;
    m_Destination = FloatsToVector(nearest);
    // A new destination also ends a stop made by script. SetUpdatePosition then puts the crowd
    // agent back at the transform's feet if updates had been off.
    if (m_StateFlags & kStoppedByScript)
    {
        SetFlag(kStoppedByScript, false);
        SetUpdatePosition(true);
    }
    return true;
}

Vector3f NavMeshAgent::GetDestination() const
{
    // HasPath has already proved the slot and the crowd, so the chained access below needs no
    // further test. While a request is pending, the snapped destination is the answer, because the
    // corridor may still end elsewhere.
    if (HasPath() && !IsPathPending())
        return FloatsToVector(GetCrowd()->GetAgent(m_CrowdSlot)->corridor.GetTarget());
    return m_Destination;
}

float NavMeshAgent::GetRemainingDistance() const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
    {
        ErrorNotOnMesh("GetRemainingDistance", GetInstanceID());
        return kCrowdInfinity;
    }
    return crowd->GetRemainingDistance(m_CrowdSlot);
}

bool NavMeshAgent::HasPath() const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd || m_TargetPolygon == kNoTargetPolygon)
        return false;
    // On a link or waiting for one, the agent has a path even without corners; while moving, it
    // needs at least one corner.
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdSlot);
    return agent.state == kNavCrowdAgentOffMesh || agent.state == kNavCrowdAgentWaitingForLink ||
           (agent.state == kNavCrowdAgentMoving && agent.cornerCount > 0);
}

bool NavMeshAgent::IsPathPending() const
{
    NavCrowd* crowd = GetCrowd();
    return m_CrowdSlot >= 0 && crowd && crowd->GetAgent(m_CrowdSlot)->pending;
}

bool NavMeshAgent::IsPathStale() const
{
    NavCrowd* crowd = GetCrowd();
    return m_CrowdSlot >= 0 && crowd && crowd->IsPathStale(m_CrowdSlot);
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    NavCrowd* crowd = GetCrowd();
    return m_CrowdSlot >= 0 && crowd && crowd->GetAgent(m_CrowdSlot)->state == kNavCrowdAgentOffMesh;
}

int NavMeshAgent::GetPathStatus() const
{
    NavCrowd* crowd = GetCrowd();
    // The numbers match NavMeshPathData::Status: 0 complete, 1 partial, 2 invalid. CopyPathTo
    // stores them directly, so the two must change together.
    if (m_CrowdSlot < 0 || !crowd || !crowd->GetAgent(m_CrowdSlot)->corridor.IsValid())
        return 2;
    return crowd->GetAgent(m_CrowdSlot)->corridor.IsPartial() ? 1 : 0;
}

Vector3f NavMeshAgent::GetPathEndPosition() const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return m_Destination;
    return FloatsToVector(crowd->GetAgent(m_CrowdSlot)->corridor.GetTarget());
}

Vector3f NavMeshAgent::GetVelocity() const
{
    NavCrowd* crowd = GetCrowd();
    return m_CrowdSlot >= 0 && crowd ? FloatsToVector(crowd->GetAgent(m_CrowdSlot)->mvel) : Vector3f{0.0f, 0.0f, 0.0f};
}

void NavMeshAgent::SetVelocity(const Vector3f& velocity)
{
    if (NavCrowd* crowd = GetCrowd(); crowd && m_CrowdSlot >= 0)
        crowd->SetAgentVelocity(m_CrowdSlot, &velocity.x);
}

Vector3f NavMeshAgent::GetDesiredVelocity() const
{
    NavCrowd* crowd = GetCrowd();
    return m_CrowdSlot >= 0 && crowd ? FloatsToVector(crowd->GetAgent(m_CrowdSlot)->nvel) : Vector3f{0.0f, 0.0f, 0.0f};
}

Vector3f NavMeshAgent::GetNextPosition() const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return GetTransformComponent().GetPosition();
    return TransformPositionForFeet(FloatsToVector(crowd->GetAgent(m_CrowdSlot)->npos));
}

void NavMeshAgent::SetNextPosition(const Vector3f& position)
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return;
    // The caller gives a transform position, so the current offset from origin to feet is added
    // before the crowd moves the agent.
    const Vector3f feet = position + (GetFeetPosition() - GetTransformComponent().GetPosition());
    crowd->MoveAgentAlongSurface(m_CrowdSlot, &feet.x);
}

Vector3f NavMeshAgent::GetSteeringTarget() const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return GetTransformComponent().GetPosition();
    Vector3f target;
    crowd->GetSteeringTarget(m_CrowdSlot, &target.x);
    return target;
}

void NavMeshAgent::SetRadius(float value)
{
    m_Radius = AtLeastMinimumSize(value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetHeight(float value)
{
    m_Height = AtLeastMinimumSize(value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetSpeed(float value)
{
    m_Speed = ClampSpeed(value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAcceleration(float value)
{
    // Stored as it comes; the check inside UpdateCrowdParameters turns a negative value into 0
    // before the crowd sees it.
    m_Acceleration = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAngularSpeed(float value)
{
    m_AngularSpeed = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAvoidancePriority(int value)
{
    m_AvoidancePriority = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(int value)
{
    m_ObstacleAvoidanceType = std::clamp(value, 0, 4);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool value)
{
    m_AutoTraverseOffMeshLink = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAutoBraking(bool value)
{
    m_AutoBraking = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetWalkableMask(uint32_t value)
{
    if (value == m_WalkableMask)
        return;
    m_WalkableMask = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetBaseOffset(float value)
{
    m_BaseOffset = value;
    NavCrowd* crowd = GetCrowd();
    // The crowd position is the fixed point: the transform is shifted until its new feet point
    // lies on it. With position updates off, the transform stays where it is.
    if (m_CrowdSlot >= 0 && crowd && GetUpdatePosition())
        GetTransformComponent().PlaceLocalPointAt(FloatsToVector(crowd->GetAgent(m_CrowdSlot)->npos), Vector3f{0.0f, -m_BaseOffset, 0.0f});
}

void NavMeshAgent::SetUpdatePosition(bool on)
{
    // Leaving early matters, since turning updates on moves the crowd agent to the transform.
    // Repeating the call while they are on must not do that again.
    if (on == GetUpdatePosition())
        return;
    SetFlag(kUpdatePosition, on);
    NavCrowd* crowd = GetCrowd();
    if (on && m_CrowdSlot >= 0 && crowd)
    {
        const Vector3f feet = GetFeetPosition();
        crowd->SetAgentPosition(m_CrowdSlot, &feet.x);
    }
}

void NavMeshAgent::SetUpdateRotation(bool on)
{
    SetFlag(kUpdateRotation, on);
    // Turning starts from the rotation the transform has now, not from a heading kept from before
    // updates were switched off.
    if (on)
        m_Heading = YawOfTransform();
}

float NavMeshAgent::YawOfTransform() const
{
    return QuaternionToEuler(GetTransformComponent().GetRotation()).y;
}

// Works out the stop state from the crowd's current distances, then repeats the request if the
// path can't be used any more.
void NavMeshAgent::PostCrowdUpdate()
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return;
    const float d = GetRemainingDistance();
    // Evaluated anew on every call, so an agent stopped by its distance moves again once the
    // remaining distance grows, for example after a new destination.
    SetFlag(kWithinStoppingDistance, m_StoppingDistance > d && HasPath());
    // The full stop lasts only as long as the script's stop. This is where rotation updates come
    // back after Resume, which leaves this bit alone.
    if (!(m_StateFlags & kStoppedByScript))
        SetFlag(kStoppedWithoutUpdates, false);
    if (m_StateFlags & (kWithinStoppingDistance | kStoppedByScript))
        crowd->StopAgent(m_CrowdSlot);
    else
        crowd->ResumeAgent(m_CrowdSlot);

    if (!m_AutoRepath || !(m_StateFlags & kHasRequestedDestination))
        return;
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdSlot);
    // An invalid corridor calls for a new path at once. A partial one is kept until it is stale
    // and no more than the agent's radius remains, so the agent first uses up the part it has; an
    // agent on a link is left alone.
    const bool unusable = !agent.corridor.IsValid() ||
                          (agent.corridor.IsPartial() && agent.state != kNavCrowdAgentOffMesh &&
                           crowd->IsPathStale(m_CrowdSlot) && !(d > agent.params.radius));
    if (unusable)
    {
        // Forgetting the polygon forces a full move request even if the destination snaps to the
        // same one again.
        m_TargetPolygon = kNoTargetPolygon;
        SetDestination(m_RequestedDestination);
    }
}

// Turns the heading toward the direction of movement and never past it. The caller must have
// checked the slot and the crowd, as neither is tested here.
void NavMeshAgent::Turn(float dt)
{
    if (m_Heading == kCrowdInfinity)
        m_Heading = YawOfTransform();
    const float* v = GetCrowd()->GetAgent(m_CrowdSlot)->vel;
    const float x = v[0], z = v[2];
    // Below a ground speed of about 0.03 the direction is too weak to follow, so the heading holds
    // still.
    if (!(x * x + z * z > 0.001f))
        return;
    // The arguments are x, then z, so a heading of 0 faces along positive z, the same sense as a
    // rotation about y.
    const float target = std::atan2(x, z);
    float delta = target - m_Heading;
    // Brings the difference into 0 to 2 pi, and the next step into the range up to pi on either
    // side, so the turn takes the short way. Heading 3 and target -3 differ by -6, which becomes
    // about 0.28.
    delta -= std::floor(delta / (2.0f * kPi)) * 2.0f * kPi;
    if (delta > kPi)
        delta -= 2.0f * kPi;
    const float speed = std::sqrt(x * x + z * z);
    // Two limits apply: the angular speed in radians, and a rate that shrinks with the angle left.
    // At 120 degrees per second, speed 3.5 and 0.28 radians to go, the limits are 2.09 and 1.26,
    // so the turn eases out at 1.26.
    const float rate = std::min(m_AngularSpeed * kPi / 180.0f, std::fabs(delta) * (speed + 1.0f));
    const float step = std::min(rate * dt, std::fabs(delta));
    m_Heading += delta < 0.0f ? -step : step;
}

void NavMeshAgent::WriteBackTransform(float dt)
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return;
    Transform& transform = GetTransformComponent();
    unsigned flags = 0;
    if (GetUpdatePosition())
    {
        // Position and rotation are written silently and announced together below, so listeners
        // get one message with both parts already in place.
        transform.SetPositionWithoutNotification(TransformPositionForFeet(FloatsToVector(crowd->GetAgent(m_CrowdSlot)->npos)));
        flags |= 1;
    }
    if (GetUpdateRotation() && !(m_StateFlags & kStoppedWithoutUpdates))
    {
        Turn(dt);
        // A quaternion for a turn about y alone, so tilt or roll set on the transform is
        // overwritten while rotation updates are on.
        transform.SetRotationWithoutNotification(Quaternionf{0.0f, std::sin(m_Heading * 0.5f), 0.0f, std::cos(m_Heading * 0.5f)});
        flags |= 2;
    }
    if (!flags)
        return;
    // The agent does not hear of its own write.
    MessageHandler& handler = GetMessageHandler();
    // The switch covers the class's handler, not just this agent, so it must be turned on again
    // right after sending. Without it, OnTransformChanged would set the crowd position again and
    // throw away m_Heading on each update.
    handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged.messageID, false);
    transform.SendTransformChanged(flags);
    handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged.messageID, true);
}

void NavMeshAgent::OnTransformChanged(int flags)
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return;
    // Bits 1 and 2 are the ones WriteBackTransform sends for position and rotation. A foreign
    // position change moves the crowd agent to the new feet.
    if (flags & 1)
    {
        const Vector3f feet = GetFeetPosition();
        crowd->SetAgentPosition(m_CrowdSlot, &feet.x);
    }
    // Invalidates the heading, so Turn starts from the new rotation instead of turning back from
    // the old one.
    if (flags & 2)
        m_Heading = kCrowdInfinity;
    // Pushes the parameters again, because radius and height depend on the world scale.
    if (flags & 8)
        UpdateCrowdParameters();
}

namespace
{
const NavMesh* SceneNavMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}
} // namespace

// Returns a crowd only when the slot is valid too, so callers need just one null test before they
// use m_CrowdSlot. Otherwise the operation's name goes into the error.
NavCrowd* NavMeshAgent::CrowdOrError(const char* operation) const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot >= 0 && crowd != nullptr)
        return crowd;
    ErrorNotOnMesh(operation, GetInstanceID());
    return nullptr;
}

bool NavMeshAgent::Warp(const Vector3f& position)
{
    // Leaving the crowd first means the transform change finds no slot and doesn't drag the old
    // agent along. If seating fails afterwards, the transform stays at the new position and the
    // result is false.
    RemoveFromCrowd();
    GetTransformComponent().SetPosition(position);
    AddToCrowd();
    return m_CrowdSlot >= 0;
}

void NavMeshAgent::Move(const Vector3f& offset)
{
    NavCrowd* crowd = CrowdOrError("Move");
    if (!crowd)
        return;
    const float* npos = crowd->GetAgent(m_CrowdSlot)->npos;
    const Vector3f goal{npos[0] + offset.x, npos[1] + offset.y, npos[2] + offset.z};
    // The crowd decides how far the move goes, so npos is read again below instead of placing the
    // transform at the goal.
    crowd->MoveAgentAlongSurface(m_CrowdSlot, &goal.x);
    if (GetUpdatePosition())
        GetTransformComponent().PlaceLocalPointAt(FloatsToVector(crowd->GetAgent(m_CrowdSlot)->npos), Vector3f{0.0f, -m_BaseOffset, 0.0f});
}

// The plain form only sets the flag that PostCrowdUpdate turns into a halt. With stopUpdates, the
// velocity is cleared as well, and neither position nor rotation is written to the transform any
// more.
void NavMeshAgent::Stop(bool stopUpdates)
{
    NavCrowd* crowd = CrowdOrError("Stop");
    if (!crowd)
        return;
    SetFlag(kStoppedByScript, true);
    if (!stopUpdates)
        return;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    crowd->SetAgentVelocity(m_CrowdSlot, zero);
    SetFlag(kUpdatePosition, false);
    SetFlag(kStoppedWithoutUpdates, true);
}

void NavMeshAgent::Resume()
{
    if (!CrowdOrError("Resume"))
        return;
    SetFlag(kStoppedByScript, false);
    // If position updates were off, this also moves the crowd agent to where the transform stands
    // now.
    SetUpdatePosition(true);
}

void NavMeshAgent::ResetPath()
{
    NavCrowd* crowd = CrowdOrError("ResetPath");
    if (!crowd)
        return;
    crowd->ResetPath(m_CrowdSlot);
    // The requested destination is dropped too; otherwise automatic repathing could bring back the
    // path that was just removed.
    SetFlag(kWithinStoppingDistance | kStoppedByScript | kHasRequestedDestination, false);
    m_TargetPolygon = kNoTargetPolygon;
}

bool NavMeshAgent::SetPath(const NavMeshPathData& path)
{
    NavCrowd* crowd = CrowdOrError("SetPath");
    if (!crowd)
        return false;
    // Happens before the new path is examined, so an invalid or empty path still clears the old
    // one. With the requested destination gone, automatic repathing won't replace the given path.
    ResetPath();
    const uint32_t count = std::min<uint32_t>(path.polygonCount, NavMeshPathData::kMaxPolygons);
    if (path.status == NavMeshPathData::kPathInvalid || count == 0)
        return false;
    crowd->SetPath(m_CrowdSlot, &path.sourcePosition.x, &path.targetPosition.x, path.polygons, int(count),
                   path.status == NavMeshPathData::kPathPartial);
    // The crowd may not take over the whole path. Only if the corridor ends on the path's last
    // polygon is that polygon recorded as the target; otherwise the result is false.
    if (crowd->GetAgent(m_CrowdSlot)->corridor.GetLastPoly() != path.polygons[count - 1])
        return false;
    m_TargetPolygon = path.polygons[count - 1];
    return true;
}

void NavMeshAgent::CopyPathTo(NavMeshPathData& path) const
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
    {
        path.polygonCount = 0;
        path.status = NavMeshPathData::kPathInvalid;
        return;
    }
    const NavPathCorridor& corridor = crowd->GetAgent(m_CrowdSlot)->corridor;
    // The record holds at most 256 polygons, so a longer corridor is cut there.
    const int count = std::min<int>(corridor.GetPathCount(), NavMeshPathData::kMaxPolygons);
    std::copy(corridor.GetPath(), corridor.GetPath() + count, path.polygons);
    path.polygonCount = uint32_t(count);
    path.sourcePosition = FloatsToVector(corridor.GetPos());
    path.targetPosition = FloatsToVector(corridor.GetTarget());
    path.status = uint32_t(GetPathStatus());
}

// Plans on the scene's mesh from the agent's place in its corridor and doesn't change its current
// path. The agent's filter decides which areas are open, but NavMesh::CalculatePath puts in the
// layer table's costs whenever that table exists.
int NavMeshAgent::CalculatePolygonPath(const Vector3f& target, NavMeshPathData* path)
{
    NavCrowd* crowd = CrowdOrError("CalculatePolygonPath");
    const NavMesh* mesh = crowd != nullptr ? SceneNavMesh() : nullptr;
    if (!mesh)
        return 0;
    return mesh->CalculatePath(path, FloatsToVector(crowd->GetAgent(m_CrowdSlot)->corridor.GetPos()), target, *crowd->GetFilter(m_CrowdSlot));
}

bool NavMeshAgent::FindClosestEdge(NavMeshHit* hit)
{
    NavCrowd* crowd = CrowdOrError("DistanceToEdge");
    const NavMesh* mesh = crowd != nullptr ? SceneNavMesh() : nullptr;
    if (!mesh)
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    return mesh->FindClosestEdge(hit, FloatsToVector(crowd->GetAgent(m_CrowdSlot)->corridor.GetPos()), *crowd->GetFilter(m_CrowdSlot));
}

bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit* hit)
{
    NavCrowd* crowd = CrowdOrError("Raycast");
    const NavMesh* mesh = crowd != nullptr ? SceneNavMesh() : nullptr;
    if (!mesh)
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    return mesh->Raycast(hit, FloatsToVector(crowd->GetAgent(m_CrowdSlot)->corridor.GetPos()), target, *crowd->GetFilter(m_CrowdSlot));
}

// Walks along the known corners for up to maxDistance and casts a ray over each segment with a
// narrowed filter. True means that something on the way is blocked under that mask.
bool NavMeshAgent::SamplePathPosition(int passableMask, float maxDistance, NavMeshHit* hit)
{
    NavCrowd* crowd = CrowdOrError("SamplePathPosition");
    const NavMesh* mesh = crowd != nullptr ? SceneNavMesh() : nullptr;
    if (!mesh)
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdSlot);
    dtQueryFilter filter = *crowd->GetFilter(m_CrowdSlot);
    // Works on a copy, so the mask can only take areas away for this one question and the agent's
    // own filter stays as it is.
    filter.areaMask &= uint32_t(passableMask);
    const Vector3f p = FloatsToVector(agent.corridor.GetPos());
    const NavPolyRef linkRef = crowd->GetLinkTraversal(m_CrowdSlot)->linkRef;
    // On a link, the agent stands on the connection itself, so that polygon's flags are reported
    // instead of the corridor's first one.
    const NavPolyRef current = agent.state == kNavCrowdAgentOffMesh && linkRef ? linkRef : agent.corridor.GetFirstPoly();
    const uint32_t currentFlags = crowd->GetQuery()->GetPolyFlags(current);
    const auto fill = [&](const Vector3f& position, uint32_t blocked) {
        hit->position = position;
        hit->normal = Vector3f{0.0f, 0.0f, 0.0f};
        hit->distance = 0.0f;
        hit->mask = currentFlags;
        hit->hit = blocked;
    };
    // With no corners or no distance to cover there is nothing to walk, so the current position is
    // the answer. The negated test treats NaN the same way.
    if (agent.cornerCount == 0 || !(maxDistance > 0.0f))
    {
        fill(FloatsToVector(agent.npos), 0);
        return false;
    }
    // If the mask already excludes the polygon underfoot, the path is blocked at distance 0.
    if (!crowd->GetQuery()->PassFilter(agent.corridor.GetFirstPoly(), &filter))
    {
        fill(p, 1);
        return true;
    }
    float sum = 0.0f;
    Vector3f start = p;
    for (int k = 0; k < agent.cornerCount; ++k)
    {
        const Vector3f corner = FloatsToVector(&agent.cornerVerts[3 * k]);
        const Vector3f delta{corner.x - start.x, corner.y - start.y, corner.z - start.z};
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        const float rest = maxDistance - sum;
        // Marks the segment in which the distance runs out. With a limit of 5 and segments of 3
        // and 4, the first is walked whole; the second has 2 left, so f is 0.5 and the ray ends
        // halfway.
        const bool last = length >= rest;
        const float f = last && length > 0.0f ? rest / length : 1.0f;
        const Vector3f end{start.x + delta.x * f, start.y + delta.y * f, start.z + delta.z * f};
        // A block on the last segment counts as well: the path is blocked within maxDistance.
        if (mesh->Raycast(hit, start, end, filter))
        {
            // The ray measures from its own start, so the segments already walked are added to get
            // the distance along the path.
            hit->distance += sum;
            return true;
        }
        if (last)
        {
            hit->distance = maxDistance;
            return false;
        }
        sum += length;
        start = corner;
    }
    return false;
}

void NavMeshAgent::SetLayerCost(unsigned layer, float cost)
{
    NavCrowd* crowd = CrowdOrError("SetLayerCost");
    if (!crowd)
        return;
    // Guards the cost array against a bad index; as the layer is unsigned, a negative argument
    // wraps to a large value and is caught too.
    if (layer >= 32)
    {
        ErrorString("Index out of bounds");
        return;
    }
    crowd->SetAreaCost(m_CrowdSlot, int(layer), cost);
}

float NavMeshAgent::GetLayerCost(unsigned layer) const
{
    NavCrowd* crowd = CrowdOrError("GetLayerCost");
    if (!crowd)
        return 0.0f;
    if (layer >= 32)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return crowd->GetFilter(m_CrowdSlot)->areaCosts[layer];
}

void NavMeshAgent::CompleteOffMeshLink()
{
    NavCrowd* crowd = CrowdOrError("CompleteOffMeshLink");
    if (!crowd)
        return;
    crowd->CompleteOffMeshLink(m_CrowdSlot);
}

// Switches the link the agent is on. A link with an OffMeshLink object is switched through that
// object; otherwise the settings switch it by its polygon reference.
void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated)
{
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd || crowd->GetAgent(m_CrowdSlot)->state != kNavCrowdAgentOffMesh)
        return;
    const NavPolyRef linkRef = crowd->GetLinkTraversal(m_CrowdSlot)->linkRef;
    uint32_t userId = 0;
    if (activated)
    {
        // Switching on uses the ID remembered when the link was switched off, and uses it up.
        // Without a remembered ID it stays 0 and the settings branch is taken.
        userId = uint32_t(m_RememberedLinkUserId);
        m_RememberedLinkUserId = 0;
    }
    else
    {
        crowd->GetQuery()->GetMesh()->GetLinkUserId(linkRef, &userId);
        m_RememberedLinkUserId = int(userId);
    }
    if (OffMeshLink* link = userId != 0 ? dynamic_cast<OffMeshLink*>(FindObjectByInstanceID(int(userId))) : nullptr)
        link->SetActivated(activated);
    else if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActivated(linkRef, activated);
}

namespace
{
// The link information of a connection into the record; false when the reference names none.
bool FillLinkInfo(const dtNavMesh& mesh, NavPolyRef ref, OffMeshLinkData* data)
{
    uint32_t userId = 0;
    uint16_t linkType = 0;
    int activated = 0;
    // Nothing is written to the record on failure, so GetNextOffMeshLinkData can try polygon after
    // polygon with the same one.
    if (!mesh.GetLinkInfo(ref, &userId, &linkType, &activated))
        return false;
    data->valid = 1;
    data->activated = activated;
    data->instanceID = int32_t(userId);
    data->linkType = linkType;
    return true;
}
} // namespace

bool NavMeshAgent::GetCurrentOffMeshLinkData(OffMeshLinkData* data) const
{
    *data = OffMeshLinkData();
    NavCrowd* crowd = GetCrowd();
    // The traversal data is read only while the agent is on a link; in other states the caller
    // gets the default record and false.
    if (m_CrowdSlot < 0 || !crowd || crowd->GetAgent(m_CrowdSlot)->state != kNavCrowdAgentOffMesh)
        return false;
    const NavCrowdLinkTraversal& traversal = *crowd->GetLinkTraversal(m_CrowdSlot);
    if (!FillLinkInfo(*crowd->GetQuery()->GetMesh(), traversal.linkRef, data))
        return false;
    data->startPos = FloatsToVector(traversal.startPos);
    data->endPos = FloatsToVector(traversal.endPos);
    return true;
}

bool NavMeshAgent::GetNextOffMeshLinkData(OffMeshLinkData* data) const
{
    *data = OffMeshLinkData();
    NavCrowd* crowd = GetCrowd();
    if (m_CrowdSlot < 0 || !crowd)
        return false;
    const NavPathCorridor& corridor = crowd->GetAgent(m_CrowdSlot)->corridor;
    if (!corridor.IsValid())
        return false;
    const dtNavMesh& mesh = *crowd->GetQuery()->GetMesh();
    const NavPolyRef* path = corridor.GetPath();
    // Starts at 1 because the end points depend on the polygon the link is entered from, path[i -
    // 1]. The first link found along the corridor is the answer.
    for (int i = 1; i < corridor.GetPathCount(); ++i)
    {
        if (!FillLinkInfo(mesh, path[i], data))
            continue;
        float start[3], end[3];
        // The link fields are already filled in here, so a failure sets the whole record back and
        // no half-filled one reaches the caller.
        if (NavStatusFailed(mesh.GetOffMeshConnectionPolyEndPoints(path[i - 1], path[i], start, end)))
        {
            *data = OffMeshLinkData();
            return false;
        }
        data->startPos = FloatsToVector(start);
        data->endPos = FloatsToVector(end);
        return true;
    }
    return false;
}
