/*
 * Couples a kit cloth to the vertex buffer of a skinned renderer. UpdateSkinnedClothFromSkin welds
 * the buffer's vertices into target positions for the kit and remembers the buffer's pointers, its
 * stride and the inverse root rotation; ReadBackSkinnedBuffers relies on those to write the
 * simulated vertices into the same buffer, so it has to come second. LateUpdate turns the root's
 * motion into an acceleration and advances the fade, which scales how far vertices may stray from
 * their targets. ReleaseCloth forgets the buffer, which turns a later read-back into a no-op.
 */
#include "Physics/SkinnedCloth.h"

#include "Physics/Kit/ClothKit.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Quaternion.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cstring>

namespace
{
Vector3f ReadVector(const uint8_t* at)
{
    // Copied bytewise because the address comes from an arbitrary stride and need not be aligned
    // for a Vector3f.
    Vector3f v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void WriteVector(uint8_t* at, const Vector3f& v)
{
    std::memcpy(at, &v, sizeof v);
}
} // namespace

ORBEL_IMPLEMENT_CLASS(SkinnedCloth)

template<class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping transfer ends after the base class; the scales and coefficients below are plain
    // numbers.
    if constexpr (TransferFunction::IsRemapping())
        return;
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    TransferCheckedList(transfer, m_Coefficients, "m_Coefficients", kStoredCoefficientBytes);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_WorldVelocityScale(0.5f), m_WorldAccelerationScale(1.0f)
{
    m_InverseRootRotation.SetIdentity();
}

// The renderer link went with the deactivation or the destruction notice: a game object's
// components may already be gone here.
SkinnedCloth::~SkinnedCloth() = default;

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_UpdateNode, 0);
}

void SkinnedCloth::RemoveFromManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_UpdateNode);
}

void SkinnedCloth::WillDestroyComponent()
{
    // The game object is still there at this point, so the renderer can be found and unlinked.
    SkinnedCloth::ReleaseCloth();
}

SkinnedMeshRenderer* SkinnedCloth::GetRenderer()
{
    return GetComponent<SkinnedMeshRenderer>();
}

// Unlinking clears the renderer's pointer only while it names this cloth, so another cloth that
// has since taken the renderer over stays linked.
void SkinnedCloth::LinkRenderer(bool link)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    if (link)
        renderer->SetCloth(this);
    else if (renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
}

Vector3f SkinnedCloth::RootPosition()
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    // The object's own Transform counts only when there is no renderer; a renderer without a root
    // bone yields the origin.
    Transform* root = renderer != nullptr ? renderer->GetRootBone() : GetComponent<Transform>();
    return root != nullptr ? root->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
}

// ---- the kit cloth

void SkinnedCloth::ReleaseCloth()
{
    Cloth::ReleaseCloth();
    m_SkinnedVertices = m_SkinnedNormals = m_SkinnedTangents = nullptr;
    m_Stride = 0;
    // The renderer is looked up through the game object, so without one there is nothing to
    // unlink.
    if (GetGameObjectPtr() != nullptr)
        LinkRenderer(false);
}

void SkinnedCloth::CreateCloth()
{
    // Releasing first makes repeated calls possible, but it also unlinks the renderer, which is
    // why the link is set again below.
    SkinnedCloth::ReleaseCloth();
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr || renderer->GetMesh() == nullptr)
        return;
    m_PreviousRootPosition = RootPosition();
    m_PreviousRelativeVelocity = {0.0f, 0.0f, 0.0f};
    renderer->SetCloth(this);
    m_Mesh = renderer->GetSharedMesh();
    if (!SetupMeshData(false, true, 1))
        return;
    KitClothDesc desc;
    FillClothDesc(desc, false);
    desc.flags |= kKitClothDisableCollision;
    KitScene* scene = PickClothScene();
    if (desc.clothMesh != nullptr && scene != nullptr)
    {
        m_KitScene = scene;
        m_KitCloth = scene->CreateCloth(desc);
        if (m_KitCloth == nullptr)
            ErrorStringObject("The physics kit refused the cloth's description.", GetInstanceID());
    }
    // No cloth took over the mesh in the description, either for want of a scene or because
    // creation failed, so it is released here.
    if (m_KitCloth == nullptr && desc.clothMesh != nullptr)
        if (KitSDK* sdk = GetPhysicsSDK())
            sdk->ReleaseClothMesh(*desc.clothMesh);
    // Needed even without a kit cloth, since it also resizes the coefficient list to the simulated
    // vertex count; added entries get the struct's defaults.
    ApplyCoefficients();
    m_SkinnedVertices = m_SkinnedNormals = m_SkinnedTangents = nullptr;
    m_Stride = 0;
    // The new kit cloth starts unpaused, so suspensions still outstanding have to be applied to it
    // again.
    m_Paused = false;
    if (m_SuspendCount > 0)
        PauseSimulation();
}

