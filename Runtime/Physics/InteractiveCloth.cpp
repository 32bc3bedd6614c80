/*
 * Builds a kit cloth from the mesh and the stored settings and keeps the two in step. Setters
 * check a value and hand it to the live cloth, except where the kit cloth has to be built anew: a
 * different density, tearing switched on or off, or a new mesh go through CreateCloth. Loading
 * sends the stored values through the same setters. The fixed step then compares vertex counts to
 * find out whether the cloth has torn, which ends its pressure until the next build.
 */
#include "Physics/InteractiveCloth.h"

#include "Physics/Collider.h"
#include "Physics/FiniteChecks.h"
#include "Physics/Kit/ClothKit.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <cmath>

ORBEL_IMPLEMENT_CLASS(InteractiveCloth)

template<class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    // A remapping pass deals with object references only, so it visits the mesh and each collider
    // in place and skips the plain values.
    if constexpr (TransferFunction::IsRemapping())
    {
        for (ClothAttachment& attachment : m_AttachedColliders)
            transfer.Transfer(attachment.m_Collider, "m_Collider");
        return;
    }
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    TransferCheckedList(transfer, m_AttachedColliders, "m_AttachedColliders", kStoredAttachmentBytes);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_Friction(0.5f), m_Density(1.0f), m_Pressure(0.0f), m_CollisionResponse(0.0f), m_TearFactor(0.0f),
      m_AttachmentTearFactor(0.5f), m_AttachmentResponse(0.2f)
{
}

InteractiveCloth::~InteractiveCloth() = default;

void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

// ---- settings

void InteractiveCloth::SetFriction(float value)
{
    value = CheckUnit(value);
    MarkWakeIfChanged(m_Friction, value);
    if (m_KitCloth != nullptr)
        m_KitCloth->SetFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    value = CheckPositive(value);
    MarkWakeIfChanged(m_Density, value);
    // Compared with the kit cloth's density, not with the field: on loading, the field already
    // holds the new value and would show no difference.
    if (m_KitCloth != nullptr && m_KitCloth->GetDensity() != value)
        CreateCloth();
}

