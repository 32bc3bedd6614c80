/*
 * Turns the particles of a system, and of child systems without a renderer, into quads or meshes
 * for the current camera. Render and RenderBatch first wait for the update jobs; PrepareDraw then
 * fills a ParticleDraw with a particle source, colours, sizes and matrices, and the draw functions
 * consume it. Quads are built in view space, so the device's view matrix is set to identity around
 * their draw and put back afterwards, because the next PrepareDraw reads it from the device. The
 * rest keeps the stored settings valid, carries the bounds between spaces and passes visibility
 * changes on to the system.
 */
#include "Particles/ParticleSystemRenderer.h"

#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSorting.h"
#include "Particles/ParticleSystem.h"

#include "Camera/Camera.h"
#include "Camera/DynamicBatcher.h"
#include "Camera/RenderManager.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <cmath>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass, nullptr,
                                     &ParticleSystemRenderer::CleanupClass)

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageMethod<&ParticleSystemRenderer::OnDidModifyMeshDelete>(kOnDidModifyMeshDelete);
    DynamicBatcher::SetBatchDrawing(kRendererParticleSystem, &ParticleSystemRenderer::RenderBatch);
}

void ParticleSystemRenderer::CleanupClass()
{
    // Only this class's own entry is taken out; a drawing function set by someone else in the
    // meantime stays.
    if (DynamicBatcher::GetBatchDrawing(kRendererParticleSystem) == &ParticleSystemRenderer::RenderBatch)
        DynamicBatcher::SetBatchDrawing(kRendererParticleSystem, nullptr);
}

// The renderer type given to the base is the one RenderBatch is registered under. Each of the four
// list nodes names this object as its owner, one node for each mesh slot.
ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticleSystem), m_LocalBounds(AABB::zero),
      m_MeshUserNodes{ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this)}
{
    // Drawn once a particle system is on the game object (scene registration).
    m_Renderable = false;
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    ClearMeshCache();
}

void ParticleSystemRenderer::OnLoadedOrCreated(int awakeMode)
{
    // With its particle system already there (loaded together, or added by the system), the
    // renderer is drawable at once: its bounds read before its first frame are the particles'.
    if (GetComponent<ParticleSystem>() != nullptr)
        m_Renderable = true;
    Renderer::OnLoadedOrCreated(awakeMode);
    RefreshMeshCache();
}

template<class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass skips the plain settings and goes through the base and the four mesh
    // references.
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
    // The names are the keys of the stored data, and the first slot has no number; renaming one
    // would lose the reference in data already saved.
    transfer.Transfer(m_Mesh[0], "m_Mesh");
    transfer.Transfer(m_Mesh[1], "m_Mesh1");
    transfer.Transfer(m_Mesh[2], "m_Mesh2");
    transfer.Transfer(m_Mesh[3], "m_Mesh3");
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // the negative values.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    // NaN is tested first because it would pass through std::max and std::min unchanged in this
    // argument order.
    m_NormalDirection = std::isnan(m_NormalDirection) ? 0.0f : std::min(std::max(m_NormalDirection, 0.0f), 1.0f);
}

// Sets the same defaults as the field initialisers in the class; the two have to be changed
// together.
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


void ParticleSystemRenderer::UpdateSceneRegistration()
{
    // Visibility and the stale bounds are marked before the base call, so that registration
    // already works with both.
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
    // The world box is taken again when next read (the bounds scripts read among them), and the
    // scene's node with the next flush.
    MarkBoundsDirty();
    SetPendingRegistration(true);
}

void ParticleSystemRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    // The matrix is refreshed even when the bounds are clean, so this call has to stay ahead of
    // the early return.
    Transform* transform = RefreshWorldMatrixIfMoved();
    if (!m_BoundsDirty)
        return;
    // With a transform scaled by 2, a local extent of 1 is still 1 in the world unless rotation
    // widens the box. Without a transform the local box serves as the world box.
    info.localAABB = m_LocalBounds;
    // The box follows the transform's position and rotation, not its scale.
    info.worldAABB = transform ? TransformAABB(m_LocalBounds, transform->GetLocalToWorldMatrixNoScale()) : m_LocalBounds;
}

