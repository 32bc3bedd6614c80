// Mesh particles: the particle renderer's cache of up to four single-sub-mesh meshes with their
// triangle lists, and the drawing of one chosen mesh at every particle.
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemRenderer.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "Meshes/Mesh.h"
#include "Meshes/TriangleStrips.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

namespace
{
// Tested before a particle is added, so a chunk may pass this limit by one mesh's list. The vertex
// limit is tested with the new particle included, since a 16-bit index reaches no further than
// vertex 65535.
const uint32_t kMeshChunkIndexLimit = 32000;
const uint32_t kMeshChunkVertexLimit = 65536;

// A usable cached mesh's channels, read once per draw; absent channels take their defaults.
struct ParticleMeshSource
{
    uint32_t vertexCount = 0;
    // Borrowed from the renderer's m_CachedIndices, so it is valid only while the cache stays
    // untouched.
    const dynamic_array<uint16_t>* indices = nullptr;
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uvs;
};

// Fills each array to the full vertex count, with defaults first where a channel may be absent, so
// the draw loop can index them without testing channels. The white default leaves the particle's
// colour as it is in MeshTintChannel.
void ReadParticleMesh(const Mesh& mesh, const dynamic_array<uint16_t>& indices, ParticleMeshSource& out)
{
    const VertexData& vertexData = mesh.GetVertexData();
    const uint32_t n = mesh.GetVertexCount();
    out.vertexCount = n;
    out.indices = &indices;
    out.positions.resize(n);
    mesh.GetVertices(out.positions.data());
    out.normals.assign(n, Vector3f{0, 0, 0});
    if (vertexData.HasChannel(kShaderChannelNormal))
        mesh.GetNormals(out.normals.data());
    out.tangents.assign(n, Vector4f{0, 0, 0, 0});
    if (vertexData.HasChannel(kShaderChannelTangent))
        mesh.GetTangents(out.tangents.data());
    out.colors.assign(n, ColorRGBA32{255, 255, 255, 255});
    if (vertexData.HasChannel(kShaderChannelColor))
        mesh.GetColors32(out.colors.data());
    out.uvs.assign(n, Vector2f{0, 0});
    if (vertexData.HasChannel(kShaderChannelTexCoord0))
        mesh.GetUv(0, out.uvs.data());
}

// The mesh a particle shows, the same every frame; -1 when its value picks none.
int ChooseParticleMesh(uint32_t seed, int usable)
{
    // Splits 0 to 1 into equal parts, one per mesh. With three meshes, 0.5 lies between 0.333 and
    // 0.667 and picks mesh 1. A value on a shared border takes the lower mesh, as the first match
    // wins.
    const float x = ParticleRandomFloat(seed, kParticleRandomMeshChoice);
    const float step = 1.0f / float(usable);
    for (int k = 0; k < usable; ++k)
        if (step * float(k) <= x && x <= step * float(k + 1))
            return k;
    return -1;
}

uint8_t MeshTintChannel(uint8_t particle, uint8_t mesh)
{
    // Adding 1 lets a mesh value of 255 keep the particle's value exactly: 200 * 256 >> 8 is 200.
    // A mesh value of 127 gives 200 * 128 >> 8 = 100, and 0 gives 0.
    return uint8_t((uint32_t(particle) * (uint32_t(mesh) + 1u)) >> 8);
}

// The largest index of the list, or -1 for an empty one.
int32_t LargestIndex(const dynamic_array<uint16_t>& indices)
{
    int32_t largest = -1;
    for (uint16_t index : indices)
        largest = std::max(largest, int32_t(index));
    return largest;
}
} // namespace

void ParticleSystemRenderer::ClearMeshCache()
{
    for (int j = 0; j < kMeshSlots; ++j)
    {
        // The node has to leave the old mesh's list before RefreshMeshCache links the same node to
        // another mesh.
        m_MeshUserNodes[j].RemoveFromList();
        m_CachedMeshes[j] = nullptr;
        m_CachedIndices[j].ClearAndFreeStorage();
    }
}

