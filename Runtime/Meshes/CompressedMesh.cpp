/*
 * Packs meshes and rotation curves into bit streams with few bits per item, and unpacks them
 * again. Floats are quantised between a start and a range, integers take just the bits their
 * largest value needs, and quaternions take 32 bits each; WriteBits and ReadBits do the storage
 * for all three. FromMesh fills one packed vector per kind of mesh data, and ToMesh checks the
 * counts and decodes the skin before it changes the target mesh. Some values are never stored but
 * derived on reading, such as the z of a normal or the fourth bone weight, so encoder and decoder
 * have to be changed together.
 */
#include "Meshes/CompressedMesh.h"

#include "Meshes/Mesh.h"

#include "Transfer/Transfer.h"

#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Largest item of a bit size, as a double (exact up to 32 bits).
double MaxItem(int bits)
{
    // Gives 0 for 0 bits, 1023 for 10 bits. The result is the divisor of the quantisation, so
    // encoder and decoder must both take it from here.
    return bits >= 32 ? 4294967295.0 : double((uint64_t(1) << bits) - 1);
}

size_t BytesFor(uint64_t items, int bits)
{
    // Rounds up to whole bytes: 3 items of 5 bits are 15 bits, and (15 + 7) / 8 gives 2 bytes. The
    // product is 64-bit because 2^32 items of 32 bits would overflow 32.
    return size_t((items * uint64_t(bits) + 7) / 8);
}

// Items are written least significant bit first across byte boundaries; the stream starts zeroed.
void WriteBits(PackedBitData& data, uint64_t bit, uint32_t value, int bits)
{
    // Each pass fills what is left of the current byte. Writing 22 in 5 bits at bit 6 puts its low
    // two bits (2) at the top of byte 0, then the remaining three (5) at the bottom of byte 1.
    // Bits are OR-ed in, so a position may be written only once. With 0 bits the loop never runs
    // and no byte is touched.
    for (int written = 0; written < bits;)
    {
        const size_t byte = size_t(bit >> 3);
        const int shift = int(bit & 7);
        const int take = std::min(8 - shift, bits - written);
        const uint32_t part = (value >> written) & ((1u << take) - 1);
        data[byte] = uint8_t(data[byte] | (part << shift));
        written += take;
        bit += uint64_t(take);
    }
}

uint32_t ReadBits(const PackedBitData& data, uint64_t bit, int bits)
{
    uint32_t value = 0;
    // Mirrors WriteBits: the example there reads 2 from byte 0 and 5 from byte 1, and 2 | 5 << 2
    // gives 22 again. There is no bounds check, so the caller must have established through
    // IsValid that the bytes exist.
    for (int read = 0; read < bits;)
    {
        const size_t byte = size_t(bit >> 3);
        const int shift = int(bit & 7);
        const int take = std::min(8 - shift, bits - read);
        const uint32_t part = (uint32_t(data[byte]) >> shift) & ((1u << take) - 1);
        value |= part << read;
        read += take;
        bit += uint64_t(take);
    }
    return value;
}

// Bits needed for every value up to largest: the smallest b with 2^b > largest.
int BitsForLargest(uint32_t largest)
{
    // 0 needs 0 bits, 1 needs 1, 255 needs 8 and 256 needs 9. The 64-bit shift keeps the
    // comparison right at bit 31 and the loop stops at 32.
    int bits = 0;
    while (bits < 32 && (uint64_t(1) << bits) <= largest)
        ++bits;
    return bits;
}
} // namespace

// ---- Stored forms

template<class TransferFunction> void PackedBitVectorFloat::Transfer(TransferFunction& transfer)
{
    // The order of these lines is the order in the stored data, for reading and writing alike, so
    // moving one changes the format. The alignment after the byte array and after the single-byte
    // bit size brings the next field back to a boundary.
    TRANSFER(m_NumItems);
    TRANSFER(m_Range);
    TRANSFER(m_Start);
    TRANSFER(m_Data);
    transfer.Align();
    TRANSFER(m_BitSize);
    transfer.Align();
}

template<class TransferFunction> void PackedBitVectorInt::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NumItems);
    TRANSFER(m_Data);
    transfer.Align();
    TRANSFER(m_BitSize);
    transfer.Align();
}

template<class TransferFunction> void PackedBitVectorQuat::Transfer(TransferFunction& transfer)
{
    // No bit size is stored here, since a quaternion item has a fixed width of 32 bits.
    TRANSFER(m_NumItems);
    TRANSFER(m_Data);
    transfer.Align();
}

template<class TransferFunction> void CompressedMesh::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Vertices);
    TRANSFER(m_UV);
    TRANSFER(m_BindPoses);
    TRANSFER(m_Normals);
    TRANSFER(m_Tangents);
    TRANSFER(m_Weights);
    TRANSFER(m_NormalSigns);
    TRANSFER(m_TangentSigns);
    TRANSFER(m_BoneIndices);
    TRANSFER(m_Triangles);
    TRANSFER(m_Colors);
}


