/*
 * Keeps the settings and the running state of a cloth simulated by the physics kit. Setters
 * correct or refuse bad values, store the rest and bring a live kit cloth up to date; a changed
 * value also asks for a wake-up. FixedUpdate answers that request and sends a freshly randomised
 * acceleration. Suspensions are counted, and being disabled is one of them, so the cloth resumes
 * only when the count is back at 0. The kit cloth is released when the object is deactivated or
 * destroyed.
 */
#include "Physics/Cloth.h"

#include "Physics/FiniteChecks.h"
#include "Physics/Kit/ClothKit.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Xorshift128.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"

#include <cmath>

namespace
{
const char* const kGreaterOrEqualZero = "value must be greater than or equal to 0";
const char* const kSmallerOrEqualOne = "value must be smaller than or equal to 1";
const char* const kGreaterThanZero = "value must be greater than 0";

// The generator all cloths share, seeded with 1 when the engine starts (so an engine started again
// in the same process draws the same sequence) and after every level load.
Xorshift128 SeededGenerator()
{
    Xorshift128 generator;
    generator.Seed(1u);
    return generator;
}
Xorshift128 gRandom = SeededGenerator();
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Cloth, &Cloth::InitializeClass, nullptr, &Cloth::CleanupClass)

void ClothMeshData::ClearCounts()
{
    // Only the counts are reset; this function frees nothing.
    simulationVertexCount = kitVertexCount = renderVertexCount = 0;
    simulationIndexCount = kitIndexCount = renderIndexCount = 0;
}

// Each draw advances the state all cloths share, so the numbers one cloth gets depend on how many
// the others drew before it.
float Cloth::RandomFraction()
{
    return gRandom.NextFraction();
}

void Cloth::ResetRandomGenerator()
{
    gRandom = SeededGenerator();
}

void Cloth::GetRandomState(uint32_t words[4])
{
    words[0] = gRandom.x;
    words[1] = gRandom.y;
    words[2] = gRandom.z;
    words[3] = gRandom.w;
}

void Cloth::InitializeClass()
{
    // Seeding here as well covers an engine started again in the same process, where the static
    // initialiser does not run a second time. CleanupClass takes the callback off again.
    ResetRandomGenerator();
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &Cloth::ResetRandomGenerator);
}

void Cloth::CleanupClass()
{
    RemoveGlobalCallback(kGlobalCallbackLevelLoaded, &Cloth::ResetRandomGenerator);
}

template<class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // None of the fields below refers to another object, so a remapping pass has nothing to do
    // here.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // Two single flags come just before; aligning puts the vectors that follow on a regular
    // boundary.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
    // The disabled state counts as one reason to sleep.
    if constexpr (TransferFunction::IsReading())
        m_SuspendCount = m_Enabled ? 0 : 1;
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Cloth)

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BendingStiffness(0.0f), m_StretchingStiffness(1.0f), m_Damping(0.0f), m_Thickness(0.2f),
      m_UseGravity(true), m_SelfCollision(false), m_ExternalAcceleration{0.0f, 0.0f, 0.0f},
      m_RandomAcceleration{0.0f, 0.0f, 0.0f}, m_UpdateNode(this)
{
}

Cloth::~Cloth()
{
    // The kit cloth is released while the members it needs still exist, and the node leaves its
    // list so that the list does not keep a link into a dead object.
    DestroyKitCloth();
    m_UpdateNode.RemoveFromList();
}

void Cloth::Reset()
{
    Super::Reset();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = {0.0f, 0.0f, 0.0f};
}

void Cloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_UpdateNode, 0);
}

void Cloth::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_UpdateNode);
}

// ---- validation

float Cloth::CheckUnit(float value)
{
    // Negative values and not a number are turned into 0 first, so only the upper bound remains to
    // be checked: -0.5 becomes 0 and 1.5 becomes 1.
    value = CheckNonNegative(value);
    if (value > 1.0f)
    {
        ErrorStringObject(kSmallerOrEqualOne, GetInstanceID());
        return 1.0f;
    }
    return value;
}

float Cloth::CheckNonNegative(float value)
{
    // Not a number would spread through the simulation: it is refused like a negative value.
    if (value < 0.0f || std::isnan(value))
    {
        ErrorStringObject(kGreaterOrEqualZero, GetInstanceID());
        return 0.0f;
    }
    return value;
}

