/*
 * Keeps a renderer's cached mesh in step with its mesh reference and turns it into draw calls.
 * Changes of mesh or scale only raise flags; GetDrawMesh settles them when a draw asks and may
 * build a scaled copy of the mesh. Render draws one subset, while DrawQueueRun walks an array of
 * queue entries and passes stretches of them to the static or dynamic batch function. Each of
 * these returns the index of the first entry it did not take, which is how the walk moves on, and
 * falls back to single draws when a batch cannot be made.
 */
#include "Renderers/MeshRenderer.h"

#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "Shaders/MaterialPropertyBlock.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/VBO.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Limits of the batches: the device's static-batch index buffer, and the dynamic batch's
// vertex and index totals.
const uint32_t kMaxStaticBatchIndices = 49152;
const uint32_t kMaxDynamicBatchVertices = 65536;   // totals stay below
// The entry that opens a batch must be below this count; entries added later may bring the total
// up to exactly this value.
const uint32_t kMaxDynamicBatchIndices = 32000;
const uint32_t kMaxDynamicBatchMeshVertices = 300;
const uint32_t kMaxDynamicBatchVertexChannels = 900;
const uint32_t kTangentChannelBit = 0x20;
// Largest difference per matrix element at which a scaled copy still counts as fitting.
const float kScaledMeshTolerance = 1e-5f;

// The cast holds because InitializeClass registers this handler under MeshRenderer's own class ID.
void HandleMeshRendererTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<MeshRenderer*>(receiver)->OnTransformChangedMessage(int(data.data));
}

// Each step clears the lowest set bit, so the loop runs once per set bit: 1011 becomes 1010, then
// 1000, then 0, which counts 3.
int CountBits(uint32_t mask)
{
    int count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

// The sub-mesh the draws use for a subset index: the last one for an index past it.
const SubMesh& GetSubMeshClamped(const Mesh& mesh, int index)
{
    // Static because callers receive a reference, which must stay valid after the return.
    static const SubMesh kNone;
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return kNone;
    // The sign is tested before the cast, since -1 as an unsigned number would pick the last
    // sub-mesh instead of the first. With three sub-meshes, index 7 gives 2.
    return mesh.GetSubMesh(index < 0 ? 0u : std::min(uint32_t(index), count - 1));
}

// Stays null when the mesh hands out no index array; DrawStaticBatchRun tests for that before it
// batches.
const uint16_t* IndicesOf(const Mesh& mesh)
{
    const uint16_t* indices = nullptr;
    uint32_t count = 0, topologies = 0;
    mesh.GetIndexBufferData(indices, count, topologies);
    return indices;
}

// The cast is unchecked: an entry whose renderer is not a MeshRenderer would be undefined
// behaviour.
MeshRenderer& RendererOf(const BatchInstanceData& entry)
{
    return *static_cast<MeshRenderer*>(entry.renderer);
}

// Zero means "not in a static batch", which is the case without subset indices or without a mesh.
// Renderers that share one combined mesh get the same ID, and that is what lets them be drawn
// together.
int StaticBatchIDOf(MeshRenderer& renderer)
{
    return renderer.GetSubsetIndices().empty() || !renderer.GetCachedMesh() ? 0 : renderer.GetCachedMesh()->GetInstanceID();
}

// The renderer's own property block overrides the material's values for the next draw.
void HandPropertiesToDevice(GfxDevice& device, const BaseRenderer& renderer)
{
    if (const MaterialPropertyBlock* block = renderer.GetCustomProperties())
        SetMaterialProperties(device, *block);
}

// Extra indices a triangle strip counts for in the batch totals: 1 for the first strip and 3 for
// each one after it. Strips of 10 and 8 indices thus count as 11 + 11 = 22.
uint32_t StripExtra(int topology, bool first)
{
    return topology == kTopologyTriangleStrip ? (first ? 1u : 3u) : 0u;
}
}

// The scaled copy together with the scale it was built for, so that GetDrawMesh can tell whether
// the copy still fits.
struct MeshRenderer::ScaledMesh
{
    Matrix4x4f matrix;
    PPtr<Mesh> mesh;
};

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(MeshRenderer, &MeshRenderer::InitializeClass, nullptr, nullptr)

void MeshRenderer::InitializeClass()
{
    // The base class registers a handler for the same message. This one notes a scale change first
    // and then does the base work through OnTransformChanged.
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleMeshRendererTransformChanged, kMessageParamInt);
    RegisterMessageMethod<&MeshRenderer::OnDidModifyMeshBounds>(kOnDidModifyMeshBounds);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete, [](Object* receiver, int, MessageData&) { static_cast<MeshRenderer*>(receiver)->OnDidModifyMeshDelete(); },
        Mesh::kClassID);
    RegisterMessageMethod<&MeshRenderer::OnDidModifyMesh>(kOnDidModifyMesh);
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererMesh), m_MeshNode(this) {}

