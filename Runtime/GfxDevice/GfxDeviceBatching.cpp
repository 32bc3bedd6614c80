// Batching and CPU skinning jobs, once for every device.
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/BatchGeometry.h"
#include "GfxDevice/DeviceBatching.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Math/VertexChannels.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/JobScheduler.h"

#include <algorithm>
#include <vector>

namespace
{
// The static batch's index scratch: 49152 indices.
const size_t kStaticBatchIndices = 0x18000 / 2;

// Holds what one static batch gathers between BeginStaticBatching and EndStaticBatching. The
// scratch outlives the batch: the first BeginStaticBatching allocates it, later ones use it again,
// and only ReleaseBatchingMemory frees it. lowest and highest bound the vertices the meshes use,
// with highest one past the last.
struct StaticBatchState
{
    bool open = false;
    uint64_t start = 0;
    VertexChannelBinding binding;
    size_t indexCount = 0;
    uint32_t vertexCount = 0;
    int meshes = 0;
    uint32_t lowest = 0;
    uint32_t highest = 0;
    int topology = 0;
    uint16_t* scratch = nullptr;
};

// The vertex and index pointers lead into the chunk reserved from the DynamicVBO and are not owned
// here. The two written counts mark the end of the accepted meshes, so data written beyond them is
// overwritten by the next mesh.
struct DynamicBatchState
{
    bool open = false;
    uint64_t start = 0;
    VertexChannelBinding binding;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t maxVertices = 0;
    uint32_t maxIndices = 0;
    uint8_t* vertices = nullptr;
    uint16_t* indices = nullptr;
    uint32_t verticesWritten = 0;
    uint32_t indicesWritten = 0;
    int meshes = 0;
    int topology = 0;
};

// The info is borrowed from the caller of SkinMesh and is read again in EndSkinning, so it has to
// live until then. output is null for a mesh without a VBO.
struct SkinJob
{
    const SkinMeshInfo* info;
    VBO* vbo;
    void* output;
};

StaticBatchState g_Static;
DynamicBatchState g_Dynamic;
const SkinningRoutines* g_SkinRoutines = nullptr;
JobScheduler* g_SkinScheduler = nullptr;
std::vector<SkinJob> g_SkinJobs;
// Remembers which scheduler reserved the open group, so that SetSkinningJobScheduler called in
// between cannot send the group number to another one.
JobScheduler* g_SkinGroupScheduler = nullptr;
int g_SkinGroup = -1;

// A result of -1 makes BeginDynamicBatching refuse the topology.
int ChunkModeOfTopology(int topology)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return kDrawIndexedTriangles;
        case kPrimitiveTriangleStrip: return kDrawIndexedTriangleStrip;
        case kPrimitiveQuads: return kDrawIndexedQuads;
        case kPrimitiveLines: return kDrawIndexedLines;
        case kPrimitiveLineStrip: return kDrawIndexedTriangles;   // no chunk mode draws line strips
        case kPrimitivePoints: return kDrawIndexedPoints;
        default: return -1;
    }
}

// Runs on a job thread or directly in SkinMesh. The routines are not tested here because SkinMesh
// has done so, which means they must stay set until EndSkinning.
int RunSkinMeshJob(void* data)
{
    const SkinJob& job = *static_cast<const SkinJob*>(data);
    g_SkinRoutines->skinMesh(*job.info, job.output);
    return 0;
}

void ReleaseSkinScratchOf(const SkinMeshInfo& info)
{
    if (g_SkinRoutines && g_SkinRoutines->releaseSkinScratch)
        g_SkinRoutines->releaseSkinScratch(info);
}

// The mesh's indices as the batch draws them: quads become two triangles each.
const uint16_t* BatchListIndices(int topology, const uint16_t* indices, uint32_t& count, std::vector<uint16_t>& converted)
{
    // Only quads touch the converted vector and the count. The returned pointer may lead into that
    // vector, so the caller has to keep it alive and unchanged while it reads the list.
    if (topology != kPrimitiveQuads)
        return indices;
    // Indices beyond the last whole quad are dropped: a count of 10 gives 2 quads, hence 12 list
    // indices, or 24 bytes at 12 bytes per quad.
    const int quads = int(count / 4);
    converted.resize(size_t(quads) * 6 + 1);
    QuadsToTriangles(converted.data(), size_t(quads) * 12, indices, quads);
    count = uint32_t(quads) * 6;
    return converted.data();
}

