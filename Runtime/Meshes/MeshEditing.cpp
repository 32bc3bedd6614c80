// Reading and changing a mesh at run time: vertex channels, indices and sub-meshes, triangle
// lists, clearing, bounds, skin and bind poses.
#include "Meshes/Mesh.h"
#include "Meshes/MeshIndexRead.h"
#include "Meshes/VertexMarks.h"

#include "GfxDevice/GraphicsCaps.h"
#include "Scene/MessageIdentifier.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Utilities/Word.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// ---- Vertex layout

const VertexStreamsLayout& Mesh::GetStreamsLayout() const
{
    // A mesh with a skin or shape channels gets the split layout, any other the single one. The
    // answer changes when m_Skin is filled or emptied, which is why SetBoneWeights ends with
    // UpdateVertexLayout.
    return (!m_Skin.empty() || !m_Shapes.channels.empty()) ? VertexData::kStreamsLayoutSplit : VertexData::kStreamsLayoutSingle;
}

// The packed and half formats need a device that reads half floats. Without one, and for a
// compression value other than 1 or 2, the full formats are used.
const VertexChannelsLayout& Mesh::GetChannelsLayout() const
{
    const bool halfFloats = gGraphicsCaps.hasVertexHalfFloat;
    if (m_StreamCompression == 2 && halfFloats)
        return VertexData::kChannelsLayoutPacked;
    if (m_StreamCompression == 1 && halfFloats)
        return VertexData::kChannelsLayoutHalf;
    return VertexData::kChannelsLayoutFull;
}

// Returns the channels the mesh has now and lacked before, as a bit mask, and 0 when nothing had
// to change. Going from position and normal to position, normal and color returns the color bit
// alone. New channels and vertices get no default values here; that is the work of
// InitChannelsToDefault.
uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels)
{
    const VertexStreamsLayout& streams = GetStreamsLayout();
    const VertexChannelsLayout& formats = GetChannelsLayout();
    const uint32_t oldChannels = m_VertexData.GetChannelMask();
    // Streams and formats are compared too, because a new skin or another compression asks for a
    // different layout with the same count and channels. Without that test UpdateVertexLayout
    // would never rebuild anything.
    const bool sameLayout = vertexCount == m_VertexData.GetVertexCount() && channels == oldChannels &&
                            m_VertexData.StreamsMatchLayout(streams) && m_VertexData.ChannelsMatchLayout(formats);
    if (sameLayout)
        return 0;
    ReleaseDeviceCache();
    m_VertexData.Resize(vertexCount, channels, streams, formats);
    // A skin that is not empty keeps one entry per vertex. resize_uninitialized leaves the added
    // entries undefined, so they are zeroed: growing from 4 to 6 vertices clears entries 4 and 5.
    if (!m_Skin.empty())
    {
        const uint32_t oldCount = m_Skin.size();
        m_Skin.resize_uninitialized(vertexCount);
        if (vertexCount > oldCount)
            std::memset(m_Skin.data() + oldCount, 0, size_t(vertexCount - oldCount) * sizeof(BoneInfluence));
    }
    return m_VertexData.GetChannelMask() & ~oldChannels;
}