// Rebuilds the cache from the assigned meshes and packs the accepted ones to the front. If slot 0
// is empty, slot 1 holds a mesh with two sub-meshes and slot 2 is usable, the mesh of slot 2 lands
// in cache slot 0.
void ParticleSystemRenderer::RefreshMeshCache()
{
    ClearMeshCache();
    int accepted = 0;
    for (int j = 0; j < kMeshSlots; ++j)
    {
        Mesh* mesh = m_Mesh[j].Resolve();
        if (!mesh || mesh->GetSubMeshCount() != 1)
            continue;
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        const uint16_t* source = mesh->GetSubMeshIndexPointer(0);
        dynamic_array<uint16_t>& indices = m_CachedIndices[accepted];
        indices.clear();
        // Indices that do not fill a whole triangle are dropped: 11 become 9.
        if (source && subMesh.topology == kTopologyTriangles)
            indices.assign(source, source + subMesh.indexCount - subMesh.indexCount % 3);
        else if (source && subMesh.topology == kTopologyTriangleStrip)
        {
            // Room is made for the counted triangles, then the list is cut to what the conversion
            // reports as written. The max with 0 keeps a negative result from turning into a huge
            // unsigned size.
            indices.resize_uninitialized(uint32_t(std::max(CountTrianglesInStrip(source, int(subMesh.indexCount)), 0)) * 3);
            const int written = indices.empty() ? 0 : ConvertStripToTriangleList(source, int(subMesh.indexCount), indices.data());
            indices.resize_uninitialized(uint32_t(std::max(written, 0)));
        }
        // An index past the vertices would read beyond them: such a mesh is left out.
        if (LargestIndex(indices) >= int32_t(mesh->GetVertexCount()))
        {
            indices.ClearAndFreeStorage();
            continue;
        }
        m_CachedMeshes[accepted] = mesh;
        // The node stays linked until ClearMeshCache or OnDidModifyMeshDelete takes it out.
        mesh->AddObjectUser(m_MeshUserNodes[accepted]);
        ++accepted;
    }
}

// Drops the raw pointer to the mesh. The loop runs on after a match, because one mesh may sit in
// several slots, and the null test keeps empty slots from matching. The slot's index list stays
// behind, but drawing stops at the null pointer before using it.
void ParticleSystemRenderer::OnDidModifyMeshDelete(Mesh* mesh)
{
    for (int j = 0; j < kMeshSlots; ++j)
    {
        if (m_CachedMeshes[j] != mesh || mesh == nullptr)
            continue;
        m_CachedMeshes[j] = nullptr;
        m_MeshUserNodes[j].RemoveFromList();
    }
}

void ParticleSystemRenderer::SetMesh(const PPtr<Mesh>& mesh)
{
    m_Mesh[0] = mesh;
    RefreshMeshCache();
}

