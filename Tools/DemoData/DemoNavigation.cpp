// The first level's navigation from the demo's content file Navigation.yaml: the tile set's
// parameters and its tiles' polygons, written in the tile library's stored layout.
#include "DemoNavigation.h"

#include "DemoData/ContentFields.h"
#include "NavMeshWriter/NavMeshWriter.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshSettings.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

// Reads the navigation content file, checks it against the limits of the stored tile form, and
// makes a NavMesh with a NavMeshSettings that refers to it. MakeDemoNavigation reads the names and
// passes the mesh's mapping to ReadTileSet, which checks the parameters, then each tile, and feeds
// a NavMeshWriter whose bytes become the mesh data. ReadPolygon checks each vertex against the
// TileReach worked out for its tile. The first fault stops the reading with an error at its mark,
// and the objects are created only once the whole file has passed.
const char kNavigationContentFile[] = "Navigation.yaml";

namespace
{
// Bits a reference gives the slots of `count` (the next power of two's).
int BitsFor(int count)
{
    // A count of 1 needs 0 bits, 5 needs 3 and 8 also needs 3. The shift is done in 64 bits
    // because the largest int needs 31 bits, and 1 << 31 would not fit a 32-bit int.
    int bits = 0;
    while ((int64_t(1) << bits) < int64_t(count))
        ++bits;
    return bits;
}

// What a tile's stored form holds: its vertices by 16-bit index, its polygons' neighbours by
// 15-bit index beside the flag of a portal to another tile.
const size_t kMostTileVertices = 0xffff;
const size_t kMostTilePolygons = kNavExtLink - 1;

std::string Number(float value)
{
    char text[32];
    // Nine significant digits tell any two floats apart, so a message shows the value that was
    // really compared.
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

// The tile's box on the ground plane (its corners from the mesh's origin and its column and row)
// and the reach of its polygons' tree, in which each vertex is stored as steps from the box's
// corner: a vertex off the box, or heights spread farther than the tree reaches, cannot be held.
struct TileReach
{
    float bmin[3];
    float bmax[3];
    // The longest distance the tree's 16-bit steps cover, used both for the tolerance on the
    // ground plane and for the spread of heights.
    float reach;
    float lowest;
};

bool ReadPolygon(const ContentNode& node, const std::string& what, const TileReach& tile, NavWriterPolygon& out, std::string* error)
{
    if (node.kind != ContentNode::kList)
        return ContentFaultAt(error, node.mark, what + " is a list of vertices [x, y, z]");
    // The count is checked before any vertex is read, so the loop below adds at most six points.
    if (node.items.size() < 3 || node.items.size() > 6)
        return ContentFaultAt(error, node.mark, what + " has " + std::to_string(node.items.size()) +
                                                     " vertices: a navigation polygon has 3 to 6");
    // A vertex on the box's edge may round to one step of the tree beyond it.
    const float step = tile.reach / 65535.0f;
    for (size_t i = 0; i < node.items.size(); ++i)
    {
        NavWriterPoint point{};
        const std::string vertex = what + " vertex " + std::to_string(i);
        if (!ReadContentFloats(&node.items[i], node.mark, vertex, point.data(), 3, error))
            return false;
        // The loop visits x (0) and z (2) only, as the box bounds the tile on the ground plane and
        // height has its own test below. Written as a negated "inside" test, it also refuses a
        // NaN.
        for (int a = 0; a < 3; a += 2)
            if (!(point[a] >= tile.bmin[a] - step && point[a] <= tile.bmax[a] + step))
                return ContentFaultAt(error, node.items[i].mark, vertex + " lies off its tile's box (x " + Number(tile.bmin[0]) + " to " +
                                                                     Number(tile.bmax[0]) + ", z " + Number(tile.bmin[2]) + " to " +
                                                                     Number(tile.bmax[2]) + ")");
        // Height is measured from the tile's lowest vertex, not from 0, so a tile may lie at a
        // great height as long as its own spread fits.
        if (!(point[1] - tile.lowest <= tile.reach))
            return ContentFaultAt(error, node.items[i].mark, vertex + " lies " + Number(point[1] - tile.lowest) +
                                                                 " above the tile's lowest vertex, more than its tree reaches (" + Number(tile.reach) + ")");
        out.verts.push_back(point);
    }
    return true;
}

// The lowest height of the tile's vertices as given (the checks of each vertex follow with the
// polygons); +infinity when none can be read.
float LowestHeight(const ContentNode& polygons)
{
    // Starting from infinity lets the first height read replace it, whatever its sign.
    float lowest = INFINITY;
    for (const ContentNode& polygon : polygons.items)
        for (const ContentNode& vertex : polygon.items)
        {
            float y = 0.0f;
            // Malformed vertices are skipped without a message, hence the null error. ReadPolygon
            // reads the same vertices again and reports the fault with the polygon and vertex
            // named.
            if (vertex.kind == ContentNode::kList && vertex.items.size() == 3 && ReadContentFloat(&vertex.items[1], vertex.mark, "", y, nullptr))
                lowest = std::min(lowest, y);
        }
    return lowest;
}

// The tile set the mesh's content gives.
bool ReadTileSet(const ContentNode& mesh, const std::string& name, std::vector<uint8_t>& out, std::string* error)
{
    const std::string what = "navigation mesh " + name;
    if (!CheckContentKeys(mesh, {"name", "origin", "tileWidth", "tileHeight", "maxTiles", "maxPolys", "tiles"}, what, error))
        return false;
    NavMeshParams params{};
    if (!ReadContentFloats(mesh.Get("origin"), mesh.mark, what + "'s origin", params.origin, 3, error) ||
        !ReadContentFloat(mesh.Get("tileWidth"), mesh.mark, what + "'s tileWidth", params.tileWidth, error) ||
        !ReadContentFloat(mesh.Get("tileHeight"), mesh.mark, what + "'s tileHeight", params.tileHeight, error) ||
        !ReadContentInt(mesh.Get("maxTiles"), mesh.mark, what + "'s maxTiles", params.maxTiles, error) ||
        !ReadContentInt(mesh.Get("maxPolys"), mesh.mark, what + "'s maxPolys", params.maxPolys, error))
        return false;
    // The limits the mesh's own set-up refuses: a loaded mesh with them would hold no tiles.
    if (!(params.tileWidth > 0.0f) || !(params.tileHeight > 0.0f))
        return ContentFaultAt(error, mesh.Get(params.tileWidth > 0.0f ? "tileHeight" : "tileWidth")->mark, what + " has a tile size not above 0");
    // Both counts are at least 1 after this, which the later casts to size_t need: a negative
    // count would turn into a huge limit.
    if (params.maxTiles < 1 || params.maxPolys < 1)
        return ContentFaultAt(error, mesh.Get(params.maxTiles < 1 ? "maxTiles" : "maxPolys")->mark, what + " has maxTiles or maxPolys below 1");
    // A tile's tree stores its vertices as 16-bit steps from the tile's corner: a side longer
    // than the steps reach could not be held.
    const float reach = NavWriterTileReach(NavWriterTile());
    if (params.tileWidth > reach || params.tileHeight > reach)
        return ContentFaultAt(error, mesh.Get(params.tileWidth > reach ? "tileWidth" : "tileHeight")->mark,
                               what + " has a tile side above " + Number(reach) + ", the most a tile's tree reaches");
    // A reference has 32 bits shared by salt, tile and polygon. With 2048 tiles and 2048 polygons
    // it spends 11 + 11 and leaves 10, which passes; 2049 tiles take 12 bits, leave 9 and are
    // refused.
    if (32 - BitsFor(params.maxTiles) - BitsFor(params.maxPolys) < 10)
        return ContentFaultAt(error, mesh.Get("maxPolys")->mark, what + "'s maxTiles and maxPolys leave a tile reference fewer than 10 salt bits");
    const ContentNode* tiles = mesh.Get("tiles");
    if (tiles == nullptr || tiles->kind != ContentNode::kList || tiles->items.empty())
        return ContentFaultAt(error, tiles ? tiles->mark : mesh.mark, what + " needs its 'tiles', a list of one tile or more");
    if (tiles->items.size() > size_t(params.maxTiles))
        return ContentFaultAt(error, mesh.Get("maxTiles")->mark,
                               what + " has " + std::to_string(tiles->items.size()) + " tiles, more than its maxTiles " + std::to_string(params.maxTiles));
    // Made only after the parameters have passed, since the writer works out each tile's box from
    // them.
    NavMeshWriter writer(params);
    // The grid places taken so far, so that two tiles cannot claim the same column and row.
    std::set<std::pair<int, int>> places;
    for (size_t t = 0; t < tiles->items.size(); ++t)
    {
        const ContentNode& entry = tiles->items[t];
        const std::string tileWhat = what + "'s tile " + std::to_string(t);
        if (entry.kind != ContentNode::kMap)
            return ContentFaultAt(error, entry.mark, tileWhat + " is a mapping of x, y and polygons");
        if (!CheckContentKeys(entry, {"x", "y", "polygons"}, tileWhat, error))
            return false;
        NavWriterTile tile;
        // The column x is required, while y may be left out and then keeps the default of
        // NavWriterTile.
        if (!ReadContentInt(entry.Get("x"), entry.mark, tileWhat + "'s x", tile.x, error) ||
            (entry.Get("y") != nullptr && !ReadContentInt(entry.Get("y"), entry.mark, tileWhat + "'s y", tile.y, error)))
            return false;
        if (!places.insert({tile.x, tile.y}).second)
            return ContentFaultAt(error, entry.mark, tileWhat + " stands at (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) +
                                                          ") as an earlier tile does");
        const ContentNode* polygons = entry.Get("polygons");
        if (polygons == nullptr || polygons->kind != ContentNode::kList || polygons->items.empty())
            return ContentFaultAt(error, polygons ? polygons->mark : entry.mark, tileWhat + " needs its 'polygons', a list of one polygon or more");
        // Two limits apply: this one is the mesh's own maxPolys, and the next is what the stored
        // form can index, however large maxPolys is.
        if (polygons->items.size() > size_t(params.maxPolys))
            return ContentFaultAt(error, polygons->mark,
                                   tileWhat + " has more polygons than its mesh's maxPolys " + std::to_string(params.maxPolys));
        if (polygons->items.size() > kMostTilePolygons)
            return ContentFaultAt(error, polygons->mark, tileWhat + " has more polygons than a tile holds (" + std::to_string(kMostTilePolygons) + ")");
        TileReach box{};
        // The box depends on the tile's x and y, so they have to be read first; the polygons are
        // not needed yet.
        writer.TileBox(tile, box.bmin, box.bmax);
        box.reach = NavWriterTileReach(tile);
        // Taken over all the polygons before any is checked, because the lowest vertex may belong
        // to the last one while the first is already measured against it.
        box.lowest = LowestHeight(*polygons);
        // Far from the origin a stored corner cannot tell the box's two sides apart.
        for (const bool column : {true, false})
        {
            // The column runs along x with tileWidth, and the row along z with tileHeight.
            const int a = column ? 0 : 2;
            const float side = column ? params.tileWidth : params.tileHeight;
            const ContentNode* place = entry.Get(column ? "x" : "y");
            // With an origin of 0 and a side of 10, column 100000000 starts at 1e9, where
            // neighbouring floats are 64 apart. Both corners round to the same value, and the
            // box's side comes out as 0 instead of 10.
            if (!(std::fabs(box.bmax[a] - box.bmin[a] - side) <= box.reach / 65535.0f))
                return ContentFaultAt(error, place != nullptr ? place->mark : entry.mark,
                                       tileWhat + "'s " + (column ? "column x " + std::to_string(tile.x) : "row y " + std::to_string(tile.y)) +
                                           " puts its box where its stored corners (" + Number(box.bmin[a]) + " to " + Number(box.bmax[a]) +
                                           ") do not hold its side " + Number(side));
        }
        // Points with equal coordinates count once: two triangles sharing an edge bring 4
        // vertices, not 6.
        std::set<NavWriterPoint> vertices;
        for (size_t p = 0; p < polygons->items.size(); ++p)
        {
            NavWriterPolygon polygon;
            if (!ReadPolygon(polygons->items[p], tileWhat + "'s polygon " + std::to_string(p), box, polygon, error))
                return false;
            vertices.insert(polygon.verts.begin(), polygon.verts.end());
            // Tested after each polygon so that the message can name the one that passes the
            // limit.
            if (vertices.size() > kMostTileVertices)
                return ContentFaultAt(error, polygons->items[p].mark,
                                       tileWhat + "'s polygon " + std::to_string(p) + " brings the tile's vertices past the most a tile holds (" +
                                           std::to_string(kMostTileVertices) + ")");
            // The polygon is moved from here, so its vertices have to be in the set before this.
            tile.polygons.push_back(std::move(polygon));
        }
        writer.AddTile(tile);
    }
    // Reached only when all tiles have passed; on a fault the caller's vector is left as it was.
    out = writer.Write();
    return true;
}
} // namespace

bool MakeDemoNavigation(const std::string& contentFolder, DemoNavigation& out, std::string* error)
{
    // Cleared first, so that a failure, or a return without the classes, leaves no objects from an
    // earlier call in it.
    out = DemoNavigation();
    ContentNode root;
    if (!ReadContentFile(contentFolder + "/" + kNavigationContentFile, root, error))
        return false;
    // Makes sure 'navigation' is there and is a mapping before it is dereferenced below.
    if (root.kind != ContentNode::kMap || root.Get("navigation") == nullptr || root.Get("navigation")->kind != ContentNode::kMap)
        return ContentFaultAt(error, root.mark, "a navigation file is a mapping with 'navigation', a mapping of 'settings' and 'mesh'");
    const ContentNode& navigation = *root.Get("navigation");
    std::string settingsName, meshName;
    if (!CheckContentKeys(root, {"navigation"}, "a navigation file", error) ||
        !CheckContentKeys(navigation, {"settings", "mesh"}, "the navigation", error) ||
        !ReadContentName(navigation.Get("settings"), navigation.mark, "the navigation's settings", settingsName, error))
        return false;
    const ContentNode* meshNode = navigation.Get("mesh");
    if (meshNode == nullptr || meshNode->kind != ContentNode::kMap)
        return ContentFaultAt(error, meshNode ? meshNode->mark : navigation.mark, "the navigation needs its 'mesh', a mapping");
    std::vector<uint8_t> tileSet;
    if (!ReadContentName(meshNode->Get("name"), meshNode->mark, "the navigation's mesh", meshName, error) ||
        !ReadTileSet(*meshNode, meshName, tileSet, error))
        return false;
    // Comes after the reading on purpose of order: a faulty file fails even when the classes are
    // not registered, and a good one then succeeds with an empty result.
    if (!IsClassRegistered(NavMesh::kClassID) || !IsClassRegistered(NavMeshSettings::kClassID))
        return true;
    // No step from here on returns a failure, so there is no path on which a half-made object
    // would have to be released.
    auto* mesh = static_cast<NavMesh*>(Object::CreateObjectOfClass(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName(meshName.c_str());
    mesh->SetMeshData(tileSet);
    auto* settings =
        static_cast<NavMeshSettings*>(Object::CreateObjectOfClass(NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    settings->SetName(settingsName.c_str());
    // The mesh is made before the settings so that they can refer to it.
    settings->SetNavMesh(mesh);
    out.mesh = mesh;
    out.settings = settings;
    return true;
}
