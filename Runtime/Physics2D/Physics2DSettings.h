#pragma once

#include "Foundation/Math/Vector2.h"
#include "Foundation/Memory/StlAllocator.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>
#include <vector>

class PhysicsMaterial2D;

// The solver tuning values the settings derive (radians where the settings hold degrees). Box2D
// 2.4.1 compiles all but the velocity threshold into the library: they are kept here as the
// settings ask, and only the velocity threshold reaches the world (as every fixture's restitution
// threshold). Main thread only.
struct Physics2DSolverValues
{
    float velocityThreshold;
    float maxLinearCorrection;   // compiled in (b2_maxLinearCorrection)
    float maxAngularCorrection;  // compiled in (b2_maxAngularCorrection)
    float maxTranslation;        // compiled in (b2_maxTranslation)
    float maxTranslationSquared; // compiled in
    float maxRotation;           // compiled in (b2_maxRotation)
    float maxRotationSquared;    // compiled in
    float baumgarte;             // compiled in (b2_baumgarte)
    float toiBaumgarte;          // compiled in (b2_toiBaumgarte)
    float timeToSleep;           // compiled in (b2_timeToSleep)
    float linearSleepTolerance;  // compiled in (b2_linearSleepTolerance)
    float angularSleepTolerance; // compiled in (b2_angularSleepTolerance)
};
const Physics2DSolverValues& GetPhysics2DSolverValues();

// The project's 2D physics settings: gravity, iterations, solver values, the default material,
// two switches and the 32 x 32 layer collision matrix (bit j of word i: layers i and j collide).
class Physics2DSettings : public GlobalGameManager
{
    ORBEL_CLASS(Physics2DSettings, GlobalGameManager, 19)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum { kLayerCount = 32 };
    typedef std::vector<uint32_t, LabelledAllocator<uint32_t, kMemPhysics>> LayerMatrix;

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;

    // The world's gravity becomes the setting; a non-zero one wakes every dynamic body whose
    // gravity scale is not 0.
    void ApplyGravity();
    // Writes the solver values from the fields and pushes the velocity threshold to the world.
    void ApplySolverSettings();

    Vector2f GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity);
    int GetVelocityIterations() const { return m_VelocityIterations; }
    void SetVelocityIterations(int count);
    int GetPositionIterations() const { return m_PositionIterations; }
    void SetPositionIterations(int count);

    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    void SetVelocityThreshold(float value) { SetSolverField(m_VelocityThreshold, value); }
    float GetMaxLinearCorrection() const { return m_MaxLinearCorrection; }
    void SetMaxLinearCorrection(float value) { SetSolverField(m_MaxLinearCorrection, value); }
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    void SetMaxAngularCorrection(float value) { SetSolverField(m_MaxAngularCorrection, value); }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    void SetMaxTranslationSpeed(float value) { SetSolverField(m_MaxTranslationSpeed, value); }
    float GetMaxRotationSpeed() const { return m_MaxRotationSpeed; }
    void SetMaxRotationSpeed(float value) { SetSolverField(m_MaxRotationSpeed, value); }
    float GetBaumgarteScale() const { return m_BaumgarteScale; }
    void SetBaumgarteScale(float value) { SetSolverField(m_BaumgarteScale, value); }
    float GetBaumgarteTOIScale() const { return m_BaumgarteTimeOfImpactScale; }
    void SetBaumgarteTOIScale(float value) { SetSolverField(m_BaumgarteTimeOfImpactScale, value); }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    void SetTimeToSleep(float value) { SetSolverField(m_TimeToSleep, value); }
    float GetLinearSleepTolerance() const { return m_LinearSleepTolerance; }
    void SetLinearSleepTolerance(float value) { SetSolverField(m_LinearSleepTolerance, value); }
    float GetAngularSleepTolerance() const { return m_AngularSleepTolerance; }
    void SetAngularSleepTolerance(float value) { SetSolverField(m_AngularSleepTolerance, value); }

    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    bool GetDeleteStopsCallbacks() const { return m_DeleteStopsCallbacks; }
    void SetDeleteStopsCallbacks(bool value) { m_DeleteStopsCallbacks = value; }

    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }

    // Layers outside [0, 31] are refused with an error.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    const LayerMatrix& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

private:
    void SetSolverField(float& field, float value);

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_RaycastsHitTriggers;
    bool m_DeleteStopsCallbacks;
    LayerMatrix m_LayerCollisionMatrix;
};

// The context's settings, or null while there are none.
Physics2DSettings* GetPhysics2DSettingsPtr();

ORBEL_DECLARE_CLASS_ENTRY(Physics2DSettings);
