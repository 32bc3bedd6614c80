// What a mesh computes from its own geometry: bounds, sub-mesh vertex ranges, normals, per-bone
// boxes and transformed copies.
#include "Meshes/Mesh.h"
#include "Meshes/MeshIndexRead.h"
#include "Meshes/VertexMarks.h"

#include "Scene/MessageIdentifier.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Scans vertex channels and the 16-bit index buffer to derive boxes, vertex ranges and normals,
// and stores the results in the mesh. Boxes start from inverted infinite limits and grow point by
// point; for a sub-mesh, the indices first become per-vertex marks, so a vertex shared by several
// triangles is grown only once. Index counts are clamped to what the buffer holds before it is
// read. Per-bone boxes are built on demand and kept, while sub-mesh boxes are recomputed on each
// call. Where a method changes the vertex layout, it does so before taking channel iterators for
// that storage.
const float kInfinity = std::numeric_limits<float>::infinity();

// Component-wise growth; a NaN component never replaces a bound.
struct MinMax
{
    // The limits start inverted, so the first finite point replaces both: after (2, 3, 4) alone,
    // min and max are both (2, 3, 4).
    Vector3f min = Vector3f{kInfinity, kInfinity, kInfinity};
    Vector3f max = Vector3f{-kInfinity, -kInfinity, -kInfinity};
    // Tells an untouched box from a grown one. Without it, ToAABB would add +infinity to -infinity
    // and return a NaN centre.
    bool any = false;

    void Grow(const Vector3f& p)
    {
        any = true;
        // The select form keeps the bound on a NaN and compiles to branch-free min and max.
        for (int k = 0; k < 3; ++k)
        {
            min[k] = p[k] < min[k] ? p[k] : min[k];
            max[k] = p[k] > max[k] ? p[k] : max[k];
        }
    }
    AABB ToAABB() const
    {
        if (!any)
            return AABB();
        // Converts limits to centre and half-size: min 2 and max 6 on an axis give centre 4 and
        // extent 2.
        return AABB{(min + max) * 0.5f, (max - min) * 0.5f};
    }
};


// The box must come in with its limits already seeded. It is passed as the first argument of
// std::min and std::max, which return that argument when a comparison with NaN fails, so a NaN
// coordinate leaves the limit alone.
void GrowBox(MinMaxAABB& box, const Vector3f& p)
{
    for (int k = 0; k < 3; ++k)
    {
        box.m_Min[k] = std::min(box.m_Min[k], p[k]);
        box.m_Max[k] = std::max(box.m_Max[k], p[k]);
    }
}

// (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). Lengths at or below the threshold, and a NaN
// length, give the zero vector instead of a division.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f{0, 0, 0};
}
} // namespace

// Updates the mesh box and then the box of each sub-mesh without telling anyone; RecalculateBounds
// adds the notifications.
void Mesh::RecalculateBoundsOnly()
{
    MinMax bounds;
    const uint32_t vertexCount = GetVertexCount();
    StrideIterator<Vector3f> positions = m_VertexData.GetChannelIteratorVector3(kVertexChannelPosition);
    if (positions.GetPointer())
    {
        for (uint32_t i = 0; i < vertexCount; ++i)
            bounds.Grow(positions[i]);
        // A shape vertex holds an offset from the rest position, so the moved point is their sum.
        // The index test keeps a stale entry from reading past the position channel.
        for (const BlendShapeVertex& vertex : m_Shapes.vertices)
            if (vertex.index < vertexCount)
                bounds.Grow(positions[vertex.index] + vertex.vertex);
    }
    m_LocalAABB = vertexCount != 0 ? bounds.ToAABB() : AABB();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        RecalculateSubMeshBounds(s);
}

// The new boxes are in place before either notification goes out, so a listener that reads them
// back gets current values.
void Mesh::RecalculateBounds()
{
    RecalculateBoundsOnly();
    SendMessageToUsers(kOnDidModifyMeshBounds);
    m_IntermediateUsers.NotifyAll(*this, UserList::kNotifyChanged);
}