float Cloth::CheckPositive(float value)
{
    // The comparison is negated so that not a number fails it as well. Refused values come back as
    // 0.
    if (!(value > 0.0f))
    {
        ErrorStringObject(kGreaterThanZero, GetInstanceID());
        return 0.0f;
    }
    return value;
}

// Compares before storing, so setting the same value again does not wake a resting cloth. The
// wake-up itself waits for FixedUpdate.
void Cloth::MarkWakeIfChanged(float& member, float value)
{
    if (member != value)
        m_WakeRequest = true;
    member = value;
}

void Cloth::StoreFlag(uint32_t flag, bool set)
{
    if (m_KitCloth == nullptr)
        return;
    // The flags are read, changed and written back, so the other bits keep their state.
    const uint32_t flags = m_KitCloth->GetFlags();
    m_KitCloth->SetFlags(set ? (flags | flag) : (flags & ~flag));
}

// ---- settings

void Cloth::SetBendingStiffness(float value)
{
    value = CheckUnit(value);
    MarkWakeIfChanged(m_BendingStiffness, value);
    if (m_KitCloth == nullptr)
        return;
    // A value of 0 is not sent as a coefficient; clearing the flag switches bending off instead.
    // SetDamping works the same way.
    if (value > 0.0f)
        m_KitCloth->SetBendingStiffness(value);
    StoreFlag(kKitClothBending, value > 0.0f);
}

void Cloth::SetStretchingStiffness(float value)
{
    // CheckUnit would accept 0 without a word; here 0 is reported too, so the upper bound is
    // checked separately.
    value = CheckPositive(value);
    if (value > 1.0f)
    {
        ErrorStringObject(kSmallerOrEqualOne, GetInstanceID());
        value = 1.0f;
    }
    MarkWakeIfChanged(m_StretchingStiffness, value);
    // The kit takes the smallest positive stiffness for 0.
    if (m_KitCloth != nullptr)
        m_KitCloth->SetStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = CheckUnit(value);
    MarkWakeIfChanged(m_Damping, value);
    if (m_KitCloth == nullptr)
        return;
    if (value > 0.0f)
        m_KitCloth->SetDampingCoefficient(value);
    StoreFlag(kKitClothDamping, value > 0.0f);
}

void Cloth::SetThickness(float value)
{
    value = CheckPositive(value);
    MarkWakeIfChanged(m_Thickness, value);
    if (m_KitCloth == nullptr)
        return;
    // One setting drives both thicknesses, so they must be sent together.
    m_KitCloth->SetThickness(value);
    m_KitCloth->SetSelfCollisionThickness(value);
}

void Cloth::SetUseGravity(bool value)
{
    if (m_UseGravity != value)
        m_WakeRequest = true;
    m_UseGravity = value;
    StoreFlag(kKitClothGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (m_SelfCollision != value)
        m_WakeRequest = true;
    m_SelfCollision = value;
    StoreFlag(kKitClothSelfCollision, value);
}

void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    // A vector that is not finite is refused and the old one stays, unlike the scalar settings,
    // which are corrected to a bound.
    if (!IsFinite(value))
    {
        ErrorStringObject("Invalid parameter because it was infinity or nan.", GetInstanceID());
        return;
    }
    if (!(m_ExternalAcceleration == value))
        m_WakeRequest = true;
    // Nothing is sent to the kit here, because FixedUpdate passes the acceleration on at each
    // step.
    m_ExternalAcceleration = value;
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (!IsFinite(value))
    {
        ErrorStringObject("Invalid parameter because it was infinity or nan.", GetInstanceID());
        return;
    }
    if (!(m_RandomAcceleration == value))
        m_WakeRequest = true;
    m_RandomAcceleration = value;
}

// ---- life