void SkinnedCloth::SetCoefficients(const ClothConstrainCoefficients* coefficients, size_t count)
{
    if (count != m_Coefficients.size())
    {
        ErrorStringObject("Number of coefficients must match number of vertices!", GetInstanceID());
        return;
    }
    std::copy(coefficients, coefficients + count, m_Coefficients.begin());
    ApplyCoefficients();
}

// Scales a copy, so the stored coefficients survive any number of fades. With a maxDistance of
// 0.05 and a fade of 0.5 the kit gets 0.025; at fade 0 it gets 0, which holds vertices at their
// skinned positions. The bias is not scaled.
void SkinnedCloth::ApplyCoefficients()
{
    m_Coefficients.resize(m_Data.simulationVertexCount);
    if (m_KitCloth == nullptr)
        return;
    if (m_Fade == 1.0f)
    {
        m_KitCloth->SetConstrainCoefficients(m_Coefficients.data(), sizeof(ClothConstrainCoefficients));
        return;
    }
    m_ScaledCoefficients = m_Coefficients;
    for (ClothConstrainCoefficients& coefficient : m_ScaledCoefficients)
        coefficient.maxDistance *= m_Fade;
    m_KitCloth->SetConstrainCoefficients(m_ScaledCoefficients.data(), sizeof(ClothConstrainCoefficients));
}

// ---- enabling and fading

void SkinnedCloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Cloth::SetEnabled(enabled);
    if (!enabled)
    {
        LinkRenderer(false);
        return;
    }
    // Enabling starts from the pure skinned pose and blends the simulation in over 0.1 seconds.
    m_Fade = 0.0f;
    m_FadeTarget = 1.0f;
    m_FadeTime = 0.1f;
    m_Teleport = true;
    LinkRenderer(true);
    // Restarting the motion history here keeps movement made while disabled from arriving as one
    // huge velocity.
    m_PreviousRootPosition = RootPosition();
    m_PreviousRelativeVelocity = {0.0f, 0.0f, 0.0f};
}

void SkinnedCloth::SetEnabledFading(bool enabled, float fadeTime)
{
    // Must precede the assignments below, because SetEnabled writes its own fade target and time.
    // A fade-out leaves the component enabled until LateUpdate brings the fade down to zero.
    if (enabled && !GetEnabled())
        SetEnabled(true);
    m_FadeTarget = enabled ? 1.0f : 0.0f;
    m_FadeTime = fadeTime;
}

void SkinnedCloth::LateUpdate()
{
    const float dt = GetTimeManager().GetDeltaTime();
    if (m_KitCloth != nullptr)
    {
        // A zero or tiny time step, as when time stands still, would blow up the division, so the
        // factor falls back to 1.
        const float inverseDelta = dt > 1e-5f ? 1.0f / dt : 1.0f;
        const Vector3f random = RandomizedAcceleration({0.0f, 0.0f, 0.0f});
        const Vector3f position = RootPosition();
        // The air's velocity against the character, and its change.
        const Vector3f velocity = (m_PreviousRootPosition - position) * inverseDelta;
        const Vector3f acceleration = (velocity - m_PreviousRelativeVelocity) * inverseDelta;
        // The velocity term grows with the square of the speed. A root moving 0.1 along x in 0.02
        // seconds gives a velocity of -5 and, at scale 0.5, a term of -5 * 5 * 0.5 = -12.5; at
        // steady speed the acceleration term is zero.
        const Vector3f total = m_ExternalAcceleration + random + velocity * (Magnitude(velocity) * m_WorldVelocityScale) +
                               acceleration * m_WorldAccelerationScale;
        m_PreviousRootPosition = position;
        m_PreviousRelativeVelocity = velocity;
        m_KitCloth->SetExternalAcceleration(total);
    }
    // Exact comparison works because the clamping below lands precisely on the target.
    if (m_Fade == m_FadeTarget)
        return;
    // A zero fade time jumps straight to the target and avoids dividing by it. Otherwise a time of
    // 0.1 with steps of 0.02 moves the fade by 0.2 per frame.
    if (m_FadeTime == 0.0f)
        m_Fade = m_FadeTarget;
    else if (m_Fade > m_FadeTarget)
        m_Fade = std::max(m_FadeTarget, m_Fade - dt / m_FadeTime);
    else
        m_Fade = std::min(m_FadeTarget, m_Fade + dt / m_FadeTime);
    ApplyCoefficients();
    if (m_Fade == 0.0f && m_FadeTarget == 0.0f)
        SetEnabled(false);
}