// Writes neutral values into a range of vertices: 0xFF bytes (opaque white) for colors, a copy of
// the first texture coordinates for the second, and zero for the rest. Channels the mesh lacks are
// dropped from the mask, and a start at or past the vertex count does nothing.
void Mesh::InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channels)
{
    const uint32_t total = GetVertexCount();
    if (firstVertex >= total)
        return;
    // Comparing with total - firstVertex cannot wrap, as firstVertex + count could for a huge
    // count. With 10 vertices, a start of 8 and a count of 5, 2 vertices are written.
    count = std::min(count, total - firstVertex);
    channels &= m_VertexData.GetChannelMask();
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if (!(channels & (1u << c)))
            continue;
        uint8_t* element = static_cast<uint8_t*>(m_VertexData.GetChannelPointer(c));
        if (!element)
            continue;
        const int stride = m_VertexData.GetChannelStride(c);
        const uint32_t size = m_VertexData.GetChannel(c).CalcSize();
        const uint8_t* uv = static_cast<const uint8_t*>(m_VertexData.GetChannelPointer(kVertexChannelTexCoord0));
        // The copy is a plain byte copy, so it needs both elements to have the same size;
        // otherwise the second coordinates become zero.
        const bool uvMatches = uv && m_VertexData.GetChannel(kVertexChannelTexCoord0).CalcSize() == size;
        for (uint32_t i = firstVertex; i < firstVertex + count; ++i)
        {
            uint8_t* target = element + size_t(i) * stride;
            if (c == kVertexChannelColor)
                std::memset(target, 0xFF, size);
            else if (c == kVertexChannelTexCoord1 && uvMatches)
                std::memcpy(target, uv + size_t(i) * m_VertexData.GetChannelStride(kVertexChannelTexCoord0), size);
            else
                std::memset(target, 0, size);
        }
    }
}

// Passes the current count and channels, so ResizeVertices rebuilds the data only when the streams
// or formats no longer fit the mesh's skin, shapes or compression.
void Mesh::UpdateVertexLayout()
{
    ResizeVertices(GetVertexCount(), GetAvailableChannels());
    SyncColorOrder();
}

// ---- Per-channel setters

template<class T>
void Mesh::SetChannel(int channel, const T* values, uint32_t count, const char* name, bool channelsDirty)
{
    // A compressed mesh ignores the call without an error. At compression 0 GetChannelsLayout
    // gives the full formats, so the values can be stored below as plain T elements.
    if (m_StreamCompression != 0)
        return;
    ReleaseDeviceCache();
    const uint32_t bit = 1u << channel;
    if (values && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", name).c_str());
            return;
        }
        // The channel is added before its pointer is taken, because ResizeVertices rebuilds the
        // vertex data and an earlier pointer would be left behind.
        if (!m_VertexData.HasChannel(channel))
            ResizeVertices(count, GetAvailableChannels() | bit);
        StrideIterator<T> out(m_VertexData.GetChannelPointer(channel), m_VertexData.GetChannelStride(channel));
        if (out.GetPointer())
            for (uint32_t i = 0; i < count; ++i)
                out[i] = values[i];
    }
    else
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~bit);

    // Texture coordinates go through SetChannelsDirty. Normals, tangents and colors only flag the
    // vertices and tell the users that the mesh changed.
    if (channelsDirty)
        SetChannelsDirty(bit, false);
    else
    {
        m_VerticesDirty = true;
        SendMessageToUsers(kOnDidModifyMesh);
    }
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetChannel(kVertexChannelNormal, normals, count, "normals", false);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetChannel(kVertexChannelTangent, tangents, count, "tangents", false);
}

// An index other than 0 or 1 is ignored.
void Mesh::SetUv(int index, const Vector2f* uvs, uint32_t count)
{
    if (index == 0)
        SetChannel(kVertexChannelTexCoord0, uvs, count, "uv", true);
    else if (index == 1)
        SetChannel(kVertexChannelTexCoord1, uvs, count, "uv2", true);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    m_ColorsInDeviceOrder = gGraphicsCaps.needsToSwizzleVertexColors;
    SetChannel(kVertexChannelColor, colors, count, "colors", false);
}

// Converts into temporary memory and passes on to SetColors32, so the size check and the removal
// of the channel on null or empty input are those of SetChannel. A value of 0.5 becomes 127.5 +
// 0.5 = 128.
void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    // Each channel clamped to at least 0; above 1 it is 255, else rounded to the nearest byte.
    auto toByte = [](float value) {
        const float clamped = std::max(value, 0.0f);
        return uint8_t(clamped > 1.0f ? 255.0f : clamped * 255.0f + 0.5f);
    };
    dynamic_array<ColorRGBA32> converted(kMemTempAlloc);
    if (colors && count != 0)
    {
        converted.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            converted[i] = {toByte(colors[i].r), toByte(colors[i].g), toByte(colors[i].b), toByte(colors[i].a)};
    }
    SetColors32(colors && count != 0 ? converted.data() : nullptr, count);
}