// The scaled copy belongs to this renderer and goes with it. The node must leave the mesh's user
// list, or the list would keep pointing at a destroyed renderer.
MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::OnLoadedOrCreated(int awakeMode)
{
    Renderer::OnLoadedOrCreated(awakeMode);
    RefreshMesh();
}

void MeshRenderer::Deactivate(int mode)
{
    Renderer::Deactivate(mode);
    FreeScaledMesh();
}

// ---- Mesh and notices

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    RefreshMesh();
}

void MeshRenderer::RefreshMesh()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh)
        return;
    // Only a replaced mesh drops the indices. For the first mesh after loading the cached pointer
    // is still null, and the subset indices read from the scene must survive.
    if (m_CachedMesh)
    {
        // A static batch does not apply to another mesh.
        IndexArray().swap(m_SubsetIndices);
        MarkBoundsDirty();
    }
    // Both flags are needed: the first makes GetDrawMesh look at the scale again, the second makes
    // it rebuild the copy even if the scale is the same.
    m_CheckScaledMesh = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    MarkBoundsDirty();
    // The node must leave the old mesh's user list before it joins the new one; with a null mesh
    // it stays unlinked.
    m_MeshNode.RemoveFromList();
    if (mesh)
        mesh->AddObjectUser(m_MeshNode);
}

// Moving or rotating leaves the scaled copy valid, so only a scale change asks for another check.
void MeshRenderer::OnTransformChangedMessage(int changeFlags)
{
    if (changeFlags & kScaleChanged)
        m_CheckScaledMesh = true;
    OnTransformChanged(changeFlags);
}

void MeshRenderer::OnDidModifyMeshBounds()
{
    m_TransformDirty = true;
    MarkBoundsDirty();
}

// The cached pointer is dropped so that it cannot dangle; GetDrawMesh then answers null and
// nothing is drawn. The reference itself stays, so a later RefreshMesh can resolve it again.
void MeshRenderer::OnDidModifyMeshDelete()
{
    m_CachedMesh = nullptr;
}

void MeshRenderer::OnDidModifyMesh()
{
    // The vertices may differ now, so an unchanged scale is no longer a reason to keep the scaled
    // copy.
    m_MeshChanged = true;
    m_CheckScaledMesh = true;
    m_TransformDirty = true;
    MarkBoundsDirty();
}

// ---- Bounds

void MeshRenderer::ComputeLocalBounds()
{
    AABB& local = m_TransformInfo.localAABB;
    if (!m_CachedMesh)
    {
        local = AABB();
        return;
    }
    const uint32_t subMeshes = m_CachedMesh->GetSubMeshCount();
    // Without subset indices the renderer shows the whole mesh. With them it shows only some
    // sub-meshes of a combined mesh, whose full bounds could be far too large.
    if (m_SubsetIndices.empty() || subMeshes == 0)
    {
        local = m_CachedMesh->GetBounds();
        return;
    }
    // Subset indices past the last sub-mesh name the last, as the draws do.
    auto boundsOf = [&](uint32_t subset) -> const AABB& { return m_CachedMesh->GetSubMesh(std::min(subset, subMeshes - 1)).localAABB; };
    if (m_Materials.size() == 1)
    {
        local = boundsOf(m_SubsetIndices[0]);
        return;
    }
    // Starting from inverted infinities lets the first box replace both corners. Boxes spanning 0
    // to 2 and 5 to 6 on one axis give lo 0 and hi 6, hence centre 3 and extent 3.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (uint32_t subset : m_SubsetIndices)
    {
        const AABB& box = boundsOf(subset);
        const Vector3f boxMin = box.GetMin(), boxMax = box.GetMax();
        lo = Vector3f{std::min(lo.x, boxMin.x), std::min(lo.y, boxMin.y), std::min(lo.z, boxMin.z)};
        hi = Vector3f{std::max(hi.x, boxMax.x), std::max(hi.y, boxMax.y), std::max(hi.z, boxMax.z)};
    }
    local.m_Center = (lo + hi) * 0.5f;
    local.m_Extent = (hi - lo) * 0.5f;
}

void MeshRenderer::SetSubsetIndex(int index, int subset)
{
    Renderer::SetSubsetIndex(index, subset);
    // Once there are subset indices, GetDrawMesh returns an existing copy without checking it, so
    // a copy left here would be drawn in place of the combined mesh.
    FreeScaledMesh();
}