ORBEL_INSTANTIATE_TRANSFERS(PackedBitVectorFloat)
ORBEL_INSTANTIATE_TRANSFERS(PackedBitVectorInt)
ORBEL_INSTANTIATE_TRANSFERS(PackedBitVectorQuat)
ORBEL_INSTANTIATE_TRANSFERS(CompressedMesh)

// ---- Floats

void PackedBitVectorFloat::Encode(const float* values, int itemsPerChunk, int strideBytes, int chunkCount, int bitSize, bool adjustBitSize)
{
    // Negative counts are treated as 0, which yields an empty vector.
    m_NumItems = uint32_t(std::max(0, itemsPerChunk) * std::max(0, chunkCount));
    float smallest = std::numeric_limits<float>::infinity(), largest = -std::numeric_limits<float>::infinity();
    auto at = [&](int chunk, int item) {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(values) + size_t(chunk) * strideBytes)[item];
    };
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            // The running value is passed first on purpose: std::min and std::max return their
            // first argument when the second is NaN, so a NaN among ordinary values does not spoil
            // the range.
            smallest = std::min(smallest, at(c, i));
            largest = std::max(largest, at(c, i));
        }
    // Without any item the two infinities would still be there and would end up in the stored
    // start and range.
    if (m_NumItems == 0)
        smallest = largest = 0.0f;
    m_Start = smallest;
    m_Range = largest - smallest;
    // Bits fitted to the range: a range so small that no bit is left stores every item as the
    // start, and so does a zero range, so an encoding read back and encoded again keeps its size.
    if (adjustBitSize && m_Range > 0.0f && std::isfinite(m_Range))
        bitSize += int(std::ceil(std::log2(m_Range)));
    else if (adjustBitSize && m_Range == 0.0f)
        bitSize = 0;
    // The adjustment above can push the size out of bounds either way. 32 is the ceiling because
    // an item passes through a uint32_t.
    m_BitSize = uint8_t(std::clamp(bitSize, 0, 32));
    const float inverse = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const double maxItem = MaxItem(m_BitSize);
    // Filled with zeros because WriteBits only sets bits and never clears them.
    m_Data.assign(BytesFor(m_NumItems, m_BitSize), 0);
    uint64_t bit = 0;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            float unit = (at(c, i) - m_Start) * inverse;
            unit = unit >= 0.0f ? std::min(unit, 1.0f) : 0.0f; // a NaN quantises to 0
            // The fraction is cut off, not rounded. With start 0, range 4 and 12 bits, the value 1
            // becomes unit 0.25, then 1023.75, stored as 1023 and read back as about 0.9993. The
            // arithmetic is in double because a float cannot hold every 32-bit item.
            WriteBits(m_Data, bit, uint32_t(double(unit) * maxItem), m_BitSize);
            bit += m_BitSize;
        }
}

bool PackedBitVectorFloat::IsValid() const
{
    return m_BitSize <= 32 && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

// Writes chunkCount groups of itemsPerChunk floats, each group strideBytes after the last,
// starting at item firstItem of the stream. A negative chunkCount means as many whole groups as
// the stream holds, counted from its beginning.
void PackedBitVectorFloat::Decode(float* destination, int itemsPerChunk, int strideBytes, int firstItem, int chunkCount) const
{
    if (chunkCount < 0)
        chunkCount = itemsPerChunk > 0 ? int(m_NumItems / uint32_t(itemsPerChunk)) : 0;
    // Steps per unit of value. A range of 0 makes the quotient infinite: with stored bits the
    // scale stays infinite and q / scale is 0, while with 0 bits infinity times 0 is NaN and fails
    // the test below. Both ways the result is the start.
    const float scale = (1.0f / m_Range) * float(MaxItem(m_BitSize));
    uint64_t item = uint64_t(firstItem);
    for (int c = 0; c < chunkCount; ++c)
    {
        float* chunk = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(destination) + size_t(c) * strideBytes);
        for (int i = 0; i < itemsPerChunk; ++i, ++item)
        {
            // An item past the end counts as 0 and decodes to the start, so asking for too many
            // items never reads beyond the data.
            const uint32_t q = item < m_NumItems ? ReadBits(m_Data, item * m_BitSize, m_BitSize) : 0;
            // No bits, or no range: every item is the start.
            chunk[i] = scale > 0.0f ? float(q) / scale + m_Start : m_Start;
        }
    }
}

// ---- Integers

void PackedBitVectorInt::Encode(const uint32_t* values, size_t count)
{
    uint32_t largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, values[i]);
    m_NumItems = uint32_t(count);
    // The width comes from the largest value alone: one index of 40000 makes every index 16 bits
    // wide, and an array of zeros takes no bytes at all.
    m_BitSize = uint8_t(BitsForLargest(largest));
    m_Data.assign(BytesFor(count, m_BitSize), 0);
    for (size_t i = 0; i < count; ++i)
        WriteBits(m_Data, uint64_t(i) * m_BitSize, values[i], m_BitSize);
}