// The time runs from the Begin call to this one, so it covers both building and drawing. The clamp
// matters for short strips, where GetPrimitiveCount goes below zero: one index gives -1.
void AddBatchStatistics(GfxDeviceStats& stats, uint64_t start, int meshes, int topology, size_t indexCount, uint32_t vertexCount)
{
    ++stats.batches;
    stats.batchedDrawCalls += meshes;
    stats.batchTime += GetTicks() - start;
    stats.batchedTriangles += std::max(GetPrimitiveCount(topology, int(indexCount)), 0);
    stats.batchedVertices += vertexCount;
}
}

// Only the pointer is kept, so the routines must outlive all skinning done with them.
void SetSkinningRoutines(const SkinningRoutines* routines) { g_SkinRoutines = routines; }
void SetSkinningJobScheduler(JobScheduler* scheduler) { g_SkinScheduler = scheduler; }

void ReleaseBatchingMemory()
{
    if (g_Static.scratch)
        ORBEL_FREE(kMemBatchedGeometry, g_Static.scratch);
    // Resetting the whole state also clears the scratch pointer, so the next BeginStaticBatching
    // allocates anew. An open batch of either kind is dropped undrawn. The dynamic pointers are
    // just forgotten, since their memory belongs to the chunk.
    g_Static = StaticBatchState();
    g_Dynamic = DynamicBatchState();
}

void GfxDevice::BeginSkinning(int maxSkinCount)
{
    // A skinning pass that was left open is finished first, because clearing the records below
    // would pull them away from jobs still using them and leave their streams locked.
    if (g_SkinGroup >= 0 || !g_SkinJobs.empty())
        EndSkinning();
    g_SkinJobs.clear();
    // All the room is made before the first job starts. If the vector grew later, its records
    // would move while jobs hold their addresses.
    g_SkinJobs.reserve(size_t(std::max(maxSkinCount, 0)));
    if (maxSkinCount <= 0)
        return;
    if (!g_SkinScheduler)
        CreateJobScheduler();
    g_SkinGroupScheduler = g_SkinScheduler ? g_SkinScheduler : &GetJobScheduler();
    g_SkinGroup = g_SkinGroupScheduler->ReserveGroup(maxSkinCount);
}

// Queues one mesh and returns true once it is queued or already skinned. Its output may be read
// only after EndSkinning, which unlocks the stream. Once the routines are known to exist, the skin
// scratch is released on every path: here on failure, otherwise in EndSkinning.
bool GfxDevice::SkinMesh(const SkinMeshInfo& skin, VBO* vbo)
{
    if (!g_SkinRoutines || !g_SkinRoutines->skinMesh)
    {
        ErrorString("CPU skinning is not available");
        return false;
    }
    // Records are handed to the jobs by address: no more than BeginSkinning made room for.
    if (g_SkinJobs.size() >= g_SkinJobs.capacity())
    {
        ErrorString("More meshes skinned than BeginSkinning reserved");
        ReleaseSkinScratchOf(skin);
        return false;
    }
    // The stream is locked here, on the calling thread, and stays locked while the job writes to
    // it. Without a VBO the routine is handed a null output.
    void* output = nullptr;
    if (vbo)
    {
        VertexStreamData stream;
        if (!vbo->LockStream(stream, 0))
        {
            ReleaseSkinScratchOf(skin);
            return false;
        }
        output = stream.buffer;
    }
    g_SkinJobs.push_back(SkinJob{&skin, vbo, output});
    SkinJob* job = &g_SkinJobs.back();
    // Without a job group the mesh is skinned at once.
    if (g_SkinGroup < 0 || !g_SkinGroupScheduler->AddJobToGroup(g_SkinGroup, RunSkinMeshJob, job, nullptr))
        RunSkinMeshJob(job);
    return true;
}

