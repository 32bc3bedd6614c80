#include "Navigation/NavMeshObstacle.h"

#include "Navigation/NavMeshManager.h"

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
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterObstacle(m_RegistryIndex);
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
    AddToCrowd();
    SyncCarving();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterObstacle(m_RegistryIndex);
    m_RegistryIndex = -1;
}

Transform& NavMeshObstacle::TransformOf() const
{
    return *const_cast<NavMeshObstacle*>(this)->GetComponent<Transform>();
}

float NavMeshObstacle::GetScaledRadius() const
{
    const Vector3f scale = TransformOf().GetWorldScaleLossy();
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
    NavCrowd* crowd = GetNavMeshManager()->GetCrowd();
    const Vector3f position = TransformOf().GetPosition();
    crowd->SetObstaclePosition(m_CrowdSlot, &position.x);
    crowd->SetObstacleShape(m_CrowdSlot, GetScaledRadius(), GetScaledHeight());
}

void NavMeshObstacle::SyncCarving()
{
    // Carving records are kept by the manager's carving state, which this build does not make:
    // every obstacle stays an avoidance obstacle.
    m_ChangeFlags |= kCarveNow;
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
    if (flags & 1)
        m_ChangeFlags |= kMoved;
    if (flags & 2)
        m_ChangeFlags |= kRotated;
    if (flags & 8)
        m_ChangeFlags |= kScaled;
    if (m_CrowdSlot >= 0 && (flags & (1 | 8)))
        RefreshCrowdShape();
}