// Copies the chosen mesh once per particle into the streaming buffer, already turned, scaled and
// moved. Each round measures how many particles fit in a chunk, fills exactly that much, draws it
// and goes on from its end.
void ParticleSystemRenderer::DrawMeshParticles(const ParticleSystemParticles& ps, const ParticleRenderData& data,
                                               const VertexChannelBinding& channels, const Matrix4x4f& view,
                                               const Matrix4x4f& particleToWorld)
{
    ParticleMeshSource sources[kMeshSlots];
    int usable = 0;
    for (; usable < kMeshSlots; ++usable)
    {
        // The sources are filled without gaps, because ChooseParticleMesh picks from 0 to usable -
        // 1. The first slot that cannot be used therefore ends the set.
        const Mesh* mesh = m_CachedMeshes[usable];
        const dynamic_array<uint16_t>& indices = m_CachedIndices[usable];
        // A mesh changed since it was cached may have fewer vertices than its list reaches.
        if (!mesh || indices.empty() || mesh->GetVertexCount() == 0 || LargestIndex(indices) >= int32_t(mesh->GetVertexCount()))
            break;
        ReadParticleMesh(*mesh, indices, sources[usable]);
    }
    const uint32_t count = ps.GetParticleCount();
    if (usable == 0 || count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (!vbo)
        return;

    const uint32_t passMask = channels.sourceMask;
    const bool writeTangent = (passMask & (1u << kShaderChannelTangent)) != 0;
    // Asking for tangents brings normals along. The vertex loop tests these same two flags, so
    // that what it writes agrees with the mask and the stride.
    const bool writeNormal = writeTangent || (passMask & (1u << kShaderChannelNormal)) != 0;
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    if (writeNormal)
        mask |= 1u << kShaderChannelNormal;
    if (writeTangent)
        mask |= 1u << kShaderChannelTangent;
    const uint32_t stride = DynamicVBO::GetChunkVertexSize(mask);

    // Chosen once per draw, so that the measuring pass and the writing pass count the same
    // vertices.
    std::vector<int8_t> choice(count);
    for (uint32_t i = 0; i < count; ++i)
        choice[i] = int8_t(ChooseParticleMesh(ps.randomSeed[i], usable));

    uint32_t first = 0;
    while (first < count)
    {
        // The chunk: particles in storage order while its 16-bit indices stay in range.
        uint32_t end = first, vertexTotal = 0, indexTotal = 0;
        for (; end < count; ++end)
        {
            if (choice[end] < 0)
                continue;
            const ParticleMeshSource& source = sources[choice[end]];
            // A chunk accepts its first particle whatever its size, which guarantees progress.
            // With meshes of 24 vertices and 36 indices, 888 particles make 31968 indices, so one
            // more is taken: 889 particles, 32004 indices and 21336 vertices.
            if (end > first && (indexTotal >= kMeshChunkIndexLimit || vertexTotal + source.vertexCount > kMeshChunkVertexLimit))
                break;
            vertexTotal += source.vertexCount;
            indexTotal += source.indices->size();
        }
        // Reached when the particles passed over show no mesh. At least one was passed, so the
        // loop still advances.
        if (vertexTotal == 0)
        {
            first = end;
            continue;
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        // A failed reservation ends the whole draw; chunks drawn before it stay.
        if (!vbo->ReserveChunk(mask, vertexTotal, indexTotal, kDrawIndexedTriangles, &vertexMemory, &indexMemory) || !vertexMemory ||
            !indexMemory)
            return;
        uint8_t* out = static_cast<uint8_t*>(vertexMemory);
        uint16_t* indexOut = static_cast<uint16_t*>(indexMemory);
        uint32_t written = 0;
        for (uint32_t i = first; i < end; ++i)
        {
            if (choice[i] < 0)
                continue;
            const ParticleMeshSource& source = sources[choice[i]];
            const float axisLength = Magnitude(ps.axisOfRotation.size() > i ? ps.axisOfRotation[i] : Vector3f{0, 1, 0});
            const Vector3f axis = axisLength > 0.00001f ? ps.axisOfRotation[i] / axisLength : Vector3f{0, 1, 0};
            // A quaternion holds the sine and cosine of half the angle, which is in radians here.
            const float half = ps.rotation[i] * 0.5f;
            const float sn = std::sin(half);
            const Quaternionf q{axis.x * sn, axis.y * sn, axis.z * sn, std::cos(half)};
            Matrix4x4f r;
            r.MakePositionRotation(ps.position[i], q);
            Matrix4x4f sized = r;
            // These nine elements are the rotation part; 12 to 14 hold the position, which must
            // not be scaled. The unscaled r is kept for normals and tangents, so the particle's
            // size does not change their length.
            for (int e : {0, 1, 2, 4, 5, 6, 8, 9, 10})
                sized[e] *= data.sizes[i];
            const ColorRGBA32 tint = data.colors[i];
            for (uint32_t v = 0; v < source.vertexCount; ++v)
            {
                uint8_t* at = out;
                const Vector3f p = sized.MultiplyPoint3(source.positions[v]);
                std::memcpy(at, &p, sizeof(p));
                at += sizeof(p);
                if (writeNormal)
                {
                    const Vector3f n = r.MultiplyVector3(source.normals[v]);
                    std::memcpy(at, &n, sizeof(n));
                    at += sizeof(n);
                }
                const ColorRGBA32 m = source.colors[v];
                const ColorRGBA32 c{MeshTintChannel(tint.r, m.r), MeshTintChannel(tint.g, m.g), MeshTintChannel(tint.b, m.b),
                                    MeshTintChannel(tint.a, m.a)};
                std::memcpy(at, &c, sizeof(c));
                at += sizeof(c);
                std::memcpy(at, &source.uvs[v], sizeof(Vector2f));
                at += sizeof(Vector2f);
                if (writeTangent)
                {
                    const Vector4f& t = source.tangents[v];
                    const Vector3f turned = r.MultiplyVector3(Vector3f{t.x, t.y, t.z});
                    const Vector4f outT{turned.x, turned.y, turned.z, t.w};
                    // The write position is not moved on after the tangent, as it comes last and
                    // the next vertex starts a full stride after this one. Its w is passed on
                    // unturned.
                    std::memcpy(at, &outT, sizeof(outT));
                }
                out += stride;
            }
            // Each copy's indices start at 0 and are shifted by the vertices already in the chunk:
            // index 5 of a copy that begins at vertex 24 becomes 29.
            for (uint16_t index : *source.indices)
                *indexOut++ = uint16_t(index + written);
            written += source.vertexCount;
        }
        vbo->CommitChunk(vertexTotal, indexTotal);
        device.SetViewMatrix(view);
        // The vertices were written in particle space, so the step to world space is left to the
        // device.
        device.SetWorldMatrix(particleToWorld);
        vbo->DrawCommittedChunk(channels);
        first = end;
    }
}