void GfxDevice::EndSkinning()
{
    // The group has to be finished before the loop, since its jobs write into the locked streams
    // and use the skin scratch that the loop gives back.
    if (g_SkinGroup >= 0)
        g_SkinGroupScheduler->FinishGroup(g_SkinGroup);
    g_SkinGroup = -1;
    for (const SkinJob& job : g_SkinJobs)
    {
        if (job.vbo)
            job.vbo->UnlockStream(0);
        ReleaseSkinScratchOf(*job.info);
    }
    // clear() keeps the vector's capacity, and BeginSkinning takes the empty vector as a sign that
    // no pass is open.
    g_SkinJobs.clear();
}

void GfxDevice::BeginStaticBatching(const VertexChannelBinding& channels, int topology)
{
    if (!g_Static.scratch)
        g_Static.scratch = static_cast<uint16_t*>(ORBEL_MALLOC_ALIGNED(kMemBatchedGeometry, kStaticBatchIndices * 2, 32));
    g_Static.start = GetTicks();
    g_Static.binding = channels;
    g_Static.indexCount = 0;
    g_Static.vertexCount = 0;
    g_Static.meshes = 0;
    // Starts at the largest value, so that the first mesh's firstVertex replaces it in the minum
    // taken by StaticBatchMesh.
    g_Static.lowest = ~0u;
    g_Static.highest = 0;
    g_Static.topology = topology;
    g_Static.open = true;
}

// Appends the mesh's indices without moving them, as they already address the VBO that
// EndStaticBatching draws from. Returns the number of meshes in the batch, so an unchanged number
// tells the caller that this one was left out.
int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!g_Static.open)
    {
        ErrorString("Static batch mesh outside a static batch");
        return 0;
    }
    const bool strip = g_Static.topology == kPrimitiveTriangleStrip;
    // The space needed depends on what is already in the batch, because strips have to be joined.
    // The test comes before any change, so a mesh that does not fit leaves the batch as it was.
    if (!indices || g_Static.indexCount + BatchIndicesNeeded(indexCount, strip, g_Static.indexCount) > kStaticBatchIndices)
    {
        ErrorStringMsg("Static batch is full: a mesh of %u indices is left out", indexCount);
        return g_Static.meshes;
    }
    // The sum counts the vertices of the meshes, not the span between them: ranges 0 to 100 and
    // 400 to 450 give 150 vertices, lowest 0 and highest 450.
    g_Static.vertexCount += vertexCount;
    g_Static.lowest = std::min(g_Static.lowest, firstVertex);
    g_Static.highest = std::max(g_Static.highest, firstVertex + vertexCount);
    // The offset is in bytes and the indices are 16-bit, so byte 24 is index 12.
    AppendBatchIndices(g_Static.scratch, g_Static.indexCount, indices + firstIndexByte / 2, indexCount, strip);
    return ++g_Static.meshes;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType)
{
    if (!g_Static.open)
    {
        ErrorString("Static batch ended without being begun");
        return;
    }
    // Closed before the empty test, so a batch without indices also ends properly; it sets no
    // matrix, draws nothing and adds no statistics.
    g_Static.open = false;
    if (g_Static.indexCount == 0)
        return;
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawWithIndices(g_Static.binding, g_Static.scratch, uint32_t(g_Static.indexCount), g_Static.topology, g_Static.lowest, g_Static.highest,
                        g_Static.vertexCount);
    AddBatchStatistics(m_FrameStats, g_Static.start, g_Static.meshes, g_Static.topology, g_Static.indexCount, g_Static.vertexCount);
}

bool GfxDevice::BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                                     int topology)
{
    // Cleared first and set again only at the very end, so that after any failure below the mesh
    // and sprite calls refuse their input.
    g_Dynamic.open = false;
    const int mode = ChunkModeOfTopology(topology);
    DynamicVBO* chunk = GetDynamicVBO();
    if (mode < 0 || !chunk)
    {
        ErrorStringMsg("Dynamic batch of topology %d cannot be drawn", topology);
        return false;
    }
    g_Dynamic.start = GetTicks();
    g_Dynamic.binding = channels;
    g_Dynamic.channelMask = channelMask & kVertexChannelMaskAll;
    g_Dynamic.stride = DynamicVBO::GetChunkVertexSize(g_Dynamic.channelMask);
    g_Dynamic.maxVertices = maxVertices;
    // The chunk stores quads as triangles, so room for 40 quad indices becomes 10 * 6 = 60 list
    // indices. Later room checks count in the same converted unit.
    g_Dynamic.maxIndices = topology == kPrimitiveQuads ? (maxIndices / 4) * 6 : maxIndices;
    g_Dynamic.verticesWritten = g_Dynamic.indicesWritten = 0;
    g_Dynamic.meshes = 0;
    g_Dynamic.topology = topology;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!chunk->ReserveChunk(g_Dynamic.channelMask, maxVertices, g_Dynamic.maxIndices, mode, &vertices, &indices) || !vertices || !indices)
        return false;
    g_Dynamic.vertices = static_cast<uint8_t*>(vertices);
    g_Dynamic.indices = static_cast<uint16_t*>(indices);
    g_Dynamic.open = true;
    return true;
}