// The root call overwrites min and max and the others only widen them, so the root has to come
// first. A child with its own renderer leaves both untouched, as its particles are not drawn here.
void ParticleSystemRenderer::CalculateSystemBounds(ParticleSystem& system, Vector3f& min, Vector3f& max, bool isRoot)
{
    if (!isRoot && system.GetComponent<ParticleSystemRenderer>() != nullptr)
        return;
    const ParticleSystemState& state = system.GetState();
    AABB box;
    // Corners (0,0,0) and (4,2,2) give the centre (2,1,1) and the extent (2,1,1).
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
            // Scale is left out here just as in UpdateMatrixAndBounds, so the box lands back in
            // its place when that method carries it to the world. Rotation can make it larger than
            // the particles need.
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

// ---- Drawing

// One draw of one renderer: where its particles come from, their render data and the values
// of the draw. Frees what it took from the temporary allocator.
struct ParticleDraw
{
    ParticleSystem* system = nullptr;
    uint32_t count = 0;
    // Points at the system's own storage or at gathered below, and is never freed through this
    // pointer.
    ParticleSystemParticles* source = nullptr;
    ParticleSystemParticles gathered;
    void* gatheredBlock = nullptr;
    ParticleRenderData data;
    Matrix4x4f view;
    Matrix4x4f particleToWorld;
    ParticleQuadSettings settings;

    ParticleDraw() = default;
    // A copy would free the same arrays twice, and its source could still point at the gathered
    // set of the first object.
    ParticleDraw(const ParticleDraw&) = delete;
    ParticleDraw& operator=(const ParticleDraw&) = delete;
    ~ParticleDraw()
    {
        // The pointers are still null when PrepareDraw gave up early, so each is tested before it
        // is freed.
        if (data.colors)
            ORBEL_FREE(kMemTempAlloc, data.colors);
        if (data.sizes)
            ORBEL_FREE(kMemTempAlloc, data.sizes);
        if (data.sheetPositions)
            ORBEL_FREE(kMemTempAlloc, data.sheetPositions);
        // The borrowed channels never free the block: it goes back here.
        if (gatheredBlock)
            ORBEL_FREE(kMemTempAlloc, gatheredBlock);
    }
};

namespace
{
bool IsDrawnRenderMode(int mode)
{
    // The mode is a plain int read from stored data and can hold a value outside the enum; such a
    // renderer draws nothing.
    return mode >= kParticleRenderBillboard && mode <= kParticleRenderMesh;
}

// The systems on the children of `system`'s transform drawn with it: a child without a system
// ends the branch, a child with its own renderer draws itself and all below it.
template<class Visit> void ForEachChildSystemDrawnWith(ParticleSystem& system, Visit& visit)
{
    Transform* transform = system.GetComponent<Transform>();
    if (!transform)
        return;
    // Depth first, parent before child. If A has child B without a renderer and B has child C with
    // one, A's renderer draws A and B, and C's draws C. Counting and gathering share this walk, so
    // both meet the same systems.
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        ParticleSystem* childSystem = child ? child->GetComponent<ParticleSystem>() : nullptr;
        if (!childSystem || childSystem->GetComponent<ParticleSystemRenderer>())
            continue;
        visit(*childSystem);
        ForEachChildSystemDrawnWith(*childSystem, visit);
    }
}

Matrix4x4f ParticleIdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

Matrix4x4f SystemPlacementNoScale(ParticleSystem& system)
{
    Transform* transform = system.GetComponent<Transform>();
    return transform ? transform->GetLocalToWorldMatrixNoScale() : ParticleIdentityMatrix();
}

ParticleQuadCamera QuadCameraOf(const Camera& camera)
{
    ParticleQuadCamera out;
    out.orthographic = camera.GetOrthographic();
    out.farClip = camera.GetFar();
    out.velocity = camera.GetVelocity();
    const Rectf rect = camera.GetPixelRect();
    // The two lower corners of the view at the far distance lie as far apart as the far plane is
    // wide: with a horizontal angle of 90 degrees and a far distance of 100 that is 200.
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f{rect.x, rect.y, out.farClip});
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f{rect.x + rect.width, rect.y, out.farClip});
    out.farPlaneWidth = Magnitude(right - left);
    return out;
}

Camera* CurrentParticleCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager ? manager->GetCurrentCamera() : nullptr;
}

template<class T> T* AllocateDrawArray(uint32_t count)
{
    // Room for at least one element, so the size is never zero. The contents are uninitialised,
    // and the ParticleDraw destructor frees them under the same memory label.
    return static_cast<T*>(ORBEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(T) * std::max(count, 1u), 16));
}
} // namespace