void PackedBitVectorInt::Encode(const uint16_t* values, size_t count)
{
    // Widened first so that both overloads share one encoder and produce the same stream for the
    // same values.
    std::vector<uint32_t> wide(values, values + count);
    Encode(wide.data(), count);
}

bool PackedBitVectorInt::IsValid() const
{
    return m_BitSize <= 32 && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

uint32_t PackedBitVectorInt::Get(uint32_t item) const
{
    // Guards the item number only; that the bytes behind it exist is what IsValid establishes.
    // Items past the end read as 0.
    return item < m_NumItems ? ReadBits(m_Data, uint64_t(item) * m_BitSize, m_BitSize) : 0;
}

void PackedBitVectorInt::Decode(uint32_t* destination) const
{
    for (uint32_t i = 0; i < m_NumItems; ++i)
        destination[i] = Get(i);
}

void PackedBitVectorInt::Decode(uint16_t* destination) const
{
    // Keeps the low 16 bits, so it suits streams that were encoded from 16-bit values.
    for (uint32_t i = 0; i < m_NumItems; ++i)
        destination[i] = uint16_t(Get(i));
}

// ---- Quaternions

void PackedBitVectorQuat::Encode(const Quaternionf* values, size_t count)
{
    m_NumItems = uint32_t(count);
    m_Data.assign(count * 4, 0);
    // Drops the component of largest magnitude, which unit length lets the decoder recover, and
    // stores the other three. Leaving out the largest keeps the square root on the reading side
    // well conditioned. On a tie the earlier component is dropped.
    for (size_t q = 0; q < count; ++q)
    {
        const float c[4] = {values[q].x, values[q].y, values[q].z, values[q].w};
        int largest = 0;
        for (int k = 1; k < 4; ++k)
            if (std::fabs(c[k]) > std::fabs(c[largest]))
                largest = k;
        // Bits 0 and 1 name the dropped component and bit 2 keeps its sign, which the square root
        // would lose.
        uint32_t item = uint32_t(largest) | (c[largest] < 0.0f ? 4u : 0u);
        int shift = 3;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The component after the dropped one, counted cyclically, gets 9 bits and the other
            // two 10, so 3 + 9 + 10 + 10 fills exactly 32. For (0, 0, 0, 1) w is dropped, x is
            // stored as 255 in 9 bits, and y and z as 511 in 10.
            const int bits = k == (largest + 1) % 4 ? 9 : 10;
            float unit = (c[k] + 1.0f) * 0.5f;
            unit = unit >= 0.0f ? std::min(unit, 1.0f) : 0.0f;
            item |= uint32_t(double(unit) * MaxItem(bits)) << shift;
            shift += bits;
        }
        WriteBits(m_Data, uint64_t(q) * 32, item, 32);
    }
}

bool PackedBitVectorQuat::IsValid() const
{
    return m_Data.size() >= size_t(m_NumItems) * 4;
}

void PackedBitVectorQuat::Decode(Quaternionf* destination) const
{
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const uint32_t item = ReadBits(m_Data, uint64_t(q) * 32, 32);
        const int largest = int(item & 3);
        float c[4] = {};
        float sum = 0.0f;
        int shift = 3;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = k == (largest + 1) % 4 ? 9 : 10;
            const uint32_t stored = (item >> shift) & ((1u << bits) - 1);
            // Maps 0 to -1 and the largest item to 1. Zero falls between two steps: the 511 stored
            // for it in 10 bits reads back as about -0.001.
            c[k] = float(double(stored) / (MaxItem(bits) * 0.5) - 1.0);
            sum += c[k] * c[k];
            shift += bits;
        }
        // Rounding may push the other three past unit length: the dropped one is then 0.
        c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if (item & 4)
            c[largest] = -c[largest];
        destination[q] = Quaternionf{c[0], c[1], c[2], c[3]};
    }
}

// ---- Meshes

