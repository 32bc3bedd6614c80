/*
 * Holds the 2D physics settings, keeps their values in range and passes them on to the running
 * world. Loading and the setters change the member fields; the two apply methods then carry them
 * further, gravity straight to the world and the solver values into one shared structure that
 * other code reads through an accessor. A changed solver field has no effect until it is applied.
 * The layer matrix is kept apart from this path and edited in place, one word of 32 bits per
 * layer.
 */
#include "Physics2D/Physics2DSettings.h"

#include "Physics2D/Collider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DValues.h"
#include "Physics2D/PhysicsMaterial2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <box2d/box2d.h>

#include <cmath>

namespace
{
// Angles in here are radians, while the settings store degrees. It is all zero until the first
// settings object is constructed, because the constructor's Reset fills it.
Physics2DSolverValues gSolver = {};

// Every fixture and contact of the world takes the threshold.
void PushVelocityThreshold(float threshold)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    // Fixtures must be updated before contacts: a contact keeps its own threshold, and resetting
    // it mixes the values of its two fixtures again. In the other order existing contacts would
    // keep the old threshold.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            fixture->SetRestitutionThreshold(threshold);
    for (b2Contact* contact = world->GetContactList(); contact != nullptr; contact = contact->GetNext())
        contact->ResetRestitutionThreshold();
}

// Guards both uses of a layer number, as an index into the matrix and as a shift count within a
// word.
bool ValidLayer(int layer)
{
    return layer >= 0 && layer < Physics2DSettings::kLayerCount;
}
} // namespace

const Physics2DSolverValues& GetPhysics2DSolverValues()
{
    return gSolver;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Physics2DSettings, &InitializePhysics2DModule, nullptr, &CleanupPhysics2DModule)

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return GetManagerOfClass<Physics2DSettings>(kPhysics2DSettingsIndex);
}

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    Reset();
}

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass visits only the default material and leaves the plain values alone.
    if constexpr (TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        return;
    }
    // The order of these calls is the order of the values in the data, so moving one changes the
    // stored layout.
    transfer.Transfer(m_Gravity, "m_Gravity", 2097152);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_DeleteStopsCallbacks, "m_DeleteStopsCallbacks");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
    {
        // The layer operations and the contact filter index 32 words: a stored matrix of another
        // length is brought to 32, new words colliding with every layer.
        std::vector<uint32_t> stored;
        transfer.Transfer(stored, "m_LayerCollisionMatrix");
        // Existing words are kept and only the length is corrected: with 30 stored words, words 30
        // and 31 are added with all bits set; with 40, the last 8 are dropped.
        if (stored.size() != size_t(kLayerCount))
        {
            ErrorStringMsg("The 2D layer collision matrix holds %d words instead of %d; missing words collide with every layer.",
                           int(stored.size()), int(kLayerCount));
            stored.resize(kLayerCount, 0xFFFFFFFFu);
        }
        m_LayerCollisionMatrix.assign(stored.begin(), stored.end());
    }
    else
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = {0.0f, -9.81f};
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_DeleteStopsCallbacks = true;
    // Runs after the fields are assigned, since it copies them into the shared solver values.
    // Gravity is not sent to the world here; that happens in OnLoadedOrCreated or SetGravity.
    ApplySolverSettings();
    // Words that exist keep their value.
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // At least one iteration is kept, the same lower limit the setters use, so stored data cannot
    // bring in zero or a negative count.
    m_VelocityIterations = m_VelocityIterations < 1 ? 1 : m_VelocityIterations;
    m_PositionIterations = m_PositionIterations < 1 ? 1 : m_PositionIterations;
    // The list holds addresses, so the clamp writes back into the members. SetSolverField uses the
    // same clamp; a new solver value needs a place in this list too.
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed,
                         &m_MaxRotationSpeed, &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,
                         &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = ClampPositive2D(*value);
    // A non-finite stored gravity would poison every body: it falls back to the default.
    if (!std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
        m_Gravity = {0.0f, -9.81f};
    if (m_LayerCollisionMatrix.size() != size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // CheckConsistency corrects only the fields, so this is where loaded values reach the world
    // and the solver.
    ApplyGravity();
    ApplySolverSettings();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    // Scripts and files get the same check: a non-finite gravity is ignored.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y))
        return;
    m_Gravity = gravity;
    ApplyGravity();
}

void Physics2DSettings::ApplyGravity()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity({m_Gravity.x, m_Gravity.y});
    // Sleeping bodies do not respond to a changed gravity, so the loop below wakes those it can
    // move: dynamic ones with a gravity scale other than zero. With zero gravity nothing would
    // start moving, so sleepers are left asleep.
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
}

void Physics2DSettings::ApplySolverSettings()
{
    // The squares are stored beside the limits and must be refreshed with them. With the defaults,
    // 360 degrees becomes about 6.283 radians and its square about 39.48, while the 2 degree sleep
    // tolerance becomes about 0.035.
    gSolver.velocityThreshold = m_VelocityThreshold;
    gSolver.maxLinearCorrection = m_MaxLinearCorrection;
    gSolver.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians2D;
    gSolver.maxTranslation = m_MaxTranslationSpeed;
    gSolver.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    gSolver.maxRotation = m_MaxRotationSpeed * kDegreesToRadians2D;
    gSolver.maxRotationSquared = gSolver.maxRotation * gSolver.maxRotation;
    gSolver.baumgarte = m_BaumgarteScale;
    gSolver.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    gSolver.timeToSleep = m_TimeToSleep;
    gSolver.linearSleepTolerance = m_LinearSleepTolerance;
    gSolver.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians2D;
    // Fixtures and contacts hold their own copy of this threshold, so updating the shared
    // structure alone would not change those that already exist.
    PushVelocityThreshold(m_VelocityThreshold);
}

void Physics2DSettings::SetVelocityIterations(int count)
{
    // The iteration counts are not among the shared solver values, so nothing needs to be applied
    // here.
    m_VelocityIterations = count < 1 ? 1 : count;
}

void Physics2DSettings::SetPositionIterations(int count)
{
    m_PositionIterations = count < 1 ? 1 : count;
}

void Physics2DSettings::SetSolverField(float& field, float value)
{
    // The field must be one of this object's own members, because ApplySolverSettings rebuilds the
    // shared values from those. Each call copies them all and walks the world's fixtures and
    // contacts.
    field = ClampPositive2D(value);
    ApplySolverSettings();
}

void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
    {
        ErrorStringMsg("Failed IgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
        return;
    }
    if (ignore)
    {
        // A set bit means the two layers collide. Both words are changed to keep the matrix
        // symmetric: ignoring layers 3 and 5 clears bit 5 in word 3 and bit 3 in word 5. Equal
        // layers just change the same bit twice.
        m_LayerCollisionMatrix[size_t(layer1)] &= ~(1u << layer2);
        m_LayerCollisionMatrix[size_t(layer2)] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[size_t(layer1)] |= 1u << layer2;
        m_LayerCollisionMatrix[size_t(layer2)] |= 1u << layer1;
    }
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
    {
        ErrorStringMsg("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
        // An invalid layer logs an error and reads as not ignored.
        return false;
    }
    // Reading one word is enough for pairs set through IgnoreLayerCollision, which always writes
    // both.
    return (m_LayerCollisionMatrix[size_t(layer1)] & (1u << layer2)) == 0;
}
