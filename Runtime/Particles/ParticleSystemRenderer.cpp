#include "Particles/ParticleSystemRenderer.h"

#include "Particles/ParticleSystem.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

ORBEL_IMPLEMENT_CLASS(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticleSystem), m_LocalBounds(AABB::zero)
{
    // Drawn once a particle system is on the game object (scene registration).
    m_Renderable = false;
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

template<class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(m_VelocityScale, "m_VelocityScale");
        transfer.Transfer(m_LengthScale, "m_LengthScale");
        transfer.Transfer(m_SortingFudge, "m_SortingFudge");
        transfer.Transfer(m_NormalDirection, "m_NormalDirection");
        transfer.Transfer(m_SortMode, "m_SortMode");
    }
    transfer.Transfer(m_Mesh[0], "m_Mesh");
    transfer.Transfer(m_Mesh[1], "m_Mesh1");
    transfer.Transfer(m_Mesh[2], "m_Mesh2");
    transfer.Transfer(m_Mesh[3], "m_Mesh3");
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    m_NormalDirection = std::isnan(m_NormalDirection) ? 0.0f : std::min(std::max(m_NormalDirection, 0.0f), 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    m_RenderMode = kParticleRenderBillboard;
    m_SortMode = 0;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    for (PPtr<Mesh>& mesh : m_Mesh)
        mesh = PPtr<Mesh>();
}

void ParticleSystemRenderer::Render(int, const VertexChannelBinding&)
{
    // The particles may be written by their update job until it is waited for.
    ParticleSystem::SyncUpdateJobs();
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    if (GetComponent<ParticleSystem>() != nullptr)
    {
        SetVisible(true);
        MarkBoundsDirty();
    }
    Renderer::UpdateSceneRegistration();
}

void ParticleSystemRenderer::NotifyBecameVisible()
{
    Renderer::NotifyBecameVisible();
    if (ParticleSystem* system = GetComponent<ParticleSystem>())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::NotifyBecameInvisible()
{
    Renderer::NotifyBecameInvisible();
    if (ParticleSystem* system = GetComponent<ParticleSystem>())
        system->RendererBecameInvisible();
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& box)
{
    m_LocalBounds = box;
    SetPendingRegistration(true);
}

void ParticleSystemRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    Transform* transform = RefreshWorldMatrixIfMoved();
    if (!m_BoundsDirty)
        return;
    info.localAABB = m_LocalBounds;
    // The box follows the transform's position and rotation, not its scale.
    info.worldAABB = transform ? TransformAABB(m_LocalBounds, transform->GetLocalToWorldMatrixNoScale()) : m_LocalBounds;
}

void ParticleSystemRenderer::CalculateSystemBounds(ParticleSystem& system, Vector3f& min, Vector3f& max, bool isRoot)
{
    if (!isRoot && system.GetComponent<ParticleSystemRenderer>() != nullptr)
        return;
    const ParticleSystemState& state = system.GetState();
    AABB box;
    box.m_Center = (state.minMaxAABBMin + state.minMaxAABBMax) * 0.5f;
    box.m_Extent = (state.minMaxAABBMax - state.minMaxAABBMin) * 0.5f;
    if (!system.GetReadOnlyState().moveWithTransform)
    {
        // World-space particles: into the renderer's space, by its position and rotation.
        Transform* transform = GetEffectiveTransform();
        if (transform)
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            Matrix4x4f toLocal;
            toLocal.MakeInversePositionRotation(position, rotation);
            box = TransformAABB(box, toLocal);
        }
    }
    const Vector3f lo = box.GetMin();
    const Vector3f hi = box.GetMax();
    if (isRoot)
    {
        min = lo;
        max = hi;
        return;
    }
    min = Vector3f{std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
    max = Vector3f{std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
}