void InteractiveCloth::SetPressure(float value)
{
    value = CheckNonNegative(value);
    MarkWakeIfChanged(m_Pressure, value);
    if (m_KitCloth == nullptr)
        return;
    // A torn cloth holds no pressure.
    if (value > 0.0f && !m_IsTorn)
        m_KitCloth->SetPressure(value);
    // Zero pressure is expressed by clearing the flag; no zero is sent as a value.
    StoreFlag(kKitClothPressure, value > 0.0f && !m_IsTorn);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = CheckNonNegative(value);
    MarkWakeIfChanged(m_CollisionResponse, value);
    if (m_KitCloth == nullptr)
        return;
    if (value > 0.0f)
        m_KitCloth->SetCollisionResponseCoefficient(value);
    StoreFlag(kKitClothCollisionTwoWay, value > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = CheckNonNegative(value);
    MarkWakeIfChanged(m_TearFactor, value);
    if (m_KitCloth == nullptr)
        return;
    // Tearing needs the room of a cloth built for it.
    if (((m_KitCloth->GetFlags() & kKitClothTearable) != 0) != (value > 0.0f))
        CreateCloth();
    else if (value > 0.0f)
        m_KitCloth->SetTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = CheckNonNegative(value);
    MarkWakeIfChanged(m_AttachmentTearFactor, value);
    if (m_KitCloth != nullptr && value > 0.0f)
        m_KitCloth->SetAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = CheckUnit(value);
    MarkWakeIfChanged(m_AttachmentResponse, value);
    if (m_KitCloth != nullptr)
        m_KitCloth->SetAttachmentResponseCoefficient(value);
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    // m_BuiltMesh follows the last mesh taken here or in CreateCloth, so setting the same mesh
    // again does not rebuild the cloth.
    if (mesh.GetInstanceID() == m_BuiltMesh)
        return;
    m_Mesh = mesh;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        CreateCloth();
    else
        m_BuiltMesh = mesh.GetInstanceID();
}

// ---- the kit cloth

void InteractiveCloth::CreateCloth()
{
    // The old cloth goes before any check, so none of the early returns below leaves it simulating
    // with outdated settings.
    Cloth::ReleaseCloth();
    // Recorded even if the build fails further down, so SetMesh does not try again with the same
    // mesh.
    m_BuiltMesh = m_Mesh.GetInstanceID();
    KitScene* scene = GetMainScene();
    if (m_Mesh.Resolve() == nullptr || scene == nullptr)
        return;
    m_IsTorn = false;
    // The last argument depends on the tear factor, which is why SetTearFactor has to rebuild when
    // tearing is switched.
    if (!SetupMeshData(true, false, m_TearFactor > 0.0f ? 2 : 1))
        return;
    KitClothDesc desc;
    // Cooked tearable always, so that switching tearing on needs no other mesh.
    FillClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= kKitClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= kKitClothCollisionTwoWay;
    if (m_TearFactor > 0.0f)
        desc.flags |= kKitClothTearable;
    if (desc.clothMesh == nullptr)
        return;
    m_KitScene = scene;
    m_KitCloth = scene->CreateCloth(desc);
    if (m_KitCloth == nullptr)
    {
        ErrorStringObject("The physics kit refused the cloth's description.", GetInstanceID());
        // No cloth has taken over the mesh of the description, so it is released here to keep it
        // from leaking.
        if (KitSDK* sdk = GetPhysicsSDK())
            sdk->ReleaseClothMesh(*desc.clothMesh);
        return;
    }
    // The cloth has to exist first, since AttachToCollider returns at once without one. Only the
    // stored list is replayed: attachments added through AttachToCollider are not in it and end
    // with the old cloth.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider.Resolve(), attachment.m_Tearable, attachment.m_TwoWayInteraction);
    // A cloth rebuilt while suspended sleeps like the one it replaces.
    m_Paused = false;
    if (m_SuspendCount > 0)
        PauseSimulation();
}

void InteractiveCloth::CheckTearing()
{
    // Tearing splits vertices, so more kit vertices than the simulation mesh has means a tear: 101
    // against 100 is enough. The mark stays until CreateCloth clears it.
    if (m_Data.kitVertexCount <= m_Data.simulationVertexCount)
        return;
    m_IsTorn = true;
    StoreFlag(kKitClothPressure, false);
}

void InteractiveCloth::FixedUpdate()
{
    Cloth::FixedUpdate();
    if (m_KitCloth != nullptr)
        CheckTearing();
}

void InteractiveCloth::ProcessMeshData()
{
    CheckTearing();
    Cloth::ProcessMeshData();
}

void InteractiveCloth::PauseSimulation()
{
    Cloth::PauseSimulation();
    // Both bits are added to the flags already set, and ResumeSimulation removes the same two, so
    // the pressure and tearing flags survive a pause.
    if (m_KitCloth != nullptr)
        m_KitCloth->SetFlags(m_KitCloth->GetFlags() | kKitClothStatic | kKitClothDisableCollision);
}

void InteractiveCloth::ResumeSimulation()
{
    Cloth::ResumeSimulation();
    if (m_KitCloth != nullptr)
        m_KitCloth->SetFlags(m_KitCloth->GetFlags() & ~uint32_t(kKitClothStatic | kKitClothDisableCollision));
}

void InteractiveCloth::OnLoadedOrCreated(int awakeMode)
{
    if (m_KitCloth != nullptr && m_Mesh.GetInstanceID() != m_BuiltMesh)
        CreateCloth();
    // Stored values pass the setters, with or without a kit cloth: a file's values get the checks
    // a script's get, and a density or tearability the kit cloth no longer has rebuilds it.
    SetFriction(m_Friction);
    SetPressure(m_Pressure);
    SetCollisionResponse(m_CollisionResponse);
    SetAttachmentTearFactor(m_AttachmentTearFactor);
    SetAttachmentResponse(m_AttachmentResponse);
    // The two setters that may rebuild the cloth come last, so that CreateCloth finds the other
    // settings already checked.
    SetTearFactor(m_TearFactor);
    SetDensity(m_Density);
    Cloth::OnLoadedOrCreated(awakeMode);
}

// ---- forces and attachments

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode)
{
    if (m_KitCloth == nullptr)
        return;
    if (!IsFinite(force) || !IsFinite(position) || !IsFinite(radius))
    {
        ErrorStringObject("Invalid parameter because it was infinity or nan.", GetInstanceID());
        return;
    }
    // A paused cloth is not woken, though the force is still handed over.
    if (!m_Paused)
        m_KitCloth->WakeUp(kWakeCounter);
    m_KitCloth->AddDirectedForceAtPos(position, force, radius, mode);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay)
{
    if (m_KitCloth == nullptr || collider == nullptr)
        return;
    // May build the collider's shape on demand, and a collider that yields none is skipped.
    KitShape* shape = collider->CreateIfNeeded();
    if (shape == nullptr)
        return;
    m_KitCloth->AttachToShape(*shape, (twoWay ? uint32_t(kKitClothAttachmentTwoWay) : 0u) | (tearable ? uint32_t(kKitClothAttachmentTearable) : 0u));
    m_WakeRequest = true;
}

void InteractiveCloth::DetachFromCollider(Collider* collider)
{
    if (m_KitCloth == nullptr || collider == nullptr)
        return;
    GameObject* gameObject = collider->GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // Here the shape is only looked up, as there is nothing to detach from one that was never
    // built.
    if (KitShape* shape = collider->GetShape())
        m_KitCloth->DetachFromShape(*shape);
    m_WakeRequest = true;
}