namespace
{
// Bits per stored float for each kind of vertex data at one compression level.
struct LevelBits
{
    int vertices, uv, normals, tangents;
};

LevelBits BitsOfLevel(int level)
{
    switch (level)
    {
        case 1: return {20, 16, 8, 8};
        case 2: return {16, 10, 8, 8};
        case 3: return {10, 8, 6, 6};
        // An unlisted level gives 0 bits, at which positions, normals and tangents decode to their
        // smallest stored value.
        default: return {0, 0, 0, 0};
    }
}

// Weights become whole numbers of 31sts that are meant to add up to 31 per vertex. That sum is the
// only end marker in the stream: a vertex stops once it reaches 31 or after three weights, and a
// fourth weight is implied by the remainder. DecodeCompressedSkin finds the vertex borders by the
// same rule.
void EncodeSkin(const dynamic_array<BoneInfluence>& skin, PackedBitVectorInt& weights, PackedBitVectorInt& bones)
{
    std::vector<uint32_t> weightItems, boneItems;
    for (const BoneInfluence& influence : skin)
    {
        // Index of the last influence in use; with all four weights zero it stays 0.
        int last = 0;
        for (int k = 3; k >= 1; --k)
            if (influence.weight[k] != 0.0f)
            {
                last = k;
                break;
            }
        int sum = 0;
        for (int k = 0; k < 3; ++k)
        {
            const float scaled = influence.weight[k] * 31.0f;
            // Negative and NaN weights become 0. The upper limit is the largest float below 2^32,
            // which keeps the conversion to an unsigned integer defined.
            const uint32_t n = scaled > 0.0f ? uint32_t(std::min(scaled, 4294967040.0f)) : 0u;
            weightItems.push_back(n);
            boneItems.push_back(uint32_t(influence.boneIndex[k]));
            sum += int(std::min<uint32_t>(n, 31));
            // Stopping at 31 also drops later influences, which the decoder would otherwise take
            // for the next vertex.
            if (k == last || k == 2 || sum >= 31)
                break;
        }
        // With a fourth influence only its bone is stored: four weights of 0.25 become 7, 7, 7,
        // and the decoder gives the fourth 31 - 21 = 10. Otherwise the loss from cutting off
        // fractions goes to the last stored weight: 0.5 and 0.5 become 15 and 16. An influence of
        // all zeros thus becomes full weight on its first bone.
        if (last == 3 && sum <= 30)
            boneItems.push_back(uint32_t(influence.boneIndex[3]));
        else if (last <= 2 && sum <= 30)
            weightItems.back() += uint32_t(31 - sum);
    }
    weights.Encode(weightItems.data(), weightItems.size());
    bones.Encode(boneItems.data(), boneItems.size());
}
} // namespace

// Builds the packed form from scratch, discarding what this object held before. The level sets the
// bits for floats only; indices, signs, colours and skin are sized by their own values.
void CompressedMesh::FromMesh(const Mesh& mesh, int level)
{
    *this = CompressedMesh();
    const LevelBits bits = BitsOfLevel(level);
    const uint32_t vertexCount = mesh.GetVertexCount();
    // The quantised arrays are made from floats whatever the mesh's channel formats.
    const VertexData* data = &mesh.GetVertexData();
    // Declared outside the branch because data may point at it until the function ends.
    VertexData floats;
    if (!data->ChannelsMatchLayout(VertexData::kChannelsLayoutFull))
    {
        floats.Resize(vertexCount, data->GetChannelMask(), VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull);
        floats.CopyChannelsFrom(vertexCount, data->GetChannelMask(), *data);
        data = &floats;
    }
    auto pointer = [&](int channel) { return static_cast<const float*>(data->GetChannelPointer(channel)); };
    auto stride = [&](int channel) { return data->GetChannelStride(channel); };

    // x, y and z share one start and one range, so the longest extent of the mesh sets the step on
    // all axes. Spanning -1 to 3 at 16 bits gives steps of 4 / 65535.
    if (pointer(kVertexChannelPosition))
        m_Vertices.Encode(pointer(kVertexChannelPosition), 3, stride(kVertexChannelPosition), int(vertexCount), bits.vertices, false);

    // The index buffer is raw bytes holding 16-bit indices, hence half as many items as bytes.
    const MeshIndexBuffer& indexBuffer = mesh.GetIndexBuffer();
    std::vector<uint16_t> indices(indexBuffer.size() / 2);
    if (!indices.empty())
        std::memcpy(indices.data(), indexBuffer.data(), indices.size() * 2);
    m_Triangles.Encode(indices.data(), indices.size());

    const float* uv0 = pointer(kVertexChannelTexCoord0);
    const float* uv1 = pointer(kVertexChannelTexCoord1);
    if (uv0 && uv1)
    {
        // Both sets go into one stream, all of set 0 first and then all of set 1, sharing one
        // range. For 100 vertices that is 400 floats, with set 1 beginning at item 200, where
        // ToMesh looks for it.
        std::vector<Vector2f> both(size_t(vertexCount) * 2);
        mesh.GetUv(0, both.data());
        mesh.GetUv(1, both.data() + vertexCount);
        // Here the bit size follows the range: at 10 bits a range of 4 adds 2 and gives 12, which
        // keeps the step near that of a range of 1 at 10 bits, so tiled coordinates lose no
        // precision.
        m_UV.Encode(&both[0].x, 2, int(sizeof(Vector2f)), int(2 * vertexCount), bits.uv, true);
    }
    else if (uv0)
        m_UV.Encode(uv0, 2, stride(kVertexChannelTexCoord0), int(vertexCount), bits.uv, true);
    else if (uv1)
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be dropped.");

    if (const float* normals = pointer(kVertexChannelNormal))
    {
        // Only x and y of each normal are stored; z is rebuilt from unit length, so normals that
        // are not unit length do not survive. The sign is kept apart as one item per vertex, and a
        // z of exactly 0 counts as not positive.
        m_Normals.Encode(normals, 2, stride(kVertexChannelNormal), int(vertexCount), bits.normals, false);
        std::vector<uint32_t> signs(vertexCount);
        StrideIterator<Vector3f> normal = data->GetChannelIteratorVector3(kVertexChannelNormal);
        for (uint32_t i = 0; i < vertexCount; ++i)
            signs[i] = normal[i].z > 0.0f ? 1 : 0;
        m_NormalSigns.Encode(signs.data(), signs.size());
    }
    if (const float* tangents = pointer(kVertexChannelTangent))
    {
        m_Tangents.Encode(tangents, 2, stride(kVertexChannelTangent), int(vertexCount), bits.tangents, false);
        std::vector<uint32_t> signs(size_t(vertexCount) * 2);
        StrideIterator<Vector4f> tangent = data->GetChannelIteratorVector4(kVertexChannelTangent);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            // Two signs per vertex, interleaved: first that of z, then that of w. Only the sign of
            // w is kept, so it reads back as 1 or -1.
            signs[2 * i] = tangent[i].z > 0.0f ? 1 : 0;
            signs[2 * i + 1] = tangent[i].w > 0.0f ? 1 : 0;
        }
        m_TangentSigns.Encode(signs.data(), signs.size());
    }
    if (data->HasChannel(kVertexChannelColor))
    {
        std::vector<ColorRGBA32> colors(vertexCount);
        mesh.GetColors32(colors.data());
        std::vector<uint32_t> words(vertexCount);
        // Each colour is packed as one whole 32-bit word, so it comes back exactly.
        for (uint32_t i = 0; i < vertexCount; ++i)
            words[i] = colors[i].GetUInt32();
        m_Colors.Encode(words.data(), words.size());
    }
    if (!mesh.GetSkin().empty())
        EncodeSkin(mesh.GetSkin(), m_Weights, m_BoneIndices);
}

