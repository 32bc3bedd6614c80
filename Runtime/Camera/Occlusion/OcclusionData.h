#pragma once

// A block of baked visibility data: the level's space cut into an axis-aligned grid of cells
// (the clusters), the baked objects (each with its user number and box), the gates (portals
// that can be opened and closed, each with its user number and box), occluder boxes, and per
// cell what may be seen from anywhere inside it. The bake is conservative: a cell lists every
// object that may be visible from some point of it, so the data may keep a hidden object but
// never drops a visible one.
//
// Stored form (little-endian; every value 32 bits; nothing else before, between or after):
//   header       "OBOC", version (1), object count, gate count, occluder count,
//                cells along x, y and z (u32 each), grid origin (3 floats), cell size (3 floats)
//   objects      per object: user number (i32), box minimum (3 floats), box maximum (3 floats)
//   gates        per gate: user number (i32), box minimum, box maximum
//   occluders    per occluder: box minimum, box maximum
//   cell table   cell count + 1 word offsets (u32) into the cell words, rising, the last one the
//                number of cell words; cell c = x + cells x * (y + cells y * z)
//   cell words   per cell: occluder count, the occluders (indices) the cell's box tests use;
//                path count; per path: gate count, gates, object count, objects, cluster count,
//                clusters. What a path names is visible while all of its gates are open; an
//                object may appear in several paths.
// Boxes have minimum <= maximum and finite coordinates, cell sizes are above 0, every index
// names an entry that exists. Anything else is refused whole when the block is loaded.

#include "Foundation/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum OcclusionDataStatus
{
    kOcclusionDataOK = 0,
    // Not a block of this format.
    kOcclusionDataWrongFormat = 1,
    // A block of this format at a version this runtime does not read.
    kOcclusionDataOldVersion = 2,
    // Truncated, oversized or inconsistent.
    kOcclusionDataCorrupt = 3,
};

inline constexpr char kOcclusionDataMagic[4] = {'O', 'B', 'O', 'C'};
inline constexpr uint32_t kOcclusionDataVersion = 1;
inline constexpr size_t kOcclusionDataHeaderSize = 56;

struct OcclusionBox
{
    Vector3f min;
    Vector3f max;
};

class OcclusionData
{
public:
    // Reads a block from the bytes (through a bounded memory stream; the bytes are copied).
    // Always answers a block, null only for no bytes at all; a block that could not be read has
    // a status other than kOcclusionDataOK and holds nothing.
    static OcclusionData* Load(const void* bytes, size_t size);
    static void Release(OcclusionData* data);

    OcclusionDataStatus GetStatus() const { return m_Status; }
    // Size of the stored form; the stored bytes themselves, as loaded.
    size_t GetSize() const { return m_Bytes.size(); }
    const uint8_t* GetBytes() const { return m_Bytes.data(); }

    int GetObjectCount() const { return int(m_Objects.size()); }
    int GetGateCount() const { return int(m_Gates.size()); }
    int GetClusterCount() const { return int(m_CellOffsets.empty() ? 0 : m_CellOffsets.size() - 1); }
    int GetObjectUserNumber(int object) const { return m_Objects[size_t(object)].userNumber; }
    int GetGateUserNumber(int gate) const { return m_Gates[size_t(gate)].userNumber; }
    // Bytes a gate-state buffer needs: one bit per gate in whole 32-bit words.
    int GetGateStateSize() const { return (GetGateCount() + 31) / 32 * 4; }

    const OcclusionBox& GetObjectBox(int object) const { return m_Objects[size_t(object)].box; }
    const OcclusionBox& GetOccluder(int occluder) const { return m_Occluders[size_t(occluder)]; }
    // The cell holding the point, -1 outside the grid.
    int FindCell(const Vector3f& point) const;
    OcclusionBox GetCellBox(int cell) const;
    OcclusionBox GetGridBox() const;
    // The cell's words (see the stored form), from its occluder count on.
    const uint32_t* GetCellWords(int cell) const { return m_Words.data() + m_CellOffsets[size_t(cell)]; }

private:
    struct Entry
    {
        int32_t userNumber;
        OcclusionBox box;
    };
    OcclusionData() = default;
    OcclusionDataStatus Read(const uint8_t* bytes, size_t size);
    bool CheckCells() const;

    OcclusionDataStatus m_Status = kOcclusionDataCorrupt;
    std::vector<uint8_t> m_Bytes;
    std::vector<Entry> m_Objects;
    std::vector<Entry> m_Gates;
    std::vector<OcclusionBox> m_Occluders;
    std::vector<uint32_t> m_CellOffsets;
    std::vector<uint32_t> m_Words;
    uint32_t m_Cells[3] = {0, 0, 0};
    Vector3f m_Origin = {0, 0, 0};
    Vector3f m_CellSize = {0, 0, 0};
};