Vector3f Cloth::RandomizedAcceleration(const Vector3f& base)
{
    // All three numbers are drawn even where the random range is 0, so a call always advances the
    // shared sequence by the same amount.
    const float ux = RandomFraction();
    const float uy = RandomFraction();
    const float uz = RandomFraction();
    const Vector3f& r = m_RandomAcceleration;
    // Each axis is base + r * (1 - 2u), which spreads the result evenly around the base. Base 1,
    // range 2 and u = 0.25 give 1 + 1.5 - 0.5 = 2.
    return {base.x + r.x * (1.0f - ux) - r.x * ux, base.y + r.y * (1.0f - uy) - r.y * uy, base.z + r.z * (1.0f - uz) - r.z * uz};
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr)
    {
        m_KitCloth->SetExternalAcceleration(RandomizedAcceleration(m_ExternalAcceleration));
        // A paused cloth must stay asleep. The request is dropped below all the same, since
        // ResumeSimulation wakes the cloth by itself.
        if (m_WakeRequest && !m_Paused)
            m_KitCloth->WakeUp(kWakeCounter);
    }
    m_WakeRequest = false;
}

void Cloth::OnLoadedOrCreated(int awakeMode)
{
    // Stored values pass the setters again, with or without a kit cloth: out-of-range values of a
    // file are reported and corrected as a script's are, and a live kit cloth is brought up to date.
    SetThickness(m_Thickness);
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetDamping(m_Damping);
    // The setters only refuse such vectors and would leave the bad stored value in place, so it is
    // set to zero before they are called.
    for (Vector3f* stored : {&m_ExternalAcceleration, &m_RandomAcceleration})
        if (!IsFinite(*stored))
        {
            ErrorStringObject("Invalid parameter because it was infinity or nan.", GetInstanceID());
            *stored = {0.0f, 0.0f, 0.0f};
        }
    SetExternalAcceleration(m_ExternalAcceleration);
    SetRandomAcceleration(m_RandomAcceleration);
    SetUseGravity(m_UseGravity);
    SetSelfCollision(m_SelfCollision);
    Behaviour::OnLoadedOrCreated(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    // An inactive object gives up its kit cloth, an active one keeps and wakes the cloth it has,
    // and one without a cloth gets a new one.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        ReleaseCloth();
    else if (m_KitCloth != nullptr)
        m_WakeRequest = true;
    else
        CreateCloth();
    // Comes last, so that a cloth just created for a disabled or suspended component is put to
    // sleep as well.
    if (!GetEnabled() || m_SuspendCount > 0)
        PauseSimulation();
}

void Cloth::Deactivate(int mode)
{
    Behaviour::Deactivate(mode);
    ReleaseCloth();
}

void Cloth::SetEnabled(bool enabled)
{
    // Without this check a repeated call would change the suspend count twice for one change of
    // state.
    if (enabled == GetEnabled())
        return;
    Behaviour::SetEnabled(enabled);
    ChangeSuspendCount(!enabled);
}

void Cloth::ChangeSuspendCount(bool suspend)
{
    // The count changes even without a kit cloth, so OnLoadedOrCreated can apply it later.
    // Disabled and suspended once more makes 2; enabling leaves 1 and the cloth still sleeps, and
    // the next release reaches 0 and resumes it.
    m_SuspendCount += suspend ? 1 : -1;
    if (m_KitCloth == nullptr)
        return;
    if (m_SuspendCount > 0)
        PauseSimulation();
    else if (m_SuspendCount == 0)
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    // A cloth already asleep is left alone and m_Paused is not set, so ResumeSimulation does not
    // wake one that had come to rest by itself.
    if (m_KitCloth == nullptr || m_KitCloth->IsSleeping())
        return;
    m_Paused = true;
    m_KitCloth->PutToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_Paused || m_KitCloth == nullptr)
        return;
    m_Paused = false;
    m_KitCloth->WakeUp(kWakeCounter);
}

void Cloth::DestroyKitCloth()
{
    if (m_KitCloth != nullptr)
    {
        // The mesh is reached through the cloth, so its reference is taken before the cloth is
        // released. The cloth goes first because it uses the mesh.
        KitClothMesh& mesh = m_KitCloth->GetClothMesh();
        if (m_KitScene != nullptr)
            m_KitScene->ReleaseCloth(*m_KitCloth);
        if (KitSDK* sdk = GetPhysicsSDK())
            sdk->ReleaseClothMesh(mesh);
        m_KitCloth = nullptr;
    }
    // Runs without a kit cloth too, so the counts are zero after each call.
    m_Data.ClearCounts();
}

void Cloth::ReleaseCloth()
{
    DestroyKitCloth();
}