namespace
{
// Every count checked against the vertices before anything is written; the reason when one does
// not fit, else null.
const char* CheckCompressedMeshCounts(const CompressedMesh& m)
{
    // Must be the first test: everything after it, and all decoding, relies on the stored bytes
    // covering the claimed item counts.
    for (const PackedBitVectorFloat* v : {&m.m_Vertices, &m.m_UV, &m.m_BindPoses, &m.m_Normals, &m.m_Tangents})
        if (!v->IsValid())
            return "a compressed array is shorter than its items";
    for (const PackedBitVectorInt* v : {&m.m_Weights, &m.m_NormalSigns, &m.m_TangentSigns, &m.m_BoneIndices, &m.m_Triangles, &m.m_Colors})
        if (!v->IsValid())
            return "a compressed array is shorter than its items";
    // Zero-bit items take no stored bytes, so their counts are bounded apart: no mesh array needs
    // more than four items per vertex of the largest mesh (both texture coordinates).
    const uint32_t kMostItemsWithoutBits = 4 * 65535;
    for (const PackedBitVectorFloat* v : {&m.m_Vertices, &m.m_UV, &m.m_BindPoses, &m.m_Normals, &m.m_Tangents})
        if (v->m_BitSize == 0 && v->m_NumItems > kMostItemsWithoutBits)
            return "a compressed array claims more zero-bit items than a mesh holds";
    for (const PackedBitVectorInt* v : {&m.m_Weights, &m.m_NormalSigns, &m.m_TangentSigns, &m.m_BoneIndices, &m.m_Triangles, &m.m_Colors})
        if (v->m_BitSize == 0 && v->m_NumItems > kMostItemsWithoutBits)
            return "a compressed array claims more zero-bit items than a mesh holds";
    // The limit of 65535 vertices also keeps the products below, up to four times the vertex
    // count, far from overflow.
    if (m.m_Vertices.m_NumItems % 3 != 0 || m.m_Vertices.m_NumItems / 3 > 65535)
        return "the compressed positions do not make whole vertices";
    const uint32_t vertexCount = m.m_Vertices.m_NumItems / 3;
    const uint32_t uvItems = m.m_UV.m_NumItems;
    // Two floats per vertex mean one set of coordinates and four mean both; nothing in between can
    // be split into sets.
    if (uvItems != 0 && uvItems != 2 * vertexCount && uvItems != 4 * vertexCount)
        return "the compressed texture coordinates do not match the vertices";
    // An absent channel is allowed, but a present one needs its signs too. Surplus signs are
    // tolerated because the decoder reads just one per vertex.
    if (m.m_Normals.m_NumItems != 0 && (m.m_Normals.m_NumItems != 2 * vertexCount || m.m_NormalSigns.m_NumItems < vertexCount))
        return "the compressed normals do not match the vertices";
    if (m.m_Tangents.m_NumItems != 0 && (m.m_Tangents.m_NumItems != 2 * vertexCount || m.m_TangentSigns.m_NumItems < 2 * vertexCount))
        return "the compressed tangents do not match the vertices";
    if (m.m_Colors.m_NumItems != 0 && m.m_Colors.m_NumItems != vertexCount)
        return "the compressed colours do not match the vertices";
    if (m.m_BindPoses.m_NumItems % 16 != 0)
        return "the compressed bind poses do not make whole matrices";
    return nullptr;
}

// The skin, decoded into the scratch array (sized to the vertices when there are weights): its
// cursors must stay inside both arrays. The reason when they do not, else null.
const char* DecodeCompressedSkin(const CompressedMesh& m, uint32_t vertexCount, dynamic_array<BoneInfluence>& skin)
{
    if (m.m_Weights.m_NumItems != 0)
    {
        // Every vertex starts with zero weights, so vertices the stream does not reach, and slots
        // a vertex does not use, stay zero.
        skin.resize_initialized(vertexCount, BoneInfluence{{0, 0, 0, 0}, {0, 0, 0, 0}});
        uint32_t vertex = 0, slot = 0, bone = 0;
        uint64_t sum = 0;
        // Takes the next bone index, or answers false when the stream has run out. Each stored or
        // implied weight consumes exactly one.
        auto nextBone = [&](int32_t& out) {
            if (bone >= m.m_BoneIndices.m_NumItems)
                return false;
            out = int32_t(m.m_BoneIndices.Get(bone++));
            return true;
        };
        for (uint32_t w = 0; w < m.m_Weights.m_NumItems; ++w)
        {
            if (vertex >= vertexCount)
                return "the compressed skin has more weights than vertices";
            const uint32_t n = m.m_Weights.Get(w);
            BoneInfluence& influence = skin[vertex];
            influence.weight[slot] = float(double(n) / 31.0);
            if (!nextBone(influence.boneIndex[slot]))
                return "the compressed skin has fewer bone indices than weights";
            sum += n;
            ++slot;
            // A sum of 31 completes the vertex early: items 15 and 16 use two slots. After 7, 7, 7
            // the sum is 21, so the fourth weight becomes 10 / 31 and takes a bone without an item
            // of its own. The value 4 in slot only marks the vertex as finished.
            if (sum >= 31)
                slot = 4;
            else if (slot == 3)
            {
                influence.weight[3] = float(double(31 - sum) / 31.0);
                if (!nextBone(influence.boneIndex[3]))
                    return "the compressed skin has fewer bone indices than weights";
                slot = 4;
            }
            if (slot == 4)
            {
                ++vertex;
                slot = 0;
                sum = 0;
            }
        }
    }
    return nullptr;
}

// The channels the decoded mesh has.
uint32_t CompressedMeshChannels(const CompressedMesh& m, uint32_t vertexCount)
{
    const uint32_t uvItems = m.m_UV.m_NumItems;
    uint32_t channels = 0;
    if (m.m_Vertices.m_NumItems)
        channels |= kVertexChannelMaskPosition;
    if (m.m_Normals.m_NumItems)
        channels |= kVertexChannelMaskNormal;
    if (m.m_Colors.m_NumItems)
        channels |= kVertexChannelMaskColor;
    if (uvItems)
        channels |= kVertexChannelMaskTexCoord0;
    // The test for a nonzero vertex count is needed because 0 items equal 4 * 0 and an empty mesh
    // would otherwise gain a second coordinate set.
    if (uvItems == 4 * vertexCount && vertexCount != 0)
        channels |= kVertexChannelMaskTexCoord1;
    if (m.m_Tangents.m_NumItems)
        channels |= kVertexChannelMaskTangent;
    return channels;
}

// x and y stored, z from unit length with its sign.
void UnfoldCompressedDirection(float& x, float& y, float& z, bool positive)
{
    // With x = 0.6 and y = 0 the result is z = 0.8. Quantisation can push x and y beyond unit
    // length: 0.8 and 0.8 leave -0.28, so both are scaled back to about 0.707 and z is 0, avoiding
    // the root of a negative number.
    const float zz = 1.0f - x * x - y * y;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (!positive)
        z = -z;
}

// Normals, tangents and colours into the target's channels (those it has).
void DecodeCompressedDirectionsAndColors(const CompressedMesh& m, uint32_t vertexCount, VertexData& target)
{
    if (target.GetChannelPointer(kVertexChannelNormal))
    {
        std::vector<float> xy(size_t(vertexCount) * 2);
        // The pairs are unpacked into a tight scratch array, 8 bytes per vertex, because the
        // target has three components and its own stride.
        m.m_Normals.Decode(xy.data(), 2, 8, 0, int(vertexCount));
        StrideIterator<Vector3f> normal = target.GetChannelIteratorVector3(kVertexChannelNormal);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            Vector3f n{xy[2 * i], xy[2 * i + 1], 0};
            UnfoldCompressedDirection(n.x, n.y, n.z, m.m_NormalSigns.Get(i) != 0);
            normal[i] = n;
        }
    }
    if (target.GetChannelPointer(kVertexChannelTangent))
    {
        std::vector<float> xy(size_t(vertexCount) * 2);
        m.m_Tangents.Decode(xy.data(), 2, 8, 0, int(vertexCount));
        StrideIterator<Vector4f> tangent = target.GetChannelIteratorVector4(kVertexChannelTangent);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            Vector4f t{xy[2 * i], xy[2 * i + 1], 0, 0};
            UnfoldCompressedDirection(t.x, t.y, t.z, m.m_TangentSigns.Get(2 * i) != 0);
            t.w = m.m_TangentSigns.Get(2 * i + 1) != 0 ? 1.0f : -1.0f;
            tangent[i] = t;
        }
    }
    if (target.HasChannel(kVertexChannelColor))
    {
        StrideIterator<ColorRGBA32> color = target.GetChannelIteratorColor(kVertexChannelColor);
        for (uint32_t i = 0; i < vertexCount; ++i)
            color[i] = ColorRGBA32::FromUInt32(m.m_Colors.Get(i));
    }
}
} // namespace

