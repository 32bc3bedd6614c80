#include "OcclusionDataWriter/OcclusionDataWriter.h"

#include "Camera/Occlusion/OcclusionQuery.h"

#include <cstring>
#include <map>

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

void PutVector(std::vector<uint8_t>& out, const Vector3f& v)
{
    PutFloat(out, v.x);
    PutFloat(out, v.y);
    PutFloat(out, v.z);
}

void PutRun(std::vector<uint32_t>& words, const std::vector<int>& run)
{
    words.push_back(uint32_t(run.size()));
    for (int index : run)
        words.push_back(uint32_t(index));
}

// Hidden behind the occluder from each corner of the cell, so from all of it (a corner inside the
// occluder sees nothing: no camera stands there).
bool HiddenFromCell(const OcclusionBox& cell, const OcclusionBox& box, const OcclusionBox& occluder)
{
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f eye = {(corner & 1) ? cell.max.x : cell.min.x, (corner & 2) ? cell.max.y : cell.min.y, (corner & 4) ? cell.max.z : cell.min.z};
        if (!IsOcclusionBoxHidden(eye, box, occluder, true))
            return false;
    }
    return true;
}
} // namespace

OcclusionDataWriter::OcclusionDataWriter(const Vector3f& origin, const Vector3f& cellSize, int cellsX, int cellsY, int cellsZ)
    : m_Origin(origin), m_CellSize(cellSize), m_CellCounts{cellsX, cellsY, cellsZ}
{
    m_Cells.resize(size_t(cellsX) * size_t(cellsY) * size_t(cellsZ));
}

int OcclusionDataWriter::AddObject(int userNumber, const Vector3f& min, const Vector3f& max)
{
    m_Objects.push_back({userNumber, {min, max}});
    return int(m_Objects.size()) - 1;
}

int OcclusionDataWriter::AddGate(int userNumber, const Vector3f& min, const Vector3f& max)
{
    m_Gates.push_back({userNumber, {min, max}});
    return int(m_Gates.size()) - 1;
}

int OcclusionDataWriter::AddOccluder(const Vector3f& min, const Vector3f& max)
{
    m_Occluders.push_back({min, max});
    return int(m_Occluders.size()) - 1;
}

OcclusionBox OcclusionDataWriter::GetCellBox(int cell) const
{
    const int x = cell % m_CellCounts[0];
    const int y = cell / m_CellCounts[0] % m_CellCounts[1];
    const int z = cell / (m_CellCounts[0] * m_CellCounts[1]);
    const Vector3f min = {m_Origin.x + float(x) * m_CellSize.x, m_Origin.y + float(y) * m_CellSize.y, m_Origin.z + float(z) * m_CellSize.z};
    return {min, min + m_CellSize};
}

void OcclusionDataWriter::Bake()
{
    for (int c = 0; c < GetCellCount(); ++c)
    {
        const OcclusionBox cell = GetCellBox(c);
        Cell& out = m_Cells[size_t(c)];
        out = Cell();
        for (int o = 0; o < int(m_Occluders.size()); ++o)
            out.occluders.push_back(o);
        // Paths keyed by the gates that must all be open.
        std::map<std::vector<int>, Path> paths;
        auto place = [&](const OcclusionBox& box) -> Path* {
            for (const OcclusionBox& occluder : m_Occluders)
                if (HiddenFromCell(cell, box, occluder))
                    return nullptr;
            std::vector<int> gates;
            for (int g = 0; g < int(m_Gates.size()); ++g)
                if (HiddenFromCell(cell, box, m_Gates[size_t(g)].box))
                    gates.push_back(g);
            Path& path = paths[gates];
            path.gates = gates;
            return &path;
        };
        for (int i = 0; i < int(m_Objects.size()); ++i)
            if (Path* path = place(m_Objects[size_t(i)].box))
                path->objects.push_back(i);
        for (int k = 0; k < GetCellCount(); ++k)
            if (Path* path = place(GetCellBox(k)))
                path->clusters.push_back(k);
        for (auto& entry : paths)
            out.paths.push_back(entry.second);
    }
}

std::vector<uint8_t> OcclusionDataWriter::Write() const
{
    std::vector<uint8_t> out(kOcclusionDataMagic, kOcclusionDataMagic + 4);
    PutU32(out, kOcclusionDataVersion);
    PutU32(out, uint32_t(m_Objects.size()));
    PutU32(out, uint32_t(m_Gates.size()));
    PutU32(out, uint32_t(m_Occluders.size()));
    for (int count : m_CellCounts)
        PutU32(out, uint32_t(count));
    PutVector(out, m_Origin);
    PutVector(out, m_CellSize);
    for (const std::vector<Entry>* entries : {&m_Objects, &m_Gates})
        for (const Entry& entry : *entries)
        {
            PutU32(out, uint32_t(entry.userNumber));
            PutVector(out, entry.box.min);
            PutVector(out, entry.box.max);
        }
    for (const OcclusionBox& box : m_Occluders)
    {
        PutVector(out, box.min);
        PutVector(out, box.max);
    }
    std::vector<uint32_t> words;
    std::vector<uint32_t> offsets;
    for (const Cell& cell : m_Cells)
    {
        offsets.push_back(uint32_t(words.size()));
        PutRun(words, cell.occluders);
        words.push_back(uint32_t(cell.paths.size()));
        for (const Path& path : cell.paths)
        {
            PutRun(words, path.gates);
            PutRun(words, path.objects);
            PutRun(words, path.clusters);
        }
    }
    offsets.push_back(uint32_t(words.size()));
    for (uint32_t offset : offsets)
        PutU32(out, offset);
    for (uint32_t word : words)
        PutU32(out, word);
    return out;
}
