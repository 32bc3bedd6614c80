// Fuzz target for navigation tile sets: any input loads into a mesh or is refused by its status,
// never faults or reads past its bytes; a loaded mesh answers box, nearest-polygon and reference
// queries, takes run-time links between its tiles, reloads its first tile and lets every tile go.
#include "Navigation/Tiles/NavMesh.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class CountPolygons : public dtQueryCallback
{
public:
    explicit CountPolygons(const dtNavMesh& mesh) : m_Mesh(mesh) {}
    void Process(const dtMeshTile*, const NavPolyRef* refs, const NavPoly* const*, int count) override
    {
        Check(count > 0 && count <= 32);
        for (int i = 0; i < count; ++i)
            Check(m_Mesh.IsValidPolyRef(refs[i]));
        found += count;
    }
    int found = 0;

private:
    const dtNavMesh& m_Mesh;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dtNavMesh mesh;
    const NavStatus status = dtNavMesh::LoadTileSet(mesh, data, size);
    Check(NavStatusFailed(status) != NavStatusSucceeded(status));

    // Queries over whatever was loaded, even after a failure part-way.
    const float huge[3] = {1e9f, 1e9f, 1e9f};
    const float origin[3] = {0, 0, 0};
    CountPolygons all(mesh);
    Check(mesh.QueryPolygons(origin, huge, all) == NavSuccess);
    const float nan[3] = {NAN, 0, 0};
    CountPolygons none(mesh);
    mesh.QueryPolygons(nan, huge, none);
    Check(none.found == 0);

    std::vector<NavPolyRef> tiles;
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const dtMeshTile* tile = mesh.GetTile(i);
        if (!tile->header)
            continue;
        tiles.push_back(mesh.GetTileRef(tile));
        const NavTileHeader& h = *tile->header;
        const float centre[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, (h.bmin[1] + h.bmax[1]) * 0.5f, (h.bmin[2] + h.bmax[2]) * 0.5f};
        const float extents[3] = {(h.bmax[0] - h.bmin[0]) * 0.5f + 1, (h.bmax[1] - h.bmin[1]) * 0.5f + 1,
                                  (h.bmax[2] - h.bmin[2]) * 0.5f + 1};
        float nearest[3];
        const NavPolyRef ref = mesh.FindNearestPolyInTile(tile, centre, extents, nearest);
        Check(ref == 0 || mesh.IsValidPolyRef(ref));
        for (int p = 0; p < h.polyCount; ++p)
        {
            const dtMeshTile* t;
            const NavPoly* poly;
            Check(mesh.GetTileAndPolyByRef(mesh.GetTileRef(tile) | NavPolyRef(p), &t, &poly) == NavSuccess);
            for (uint32_t l = poly->firstLink, steps = 0; l != kNavNullLink; l = tile->links[l].next)
                Check(l < uint32_t(h.maxLinkCount) && ++steps <= uint32_t(h.maxLinkCount));
            float a[3], b[3];
            mesh.GetOffMeshConnectionPolyEndPoints(0, mesh.GetTileRef(tile) | NavPolyRef(p), a, b);
        }
        // A link from the centre toward the next cell in x and back.
        const float end[3] = {centre[0] + (h.bmax[0] - h.bmin[0]), centre[1], centre[2]};
        const NavPolyRef link = mesh.AddRuntimeLink(centre, end, 1, true, uint8_t(i));
        if (link)
        {
            Check(mesh.GetRuntimeLink(link) != nullptr);
            mesh.SetLinkCostOverride(link, -2);
        }
    }
    if (mesh.GetMaxTiles() > 0)
        dtNavMesh::ReloadTileFromSet(mesh, data, size, 0);
    mesh.ClearRuntimeLinks();
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
        if (mesh.GetTile(i)->header)
            Check(mesh.RemoveTile(mesh.GetTileRef(mesh.GetTile(i)), nullptr, nullptr) == NavSuccess);
    Check(mesh.GetLoadedTileCount() == 0);
    return 0;
}