// Returns null on success, else a fixed text with the reason. Every refusal happens before the
// first write to the mesh, so a refused block leaves it as it was; keep new checks above that
// point.
const char* CompressedMesh::ToMesh(Mesh& mesh) const
{
    if (const char* fault = CheckCompressedMeshCounts(*this))
        return fault;
    const uint32_t vertexCount = m_Vertices.m_NumItems / 3;
    dynamic_array<BoneInfluence> skin(kMemTempAlloc);
    if (const char* fault = DecodeCompressedSkin(*this, vertexCount, skin))
        return fault;

    MeshIndexBuffer& indexBuffer = mesh.m_IndexBuffer;
    indexBuffer.assign(size_t(m_Triangles.m_NumItems) * 2, 0);
    for (uint32_t i = 0; i < m_Triangles.m_NumItems; ++i)
    {
        // Copied as bytes in the machine's own order, just as FromMesh took them out.
        const uint16_t index = uint16_t(m_Triangles.Get(i));
        std::memcpy(indexBuffer.data() + 2 * size_t(i), &index, 2);
    }

    const uint32_t channels = CompressedMeshChannels(*this, vertexCount);
    // A block without weights leaves the scratch skin empty, and this then clears any skin the
    // mesh had.
    mesh.m_Skin.assign(skin.begin(), skin.end());
    mesh.ResizeVertices(vertexCount, channels);
    VertexData& data = mesh.m_VertexData;
    // Channels the mesh keeps narrower are decoded into floats and converted.
    VertexData floats;
    // All decoding below goes through target, which is the mesh's own data or the float copy; the
    // last step converts the copy back.
    VertexData* target = &data;
    if (!data.ChannelsMatchLayout(VertexData::kChannelsLayoutFull))
    {
        floats.Resize(vertexCount, channels, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull);
        target = &floats;
    }
    auto pointer = [&](int channel) { return static_cast<float*>(target->GetChannelPointer(channel)); };
    auto stride = [&](int channel) { return target->GetChannelStride(channel); };
    if (float* positions = pointer(kVertexChannelPosition))
        m_Vertices.Decode(positions, 3, stride(kVertexChannelPosition), 0, int(vertexCount));
    if (float* uv0 = pointer(kVertexChannelTexCoord0))
        m_UV.Decode(uv0, 2, stride(kVertexChannelTexCoord0), 0, int(vertexCount));
    // The second set follows the whole first one, so for 100 vertices it starts at item 200.
    if (float* uv1 = pointer(kVertexChannelTexCoord1))
        m_UV.Decode(uv1, 2, stride(kVertexChannelTexCoord1), int(2 * vertexCount), int(vertexCount));
    if (m_BindPoses.m_NumItems)
    {
        mesh.m_BindPose.resize_uninitialized(m_BindPoses.m_NumItems / 16);
        // The count of -1 decodes as many matrices as are stored, 16 floats each. When none are
        // stored this block is skipped, which also keeps element 0 of an empty array from being
        // touched.
        m_BindPoses.Decode(mesh.m_BindPose[0].m_Data, 16, int(sizeof(Matrix4x4f)), 0, -1);
    }
    DecodeCompressedDirectionsAndColors(*this, vertexCount, *target);
    if (target != &data)
        data.CopyChannelsFrom(vertexCount, channels, floats);
    return nullptr;
}