namespace
{
// Whether a mesh of so many vertices and (list) indices has room in the open dynamic batch.
bool HasDynamicBatchRoom(uint32_t vertexCount, uint32_t indexCount)
{
    const bool strip = g_Dynamic.topology == kPrimitiveTriangleStrip;
    // The sum is taken in 64 bits, so a huge vertexCount cannot wrap around and seem to fit.
    if (uint64_t(g_Dynamic.verticesWritten) + vertexCount > g_Dynamic.maxVertices ||
        g_Dynamic.indicesWritten + BatchIndicesNeeded(indexCount, strip, g_Dynamic.indicesWritten) > g_Dynamic.maxIndices)
    {
        ErrorStringMsg("Dynamic batch is full: a mesh of %u vertices and %u indices is left out", vertexCount, indexCount);
        return false;
    }
    return true;
}

// The first index outside the mesh's vertex range, reported; false when there is one (the
// chunk's vertices are only those of its meshes).
bool IndicesInMeshRange(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    // One unsigned comparison checks both ends. With firstVertex 10, index 5 gives 5 - 10, which
    // wraps to 4294967291 and so exceeds any vertexCount the mesh could have there.
    for (uint32_t i = 0; i < indexCount; ++i)
        if (uint32_t(indices[i] - firstVertex) >= vertexCount)
        {
            ErrorStringMsg("Batched mesh refused: index %u is outside its vertices %u to %u", unsigned(indices[i]), firstVertex,
                           firstVertex + vertexCount);
            return false;
        }
    return true;
}

// Whether a mesh fits the open dynamic batch: room for it, and every index in its vertex range.
bool FitsDynamicBatch(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    return HasDynamicBatchRoom(vertexCount, indexCount) && IndicesInMeshRange(firstVertex, vertexCount, indices, indexCount);
}

// A list mesh's indices written after the batch's, moved onto its vertices there, checked in the
// same pass; answers whether all lay in the mesh's vertex range. They count only once the
// caller adds them to the batch, so a refused mesh leaves nothing behind.
bool WriteDynamicBatchListIndices(const uint16_t* indices, uint32_t indexCount, uint32_t firstVertex, uint32_t vertexCount)
{
    uint16_t* out = g_Dynamic.indices + g_Dynamic.indicesWritten;
    // The 16-bit offset may wrap, and the addition below wraps back. With 10 vertices written and
    // firstVertex 100 it is 65446, and index 103 becomes 65549 - 65536 = 13, the fourth vertex of
    // the mesh in the chunk.
    const uint16_t offset = uint16_t(g_Dynamic.verticesWritten - firstVertex);
    bool outside = false;
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        outside |= uint32_t(indices[i] - firstVertex) >= vertexCount;
        out[i] = uint16_t(indices[i] + offset);
    }
    // The second pass runs only when something was outside, to find and report the first such
    // index. The loop above stays free of branches.
    return !outside || IndicesInMeshRange(firstVertex, vertexCount, indices, indexCount);
}
}

