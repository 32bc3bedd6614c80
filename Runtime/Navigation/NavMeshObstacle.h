#pragma once

// The component that makes its game object an obstacle for navigation agents: while enabled it
// is registered with the navigation manager and, with a mesh loaded, either holds a crowd
// obstacle slot (an upright cylinder from its position, scaled by the transform) that agents
// steer around, or, carving, has a record in the manager's carving state that cuts its box out
// of the mesh whenever it moved, turned or grew by more than its threshold.

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Scene/Behaviour.h"

#include <cstdint>

class Transform;

class NavMeshObstacle : public Behaviour
{
    ORBEL_CLASS(NavMeshObstacle, Behaviour, 208)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    enum
    {
        kMoved = 1,
        kRotated = 2,
        kScaled = 4,
        kCarveNow = 8
    };

    NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshObstacle() override;
    static void InitializeClass();

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The physics step's velocity notices reach the obstacle.
    uint32_t GetMessageInterest() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve);
    float GetCarvingMoveThreshold() const { return m_MoveThreshold; }
    // Stored unchanged (only loading clamps).
    void SetCarvingMoveThreshold(float value) { m_MoveThreshold = value; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const Vector3f& velocity);

    void AddToCrowd();
    void RemoveFromCrowd();
    // Switches between the two roles; without carving in the manager the obstacle stays in the
    // crowd.
    void SyncCarving();
    void OnTransformChanged(int flags);

    // Carving: whether the record must be redone (changes since the last carve weighed against
    // the threshold; small ones add up), and redoing it from the current transform.
    bool CarveNeedsRedo() const;
    void RedoCarve(float* matrix, float* extents, float* boundsMin, float* boundsMax);
    // The carve box's half extents in local units: the renderer's or mesh's, else (radius,
    // height, radius).
    Vector3f GetCarveExtents() const;
    int GetCarveIndex() const { return m_CarveIndex; }
    void SetCarveIndex(int index) { m_CarveIndex = index; }

    int GetCrowdSlot() const { return m_CrowdSlot; }
    int GetRegistryIndex() const { return m_RegistryIndex; }
    void SetRegistryIndex(int index) { m_RegistryIndex = index; }
    uint8_t GetChangeFlags() const { return m_ChangeFlags; }
    // The crowd cylinder's radius and height under the transform's scale.
    float GetScaledRadius() const;
    float GetScaledHeight() const;

private:
    void RefreshCrowdShape();
    Transform& TransformOf() const;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_MoveThreshold = 0.0f;
    bool m_Carve = false;

    int m_RegistryIndex = -1;
    int m_CrowdSlot = -1;
    Vector3f m_Velocity = Vector3f{0.0f, 0.0f, 0.0f};
    uint8_t m_ChangeFlags = kCarveNow;
    // The state at the last carve.
    Vector3f m_CarvePosition = Vector3f{0.0f, 0.0f, 0.0f};
    Quaternionf m_CarveRotation = Quaternionf{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_CarveScale = Vector3f{1.0f, 1.0f, 1.0f};
    float m_CarveExtentsSq = 0.0f;
    int m_CarveIndex = -1;
};

ORBEL_DECLARE_CLASS_ENTRY(NavMeshObstacle);