int MeshRenderer::GetStaticBatchIndex() const
{
    // The const_cast only satisfies the helper's parameter type; the helper changes nothing.
    return StaticBatchIDOf(const_cast<MeshRenderer&>(*this));
}

int MeshRenderer::GetMeshBatchKey() const
{
    return m_CachedMesh ? m_CachedMesh->GetMeshID() : 0;
}

// ---- The scaled copy

Mesh* MeshRenderer::GetScaledMesh() const
{
    return m_ScaledMesh ? m_ScaledMesh->mesh.Resolve() : nullptr;
}

// Destroys the copy before the record that refers to it. The record is released even when the mesh
// no longer resolves.
void MeshRenderer::FreeScaledMesh()
{
    if (!m_ScaledMesh)
        return;
    if (Mesh* mesh = m_ScaledMesh->mesh.Resolve())
        DeleteObjectNow(mesh);
    ORBEL_DELETE(m_ScaledMesh, kMemRenderer);
    m_ScaledMesh = nullptr;
}

// Does the costly work only when m_CheckScaledMesh is set, so the batch functions can call it
// several times for the same entry and get the same mesh cheaply.
Mesh* MeshRenderer::GetDrawMesh()
{
    if (!m_CachedMesh)
        return nullptr;
    Mesh* scaled = GetScaledMesh();
    // Members of a static batch skip the scale check and leave the flag set, so the check still
    // happens if the subset indices are dropped later.
    if (!m_CheckScaledMesh || !m_SubsetIndices.empty())
        return scaled ? scaled : m_CachedMesh;
    m_CheckScaledMesh = false;
    Transform* transform = GetEffectiveTransform();
    if (!transform)
        return m_CachedMesh;
    Matrix4x4f matrix, scale;
    float uniformScale = 1.0f;
    const int type = transform->CalculateTransformMatrixAndType(matrix, scale, uniformScale);
    // Uniform scale needs no copy, and a mesh without vertices in memory offers nothing to
    // transform. Any earlier copy is released.
    if (!(type & kNonUniformScaleTransform) || m_CachedMesh->GetVertexCount() == 0)
    {
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // The flag may have been raised although the scale ended up as it was; comparing the matrices
    // avoids a needless rebuild. An element off by 0.000005 passes, one off by 0.00002 does not.
    if (scaled && !m_MeshChanged)
    {
        bool same = true;
        for (int i = 0; i < 16 && same; ++i)
            same = std::fabs(m_ScaledMesh->matrix[i] - scale[i]) < kScaledMeshTolerance;
        if (same)
            return scaled;
    }
    if (!scaled)
    {
        // The record can outlive its mesh, in which case it is reused for the new one.
        if (!m_ScaledMesh)
            m_ScaledMesh = ORBEL_NEW(ScaledMesh, kMemRenderer)();
        scaled = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        if (!scaled)
            return m_CachedMesh;
        scaled->SetHideFlags(kOrphanHideFlags);
        m_ScaledMesh->mesh = PPtr<Mesh>(scaled);
    }
    m_MeshChanged = false;
    m_ScaledMesh->matrix = scale;
    // The scale goes into the vertices here because UpdateMatrixAndBounds takes it out of the
    // world matrix; together they apply it once.
    scaled->CopyTransformed(*m_CachedMesh, scale);
    return scaled;
}

// ---- Drawing

void MeshRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    Mesh* mesh = GetDrawMesh();
    if (!mesh)
        return;
    // Hands over the property block only. The world matrix is not set here, unlike in
    // DrawQueueRunOneByOne.
    HandPropertiesToDevice(GetGfxDevice(), *this);
    DrawMeshSubmesh(channels, *mesh, subsetIndex);
}

// The vertex count is the sub-mesh's, so a small part of a large mesh can still qualify.
bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetTotalIndexCount() == 0 || vertexCount > kMaxDynamicBatchMeshVertices)
        return false;
    // The batch copies vertices from memory: a mesh whose vertices live only on the device
    // is drawn on its own.
    if (mesh.GetVertexCount() == 0)
        return false;
    // Counts the channels asked for, whether or not the mesh has them. 300 vertices with 3
    // channels make 900 and pass; with 4 channels the most is 225 vertices.
    return vertexCount * uint32_t(CountBits(channelMask)) <= kMaxDynamicBatchVertexChannels;
}