// Only vertices covered by both the data and the marks are visited. With no position channel or no
// marked vertex, the result is a default AABB.
AABB BoundsOfMarkedVertices(const VertexData& data, const VertexMarks& marks)
{
    MinMax bounds;
    StrideIterator<Vector3f> positions = data.GetChannelIteratorVector3(kVertexChannelPosition);
    const uint32_t count = std::min(data.GetVertexCount(), marks.GetVertexCount());
    if (!positions.GetPointer())
        return bounds.ToAABB();
    // Eight marks at a time: a list of triangles names most vertices, so whole runs of eight are
    // marked (grown without a test per vertex) or unmarked (skipped).
    const uint8_t* const named = marks.GetMarks();
    // A set mark is the byte 1, so eight set marks read as this value in either byte order. Any
    // other non-zero pattern takes the per-vertex test, so the shortcut changes speed and not the
    // result.
    const uint64_t allEight = 0x0101010101010101ull;
    uint32_t v = 0;
    for (; v + 8 <= count; v += 8)
    {
        uint64_t eight;
        std::memcpy(&eight, named + v, 8);
        if (eight == allEight)
            for (uint32_t k = v; k < v + 8; ++k)
                bounds.Grow(positions[k]);
        else if (eight != 0)
            for (uint32_t k = v; k < v + 8; ++k)
                if (named[k])
                    bounds.Grow(positions[k]);
    }
    // Handles the last vertices that do not fill a group: with 19 vertices, the loop above covers
    // 0 to 15 and this one 16 to 18.
    for (; v < count; ++v)
        if (named[v])
            bounds.Grow(positions[v]);
    return bounds.ToAABB();
}

// The sub-mesh number must exist, as it is used as an index directly. The box is built from the
// vertices the sub-mesh's indices name, so vertices belonging only to other sub-meshes do not
// widen it.
void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& range = m_SubMeshes[subMesh];
    MinMax bounds;
    StrideIterator<Vector3f> positions = m_VertexData.GetChannelIteratorVector3(kVertexChannelPosition);
    const uint32_t vertexCount = GetVertexCount();
    if (range.firstByte < m_IndexBuffer.size() && positions.GetPointer() && vertexCount != 0)
    {
        // The enclosing test of firstByte keeps this unsigned subtraction from wrapping. With 20
        // bytes in the buffer, firstByte 12 and indexCount 6, only (20 - 12) / 2 = 4 indices are
        // read.
        const size_t count = std::min<size_t>(range.indexCount, (m_IndexBuffer.size() - range.firstByte) / 2);
        VertexMarks named(vertexCount);
        named.MarkIndices(m_IndexBuffer.data() + range.firstByte, count);
        range.localAABB = BoundsOfMarkedVertices(m_VertexData, named);
        return;
    }
    range.localAABB = bounds.ToAABB();
}

void Mesh::UpdateSubMeshVertexRange(uint32_t subMesh)
{
    SubMesh& range = m_SubMeshes[subMesh];
    // Cleared first so that both early returns below leave an empty range rather than the previous
    // one.
    range.firstVertex = 0;
    range.vertexCount = 0;
    if (range.firstByte >= m_IndexBuffer.size())
        return;
    const size_t count = std::min<size_t>(range.indexCount, (m_IndexBuffer.size() - range.firstByte) / 2);
    if (count == 0)
        return;
    // Seeded the wrong way round so that the first index read replaces both.
    uint16_t lowest = 0xFFFF, highest = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t index = ReadMeshIndex(m_IndexBuffer.data() + range.firstByte, i);
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    range.firstVertex = lowest;
    // Indices 7, 3, 5 give firstVertex 3 and vertexCount 5, counting the unused vertices in
    // between. The sum is done in 32 bits because a range from 0 to 65535 holds 65536 vertices,
    // which 16 bits cannot represent.
    range.vertexCount = uint32_t(highest) - lowest + 1;
}