// Sets the positions and with them the vertex count; the other channels and the skin follow
// through ResizeVertices. Every refusal comes before ReleaseDeviceCache, so a failed call leaves
// the mesh and its device data as they were.
void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    // Indices are stored in 16 bits. The largest count let through is 65535, whose last vertex has
    // index 65534.
    if (count >= 65536)
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // A smaller count must not leave an index without its vertex, so the whole index buffer is
    // searched, across all sub-meshes. Going from 8 to 4 vertices fails when an index is 4 or
    // more.
    if (count < oldCount)
        for (size_t i = 0, n = m_IndexBuffer.size() / 2; i < n; ++i)
            if (ReadMeshIndex(m_IndexBuffer.data(), i) >= count)
            {
                ErrorString("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.");
                return;
            }
    ReleaseDeviceCache();
    if (count != oldCount)
    {
        ResizeVertices(count, GetAvailableChannels() | kVertexChannelMaskPosition);
        // When a mesh that already has vertices grows, the other channels of the new ones would
        // hold no meaningful data, so they get defaults: from 4 to 6 vertices, elements 4 and 5.
        // Position is left out because the copy below supplies it.
        const uint32_t others = GetAvailableChannels() & ~kVertexChannelMaskPosition;
        if (oldCount != 0 && count > oldCount && others != 0)
            InitChannelsToDefault(oldCount, count - oldCount, others);
    }
    const uint32_t copied = std::min(count, GetVertexCount());
    StrideIterator<Vector3f> out = m_VertexData.GetChannelIteratorVector3(kVertexChannelPosition);
    if (positions && out.GetPointer())
        for (uint32_t i = 0; i < copied; ++i)
            out[i] = positions[i];
    SetChannelsDirty(kVertexChannelMaskPosition, false);
    // This step runs only when the count changed; replacing positions with the same number of them
    // does not recalculate the bounds here.
    if (copied != oldCount)
    {
        RecalculateBoundsOnly();
        SendMessageToUsers(kOnDidModifyMeshBounds);
        m_IntermediateUsers.NotifyAll(*this, UserList::kNotifyChanged);
    }
}

// ---- Getters

namespace
{
template<class T>
void CopyChannelOut(const VertexData& data, int channel, T* out, const T& fallback)
{
    // The output needs room for one element per vertex. A missing channel fills all of it with the
    // fallback, so the caller gets a complete array either way.
    const uint32_t count = data.GetVertexCount();
    const void* source = data.GetChannelPointer(channel);
    // Channels stored in a narrower format are read through a float copy.
    if (source && data.GetChannel(channel).format != kChannelFormatFloat && channel != kVertexChannelColor)
    {
        // The copy is made in the full layout, so the nested call finds a float channel and goes
        // straight to the loop below.
        VertexData floats;
        floats.Resize(count, 1u << channel, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull);
        floats.CopyChannelsFrom(count, 1u << channel, data);
        CopyChannelOut(floats, channel, out, fallback);
        return;
    }
    StrideIterator<T> in(const_cast<void*>(source), data.GetChannelStride(channel));
    for (uint32_t i = 0; i < count; ++i)
        out[i] = source ? in[i] : fallback;
}
}

void Mesh::GetVertices(Vector3f* out) const
{
    CopyChannelOut(m_VertexData, kVertexChannelPosition, out, Vector3f{0, 0, 0});
}

void Mesh::GetNormals(Vector3f* out) const
{
    CopyChannelOut(m_VertexData, kVertexChannelNormal, out, Vector3f{0, 0, 0});
}