uint32_t ParticleSystemRenderer::CountDrawnParticles(ParticleSystem& system)
{
    // PrepareDraw sizes its arrays and the gathered block by this total, so it must equal the sum
    // of the particles gathered later.
    uint32_t total = uint32_t(system.GetParticleCount());
    auto add = [&total](ParticleSystem& child) { total += uint32_t(child.GetParticleCount()); };
    ForEachChildSystemDrawnWith(system, add);
    return total;
}

void ParticleSystemRenderer::PrepareMeshParticles(ParticleSystem& system, bool isRoot)
{
    if (!isRoot && system.GetComponent<ParticleSystemRenderer>())
        return;
    // The live and the staging set both get the axis, because CopyRange copies it only between
    // sets that both use it. Repeating this for each draw costs little: the setter returns at once
    // when the axis is on.
    auto prepare = [](ParticleSystem& s) {
        s.GetParticlesStorage().SetUsesAxisOfRotation();
        s.GetStagingStorage().SetUsesAxisOfRotation();
    };
    prepare(system);
    ForEachChildSystemDrawnWith(system, prepare);
}

// Callers must have waited for the update jobs, since particle storage is read and may be
// reordered here. Each false return comes before the first allocation. On success the draw owns
// its temporary arrays until it is destroyed.
bool ParticleSystemRenderer::PrepareDraw(ParticleDraw& draw)
{
    if (!IsDrawnRenderMode(m_RenderMode))
        return false;
    ParticleSystem* system = GetComponent<ParticleSystem>();
    Camera* camera = CurrentParticleCamera();
    if (!system || !camera)
        return false;
    draw.system = system;
    draw.count = CountDrawnParticles(*system);
    if (draw.count == 0)
        return false;
    const bool meshMode = m_RenderMode == kParticleRenderMesh;
    GetGfxDevice().GetViewMatrix(draw.view);
    draw.particleToWorld.SetIdentity();

    ParticleSystemParticles& own = system->GetParticlesStorage();
    // True only when children add particles: 100 of its own and a total of 100 are drawn in place,
    // while a total of 120 means that 20 have to be gathered from children.
    const bool gathering = own.GetParticleCount() < draw.count;
    // Has to come before the gathering below, which copies the axis only from systems that already
    // keep it.
    if (meshMode)
        PrepareMeshParticles(*system, true);
    draw.data.capacity = draw.count;
    draw.data.colors = AllocateDrawArray<ColorRGBA32>(draw.count);
    draw.data.sizes = AllocateDrawArray<float>(draw.count);
    if (!gathering)
    {
        // Drawn straight from the system's storage. Particles that move with the transform stay in
        // its space, and particleToWorld carries them out; for world-space particles it stays
        // identity.
        draw.source = &own;
        if (system->GetReadOnlyState().moveWithTransform)
            draw.particleToWorld = SystemPlacementNoScale(*system);
        if (system->GetUVModule().enabled)
        {
            draw.data.sheetPositions = AllocateDrawArray<float>(draw.count);
        }
        Matrix4x4f modelView = draw.view;
        modelView.MultiplyInPlace(draw.particleToWorld);
        // Sorting comes before the render data is filled, so colours and sizes are written in
        // sorted order and no data has to be passed for reordering. The system's own storage is
        // what gets sorted, so a particle's index may change here.
        SortParticles(own, nullptr, m_SortMode, modelView);
        system->UpdateRenderData(own, draw.data, 0, draw.count);
    }
    else
    {
        // Child systems add particles: all of them, in world space, in one temporary set.
        if (meshMode)
            draw.gathered.SetUsesAxisOfRotation();
        // The axis must already be switched on, as it changes the size: 120 particles take 7200
        // bytes without it and 8640 with it.
        draw.gatheredBlock = ORBEL_MALLOC_ALIGNED(kMemTempAlloc, draw.gathered.BytesPerBorrowedParticle() * draw.count, 16);
        draw.gathered.BorrowStorage(draw.gatheredBlock, draw.count);
        uint32_t offset = 0;
        auto gather = [&](ParticleSystem& from) {
            const ParticleSystemParticles& ps = from.GetParticlesStorage();
            const uint32_t k = ps.GetParticleCount();
            if (k == 0)
                return;
            draw.gathered.CopyRange(ps, offset, meshMode, false);
            // Systems may simulate in different spaces, so local ones are brought to the world to
            // share one set; particleToWorld therefore stays identity. Velocities and the axis are
            // directions and use the multiplication that leaves out the translation.
            if (from.GetReadOnlyState().moveWithTransform)
            {
                const Matrix4x4f toWorld = SystemPlacementNoScale(from);
                for (uint32_t i = offset; i < offset + k; ++i)
                {
                    draw.gathered.position[i] = toWorld.MultiplyPoint3(draw.gathered.position[i]);
                    draw.gathered.velocity[i] = toWorld.MultiplyVector3(draw.gathered.velocity[i]);
                    draw.gathered.animatedVelocity[i] = toWorld.MultiplyVector3(draw.gathered.animatedVelocity[i]);
                    if (meshMode)
                        draw.gathered.axisOfRotation[i] = toWorld.MultiplyVector3(draw.gathered.axisOfRotation[i]);
                }
            }
            // Each system fills the render data of its own slots, which works only while its
            // particles still lie together, that is, before the sort.
            from.UpdateRenderData(draw.gathered, draw.data, offset, offset + k);
            offset += k;
        };
        gather(*system);
        ForEachChildSystemDrawnWith(*system, gather);
        draw.source = &draw.gathered;
        // The render data is already filled here, so it is passed along to be reordered with the
        // particles. The view alone is enough, as the positions are in world space.
        SortParticles(draw.gathered, &draw.data, m_SortMode, draw.view);
    }

    if (!meshMode)
    {
        ParticleQuadStyle style;
        style.renderMode = m_RenderMode;
        style.maxParticleSize = m_MaxParticleSize;
        style.cameraVelocityScale = m_CameraVelocityScale;
        style.velocityScale = m_VelocityScale;
        style.lengthScale = m_LengthScale;
        style.normalDirection = m_NormalDirection;
        // The tile counts of the root system apply to the whole draw, gathered child particles
        // included.
        system->GetNumTiles(style.tilesX, style.tilesY);
        MakeParticleQuadSettings(draw.settings, style, QuadCameraOf(*camera), draw.view, draw.particleToWorld);
    }
    return true;
}

