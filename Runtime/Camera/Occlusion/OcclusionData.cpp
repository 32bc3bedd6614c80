/*
 * Turns a stored visibility block into checked tables and answers which grid cell holds a point
 * and what box a cell covers. Load hands the bytes to Read, which parses them front to back
 * through a bounded stream and finishes with CheckCells, so every index in the cell words is
 * proven in range before the block gets status OK. Queries rely on that and walk the words without
 * bounds checks of their own. FindCell and GetCellBox use the same numbering, x fastest and z
 * slowest, and are inverses of each other.
 */
#include "Camera/Occlusion/OcclusionData.h"

#include "Foundation/Memory/Allocation.h"

#include <cmath>
#include <cstring>

namespace
{
// Reads 32-bit values from a byte range and never past its end.
class MemoryInputStream
{
public:
    MemoryInputStream(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    // Cannot wrap below zero: m_Position advances only after ReadU32 has seen that four bytes are
    // left.
    size_t Remaining() const { return m_Size - m_Position; }
    bool ReadU32(uint32_t& out)
    {
        if (Remaining() < 4)
            return false;
        // Built byte by byte, so the result depends neither on the host's byte order nor on the
        // alignment of the block.
        out = uint32_t(m_Bytes[m_Position]) | uint32_t(m_Bytes[m_Position + 1]) << 8 | uint32_t(m_Bytes[m_Position + 2]) << 16 |
              uint32_t(m_Bytes[m_Position + 3]) << 24;
        m_Position += 4;
        return true;
    }
    bool ReadI32(int32_t& out)
    {
        uint32_t bits;
        if (!ReadU32(bits))
            return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool ReadFloat(float& out)
    {
        uint32_t bits;
        if (!ReadU32(bits))
            return false;
        // Copies the bit pattern, not the value: the stored word is already a float's encoding.
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool ReadVector(Vector3f& out) { return ReadFloat(out.x) && ReadFloat(out.y) && ReadFloat(out.z); }
    bool ReadBox(OcclusionBox& out)
    {
        if (!ReadVector(out.min) || !ReadVector(out.max))
            return false;
        // Finiteness is tested on its own because infinities could pass the minimum <= maximum
        // comparison below.
        const float values[6] = {out.min.x, out.min.y, out.min.z, out.max.x, out.max.y, out.max.z};
        for (float value : values)
            if (!std::isfinite(value))
                return false;
        return out.min.x <= out.max.x && out.min.y <= out.max.y && out.min.z <= out.max.z;
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
};

bool IsFiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// The caller owns the result and gives it back through Release. Null means there were no bytes;
// any other failure is reported through GetStatus on an empty block, so callers must check the
// status as well as the pointer.
OcclusionData* OcclusionData::Load(const void* bytes, size_t size)
{
    if (bytes == nullptr || size == 0)
        return nullptr;
    OcclusionData* data = ORBEL_NEW(OcclusionData, kMemPVS)();
    data->m_Status = data->Read(static_cast<const uint8_t*>(bytes), size);
    if (data->m_Status != kOcclusionDataOK)
    {
        // A block that could not be read holds nothing.
        OcclusionData* empty = ORBEL_NEW(OcclusionData, kMemPVS)();
        // Read may have filled some tables before it failed. Only the status moves to a fresh
        // object, so the counts of a refused block are all 0.
        empty->m_Status = data->m_Status;
        ORBEL_DELETE(data, kMemPVS);
        return empty;
    }
    data->m_Bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    return data;
}

void OcclusionData::Release(OcclusionData* data)
{
    if (data != nullptr)
        ORBEL_DELETE(data, kMemPVS);
}

OcclusionDataStatus OcclusionData::Read(const uint8_t* bytes, size_t size)
{
    // Too short for the magic counts as a foreign format; a block that has the magic but ends
    // before its version counts as corrupt.
    if (size < 4 || std::memcmp(bytes, kOcclusionDataMagic, 4) != 0)
        return kOcclusionDataWrongFormat;
    MemoryInputStream stream(bytes + 4, size - 4);
    uint32_t version = 0;
    if (!stream.ReadU32(version))
        return kOcclusionDataCorrupt;
    // Any other version number is refused here, before fields whose layout might differ are
    // interpreted.
    if (version != kOcclusionDataVersion)
        return kOcclusionDataOldVersion;
    uint32_t objects = 0, gates = 0, occluders = 0;
    if (!stream.ReadU32(objects) || !stream.ReadU32(gates) || !stream.ReadU32(occluders))
        return kOcclusionDataCorrupt;
    // A zero along any axis would make an empty grid, and GetCellBox divides by these counts.
    for (uint32_t& cells : m_Cells)
        if (!stream.ReadU32(cells) || cells == 0)
            return kOcclusionDataCorrupt;
    // The comparison is written as a negated "greater than 0" so that only sizes proven positive
    // pass; FindCell divides by them.
    if (!stream.ReadVector(m_Origin) || !stream.ReadVector(m_CellSize) || !IsFiniteVector(m_Origin) || !IsFiniteVector(m_CellSize) ||
        !(m_CellSize.x > 0.0f && m_CellSize.y > 0.0f && m_CellSize.z > 0.0f))
        return kOcclusionDataCorrupt;

    // Every count is checked against the bytes present before anything is allocated for it.
    const uint64_t cellsXY = uint64_t(m_Cells[0]) * m_Cells[1];
    // The first test runs before the multiplication by the third count: with cellsXY below 2^30
    // and a 32-bit factor, the product cannot overflow 64 bits. The limit also keeps every cell
    // number within an int.
    if (cellsXY >= 0x40000000u || cellsXY * m_Cells[2] >= 0x40000000u)
        return kOcclusionDataCorrupt;
    const uint64_t cellCount = cellsXY * m_Cells[2];
    // An object or gate takes 28 bytes (user number 4, box 24), an occluder 24, and the cell table
    // has one entry more than there are cells. Two objects, one gate, one occluder and 2 x 2 x 1
    // cells need 84 + 24 + 20 = 128 bytes.
    const uint64_t fixedBytes = (uint64_t(objects) + gates) * 28 + uint64_t(occluders) * 24 + (cellCount + 1) * 4;
    if (fixedBytes > stream.Remaining())
        return kOcclusionDataCorrupt;

    m_Objects.resize(objects);
    for (Entry& entry : m_Objects)
        if (!stream.ReadI32(entry.userNumber) || !stream.ReadBox(entry.box))
            return kOcclusionDataCorrupt;
    m_Gates.resize(gates);
    for (Entry& entry : m_Gates)
        if (!stream.ReadI32(entry.userNumber) || !stream.ReadBox(entry.box))
            return kOcclusionDataCorrupt;
    m_Occluders.resize(occluders);
    for (OcclusionBox& box : m_Occluders)
        if (!stream.ReadBox(box))
            return kOcclusionDataCorrupt;
    m_CellOffsets.resize(size_t(cellCount) + 1);
    for (uint32_t& offset : m_CellOffsets)
        if (!stream.ReadU32(offset))
            return kOcclusionDataCorrupt;
    // The cell words fill the rest exactly.
    if (stream.Remaining() % 4 != 0 || m_CellOffsets.back() != stream.Remaining() / 4)
        return kOcclusionDataCorrupt;
    m_Words.resize(stream.Remaining() / 4);
    // The result needs no check, since the vector was sized from the bytes that remain.
    for (uint32_t& word : m_Words)
        stream.ReadU32(word);
    return CheckCells() ? kOcclusionDataOK : kOcclusionDataCorrupt;
}

// Walks each cell's words just as OcclusionQuery::QueryCamera does later. Any change to the word
// layout must be made in both places. Read calls it once all tables are filled; m_CellOffsets must
// not be empty.
bool OcclusionData::CheckCells() const
{
    const uint32_t objects = uint32_t(m_Objects.size());
    const uint32_t gates = uint32_t(m_Gates.size());
    const uint32_t occluders = uint32_t(m_Occluders.size());
    const uint32_t clusters = uint32_t(m_CellOffsets.size() - 1);
    for (size_t cell = 0; cell + 1 < m_CellOffsets.size(); ++cell)
    {
        const uint32_t begin = m_CellOffsets[cell];
        const uint32_t end = m_CellOffsets[cell + 1];
        if (begin > end || end > m_Words.size())
            return false;
        uint32_t at = begin;
        // Reads a counted run of indices below the limit.
        auto run = [&](uint32_t limit) {
            if (at >= end)
                return false;
            const uint32_t count = m_Words[at++];
            // Compared with the words left rather than adding count to at, which could wrap for a
            // huge stored count.
            if (count > end - at)
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (m_Words[at++] >= limit)
                    return false;
            return true;
        };
        if (!run(occluders) || at >= end)
            return false;
        const uint32_t paths = m_Words[at++];
        // A huge path count cannot keep this loop going, because each run consumes at least one
        // word or fails.
        for (uint32_t p = 0; p < paths; ++p)
            if (!run(gates) || !run(objects) || !run(clusters))
                return false;
        // The cell's words must be used up exactly. The nine words 1, 4, 1, 0, 2, 7, 9, 1, 3 pass:
        // occluder 4; one path with no gates, objects 7 and 9, and cluster 3.
        if (at != end)
            return false;
    }
    return true;
}

int OcclusionData::FindCell(const Vector3f& point) const
{
    if (m_Status != kOcclusionDataOK || !IsFiniteVector(point))
        return -1;
    const float local[3] = {(point.x - m_Origin.x) / m_CellSize.x, (point.y - m_Origin.y) / m_CellSize.y, (point.z - m_Origin.z) / m_CellSize.z};
    uint32_t index[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // The upper edge is exclusive: a point exactly on the grid's maximum face is outside.
        if (!(local[axis] >= 0.0f) || !(local[axis] < float(m_Cells[axis])))
            return -1;
        index[axis] = uint32_t(local[axis]);
        if (index[axis] >= m_Cells[axis])
            index[axis] = m_Cells[axis] - 1;
    }
    // With 4 x 3 x 2 cells of size 10 at origin 0, the point (25, 5, 12) has indices 2, 0, 1 and
    // lands in cell 2 + 4 * (0 + 3 * 1) = 14.
    return int(index[0] + m_Cells[0] * (index[1] + m_Cells[1] * index[2]));
}

// Undoes FindCell's numbering: for 4 x 3 x 2 cells, 14 gives x = 14 % 4 = 2, y = 3 % 3 = 0, z = 14
// / 12 = 1. The cell must come from a block with status OK, as the counts are divisors.
OcclusionBox OcclusionData::GetCellBox(int cell) const
{
    const uint32_t c = uint32_t(cell);
    const uint32_t x = c % m_Cells[0];
    const uint32_t y = (c / m_Cells[0]) % m_Cells[1];
    const uint32_t z = c / (m_Cells[0] * m_Cells[1]);
    const Vector3f min = {m_Origin.x + float(x) * m_CellSize.x, m_Origin.y + float(y) * m_CellSize.y, m_Origin.z + float(z) * m_CellSize.z};
    return {min, min + m_CellSize};
}

OcclusionBox OcclusionData::GetGridBox() const
{
    const Vector3f extent = {float(m_Cells[0]) * m_CellSize.x, float(m_Cells[1]) * m_CellSize.y, float(m_Cells[2]) * m_CellSize.z};
    return {m_Origin, m_Origin + extent};
}