void Mesh::GetTangents(Vector4f* out) const
{
    CopyChannelOut(m_VertexData, kVertexChannelTangent, out, Vector4f{0, 0, 0, 0});
}

void Mesh::GetUv(int index, Vector2f* out) const
{
    CopyChannelOut(m_VertexData, index == 0 ? kVertexChannelTexCoord0 : kVertexChannelTexCoord1, out, Vector2f{0, 0});
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    // White for a mesh without colors, the same value InitChannelsToDefault writes.
    CopyChannelOut(m_VertexData, kVertexChannelColor, out, ColorRGBA32{255, 255, 255, 255});
}

// Goes through the stored bytes, so floats given to SetColors come back in steps of 1/255: 0.5 is
// stored as 128 and read as about 0.502.
void Mesh::GetColors(ColorRGBAf* out) const
{
    const uint32_t count = GetVertexCount();
    dynamic_array<ColorRGBA32> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(count);
    GetColors32(bytes.data());
    for (uint32_t i = 0; i < count; ++i)
        out[i] = {bytes[i].r / 255.0f, bytes[i].g / 255.0f, bytes[i].b / 255.0f, bytes[i].a / 255.0f};
}

// ---- Sub-meshes and indices

void Mesh::SetSubMeshCount(uint32_t count)
{
    ReleaseDeviceCache();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    const uint32_t oldCount = GetSubMeshCount();
    if (count < oldCount)
    {
        // Sub-mesh ranges lie one after another, so cutting the buffer where the first dropped one
        // starts removes just the dropped indices. With sub-meshes of 12 and 6 indices, a count of
        // 1 cuts at byte 24.
        m_IndexBuffer.resize(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == oldCount)
        return;
    // Added sub-meshes are empty and start at the end of the buffer, which keeps the ranges in
    // order for a later SetIndices.
    SubMesh added;
    added.firstByte = uint32_t(m_IndexBuffer.size());
    m_SubMeshes.resize(count, added);
    RecalculateBoundsOnly();
    SendMessageToUsers(kOnDidModifyMeshBounds);
    m_IntermediateUsers.NotifyAll(*this, UserList::kNotifyChanged);
}

namespace
{
// The largest index as an unsigned 32-bit value (a negative 32-bit index is above every vertex
// count): a list is checked against the vertex count by it.
template<class T>
uint32_t FindHighestIndex(const T* indices, uint32_t count)
{
    uint32_t highest = 0;
    for (uint32_t i = 0; i < count; ++i)
        highest = std::max(highest, uint32_t(indices[i]));
    return highest;
}

// Script indices (32-bit) eight at a time in two running maxima, compared unsigned (the sign bit
// flipped for the signed compare SSE2 has).
template<>
uint32_t FindHighestIndex(const int32_t* indices, uint32_t count)
{
    // Flipping the sign bit makes signed order match unsigned order: 5 becomes 0x80000005 and -1
    // becomes 0x7FFFFFFF, the greatest signed value, so a negative index wins. INT32_MIN is a
    // flipped 0, the right start for a maximum.
    const __m128i flip = _mm_set1_epi32(INT32_MIN);
    __m128i first = _mm_set1_epi32(INT32_MIN), second = first;
    auto grow = [&flip](__m128i highest, const int32_t* four) {
        const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(four)), flip);
        const __m128i above = _mm_cmpgt_epi32(v, highest);
        // SSE2 has no 32-bit maximum, so the compare mask takes the new lane where it is greater
        // and the old one elsewhere.
        return _mm_or_si128(_mm_and_si128(above, v), _mm_andnot_si128(above, highest));
    };
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        first = grow(first, indices + i);
        second = grow(second, indices + i + 4);
    }
    int32_t lanes[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4), second);
    uint32_t highest = 0;
    // Flipping the sign bit again gives back the plain unsigned value of each lane.
    for (int32_t lane : lanes)
        highest = std::max(highest, uint32_t(lane) ^ 0x80000000u);
    // The last 0 to 7 indices, which do not fill a group of eight.
    for (; i < count; ++i)
        highest = std::max(highest, uint32_t(indices[i]));
    return highest;
}