// ---- Rotation curves

template<class TransferFunction> void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Path);
    TRANSFER(m_Times);
    TRANSFER(m_Values);
    TRANSFER(m_Slopes);
    TRANSFER(m_PreInfinity);
    TRANSFER(m_PostInfinity);
}

// The template body is visible only in this source file, so the transfers used elsewhere have to
// be instantiated here or linking fails.
template void CompressedAnimationCurve::Transfer(BinaryWriteTransfer&);
template void CompressedAnimationCurve::Transfer(BinaryReadTransfer&);
template void CompressedAnimationCurve::Transfer(ReferenceRemapTransfer&);
template void CompressedAnimationCurve::Transfer(TypeTreeBuilder&);

void CompressedAnimationCurve::FromCurve(const QuaternionCurve& source)
{
    const std::vector<AnimationCurveQuat::Key>& keys = source.curve.GetKeys();
    const size_t count = keys.size();
    // Times relative to the earliest (or 0), in hundredths, as deltas.
    float earliest = 0.0f;
    for (const AnimationCurveQuat::Key& key : keys)
        earliest = std::min(earliest, key.time);
    std::vector<uint32_t> deltas(count);
    int64_t previous = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Taking differences of the cut-off totals, and not cutting off each difference, keeps the
        // error from growing along the curve. Keys at 0, 0.25 and 1 give totals 0, 25 and 100 and
        // deltas 0, 25 and 75, which fit in 7 bits.
        const int64_t hundredths = int64_t((keys[i].time - earliest) * 100.0f);
        deltas[i] = uint32_t(hundredths - previous);
        previous = hundredths;
    }
    m_Times.Encode(deltas.data(), count);

    std::vector<Quaternionf> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = keys[i].value;
    m_Values.Encode(values.data(), count);

    // One differing pair anywhere makes the whole curve store both slopes. There is no flag for
    // it: the reader tells the cases apart by 4 or 8 slopes per key.
    bool sameSlopes = true;
    for (const AnimationCurveQuat::Key& key : keys)
        for (int k = 0; k < 4; ++k)
            sameSlopes = sameSlopes && key.inSlope[k] == key.outSlope[k];
    std::vector<float> slopes;
    slopes.reserve(count * (sameSlopes ? 4 : 8));
    for (const AnimationCurveQuat::Key& key : keys)
        for (int k = 0; k < 4; ++k)
            slopes.push_back(key.inSlope[k]);
    // The outgoing slopes follow as a second block after all incoming ones, not interleaved per
    // key.
    if (!sameSlopes)
        for (const AnimationCurveQuat::Key& key : keys)
            for (int k = 0; k < 4; ++k)
                slopes.push_back(key.outSlope[k]);
    m_Slopes.Encode(slopes.data(), 1, int(sizeof(float)), int(slopes.size()), 6, false);

    m_PreInfinity = source.curve.GetPreInfinityInternal();
    m_PostInfinity = source.curve.GetPostInfinityInternal();
    m_Path = source.path;
}

