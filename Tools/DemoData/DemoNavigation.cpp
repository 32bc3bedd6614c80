#include "DemoNavigation.h"

#include "NavMeshWriter/NavMeshWriter.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshSettings.h"
#include "ObjectModel/ClassRegistry.h"

namespace
{
const float kStripMinX = -50.0f;
const float kStripMinZ = -5.0f;
const float kTileSize = 10.0f;
const int kTiles = 10;
} // namespace

std::vector<uint8_t> WriteDemoGroundNavMesh()
{
    NavMeshParams params{};
    params.origin[0] = kStripMinX;
    params.origin[2] = kStripMinZ;
    params.tileWidth = kTileSize;
    params.tileHeight = kTileSize;
    params.maxTiles = 16;
    // Room for the pieces a carving obstacle cuts a tile into.
    params.maxPolys = 64;
    NavMeshWriter writer(params);
    for (int i = 0; i < kTiles; ++i)
    {
        const float x0 = kStripMinX + float(i) * kTileSize, x1 = x0 + kTileSize;
        const float z0 = kStripMinZ, z1 = kStripMinZ + kTileSize;
        NavWriterTile tile;
        tile.x = i;
        NavWriterPolygon ground;
        ground.verts = {{x0, 0.0f, z0}, {x0, 0.0f, z1}, {x1, 0.0f, z1}, {x1, 0.0f, z0}};
        tile.polygons.push_back(ground);
        writer.AddTile(tile);
    }
    return writer.Write();
}

DemoNavigation MakeDemoNavigation()
{
    DemoNavigation made;
    if (!IsClassRegistered(NavMesh::kClassID) || !IsClassRegistered(NavMeshSettings::kClassID))
        return made;
    auto* mesh = static_cast<NavMesh*>(Object::CreateObjectOfClass(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName("Ground NavMesh");
    mesh->SetMeshData(WriteDemoGroundNavMesh());
    auto* settings =
        static_cast<NavMeshSettings*>(Object::CreateObjectOfClass(NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    settings->SetName("NavMeshSettings");
    settings->SetNavMesh(mesh);
    made.mesh = mesh;
    made.settings = settings;
    return made;
}