// The checked indices (each below 65536) as the mesh's 16-bit bytes.
void NarrowIndices(const uint16_t* indices, uint32_t count, uint8_t* out)
{
    std::memcpy(out, indices, size_t(count) * 2);
}

// Script indices eight at a time: each lane's low 16 bits sign-extended, so the saturating pack
// keeps them exactly.
void NarrowIndices(const int32_t* indices, uint32_t count, uint8_t* out)
{
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i + 4));
        // _mm_packs_epi32 saturates to the signed 16-bit range, so 40000 would become 32767.
        // Shifted up and back it is -25536, which packs to the same 16 bits as 40000 (0x9C40).
        const __m128i packed = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(low, 16), 16), _mm_srai_epi32(_mm_slli_epi32(high, 16), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * size_t(i)), packed);
    }
    for (; i < count; ++i)
    {
        const uint16_t value = uint16_t(indices[i]);
        std::memcpy(out + 2 * size_t(i), &value, 2);
    }
}
} // namespace

// Replaces one sub-mesh's indices: checks the input, resizes its byte range, moves the later
// sub-meshes' starts, writes the 16-bit indices and refreshes the vertex range and box. Each
// refusal comes before the index buffer and sub-meshes are touched. Null indices are accepted for
// a count of 0, which empties the sub-mesh, or with kIndicesOnlyMakeRoom.
bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int topology, int options)
{
    ReleaseDeviceCache();
    const bool onlyRoom = (options & kIndicesOnlyMakeRoom) != 0;
    if (!indices && count > 0 && !onlyRoom)
    {
        ErrorString("failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kTopologyTriangles && count % 3 != 0)
    {
        ErrorString("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    const bool sixteenBit = (options & kIndices16Bit) != 0;
    if (count != 0 && !onlyRoom)
    {
        const uint32_t highest = sixteenBit ? FindHighestIndex(static_cast<const uint16_t*>(indices), count)
                                            : FindHighestIndex(static_cast<const int32_t*>(indices), count);
        // A mesh without vertices refuses even index 0. An index that passes is below the vertex
        // count, which is what lets NarrowIndices drop the upper 16 bits.
        if (highest >= GetVertexCount())
        {
            ErrorString("Failed setting triangles. Some indices are referencing out of bounds vertices.");
            return false;
        }
    }

    SubMesh& target = m_SubMeshes[subMesh];
    // Both ends are held within the buffer, so the insert or erase below never gets a position
    // past its end.
    const size_t first = std::min<size_t>(target.firstByte, m_IndexBuffer.size());
    const size_t oldEnd = std::min<size_t>(first + size_t(target.indexCount) * 2, m_IndexBuffer.size());
    const size_t newBytes = size_t(count) * 2;
    // Only the difference is inserted or erased at the end of the old range, so the later
    // sub-meshes' bytes shift as one block. With first at 12 and 6 old indices, oldEnd is 24: 9
    // new indices insert 6 bytes at 24, while 3 new ones erase bytes 18 to 23.
    if (newBytes > oldEnd - first)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + oldEnd, newBytes - (oldEnd - first), uint8_t(0));
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + first + newBytes, m_IndexBuffer.begin() + oldEnd);
    target.firstByte = uint32_t(first);
    target.indexCount = count;
    target.topology = topology;
    // Each later start is worked out from the sub-mesh before it, so the loop has to run upwards,
    // after the target's own start and count are set.
    for (uint32_t s = subMesh + 1; s < GetSubMeshCount(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;

    // The data pointer is taken after the resize, since an insert can move the buffer. With
    // kIndicesOnlyMakeRoom nothing is written: added bytes are zero and kept ones hold their old
    // values.
    if (!onlyRoom && count != 0 && sixteenBit)
        NarrowIndices(static_cast<const uint16_t*>(indices), count, m_IndexBuffer.data() + first);
    else if (!onlyRoom && count != 0)
        NarrowIndices(static_cast<const int32_t*>(indices), count, m_IndexBuffer.data() + first);

    if (options & kIndicesSkipBounds)
    {
        // Here no indices are scanned: sub-mesh 0 gets all vertices and the mesh's present box,
        // and users are sent no bounds message.
        if (subMesh == 0)
        {
            target.firstVertex = 0;
            target.vertexCount = GetVertexCount();
            target.localAABB = m_LocalAABB;
        }
    }
    else
    {
        if (onlyRoom)
        {
            UpdateSubMeshVertexRange(subMesh);
            RecalculateSubMeshBounds(subMesh);
        }
        else
        {
            // The vertices the narrowed indices name, marked once: their first and last give the
            // sub-mesh's vertex range, their positions its box.
            VertexMarks named(GetVertexCount());
            named.MarkIndices(m_IndexBuffer.data() + first, count);
            named.GetMarkedRange(target.firstVertex, target.vertexCount);
            target.localAABB = BoundsOfMarkedVertices(m_VertexData, named);
        }
        SendMessageToUsers(kOnDidModifyMeshBounds);
        m_IntermediateUsers.NotifyAll(*this, UserList::kNotifyChanged);
    }
    // Only a cache that holds a collision mesh can go stale; an empty one is left unmarked.
    if ((options & kIndicesMarkCollisionStale) && m_CollisionMeshCache.HoldsAny())
        m_CollisionMeshCache.stale = true;
    // No channel bits are passed because the vertices did not change, only the indices.
    SetChannelsDirty(0, true);
    return true;
}

// The pointer leads straight into m_IndexBuffer, so a later SetIndices, SetSubMeshCount or Clear
// can invalidate it. Null for a bad sub-mesh, and for one that starts at the end of the buffer, as
// an empty last one does.
const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    if (subMesh >= GetSubMeshCount() || m_IndexBuffer.empty() || m_SubMeshes[subMesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

// Gives the indices as stored, in the sub-mesh's own topology; GetTriangles turns strips and quads
// into separate triangles. The list is emptied first, so it stays empty after an error.
void Mesh::GetIndices(MeshIndexList& out, uint32_t subMesh) const
{
    out.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting indices. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& range = m_SubMeshes[subMesh];
    if (range.firstByte >= m_IndexBuffer.size())
        return;
    const size_t available = (m_IndexBuffer.size() - range.firstByte) / 2;
    // Reads no further than the buffer goes, even when indexCount says more.
    const size_t count = std::min<size_t>(range.indexCount, available);
    for (size_t i = 0; i < count; ++i)
        out.push_back(ReadMeshIndex(m_IndexBuffer.data() + range.firstByte, i));
}

// Adds to the list without clearing it, so the GetTriangles that covers the whole mesh can join
// all sub-meshes in order.
void Mesh::AppendTriangles(MeshIndexList& out, const SubMesh& subMesh) const
{
    if (subMesh.firstByte >= m_IndexBuffer.size())
        return;
    const uint8_t* bytes = m_IndexBuffer.data() + subMesh.firstByte;
    const size_t count = std::min<size_t>(subMesh.indexCount, (m_IndexBuffer.size() - subMesh.firstByte) / 2);
    switch (subMesh.topology)
    {
        case kTopologyTriangles:
            for (size_t i = 0; i + 3 <= count; i += 3)
                for (size_t k = 0; k < 3; ++k)
                    out.push_back(ReadMeshIndex(bytes, i + k));
            break;
        case kTopologyTriangleStrip:
            for (size_t i = 0; i + 3 <= count; ++i)
            {
                const uint32_t a = ReadMeshIndex(bytes, i), b = ReadMeshIndex(bytes, i + 1), c = ReadMeshIndex(bytes, i + 2);
                // A triangle that names a vertex twice has no area; strips use such triangles to
                // join separate pieces.
                if (a == b || b == c || a == c)
                    continue;
                // Each step along a strip reverses the winding, so odd triangles swap their first
                // two indices: 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3). The test uses the
                // position in the strip, so skipped triangles still count.
                if (i & 1)
                    out.insert(out.end(), {b, a, c});
                else
                    out.insert(out.end(), {a, b, c});
            }
            break;
        case kTopologyQuads:
            // Only complete groups of four make triangles.
            for (size_t i = 0; i + 4 <= count; i += 4)
            {
                const uint32_t a = ReadMeshIndex(bytes, i), b = ReadMeshIndex(bytes, i + 1), c = ReadMeshIndex(bytes, i + 2), d = ReadMeshIndex(bytes, i + 3);
                // The quad is split along the diagonal from a to c: 0, 1, 2, 3 gives (0, 1, 2) and
                // (0, 2, 3).
                out.insert(out.end(), {a, b, c, a, c, d});
            }
            break;
        default:
            ErrorString("Failed getting triangles. Submesh topology is lines or points.");
            break;
    }
}

void Mesh::GetTriangles(MeshIndexList& out) const
{
    out.clear();
    for (const SubMesh& subMesh : m_SubMeshes)
        AppendTriangles(out, subMesh);
}

void Mesh::GetTriangles(MeshIndexList& out, uint32_t subMesh) const
{
    out.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    AppendTriangles(out, m_SubMeshes[subMesh]);
}

// Counts over the triangles of all sub-meshes as GetTriangles lists them. The whole list is built
// on each call, which makes this costly in a loop.
bool Mesh::GetTriangle(uint32_t index, uint32_t outIndices[3]) const
{
    MeshIndexList triangles;
    GetTriangles(triangles);
    // In 32 bits a large index would wrap: 0x55555556 times 3 leaves 2 and would pass the test.
    if (uint64_t(index) * 3 + 3 > triangles.size())
        return false;
    for (int k = 0; k < 3; ++k)
        outIndices[k] = triangles[size_t(index) * 3 + k];
    return true;
}

// Works from the counts alone, without reading indices. Triangles that GetTriangles skips in a
// strip are therefore counted, and the two numbers can differ.
uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        const uint32_t n = subMesh.indexCount;
        switch (subMesh.topology)
        {
            case kTopologyTriangles: total += n / 3; break;
            // The test keeps the unsigned subtraction from wrapping when a strip has fewer than 2
            // indices. 6 indices make 4 triangles.
            case kTopologyTriangleStrip: total += n >= 2 ? n - 2 : 0; break;
            // A quad counts as two triangles and an incomplete group is dropped: 10 indices give
            // 4.
            case kTopologyQuads: total += (n / 4) * 2; break;
            case kTopologyLines: total += n / 2; break;
            case kTopologyLineStrip: total += n >= 1 ? n - 1 : 0; break;
            case kTopologyPoints: total += n; break;
            default: break;
        }
    }
    return total;
}

// ---- Whole mesh

void Mesh::Clear(bool keepVertexLayout)
{
    ReleaseDeviceCache();
    m_DeviceOnlyVertexCount = 0;
    // Read before the vertex data goes, because SetChannelsDirty at the end has to name the
    // channels that were there.
    const uint32_t oldChannels = GetAvailableChannels();
    // One empty sub-mesh remains, so SetIndices on sub-mesh 0 works without a SetSubMeshCount
    // first.
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, oldChannels);
        else
        {
            // After the swap the old vertex data belongs to the local object and goes away with it
            // at the end of the block.
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.ClearAndFreeStorage();
    m_ColorsInDeviceOrder = false;
    ClearSkinCaches();
    SetChannelsDirty(oldChannels, true);
}

// Sets the box of the whole mesh only; the sub-meshes' own boxes keep their values.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SendMessageToUsers(kOnDidModifyMeshBounds);
    m_IntermediateUsers.NotifyAll(*this, UserList::kNotifyChanged);
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    // Null poses give an empty range whatever the count, which clears the bind poses.
    m_BindPose.assign(poses, poses + (poses ? count : 0));
}

// Null or an empty count removes the skin; any other count has to equal the vertex count. A
// refused call keeps the old weights, though the device data and skin caches have been dropped by
// then.
bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    ReleaseDeviceCache();
    ClearSkinCaches();
    if (count == 0 || !weights)
        m_Skin.ClearAndFreeStorage();
    else if (count == GetVertexCount())
    {
        m_Skin.assign(weights, weights + count);
        SendMessageToUsers(kOnDidModifyMesh);
    }
    else
    {
        ErrorString("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
        return false;
    }
    // Has to come after m_Skin is set, since GetStreamsLayout picks split or single streams by
    // whether the skin is empty.
    UpdateVertexLayout();
    return true;
}

// Gives the skin in the form for 4, 2 or 1 bones per vertex, and null for another number or
// without a skin. The memory belongs to the mesh. The two smaller forms are built on first use and
// kept.
const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    const uint32_t count = m_Skin.size();
    switch (bonesPerVertex)
    {
        case 4:
            return m_Skin.data();
        case 2:
            // Only the size shows whether the cache is filled, so code that changes weights
            // without changing their number has to call ClearSkinCaches, as SetBoneWeights does.
            if (m_CachedSkin2.size() != count)
            {
                m_CachedSkin2.resize_uninitialized(count);
                for (uint32_t i = 0; i < count; ++i)
                {
                    const BoneInfluence& in = m_Skin[i];
                    // The two kept weights are scaled to add up to 1 again: 0.5 and 0.3 become
                    // 0.625 and 0.375. If they add up to 0, both stay 0 instead of dividing by
                    // zero.
                    const float sum = in.weight[0] + in.weight[1];
                    const float scale = sum != 0.0f ? 1.0f / sum : 0.0f;
                    m_CachedSkin2[i] = {{in.weight[0] * scale, in.weight[1] * scale}, {in.boneIndex[0], in.boneIndex[1]}};
                }
            }
            return m_CachedSkin2.data();
        case 1:
            if (m_CachedSkin1.size() != count)
            {
                m_CachedSkin1.resize_uninitialized(count);
                // With one bone no weight is stored, just the first bone's index.
                for (uint32_t i = 0; i < count; ++i)
                    m_CachedSkin1[i] = m_Skin[i].boneIndex[0];
            }
            return m_CachedSkin1.data();
        default:
            return nullptr;
    }
}

// One pass finds both the largest and the smallest index and keeps them; a negative m_MaxBoneIndex
// means they are still to be found.
int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex >= 0)
        return m_MaxBoneIndex;
    // Starting both at 0 makes the largest at least 0, so the stored result counts as found even
    // without a skin. The smallest is never above 0: bones 3 to 7 give 7 and 0.
    int largest = 0, smallest = 0;
    for (const BoneInfluence& influence : m_Skin)
        for (int k = 0; k < 4; ++k)
        {
            largest = std::max(largest, int(influence.boneIndex[k]));
            smallest = std::min(smallest, int(influence.boneIndex[k]));
        }
    m_MaxBoneIndex = largest;
    m_MinBoneIndex = smallest;
    return largest;
}

int Mesh::GetMinBoneIndex()
{
    // Called for its side effect of filling m_MinBoneIndex; the result is not needed.
    GetMaxBoneIndex();
    return m_MinBoneIndex;
}
