#pragma once

// The component that moves its game object over the scene's navigation mesh: while enabled on
// an active game object it is registered with the navigation manager and holds one crowd slot.
// Destinations go to the crowd; once per frame the agent applies its stopping distance and
// automatic re-pathing, then writes the crowd's position and a turned heading into its
// transform. The crowd works with the agent's feet, the local point (0, -base offset, 0).

#include "Foundation/Math/Vector3.h"
#include "Scene/Behaviour.h"

#include <cstdint>

class NavCrowd;
struct NavCrowdAgentParams;
struct NavMeshHit;
struct NavMeshPathData;
class Transform;

// The agent's view of an off-mesh connection (all zeros: none), laid out as the script record.
struct OffMeshLinkData
{
    int32_t valid = 0;
    int32_t activated = 0;
    int32_t instanceID = 0;
    int32_t linkType = 0;
    Vector3f startPos = Vector3f{0.0f, 0.0f, 0.0f};
    Vector3f endPos = Vector3f{0.0f, 0.0f, 0.0f};
};

class NavMeshAgent : public Behaviour
{
    ORBEL_CLASS(NavMeshAgent, Behaviour, 195)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    // State flag bits.
    enum
    {
        kUpdatePosition = 1,
        kUpdateRotation = 2,
        kWithinStoppingDistance = 4,
        kStoppedByScript = 8,
        kStoppedWithoutUpdates = 16,
        kHasRequestedDestination = 32
    };
    static constexpr uint32_t kNoTargetPolygon = 0xFFFFFFFFu;

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshAgent() override;
    static void InitializeClass();

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Radius, height and base offset fitted to the game object's renderer or mesh bounds.
    void ResetForOwner() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Crowd attachment.
    void AddToCrowd();
    void RemoveFromCrowd();
    void RefreshInCrowd();
    void EnsureInCrowd();
    void UpdateCrowdParameters();
    NavCrowdAgentParams GetCrowdParameters() const;
    int GetCrowdSlot() const { return m_CrowdSlot; }
    int GetRegistryIndex() const { return m_RegistryIndex; }
    void SetRegistryIndex(int index) { m_RegistryIndex = index; }

    // Destinations and state.
    bool SetDestination(const Vector3f& point);
    Vector3f GetDestination() const;
    float GetRemainingDistance() const;
    bool HasPath() const;
    bool IsPathPending() const;
    bool IsPathStale() const;
    bool IsOnOffMeshLink() const;
    int GetPathStatus() const;
    Vector3f GetPathEndPosition() const;
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetDesiredVelocity() const;
    Vector3f GetNextPosition() const;
    void SetNextPosition(const Vector3f& position);
    Vector3f GetSteeringTarget() const;
    uint8_t GetStateFlags() const { return m_StateFlags; }

    // Script operations. Those that need a crowd slot log "\"<name>\" can only be called on an
    // active agent that has been placed on a NavMesh." without one.
    bool Warp(const Vector3f& position);
    void Move(const Vector3f& offset);
    void Stop(bool stopUpdates);
    void Resume();
    void ResetPath();
    bool SetPath(const NavMeshPathData& path);
    void CopyPathTo(NavMeshPathData& path) const;
    int CalculatePolygonPath(const Vector3f& target, NavMeshPathData* path);
    bool FindClosestEdge(NavMeshHit* hit);
    bool Raycast(const Vector3f& target, NavMeshHit* hit);
    // True, with the distance walked, when the path is blocked within maxDistance.
    bool SamplePathPosition(int passableMask, float maxDistance, NavMeshHit* hit);
    // "Index out of bounds" for a layer from 32 (taken as unsigned).
    void SetLayerCost(unsigned layer, float cost);
    float GetLayerCost(unsigned layer) const;
    void CompleteOffMeshLink();
    // While crossing a link: false deactivates it (its component, else the connection) and
    // remembers it; true re-activates the remembered one, else the one being crossed.
    void ActivateCurrentOffMeshLink(bool activated);
    // The connection being crossed / the next one on the path; false and an empty record for none.
    bool GetCurrentOffMeshLinkData(OffMeshLinkData* data) const;
    bool GetNextOffMeshLinkData(OffMeshLinkData* data) const;

    // The serialized fields.
    float GetRadius() const { return m_Radius; }
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float value);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float value);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float value);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int value);
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int value);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value);
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool value);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t value);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float value) { m_StoppingDistance = value; }
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float value);
    bool GetUpdatePosition() const { return (m_StateFlags & kUpdatePosition) != 0; }
    void SetUpdatePosition(bool on);
    bool GetUpdateRotation() const { return (m_StateFlags & kUpdateRotation) != 0; }
    void SetUpdateRotation(bool on);

    // Per frame, called by the manager: the stopping rule and re-path, then the write-back.
    void PostCrowdUpdate();
    void WriteBackTransform(float dt);
    void OnTransformChanged(int flags);
    float GetHeading() const { return m_Heading; }

private:
    NavCrowd* GetCrowd() const;
    // The crowd when the agent has a slot in it; else null, with the "not placed" error for the operation.
    NavCrowd* CrowdOrError(const char* operation) const;
    Transform& GetTransformComponent() const;
    Vector3f GetFeetPosition() const;
    // The transform position that puts the feet on `feet` (current rotation and scale).
    Vector3f TransformPositionForFeet(const Vector3f& feet) const;
    float YawOfTransform() const;
    void Turn(float dt);
    void SetFlag(uint8_t bit, bool on) { m_StateFlags = uint8_t(on ? (m_StateFlags | bit) : (m_StateFlags & ~bit)); }

    float m_Radius = 0.5f;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    int32_t m_AvoidancePriority = 50;
    float m_AngularSpeed = 120.0f;
    float m_StoppingDistance = 0.0f;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    uint32_t m_WalkableMask = 0xFFFFFFFFu;
    int32_t m_ObstacleAvoidanceType = 4;

    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    int m_CrowdSlot = -1;
    int m_RegistryIndex = -1;
    uint32_t m_TargetPolygon = kNoTargetPolygon;
    float m_Heading;
    int m_RememberedLinkUserId = 0;
    uint8_t m_StateFlags = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(NavMeshAgent);