// Sums the face normals of the triangles around each vertex, then scales every non-zero sum to
// unit length. A mesh with stream compression is left untouched and sends no message.
void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    ReleaseDeviceCache();
    const uint32_t vertexCount = GetVertexCount();
    if (vertexCount != 0)
    {
        // The channel has to exist before the iterators below are taken, since adding it changes
        // the layout of the vertex data.
        if (!m_VertexData.HasChannel(kVertexChannelNormal))
            ResizeVertices(vertexCount, GetAvailableChannels() | kVertexChannelMaskNormal);
        MeshIndexList triangles;
        GetTriangles(triangles);
        StrideIterator<Vector3f> positions = m_VertexData.GetChannelIteratorVector3(kVertexChannelPosition);
        StrideIterator<Vector3f> normals = m_VertexData.GetChannelIteratorVector3(kVertexChannelNormal);
        if (normals.GetPointer())
        {
            // The triangle loop accumulates with +=, so old normals must be wiped or they would
            // leak into the new sums.
            for (uint32_t i = 0; i < vertexCount; ++i)
                normals[i] = Vector3f{0, 0, 0};
            if (positions.GetPointer())
                for (size_t t = 0; t + 3 <= triangles.size(); t += 3)
                {
                    const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
                    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                        continue;
                    // Not normalised: larger triangles weigh more.
                    const Vector3f n = Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
                    normals[i0] += n;
                    normals[i1] += n;
                    normals[i2] += n;
                }
            for (uint32_t i = 0; i < vertexCount; ++i)
            {
                // A vertex with no triangle, or only zero-area ones, has a zero sum; it stays zero
                // instead of being divided by zero.
                const float squared = SqrMagnitude(normals[i]);
                if (squared != 0.0f)
                    normals[i] *= 1.0f / std::sqrt(squared);
            }
        }
    }
    m_VerticesDirty = true;
    SendMessageToUsers(kOnDidModifyMesh);
}