void ParticleSystemRenderer::DrawQuadChunks(ParticleDraw& draw, const VertexChannelBinding& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (!vbo)
        return;
    const Matrix4x4f identity = ParticleIdentityMatrix();
    for (uint32_t first = 0; first < draw.count; first += kMaxParticlesPerChunk)
    {
        // The last chunk takes what is left: one particle more than two full chunks makes a third
        // pass with n = 1.
        const uint32_t n = std::min(draw.count - first, kMaxParticlesPerChunk);
        void* vertices = nullptr;
        void* indices = nullptr;
        // A buffer that cannot give room ends this renderer's drawing for the frame.
        if (!vbo->ReserveChunk(kParticleQuadChannels, 4 * n, 0, kDrawQuads, &vertices, &indices) || !vertices)
            return;
        // Particles are read from first onwards, but vertices are written from the start of the
        // newly reserved chunk, four for each particle.
        BuildParticleQuads(*draw.source, draw.data, draw.settings, first, first + n, static_cast<ParticleQuadVertex*>(vertices));
        vbo->CommitChunk(4 * n, 0);
        // The quads are already in view space, so the camera's view must not be applied a second
        // time. It is put back after each chunk for whatever is drawn next.
        device.SetViewMatrix(identity);
        vbo->DrawCommittedChunk(channels);
        device.SetViewMatrix(draw.view);
    }
}

void ParticleSystemRenderer::Render(int, const VertexChannelBinding& channels)
{
    // The particles may be written by their update job until it is waited for.
    ParticleSystem::SyncUpdateJobs();
    ParticleDraw draw;
    if (!PrepareDraw(draw))
        return;
    GfxDevice& device = GetGfxDevice();
    // Set before either path draws, so the renderer's own property values apply to all its chunks
    // or meshes.
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        SetMaterialProperties(device, *block);
    if (m_RenderMode == kParticleRenderMesh)
        DrawMeshParticles(*draw.source, draw.data, channels, draw.view, draw.particleToWorld);
    else
        DrawQuadChunks(draw, channels);
}

