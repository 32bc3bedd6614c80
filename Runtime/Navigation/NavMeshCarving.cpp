/*
 * Keeps one box record per carving obstacle and cuts those boxes out of the tiles of the current
 * navigation mesh. Adding, moving and removing only change the records and a list of vacated
 * boxes; the tiles change in Update, which refreshes the records first and then works through the
 * tiles. A tile touched by a current or vacated box is reloaded from the asset's data and cut
 * again with each current box that overlaps it.
 */
#include "Navigation/NavMeshCarving.h"

#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshObstacle.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/Tiles/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// On every axis the centres lie closer than the half sizes together.
bool BoxesOverlap(const float* aMin, const float* aMax, const float* bMin, const float* bMax)
{
    for (int k = 0; k < 3; ++k)
    {
        const float centres = std::fabs((aMin[k] + aMax[k]) - (bMin[k] + bMax[k])) * 0.5f;
        const float halves = ((aMax[k] - aMin[k]) + (bMax[k] - bMin[k])) * 0.5f;
        // Boxes that merely touch do not overlap: 0 to 2 and 2 to 4 give centres 2 and halves 2.
        // The negated test also turns a NaN into no overlap.
        if (!(centres < halves))
            return false;
    }
    return true;
}

float ExtentsSq(const NavMeshCarving::CarveRecord& record)
{
    const float* e = record.extents;
    return e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
}

// Obstacles are cut in a fixed order whatever the order of the records: by position x, z, y,
// then larger boxes first.
bool CutsFirst(const NavMeshCarving::CarveRecord* a, const NavMeshCarving::CarveRecord* b)
{
    const int axes[3] = {12, 14, 13};
    for (int axis : axes)
        if (a->matrix[axis] != b->matrix[axis])
            return a->matrix[axis] < b->matrix[axis];
    // Size here is the squared diagonal, not the volume: extents (3, 0.1, 0.1) give 9.02 and go
    // before (1.5, 1.5, 1.5) with 6.75.
    return ExtentsSq(*a) > ExtentsSq(*b);
}
} // namespace

int NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle)
{
    CarveRecord record;
    std::memset(&record, 0, sizeof(record));
    record.obstacle = &obstacle;
    m_Records.push_back(record);
    return int(m_Records.size()) - 1;
}

void NavMeshCarving::RemoveObstacle(int& index)
{
    if (index >= 0 && uint32_t(index) < m_Records.size())
    {
        const CarveRecord& gone = m_Records[uint32_t(index)];
        DirtyBounds dirty;
        std::memcpy(dirty.boundsMin, gone.boundsMin, sizeof(dirty.boundsMin));
        std::memcpy(dirty.boundsMax, gone.boundsMax, sizeof(dirty.boundsMax));
        m_Dirty.push_back(dirty);
        // The last record fills the gap, so its obstacle must be told the new index. Removing the
        // last record itself moves nothing, and the size check then skips that call.
        m_Records[uint32_t(index)] = m_Records.back();
        m_Records.pop_back();
        if (uint32_t(index) < m_Records.size())
            m_Records[uint32_t(index)].obstacle->SetCarveIndex(index);
    }
    index = -1;
}

bool NavMeshCarving::Update()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* asset = settings ? settings->GetNavMesh() : nullptr;
    dtNavMesh* mesh = asset ? asset->GetTileMesh() : nullptr;
    // Leaving here keeps the vacated boxes, so they still count once a mesh is present.
    if (!mesh)
        return false;

    bool redone = false;
    for (CarveRecord& record : m_Records)
    {
        if (!record.obstacle->CarveNeedsRedo())
            continue;
        // The old box must be saved before RedoCarve is handed the same fields, or the tiles the
        // obstacle left would keep their hole.
        DirtyBounds dirty;
        std::memcpy(dirty.boundsMin, record.boundsMin, sizeof(dirty.boundsMin));
        std::memcpy(dirty.boundsMax, record.boundsMax, sizeof(dirty.boundsMax));
        m_Dirty.push_back(dirty);
        record.obstacle->RedoCarve(record.matrix, record.extents, record.boundsMin, record.boundsMax);
        redone = true;
    }
    if (!redone && m_Dirty.empty())
        return false;

    const std::vector<uint8_t>& set = asset->GetMeshData();
    int restored = 0;
    dynamic_array<const CarveRecord*> chosen;
    dynamic_array<float> matrices, extents, bounds;
    for (int n = 0; n < mesh->GetMaxTiles(); ++n)
    {
        const dtMeshTile* tile = mesh->GetTile(n);
        if (!tile->header || !tile->data)
            continue;
        const NavTileHeader& header = *tile->header;
        const float r = header.walkableRadius;
        // The margin lets a box just outside the tile count: with a tile ending at x 10 and r 0.5,
        // a box starting at 10.2 is still chosen.
        const float boxMin[3] = {header.bmin[0] - r, header.bmin[1], header.bmin[2] - r};
        const float boxMax[3] = {header.bmax[0] + r, header.bmax[1] + r, header.bmax[2] + r};

        chosen.clear();
        for (const CarveRecord& record : m_Records)
            if (BoxesOverlap(record.boundsMin, record.boundsMax, boxMin, boxMax))
                chosen.push_back(&record);
        bool dirty = false;
        for (const DirtyBounds& old : m_Dirty)
            dirty = dirty || BoxesOverlap(old.boundsMin, old.boundsMax, boxMin, boxMax);
        if (chosen.empty() && !dirty)
            continue;
        // Cutting starts from the stored tile because earlier cuts are not undone one by one. A
        // tile with only vacated boxes is finished after this.
        dtNavMesh::ReloadTileFromSet(*mesh, set.data(), set.size(), n);
        ++restored;
        if (chosen.empty())
            continue;

        std::stable_sort(chosen.begin(), chosen.end(), &CutsFirst);
        matrices.clear();
        extents.clear();
        bounds.clear();
        for (const CarveRecord* record : chosen)
        {
            for (float v : record->matrix)
                matrices.push_back(v);
            for (float v : record->extents)
                extents.push_back(v);
            for (float v : record->boundsMin)
                bounds.push_back(v);
            for (float v : record->boundsMax)
                bounds.push_back(v);
        }
        CarveTile(mesh->GetTile(n), *mesh, int(chosen.size()), matrices.data(), extents.data(), bounds.data());
    }
    // Cleared only after the loop, since one vacated box can span several tiles.
    m_Dirty.clear();
    return restored > 0;
}