// Returns one box per bind pose, each in its bone's own space. The cache counts as current when
// its size equals the bone count, so a change to vertices, skin or poses that keeps that count
// needs the cache emptied to be noticed.
const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const uint32_t boneCount = m_BindPose.size();
    if (m_CachedBonesAABB.size() == boneCount)
        return m_CachedBonesAABB;
    // A bone that no vertex is weighted to keeps this inverted box, so callers must expect min
    // above max.
    const MinMaxAABB empty = {Vector3f{kInfinity, kInfinity, kInfinity}, Vector3f{-kInfinity, -kInfinity, -kInfinity}};
    m_CachedBonesAABB.resize_initialized(boneCount, empty);

    StrideIterator<Vector3f> positions = m_VertexData.GetChannelIteratorVector3(kVertexChannelPosition);
    // The skin array may be shorter than the vertex array; vertices without an influence record
    // are left out.
    const uint32_t vertexCount = std::min(GetVertexCount(), m_Skin.size());
    if (!positions.GetPointer())
        return m_CachedBonesAABB;

    // Influences naming a bone past the bind poses are left out: they have no box to grow.
    auto growBones = [&](uint32_t vertex, const Vector3f* points, int pointCount) {
        const BoneInfluence& influence = m_Skin[vertex];
        for (int k = 0; k < 4; ++k)
        {
            const int32_t bone = influence.boneIndex[k];
            // Writing the weight test as a negated comparison also rejects a NaN weight.
            if (!(influence.weight[k] > 0.0f) || bone < 0 || uint32_t(bone) >= boneCount)
                continue;
            // The bind pose takes each point from mesh space into the bone's space before the box
            // grows.
            for (int p = 0; p < pointCount; ++p)
                GrowBox(m_CachedBonesAABB[bone], m_BindPose[bone].MultiplyPoint3(points[p]));
        }
    };

    if (m_Shapes.vertices.empty())
    {
        for (uint32_t i = 0; i < vertexCount; ++i)
            growBones(i, &positions[i], 1);
        return m_CachedBonesAABB;
    }

    // Per vertex the two corners its blend shapes can move it to.
    enum { kStackVertices = 165 };
    // Two points per vertex: up to 165 vertices fit here, and larger meshes use the temporary heap
    // array.
    Vector3f stackCorners[2 * kStackVertices];
    dynamic_array<Vector3f> heapCorners(kMemTempAlloc);
    Vector3f* corners = stackCorners;
    if (vertexCount > kStackVertices)
    {
        heapCorners.resize_uninitialized(2 * vertexCount);
        corners = heapCorners.data();
    }
    for (uint32_t i = 0; i < vertexCount; ++i)
        corners[2 * i] = corners[2 * i + 1] = positions[i];
    for (const BlendShapeVertex& vertex : m_Shapes.vertices)
    {
        if (vertex.index >= vertexCount)
            continue;
        // With a rest x of 1 and shape offsets of +2 and -0.5, low ends at 0.5 and high at 3.
        const Vector3f moved = positions[vertex.index] + vertex.vertex;
        Vector3f& low = corners[2 * vertex.index];
        Vector3f& high = corners[2 * vertex.index + 1];
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], moved[k]);
            high[k] = std::max(high[k], moved[k]);
        }
    }
    for (uint32_t i = 0; i < vertexCount; ++i)
        growBones(i, &corners[2 * i], 2);
    return m_CachedBonesAABB;
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const uint32_t vertexCount = source.GetVertexCount();
    const uint32_t channels = source.GetAvailableChannels();
    // Gives this mesh the source's vertex count and channels before anything is written through
    // its iterators.
    ResizeVertices(vertexCount, channels);

    // The source is read as floats whatever its formats.
    const VertexData* from = &source.m_VertexData;
    // Declared at this level because `from` may point to it until the last channel copy.
    VertexData floats;
    if (!from->ChannelsMatchLayout(VertexData::kChannelsLayoutFull))
    {
        floats.Resize(vertexCount, channels, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull);
        floats.CopyChannelsFrom(vertexCount, channels, *from);
        from = &floats;
    }
    // Channels this mesh keeps in a narrower format are left as the re-layout made them.
    VertexData* to = &m_VertexData;
    auto writable = [&](int c) { return to->GetChannel(c).format == kChannelFormatFloat; };

    Matrix3x3f normalMatrix;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normalMatrix.Get(r, c) = matrix.Get(r, c);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
    // doubling x turns (1, 1, 0) into (0.5, 1, 0) before it is normalised.
    normalMatrix.InvertTranspose();

    auto in3 = [&](int c) { return from->GetChannelIteratorVector3(c); };
    auto out3 = [&](int c) { return to->GetChannelIteratorVector3(c); };
    if (in3(kVertexChannelPosition).GetPointer() && out3(kVertexChannelPosition).GetPointer() && writable(kVertexChannelPosition))
        for (uint32_t i = 0; i < vertexCount; ++i)
            out3(kVertexChannelPosition)[i] = matrix.MultiplyPoint3(in3(kVertexChannelPosition)[i]);
    if (in3(kVertexChannelNormal).GetPointer() && out3(kVertexChannelNormal).GetPointer() && writable(kVertexChannelNormal))
        for (uint32_t i = 0; i < vertexCount; ++i)
            out3(kVertexChannelNormal)[i] = NormalizeOrZero(normalMatrix.MultiplyVector3(in3(kVertexChannelNormal)[i]));
    StrideIterator<Vector4f> tangentsIn = from->GetChannelIteratorVector4(kVertexChannelTangent);
    StrideIterator<Vector4f> tangentsOut = to->GetChannelIteratorVector4(kVertexChannelTangent);
    if (tangentsIn.GetPointer() && tangentsOut.GetPointer() && writable(kVertexChannelTangent))
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            const Vector4f t = tangentsIn[i];
            const Vector3f xyz = NormalizeOrZero(normalMatrix.MultiplyVector3(Vector3f{t.x, t.y, t.z}));
            tangentsOut[i] = Vector4f{xyz.x, xyz.y, xyz.z, t.w};
        }
    // These channels are copied without a transform, and only where both sides store the same
    // format.
    uint32_t copied = 0;
    for (int c : {kVertexChannelColor, kVertexChannelTexCoord0, kVertexChannelTexCoord1})
        if ((channels & (1u << c)) && to->GetChannel(c).format == from->GetChannel(c).format)
            copied |= 1u << c;
    to->CopyChannelsFrom(vertexCount, copied, *from);

    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    // The flag describes how the colour bytes are ordered, so it has to travel with them.
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}