// Adds one mesh to the open chunk: indices are converted and checked, vertices are copied with the
// matrix, and only then do the counts advance. Each refusal returns the old mesh count and leaves
// the counts alone.
int GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex, uint32_t vertexCount,
                                const uint16_t* indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!g_Dynamic.open || !indices)
    {
        ErrorString("Dynamic batch mesh outside a dynamic batch");
        return g_Dynamic.meshes;
    }
    std::vector<uint16_t> converted;
    // Converts before the room check, because indexCount is updated by reference and must be in
    // list units when it is compared with maxIndices.
    const uint16_t* list = BatchListIndices(g_Dynamic.topology, indices + firstIndexByte / 2, indexCount, converted);
    const bool strip = g_Dynamic.topology == kPrimitiveTriangleStrip;
    if (!HasDynamicBatchRoom(vertexCount, indexCount))
        return g_Dynamic.meshes;
    // Lists are checked while they are written; strips, whose joins read what is written, first.
    if (strip ? !IndicesInMeshRange(firstVertex, vertexCount, list, indexCount)
              : !WriteDynamicBatchListIndices(list, indexCount, firstVertex, vertexCount))
        return g_Dynamic.meshes;
    uint8_t* destination = g_Dynamic.vertices + size_t(g_Dynamic.verticesWritten) * g_Dynamic.stride;
    // A result of 0 from the copy refuses the mesh, so an empty mesh skips the call instead of
    // being mistaken for a failure.
    if (vertexCount > 0 && CopyBatchVertices(destination, vertices, g_Dynamic.channelMask, firstVertex, vertexCount, matrix) == 0)
        return g_Dynamic.meshes;
    // Lists are already in place and just need counting. Strips are written here, and must be
    // before verticesWritten advances, since its old value is where this mesh's vertices start.
    g_Dynamic.indicesWritten += strip ? uint32_t(AppendOffsetBatchIndices(g_Dynamic.indices, g_Dynamic.indicesWritten, list, indexCount,
                                                                          firstVertex, g_Dynamic.verticesWritten, true))
                                      : indexCount;
    g_Dynamic.verticesWritten += vertexCount;
    return ++g_Dynamic.meshes;
}

int GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const void* spriteVertices, uint32_t vertexCount, const uint16_t* indices,
                                  uint32_t indexCount, const ColorRGBA32& color)
{
    if (!g_Dynamic.open || !spriteVertices || !indices || g_Dynamic.topology != kPrimitiveTriangles)
    {
        ErrorString("Dynamic batch sprite outside a dynamic batch of triangles");
        return g_Dynamic.meshes;
    }
    // Sprite indices count from the sprite's own first vertex, hence the 0. The whole check is
    // done before the geometry is written.
    if (!FitsDynamicBatch(0, vertexCount, indices, indexCount))
        return g_Dynamic.meshes;
    uint8_t* destination = g_Dynamic.vertices + size_t(g_Dynamic.verticesWritten) * g_Dynamic.stride;
    if (!BatchSpriteGeometry(destination, g_Dynamic.indices + g_Dynamic.indicesWritten, g_Dynamic.channelMask, matrix, spriteVertices,
                             vertexCount, indices, indexCount, color.GetUInt32(), g_Dynamic.verticesWritten))
        return g_Dynamic.meshes;
    g_Dynamic.verticesWritten += vertexCount;
    g_Dynamic.indicesWritten += indexCount;
    return ++g_Dynamic.meshes;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    if (!g_Dynamic.open)
    {
        ErrorString("Dynamic batch ended without being begun");
        return;
    }
    g_Dynamic.open = false;
    DynamicVBO* chunk = GetDynamicVBO();
    chunk->CommitChunk(g_Dynamic.verticesWritten, g_Dynamic.indicesWritten);
    // Each mesh's matrix was handed over when its vertices were copied, so the chunk is drawn with
    // identity; a mesh matrix here would be applied a second time.
    SetWorldMatrixAndType(Matrix4x4f().SetIdentity(), transformType);
    chunk->DrawCommittedChunk(g_Dynamic.binding);
    // Quads were turned into triangles on the way in.
    const int topology = g_Dynamic.topology == kPrimitiveQuads ? int(kPrimitiveTriangles) : g_Dynamic.topology;
    // Two quads were stored as 12 indices. Counted as triangles they give 12 / 3 = 4, while the
    // quad rule would give (12 / 4) * 2 = 6.
    AddBatchStatistics(m_FrameStats, g_Dynamic.start, g_Dynamic.meshes, topology, g_Dynamic.indicesWritten, g_Dynamic.verticesWritten);
}