namespace
{
ParticleSystemRenderer* ParticleRendererOf(const BatchInstanceData& entry)
{
    // The casts are unchecked: entries must hold particle system renderers, the type this drawing
    // is registered for.
    return static_cast<ParticleSystemRenderer*>(static_cast<Renderer*>(entry.renderer));
}

// One draw for the quads of the entries (total particles counted beforehand).
void DrawParticleBatch(const BatchInstanceData* entries, int count, uint32_t total, const VertexChannelBinding& channels)
{
    if (count == 0 || total == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (!vbo)
        return;
    // The first entry's properties are set for the whole draw; those of the later entries are not
    // read.
    if (const MaterialPropertyBlock* block = ParticleRendererOf(entries[0])->GetCustomProperties())
        SetMaterialProperties(device, *block);
    Matrix4x4f view;
    device.GetViewMatrix(view);
    void* vertices = nullptr;
    void* indices = nullptr;
    // One reservation covers all entries, so total must not exceed what one chunk can hold;
    // RenderBatch sees to that.
    if (!vbo->ReserveChunk(kParticleQuadChannels, 4 * total, 0, kDrawQuads, &vertices, &indices) || !vertices)
        return;
    ParticleQuadVertex* at = static_cast<ParticleQuadVertex*>(vertices);
    uint32_t written = 0;
    for (int i = 0; i < count; ++i)
    {
        ParticleSystemRenderer* renderer = ParticleRendererOf(entries[i]);
        // Lives for one pass of the loop, so the temporary arrays of one renderer are freed before
        // the next one is prepared.
        ParticleDraw draw;
        if (!renderer->PrepareBatchedDraw(draw))
            continue;
        // The counts were taken just before: nothing ran between, but never write past the room.
        const uint32_t n = std::min(draw.count, total - written);
        // With room for 300 and 250 written, an entry of 60 particles is cut to 50.
        BuildParticleQuads(*draw.source, draw.data, draw.settings, 0, n, at);
        at += 4 * n;
        written += n;
    }
    // Commits what was written, which is less than the reserved room when an entry was skipped.
    vbo->CommitChunk(4 * written, 0);
    const Matrix4x4f identity = ParticleIdentityMatrix();
    // Only after the loop: PrepareDraw takes the view matrix from the device for each entry and
    // would otherwise build its quads with identity.
    device.SetViewMatrix(identity);
    vbo->DrawCommittedChunk(channels);
    // A quad is two triangles and four vertices, so 10 particles add 20 and 40. A single entry
    // saved no draw and is not counted.
    if (count > 1)
        device.AddBatchingStats(int(2 * written), int(4 * written), count);
    device.SetViewMatrix(view);
}
} // namespace

bool ParticleSystemRenderer::PrepareBatchedDraw(ParticleDraw& draw)
{
    return m_RenderMode != kParticleRenderMesh && PrepareDraw(draw);
}

void ParticleSystemRenderer::RenderBatch(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels)
{
    // Waited for before the loop, because the particle counts are read there to form the batches.
    ParticleSystem::SyncUpdateJobs();
    int batchStart = 0;
    uint32_t total = 0;
    // Fills batches greedily in the given order. If a chunk held 100, counts of 60, 30, 20, 150
    // and 10 would give the draws 60+30, 20, 150 alone through Render, and 10.
    for (int i = 0; i < count; ++i)
    {
        ParticleSystemRenderer* renderer = ParticleRendererOf(entries[i]);
        ParticleSystem* system = renderer->GetComponent<ParticleSystem>();
        // An entry without a system counts as zero and stays in the batch, where
        // PrepareBatchedDraw turns it down.
        const uint32_t n = system ? CountDrawnParticles(*system) : 0u;
        // Mesh particles are never merged: they draw by themselves between batches.
        const bool alone = renderer->m_RenderMode == kParticleRenderMesh;
        if (!alone && total + n <= kMaxParticlesPerChunk)
        {
            total += n;
            continue;
        }
        // What has been collected is drawn before the current entry, which keeps the queue's
        // order. The entry then opens a new batch if it fits a chunk by itself.
        if (i > batchStart)
        {
            DrawParticleBatch(entries + batchStart, i - batchStart, total, channels);
            batchStart = i;
            total = 0;
            if (!alone && n <= kMaxParticlesPerChunk)
            {
                total = n;
                continue;
            }
        }
        // Too many for one chunk, or a mesh renderer: drawn on its own through the chunked path.
        renderer->Render(entries[i].subsetIndex, channels);
        batchStart = i + 1;
        total = 0;
    }
    // Draws what is still open after the last entry; with nothing left, the count is 0 and the
    // call returns at once.
    DrawParticleBatch(entries + batchStart, count - batchStart, total, channels);
}