bool CompressedAnimationCurve::ToCurve(QuaternionCurve& target) const
{
    const uint32_t count = m_Times.m_NumItems;
    // Equal counts also bound the allocations below: a valid quaternion vector holds 4 real bytes
    // per key, whereas times and slopes can claim many items with 0 bits. The target is untouched
    // when this fails.
    if (!m_Times.IsValid() || !m_Values.IsValid() || !m_Slopes.IsValid() || m_Values.m_NumItems != count ||
        (m_Slopes.m_NumItems != 4 * uint64_t(count) && m_Slopes.m_NumItems != 8 * uint64_t(count)))
        return false;
    std::vector<Quaternionf> values(count);
    m_Values.Decode(values.data());
    std::vector<float> slopes(m_Slopes.m_NumItems);
    m_Slopes.Decode(slopes.data(), 1, int(sizeof(float)), 0, -1);
    const bool separateOut = m_Slopes.m_NumItems == 8 * uint64_t(count);
    std::vector<AnimationCurveQuat::Key> keys(count);
    double hundredths = 0.0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The running total is kept in whole hundredths and converted per key, so rounding does
        // not build up: deltas 0, 25 and 75 give times 0, 0.25 and 1.
        hundredths += double(m_Times.Get(i));
        keys[i].time = float(hundredths * 0.01);
        keys[i].value = values[i];
        for (int k = 0; k < 4; ++k)
        {
            keys[i].inSlope[k] = slopes[4 * size_t(i) + k];
            // The outgoing block starts 4 * count items in. With 3 keys, key 1 has its incoming
            // slopes at items 4 to 7 and its outgoing ones at 16 to 19.
            keys[i].outSlope[k] = separateOut ? slopes[4 * (size_t(i) + count) + k] : keys[i].inSlope[k];
        }
    }
    target.curve.Assign(keys.data(), keys.data() + count);
    target.curve.SetPreInfinityInternal(m_PreInfinity);
    target.curve.SetPostInfinityInternal(m_PostInfinity);
    target.path = m_Path;
    return true;
}