namespace
{
// What every step of drawing one queue run shares.
struct QueueRun
{
    const BatchInstanceData* entries;
    int count;
    const VertexChannelBinding& channels;
    GfxDevice& device;
    // The device's inverse scale from before the run, put back for single draws because a dynamic
    // batch overwrites it.
    float savedInverseScale;
    uint32_t channelMask;
    const BaseRenderer& first;
};

// The entries [from, to) each drawn on its own.
void DrawQueueRunOneByOne(const QueueRun& run, int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        Mesh* mesh = RendererOf(run.entries[i]).GetDrawMesh();
        VBO* vbo = mesh ? mesh->GetSharedVBO(run.channelMask) : nullptr;
        if (!vbo)
            continue;
        // Block and inverse scale are set again for each draw: the block holds for the next draw
        // only, and an earlier dynamic batch leaves the inverse scale at 1.
        HandPropertiesToDevice(run.device, run.first);
        run.device.SetInverseScale(run.savedInverseScale);
        run.device.SetWorldMatrixAndType(run.entries[i].xform, run.entries[i].xformType);
        DrawVBOSubmesh(*vbo, *mesh, run.channels, run.entries[i].subsetIndex);
    }
}

// The entries from p on that share the static batch, its vertex buffer, topology and channels,
// drawn as one static batch (or one by one when fewer than two or without indices); answers the
// first entry after them.
int DrawStaticBatchRun(const QueueRun& run, int p, Mesh& mesh, VBO& vbo, int staticID, int topology, uint32_t available,
                       uint32_t indexTotal)
{
    const BatchInstanceData& entry = run.entries[p];
    const int type = entry.xformType;
    int q = p + 1;
    for (; q < run.count; ++q)
    {
        MeshRenderer& other = RendererOf(run.entries[q]);
        // The cheap comparisons come first, so GetDrawMesh runs only for entries that could join.
        Mesh* otherMesh = run.entries[q].xformType == type && StaticBatchIDOf(other) == staticID ? other.GetDrawMesh() : nullptr;
        if (!otherMesh)
            break;
        const SubMesh& otherSub = GetSubMeshClamped(*otherMesh, run.entries[q].subsetIndex);
        // The batch is drawn from one vertex buffer with one topology and channel set, so a
        // difference in any of them ends it.
        if (otherSub.topology != topology || otherMesh->GetSharedVBO(run.channelMask) != &vbo ||
            (otherMesh->GetAvailableChannels() & run.channelMask) != available)
            break;
        // With 40000 triangle indices gathered, a sub-mesh of 10000 would make 50000 and exceed
        // 49152; it then opens the next batch.
        const uint32_t added = otherSub.indexCount + StripExtra(topology, false);
        if (indexTotal + added > kMaxStaticBatchIndices)
            break;
        indexTotal += added;
    }
    // One index array serves the whole batch, since an equal static ID means the same cached mesh.
    const uint16_t* indices = IndicesOf(mesh);
    if (q - p >= 2 && indices)
    {
        run.device.BeginStaticBatching(run.channels, topology);
        for (int i = p; i < q; ++i)
        {
            const SubMesh& sub = GetSubMeshClamped(*RendererOf(run.entries[i]).GetDrawMesh(), run.entries[i].subsetIndex);
            run.device.StaticBatchMesh(sub.firstVertex, sub.vertexCount, indices, sub.firstByte, sub.indexCount);
        }
        // The first entry's matrix is used for all. This relies on the entries sharing a static
        // batch root, from which renderers with subset indices take their matrix.
        run.device.EndStaticBatching(vbo, entry.xform, type);
        mesh.SetDeviceCacheHandle(run.device.GetGeometryCacheHandle());
    }
    else
        DrawQueueRunOneByOne(run, p, q);
    return q;
}