// ---- skinned buffers

void SkinnedCloth::UpdateSkinnedClothFromSkin(void* vertices, void* normals, void* tangents, int stride)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = m_Mesh.Resolve();
    // A swapped, vanished or resized mesh no longer fits the weld map, so the cloth is rebuilt
    // before the map is used as an index. If that yields no kit cloth, the next test returns.
    if (renderer != nullptr && (renderer->GetSharedMesh().GetInstanceID() != m_Mesh.GetInstanceID() || mesh == nullptr ||
                                mesh->GetVertexCount() != m_Data.weldMap.size()))
        CreateCloth();
    if (m_KitCloth == nullptr || vertices == nullptr || stride < int(sizeof(Vector3f)))
        return;
    Transform* root = renderer != nullptr ? renderer->GetRootBone() : nullptr;
    // The conjugate of a unit quaternion is its inverse. Taking it here, on the main thread,
    // spares the read-back any access to the Transform.
    QuaternionToMatrix3x3(Conjugate(root != nullptr ? root->GetRotation() : Quaternionf::identity()), m_InverseRootRotation);
    const uint8_t* skinned = static_cast<const uint8_t*>(vertices);
    const uint8_t* skinnedNormals = static_cast<const uint8_t*>(normals);
    ClothMeshData& d = m_Data;
    for (size_t i = 0; i < d.weldMap.size(); ++i)
    {
        // Several buffer vertices may share one simulated vertex, and the last one written wins.
        // With a weld map of 0, 1, 0, buffer vertex 2 overwrites the entry of vertex 0, and the
        // read-back gives both the same result.
        d.simulationPositions[d.weldMap[i]] = ReadVector(skinned + i * size_t(stride));
        if (skinnedNormals != nullptr)
            d.simulationNormals[d.weldMap[i]] = ReadVector(skinnedNormals + i * size_t(stride));
    }
    // On the first skin after enabling, the vertices are placed directly on their targets instead
    // of being pulled there from an old pose.
    if (m_Teleport)
    {
        m_Teleport = false;
        m_KitCloth->SetPositions(d.simulationPositions.data(), sizeof(Vector3f));
    }
    m_KitCloth->SetConstrainPositions(d.simulationPositions.data(), sizeof(Vector3f));
    if (skinnedNormals != nullptr)
        m_KitCloth->SetConstrainNormals(d.simulationNormals.data(), sizeof(Vector3f));
    // The pointers are borrowed: the buffer has to stay valid until the read-back has written to
    // it.
    m_SkinnedVertices = static_cast<uint8_t*>(vertices);
    m_SkinnedNormals = static_cast<uint8_t*>(normals);
    m_SkinnedTangents = static_cast<uint8_t*>(tangents);
    m_Stride = uint32_t(stride);
}

void SkinnedCloth::ReadBackSkinnedBuffers()
{
    if (m_SkinnedVertices == nullptr)
        return;
    ClothMeshData& d = m_Data;
    const uint32_t count = std::min<uint32_t>(d.simulationVertexCount, uint32_t(d.simulationPositions.size()));
    // Simulated in the root's position with world orientation; the buffer is in the root's frame.
    for (uint32_t i = 0; i < count; ++i)
    {
        // Rotated per simulated vertex, before the copy through the weld map, so that a shared
        // vertex is turned once only. This happens in place, so each hand-over allows just one
        // read-back.
        d.simulationPositions[i] = m_InverseRootRotation.MultiplyVector3(d.simulationPositions[i]);
        d.simulationNormals[i] = m_InverseRootRotation.MultiplyVector3(d.simulationNormals[i]);
    }
    for (size_t i = 0; i < d.weldMap.size(); ++i)
    {
        WriteVector(m_SkinnedVertices + i * m_Stride, d.simulationPositions[d.weldMap[i]]);
        if (m_SkinnedNormals != nullptr)
            WriteVector(m_SkinnedNormals + i * m_Stride, d.simulationNormals[d.weldMap[i]]);
        // Tangents are not simulated; the skinned ones are merely turned into the root's frame.
        // Only the three vector floats are rewritten, and whatever follows them in the buffer
        // stays.
        if (m_SkinnedTangents != nullptr)
            WriteVector(m_SkinnedTangents + i * m_Stride, m_InverseRootRotation.MultiplyVector3(ReadVector(m_SkinnedTangents + i * m_Stride)));
    }
}
