#pragma once

// Writes a block of baked occlusion data (Camera/Occlusion/OcclusionData.h): a grid, the baked
// objects, gates and occluders, and per cell its occluders and paths, either given cell by cell
// or baked from the boxes.

#include "Camera/Occlusion/OcclusionData.h"

#include <cstdint>
#include <vector>

class OcclusionDataWriter
{
public:
    struct Path
    {
        std::vector<int> gates;
        std::vector<int> objects;
        std::vector<int> clusters;
    };

    OcclusionDataWriter(const Vector3f& origin, const Vector3f& cellSize, int cellsX, int cellsY, int cellsZ);

    int AddObject(int userNumber, const Vector3f& min, const Vector3f& max);
    int AddGate(int userNumber, const Vector3f& min, const Vector3f& max);
    int AddOccluder(const Vector3f& min, const Vector3f& max);

    int GetCellCount() const { return int(m_Cells.size()); }
    int CellIndex(int x, int y, int z) const { return x + m_CellCounts[0] * (y + m_CellCounts[1] * z); }
    OcclusionBox GetCellBox(int cell) const;
    void AddCellOccluder(int cell, int occluder) { m_Cells[size_t(cell)].occluders.push_back(occluder); }
    void AddCellPath(int cell, const Path& path) { m_Cells[size_t(cell)].paths.push_back(path); }

    // Fills every cell from the boxes: each cell tests boxes against all occluders; an object or
    // cell hidden behind one occluder from every point of the cell is left out; one hidden
    // behind gates (as if they were closed occluders) is listed in the path of exactly those
    // gates, so it shows while they are all open. What was given cell by cell is replaced.
    void Bake();

    std::vector<uint8_t> Write() const;

private:
    struct Cell
    {
        std::vector<int> occluders;
        std::vector<Path> paths;
    };
    struct Entry
    {
        int userNumber;
        OcclusionBox box;
    };

    Vector3f m_Origin;
    Vector3f m_CellSize;
    int m_CellCounts[3];
    std::vector<Entry> m_Objects;
    std::vector<Entry> m_Gates;
    std::vector<OcclusionBox> m_Occluders;
    std::vector<Cell> m_Cells;
};