// The entries from p on that can be batched with it on the fly, drawn as one dynamic batch (or
// one by one when fewer than two, when the device batches no tangents or refuses the batch);
// answers the first entry after them.
int DrawDynamicBatchRun(const QueueRun& run, int p, const SubMesh& subMesh, uint32_t available, uint32_t indexTotal)
{
    const int type = run.entries[p].xformType;
    const int topology = subMesh.topology;
    uint32_t vertexTotal = subMesh.vertexCount;
    int q = p + 1;
    for (; q < run.count; ++q)
    {
        MeshRenderer& other = RendererOf(run.entries[q]);
        Mesh* otherMesh = run.entries[q].xformType == type && StaticBatchIDOf(other) == 0 ? other.GetDrawMesh() : nullptr;
        if (!otherMesh)
            break;
        const SubMesh& otherSub = GetSubMeshClamped(*otherMesh, run.entries[q].subsetIndex);
        if (otherSub.topology != topology || !CanDynamicBatch(*otherMesh, run.channelMask, otherSub.vertexCount))
            break;
        const uint32_t addedIndices = otherSub.indexCount + StripExtra(topology, false);
        // The vertex test uses >=, so a batch holds at most 65535 vertices and 16-bit indices can
        // reach each one.
        if (vertexTotal + otherSub.vertexCount >= kMaxDynamicBatchVertices || indexTotal + addedIndices > kMaxDynamicBatchIndices)
            break;
        if (!otherMesh->GetSharedVBO(run.channelMask) || (otherMesh->GetAvailableChannels() & run.channelMask) != available)
            break;
        vertexTotal += otherSub.vertexCount;
        indexTotal += addedIndices;
    }
    // With no vertices or no indices there is nothing to draw, but the entries still count as
    // handled.
    if (vertexTotal == 0 || indexTotal == 0)
        return q;
    if (q - p < 2 || (gGraphicsCaps.noDynamicBatchingWithTangents && (run.channelMask & kTangentChannelBit)))
    {
        DrawQueueRunOneByOne(run, p, q);
        return q;
    }
    void* handle = run.device.GetGeometryCacheHandle();
    if (!run.device.BeginDynamicBatching(run.channels, available, vertexTotal, indexTotal, topology))
    {
        DrawQueueRunOneByOne(run, p, q);
        return q;
    }
    // Entries go in between BeginDynamicBatching and EndDynamicBatching, each with its own matrix,
    // so objects in different places share one draw.
    for (int i = p; i < q; ++i)
    {
        Mesh* batched = RendererOf(run.entries[i]).GetDrawMesh();
        const SubMesh& sub = GetSubMeshClamped(*batched, run.entries[i].subsetIndex);
        batched->SetDeviceCacheHandle(handle);
        run.device.DynamicBatchMesh(run.entries[i].xform, batched->GetVertexData(), sub.firstVertex, sub.vertexCount, IndicesOf(*batched),
                                    sub.firstByte, sub.indexCount);
    }
    run.device.SetInverseScale(1.0f);
    // The vertices are scaled already: uniform scale becomes "renormalise normals".
    int endType = run.entries[q - 1].xformType;
    if (endType & kUniformScaleTransform)
        endType = (endType & ~3) | kNonUniformScaleTransform;
    run.device.EndDynamicBatching(endType);
    return q;
}
} // namespace

void MeshRenderer::DrawQueueRun(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels)
{
    if (!entries || count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Read before anything is drawn, as a dynamic batch changes this value.
    const float savedInverseScale = device.GetBuiltinValues().objectVector[3];
    const uint32_t channelMask = channels.sourceMask;
    const BuildSettings* settings = GetBuildSettingsPtr();
    const bool dynamicBatching = settings ? settings->enableDynamicBatching : true;
    // The render loop runs together only entries whose property blocks hash alike: the first
    // entry's block stands for the run.
    const BaseRenderer& first = *entries[0].renderer;
    HandPropertiesToDevice(device, first);
    const QueueRun run{entries, count, channels, device, savedInverseScale, channelMask, first};

    // Each pass moves p forward by at least one, since the batch functions return p + 1 or more;
    // the loop therefore ends.
    int p = 0;
    while (p < count)
    {
        const BatchInstanceData& entry = entries[p];
        MeshRenderer& renderer = RendererOf(entry);
        Mesh* mesh = renderer.GetDrawMesh();
        VBO* vbo = mesh ? mesh->GetSharedVBO(channelMask) : nullptr;
        if (!vbo)
        {
            ++p;
            continue;
        }
        const int staticID = StaticBatchIDOf(renderer);
        const uint32_t available = mesh->GetAvailableChannels() & channelMask;
        const SubMesh& subMesh = GetSubMeshClamped(*mesh, entry.subsetIndex);
        const int topology = subMesh.topology;
        const uint32_t indexTotal = subMesh.indexCount + StripExtra(topology, true);
        // Static batches are tried first and do not depend on the dynamic batching setting. Line
        // strips stay out of dynamic batches, as joining two would draw a line between them.
        if (staticID != 0)
            p = DrawStaticBatchRun(run, p, *mesh, *vbo, staticID, topology, available, indexTotal);
        else if (dynamicBatching && topology != kTopologyLineStrip && CanDynamicBatch(*mesh, channelMask, subMesh.vertexCount) &&
                 indexTotal < kMaxDynamicBatchIndices)
            p = DrawDynamicBatchRun(run, p, subMesh, available, indexTotal);
        else
        {
            DrawQueueRunOneByOne(run, p, p + 1);
            ++p;
        }
    }
}
