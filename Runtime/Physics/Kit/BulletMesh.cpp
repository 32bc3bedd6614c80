// Cooking of triangle and convex meshes into our stream format, reading it back, and the kit's
// mesh and height-field objects on the library's shapes.
//
// Cooked stream: five 32-bit words (version, kind flags, point count, index count, a spare word
// kept 0), the points as three floats each, then the 16-bit indices, three per triangle. Convex
// streams hold the hull's points and no indices; cloth streams are triangle streams of their own
// kind, marked when the cloth may tear.
#include "Physics/Kit/BulletKit.h"

#include "Foundation/Logging/LogAssert.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const uint32_t kCookedMeshVersion = 1;
const uint32_t kCookedConvex = 0x1;
const uint32_t kCookedFlipped = 0x2;
const uint32_t kCookedCloth = 0x4;
const uint32_t kCookedTearable = 0x8;
const size_t kCookedHeaderBytes = 20;
const uint32_t kMaxCookedVertices = 65536;
// Points farther out lose the unit steps the library's tree quantisation pads its box with.
const float kMaxCoordinate = 1.0e7f;

typedef std::vector<Vector3f, LabelledAllocator<Vector3f, kMemPhysics>> PointList;
typedef std::vector<uint16_t, LabelledAllocator<uint16_t, kMemPhysics>> IndexList;

bool UsablePoint(const Vector3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
}

// The description's points, read through its stride; false for too many, too few or unusable ones.
bool GatherPoints(const KitSimpleMeshDesc& desc, uint32_t minimum, PointList& points)
{
    if (desc.points == nullptr || desc.numVertices < minimum || desc.numVertices > kMaxCookedVertices || desc.pointStrideBytes < 12)
        return false;
    points.resize(desc.numVertices);
    const uint8_t* bytes = static_cast<const uint8_t*>(desc.points);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        std::memcpy(&points[i], bytes + size_t(i) * desc.pointStrideBytes, sizeof(Vector3f));
        if (!UsablePoint(points[i]))
            return false;
    }
    return true;
}

void WriteCooked(KitStream& stream, uint32_t kind, const PointList& points, const IndexList& indices)
{
    stream.StoreDword(kCookedMeshVersion).StoreDword(kind).StoreDword(uint32_t(points.size())).StoreDword(uint32_t(indices.size()));
    stream.StoreDword(0);
    stream.StoreBuffer(points.data(), points.size() * sizeof(Vector3f));
    stream.StoreBuffer(indices.data(), indices.size() * sizeof(uint16_t));
}

// The points of the hull (vertex order of the hull computation); empty when they span no plane.
PointList HullPoints(const PointList& points)
{
    btConvexHullComputer hull;
    hull.compute(&points[0].x, int(sizeof(Vector3f)), int(points.size()), 0.0f, 0.0f);
    PointList result;
    if (hull.vertices.size() < 3)
        return result;
    for (int i = 0; i < hull.vertices.size(); ++i)
        result.push_back(FromBullet(hull.vertices[i]));
    return result;
}

int16_t SampleHeight(const uint8_t* sample)
{
    uint32_t value;
    std::memcpy(&value, sample, sizeof value);
    return int16_t(uint16_t(value & 0xFFFFu));
}
} // namespace

// ---- cooking

namespace
{
bool CookTriangles(const KitSimpleMeshDesc& desc, uint32_t kind, KitStream& stream)
{
    const bool sixteenBit = (desc.flags & kKitMesh16BitIndices) != 0;
    const uint32_t indexBytes = sixteenBit ? 2u : 4u;
    PointList points;
    if (!GatherPoints(desc, 1, points) || desc.triangles == nullptr || desc.numTriangles == 0 ||
        desc.numTriangles > 0x7FFFFFFFu / 3 || desc.triangleStrideBytes < 3 * indexBytes)
        return false;
    IndexList indices(size_t(desc.numTriangles) * 3);
    const uint8_t* bytes = static_cast<const uint8_t*>(desc.triangles);
    const bool flip = (desc.flags & kKitMeshFlipNormals) != 0;
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        uint32_t corner[3];
        for (int k = 0; k < 3; ++k)
        {
            const uint8_t* at = bytes + size_t(t) * desc.triangleStrideBytes + size_t(k) * indexBytes;
            if (sixteenBit)
            {
                uint16_t value;
                std::memcpy(&value, at, 2);
                corner[k] = value;
            }
            else
                std::memcpy(&corner[k], at, 4);
            if (corner[k] >= desc.numVertices)
                return false;
        }
        // Turned round triangles keep their first corner and swap the other two.
        indices[size_t(t) * 3] = uint16_t(corner[0]);
        indices[size_t(t) * 3 + 1] = uint16_t(corner[flip ? 2 : 1]);
        indices[size_t(t) * 3 + 2] = uint16_t(corner[flip ? 1 : 2]);
    }
    WriteCooked(stream, kind | (flip ? kCookedFlipped : 0u), points, indices);
    return true;
}

// The header of a cooked stream of the kind (convex, triangles or cloth) and its points and
// indices; false with the reason for anything else.
bool ReadCooked(KitStream& stream, uint32_t wantedKind, KitCookedMesh& mesh, uint32_t& kind, const char*& problem)
{
    problem = nullptr;
    if (stream.GetReadableSize() < kCookedHeaderBytes)
    {
        problem = "the stream is too short";
        return false;
    }
    const bool convex = wantedKind == kCookedConvex;
    const uint32_t version = stream.ReadDword();
    kind = stream.ReadDword();
    const uint32_t pointCount = stream.ReadDword();
    const uint32_t indexCount = stream.ReadDword();
    stream.ReadDword();
    const uint32_t allowed = wantedKind | (convex ? 0u : kCookedFlipped) | (wantedKind == kCookedCloth ? kCookedTearable : 0u);
    if (version != kCookedMeshVersion)
        problem = "the stream has a version this kit does not read";
    else if ((kind & ~allowed) != 0 || (kind & (kCookedConvex | kCookedCloth)) != wantedKind)
        problem = convex ? "the stream holds no convex mesh" : wantedKind == kCookedCloth ? "the stream holds no cloth mesh" : "the stream holds no triangle mesh";
    else if (pointCount > kMaxCookedVertices || pointCount < (convex ? 3u : 1u) || (convex ? indexCount != 0 : indexCount == 0) ||
             indexCount % 3 != 0)
        problem = "the stream's counts are out of range";
    else if (uint64_t(pointCount) * sizeof(Vector3f) + uint64_t(indexCount) * sizeof(uint16_t) > stream.GetReadableSize())
        problem = "the stream's counts run beyond its bytes";
    if (problem != nullptr)
        return false;
    mesh.convex = convex;
    mesh.flipped = (kind & kCookedFlipped) != 0;
    mesh.points.resize(pointCount);
    mesh.indices.resize(indexCount);
    stream.ReadBuffer(mesh.points.data(), size_t(pointCount) * sizeof(Vector3f));
    stream.ReadBuffer(mesh.indices.data(), size_t(indexCount) * sizeof(uint16_t));
    for (const Vector3f& point : mesh.points)
        if (!UsablePoint(point))
        {
            problem = "the stream holds a point that is not finite or too far out";
            return false;
        }
    for (uint16_t index : mesh.indices)
        if (index >= pointCount)
        {
            problem = "the stream holds an index beyond its points";
            return false;
        }
    return true;
}
} // namespace

bool KitCookTriangleMesh(const KitTriangleMeshDesc& desc, KitStream& stream)
{
    return CookTriangles(desc, 0u, stream);
}

bool KitCookClothMesh(const KitClothMeshDesc& desc, KitStream& stream)
{
    // The cloth flags' 16-bit bit is the triangle meshes' own; the tearable one marks the stream.
    KitSimpleMeshDesc triangles = desc;
    triangles.flags = desc.flags & kKitClothMesh16BitIndices;
    return CookTriangles(triangles, kCookedCloth | ((desc.flags & kKitClothMeshTearable) ? kCookedTearable : 0u), stream);
}

bool KitCookConvexMesh(const KitConvexMeshDesc& desc, KitStream& stream)
{
    PointList points;
    if (!GatherPoints(desc, 3, points))
        return false;
    if (desc.flags & kKitConvexComputeHull)
    {
        points = HullPoints(points);
        if (points.size() < 3)
            return false;
    }
    WriteCooked(stream, kCookedConvex, points, IndexList());
    return true;
}

bool KitReadCookedMesh(KitStream& stream, bool convex, KitCookedMesh& mesh, const char*& problem)
{
    uint32_t kind = 0;
    return ReadCooked(stream, convex ? kCookedConvex : 0u, mesh, kind, problem);
}

bool KitHeightFieldDesc::IsValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && nbRows <= 0x8000u && nbColumns <= 0x8000u && format == kKitHeightFieldSampleS16TM &&
           sampleStride >= 4 && samples != nullptr;
}

// ---- held objects

bool KitHeldObject::Release()
{
    if (--m_Holds > 0)
        return true;
    if (m_SDK != nullptr)
        m_SDK->Forget(*this);
    KitDelete(this);
    return false;
}

KitTriangleMesh::KitTriangleMesh(BulletSDK& sdk, KitCookedMesh& cooked)
    : KitHeldObject(sdk), m_Points(std::move(cooked.points)), m_Indices(std::move(cooked.indices)), m_Flipped(cooked.flipped)
{
    // Cooking gives a single triangle twice: hits report it once.
    const bool doubled = m_Indices.size() == 6 && std::equal(m_Indices.begin(), m_Indices.begin() + 3, m_Indices.begin() + 3);
    m_ReportedTriangles = doubled ? 1 : GetTriangleCount();
    btIndexedMesh part;
    part.m_numTriangles = GetTriangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = int(m_Points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Points.data());
    part.m_vertexStride = sizeof(Vector3f);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    m_Array = KitNew<btTriangleIndexVertexArray>();
    m_Array->addIndexedMesh(part, PHY_SHORT);
    m_Shape = KitNew<btBvhTriangleMeshShape>(m_Array, true, true);
}

KitTriangleMesh::~KitTriangleMesh()
{
    KitDelete(m_Shape);
    KitDelete(m_Array);
    KitDelete(m_EdgeInfo);
}

void KitTriangleMesh::UseEdgeInfo()
{
    if (m_EdgeInfo != nullptr)
        return;
    m_EdgeInfo = KitNew<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(m_Shape, m_EdgeInfo);
}

void KitTriangleMesh::Corners(int triangle, btVector3& a, btVector3& b, btVector3& c) const
{
    const uint16_t* corner = m_Indices.data() + size_t(triangle) * 3;
    a = ToBullet(m_Points[corner[0]]);
    b = ToBullet(m_Points[corner[1]]);
    c = ToBullet(m_Points[corner[2]]);
}

void KitTriangleMesh::Barycentric(int triangle, const btVector3& point, float& u, float& v) const
{
    u = v = 0.0f;
    if (triangle < 0 || triangle >= GetTriangleCount())
        return;
    btVector3 a, b, c;
    Corners(triangle, a, b, c);
    const btVector3 e1 = b - a, e2 = c - a, d = point - a;
    const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2);
    const float d1 = d.dot(e1), d2 = d.dot(e2);
    const float denominator = d11 * d22 - d12 * d12;
    if (!(std::fabs(denominator) > 0.0f))
        return;
    u = (d22 * d1 - d12 * d2) / denominator;
    v = (d11 * d2 - d12 * d1) / denominator;
    // Stored turned round, the second and third corners are swapped.
    if (m_Flipped)
        std::swap(u, v);
}

float KitTriangleMesh::SquaredDistanceTo(int triangle, const btVector3& point) const
{
    if (triangle < 0 || triangle >= GetTriangleCount())
        return INFINITY;
    btVector3 a, b, c;
    Corners(triangle, a, b, c);
    btVector3 low = a, high = a;
    low.setMin(b);
    low.setMin(c);
    high.setMax(b);
    high.setMax(c);
    // Outside the triangle's box (with a little slack), the distance to the box counts as well.
    const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
    btVector3 outside(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis)
        outside[axis] = std::max({low[axis] - slack[axis] - point[axis], point[axis] - high[axis] - slack[axis], 0.0f});
    btVector3 normal = (b - a).cross(c - a);
    const float length = normal.length();
    const float plane = length > 0.0f ? normal.dot(point - a) / length : (point - a).length();
    return plane * plane + outside.length2();
}

KitConvexMesh::KitConvexMesh(BulletSDK& sdk, const KitCookedMesh& cooked) : KitHeldObject(sdk), m_Points(cooked.points.begin(), cooked.points.end())
{
    // Volume and centroid from the hull's faces, each a fan of tetrahedra about the first point.
    btConvexHullComputer hull;
    hull.compute(&m_Points[0].x, int(sizeof(Vector3f)), int(m_Points.size()), 0.0f, 0.0f);
    const btVector3 apex = hull.vertices.size() > 0 ? hull.vertices[0] : btVector3(0, 0, 0);
    double volume = 0.0;
    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        for (const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace(); edge->getTargetVertex() != first->getSourceVertex();
             edge = edge->getNextEdgeOfFace())
        {
            const btVector3& b = hull.vertices[edge->getSourceVertex()];
            const btVector3& c = hull.vertices[edge->getTargetVertex()];
            const float tetrahedron = (a - apex).dot((b - apex).cross(c - apex)) / 6.0f;
            volume += tetrahedron;
            weighted += (apex + a + b + c) * (tetrahedron * 0.25f);
        }
    }
    m_Volume = float(std::fabs(volume));
    if (m_Volume > 0.0f)
        m_Centroid = weighted / float(volume);
    else
    {
        // A flat hull: the mean of its points.
        for (const Vector3f& p : m_Points)
            m_Centroid += ToBullet(p);
        m_Centroid /= float(m_Points.size());
    }
}

KitHeightField::KitHeightField(BulletSDK& sdk, const KitHeightFieldDesc& desc) : KitHeldObject(sdk), m_Rows(0), m_Columns(0)
{
    Load(desc);
}

KitHeightField::~KitHeightField()
{
    for (EdgeInfo& info : m_EdgeInfos)
        KitDelete(info.map);
}

void KitHeightField::Load(const KitHeightFieldDesc& desc)
{
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Heights.assign(size_t(m_Rows) * m_Columns, 0);
    const uint8_t* bytes = static_cast<const uint8_t*>(desc.samples);
    uint32_t first;
    std::memcpy(&first, bytes, sizeof first);
    m_FirstCornerSplit = (first & kKitHeightFieldTessellationFlag) != 0;
    // The kit's samples run along the columns within a row; the library's along the rows.
    for (uint32_t row = 0; row < m_Rows; ++row)
        for (uint32_t column = 0; column < m_Columns; ++column)
            m_Heights[size_t(column) * m_Rows + row] = SampleHeight(bytes + (size_t(row) * m_Columns + column) * desc.sampleStride);
    UpdateRange();
    // The shapes on the field keep their maps; the maps fill again for the new samples.
    for (EdgeInfo& info : m_EdgeInfos)
        ForgetEdgeInfo(info);
}

bool KitHeightField::ModifySamples(int startRow, int startColumn, int rowCount, int columnCount, int stride, const void* samples)
{
    if (startRow < 0 || startColumn < 0 || rowCount < 0 || columnCount < 0 || int64_t(startRow) + rowCount > int64_t(m_Rows) ||
        int64_t(startColumn) + columnCount > int64_t(m_Columns) || samples == nullptr || stride < columnCount * 4)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(samples);
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < columnCount; ++column)
            m_Heights[size_t(startColumn + column) * m_Rows + size_t(startRow + row)] =
                SampleHeight(bytes + size_t(row) * size_t(stride) + size_t(column) * 4);
    UpdateRange();
    for (EdgeInfo& info : m_EdgeInfos)
        DropEdgeTiles(info, startRow, startColumn, rowCount, columnCount);
    return true;
}

btTriangleInfoMap* KitHeightField::GetEdgeInfo(const Vector3f& scale)
{
    for (EdgeInfo& info : m_EdgeInfos)
        if (info.scale == scale)
        {
            ++info.users;
            return info.map;
        }
    // A map no shape uses any more is kept (a collider makes its shape again after each change of
    // samples) until another scale needs one.
    for (EdgeInfo& info : m_EdgeInfos)
        if (info.users == 0)
        {
            info.scale = scale;
            info.users = 1;
            ForgetEdgeInfo(info);
            return info.map;
        }
    m_EdgeInfos.push_back({scale, KitNew<btTriangleInfoMap>(), 1, {}});
    ForgetEdgeInfo(m_EdgeInfos.back());
    return m_EdgeInfos.back().map;
}

void KitHeightField::ReleaseEdgeInfo(btTriangleInfoMap* map)
{
    for (EdgeInfo& info : m_EdgeInfos)
        if (info.map == map && info.users > 0)
        {
            --info.users;
            return;
        }
}

namespace
{
// Cells along each side of a tile of edge information: a tile is worked out in well under a
// millisecond, and a body's contacts reach one tile or a few.
const int kEdgeTileCells = 16;

// The library's key of a field triangle: cell (x, j) holds triangles 2x and 2x + 1 of column j.
btHashInt EdgeInfoKey(int x, int triangle, int j)
{
    return btHashInt(int((uint32_t(2 * x + triangle) << 21) | uint32_t(j)));
}

// The whole field as the smooth shapes see it (its samples, range, split and scale, so every
// triangle and every neighbour it looks for has the corners it has there), except that the walk
// over all its triangles, the one the library's edge pass starts from, covers a box of cells only.
class FieldTile final : public btHeightfieldTerrainShape
{
public:
    FieldTile(const KitHeightField& field, const Vector3f& scale)
        : btHeightfieldTerrainShape(int(field.GetRows()), int(field.GetColumns()), field.GetHeights(), 1.0f, float(field.GetMinimum()),
                                    float(field.GetMaximum()), 1, field.SplitsFromFirstCorner())
    {
        setLocalScaling(ToBullet(scale));
    }

    // The cells from (x0, j0) up to, not including, (x1, j1), in the shape's frame; with a scale
    // that turns the frame round or flattens it, the walk stays the whole field's.
    void Cover(int x0, int j0, int x1, int j1)
    {
        if (!(m_localScaling.x() > 0.0f && m_localScaling.z() > 0.0f))
            return;
        btVector3 low, high;
        getVertex(x0, j0, low);
        getVertex(x1, j1, high);
        m_Low = btVector3(low.x(), -BT_LARGE_FLOAT, low.z());
        m_High = btVector3(high.x(), BT_LARGE_FLOAT, high.z());
        m_Covered = true;
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override
    {
        const bool whole = m_Covered && aabbMin.x() <= -BT_LARGE_FLOAT && aabbMax.x() >= BT_LARGE_FLOAT;
        btHeightfieldTerrainShape::processAllTriangles(callback, whole ? m_Low : aabbMin, whole ? m_High : aabbMax);
    }

private:
    btVector3 m_Low{0, 0, 0};
    btVector3 m_High{0, 0, 0};
    bool m_Covered = false;
};
} // namespace

int KitHeightField::TileRows() const
{
    return (int(m_Rows) - 2) / kEdgeTileCells + 1;
}

int KitHeightField::TileColumns() const
{
    return (int(m_Columns) - 2) / kEdgeTileCells + 1;
}

void KitHeightField::ForgetEdgeInfo(EdgeInfo& info) const
{
    info.map->clear();
    info.tilesBuilt.assign(size_t(TileRows()) * size_t(TileColumns()), 0);
}

void KitHeightField::ReachEdgeInfo(const btTriangleInfoMap* map, int part, int index)
{
    const int x = part / 2;
    if (part < 0 || index < 0 || x >= int(m_Rows) - 1 || index >= int(m_Columns) - 1)
        return;
    for (EdgeInfo& info : m_EdgeInfos)
        if (info.map == map)
        {
            const int tileRow = x / kEdgeTileCells, tileColumn = index / kEdgeTileCells;
            if (!info.tilesBuilt[size_t(tileColumn) * size_t(TileRows()) + size_t(tileRow)])
                BuildEdgeTile(info, tileRow, tileColumn);
            return;
        }
}

void KitHeightField::BuildEdgeTile(EdgeInfo& info, int tileRow, int tileColumn) const
{
    const int x0 = tileRow * kEdgeTileCells, j0 = tileColumn * kEdgeTileCells;
    const int x1 = std::min(x0 + kEdgeTileCells, int(m_Rows) - 1), j1 = std::min(j0 + kEdgeTileCells, int(m_Columns) - 1);
    // The library's pass over the tile (and the ring of cells its walk adds) into a map of its
    // own; the tile's triangles take their information from it.
    FieldTile tile(*this, info.scale);
    tile.Cover(x0, j0, x1, j1);
    btTriangleInfoMap built;
    btGenerateInternalEdgeInfo(&tile, &built);
    tile.setTriangleInfoMap(nullptr);
    for (int j = j0; j < j1; ++j)
        for (int x = x0; x < x1; ++x)
            for (int triangle = 0; triangle < 2; ++triangle)
            {
                const btHashInt key = EdgeInfoKey(x, triangle, j);
                info.map->remove(key);
                if (const btTriangleInfo* found = built.find(key))
                    info.map->insert(key, *found);
            }
    info.tilesBuilt[size_t(tileColumn) * size_t(TileRows()) + size_t(tileRow)] = 1;
}

void KitHeightField::DropEdgeTiles(EdgeInfo& info, int firstRow, int firstColumn, int rowCount, int columnCount) const
{
    if (rowCount <= 0 || columnCount <= 0)
        return;
    // The cells on a written sample change, and so do the edges their neighbours share with
    // them: the tiles holding any of those cells are worked out again when next reached.
    const int lastRowCell = int(m_Rows) - 2, lastColumnCell = int(m_Columns) - 2;
    const int row0 = std::max(firstRow - 2, 0) / kEdgeTileCells;
    const int row1 = std::min(firstRow + rowCount, lastRowCell) / kEdgeTileCells;
    const int column0 = std::max(firstColumn - 2, 0) / kEdgeTileCells;
    const int column1 = std::min(firstColumn + columnCount, lastColumnCell) / kEdgeTileCells;
    for (int column = column0; column <= column1; ++column)
        for (int row = row0; row <= row1; ++row)
            info.tilesBuilt[size_t(column) * size_t(TileRows()) + size_t(row)] = 0;
}

void KitHeightField::UpdateRange()
{
    m_Minimum = INT16_MAX;
    m_Maximum = INT16_MIN;
    for (int16_t height : m_Heights)
    {
        m_Minimum = std::min<int>(m_Minimum, height);
        m_Maximum = std::max<int>(m_Maximum, height);
    }
}

// ---- the SDK's meshes

template<class T>
T* BulletSDK::CreateHeldMesh(KitStream& stream, bool convex)
{
    KitCookedMesh cooked;
    const char* problem = nullptr;
    if (!KitReadCookedMesh(stream, convex, cooked, problem))
    {
        ErrorString((std::string(convex ? "Cannot create the convex mesh: " : "Cannot create the triangle mesh: ") + problem + ".").c_str());
        return nullptr;
    }
    T* mesh = KitNew<T>(*this, cooked);
    m_Held.push_back(mesh);
    return mesh;
}

KitTriangleMesh* BulletSDK::CreateTriangleMesh(KitStream& stream)
{
    return CreateHeldMesh<KitTriangleMesh>(stream, false);
}

KitConvexMesh* BulletSDK::CreateConvexMesh(KitStream& stream)
{
    return CreateHeldMesh<KitConvexMesh>(stream, true);
}

KitHeightField* BulletSDK::CreateHeightField(const KitHeightFieldDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    KitHeightField* heightField = KitNew<KitHeightField>(*this, desc);
    m_Held.push_back(heightField);
    return heightField;
}

bool BulletSDK::LoadHeightField(KitHeightField& heightField, const KitHeightFieldDesc& desc)
{
    if (!desc.IsValid())
        return false;
    heightField.Load(desc);
    return true;
}

bool BulletSDK::ModifyHeightFieldSamples(KitHeightField& heightField, int startRow, int startColumn, int rowCount, int columnCount, int stride,
                                         const void* samples)
{
    return heightField.ModifySamples(startRow, startColumn, rowCount, columnCount, stride, samples);
}

void BulletSDK::Forget(KitHeldObject& object)
{
    auto found = std::find(m_Held.begin(), m_Held.end(), &object);
    if (found != m_Held.end())
        m_Held.erase(found);
}

namespace
{
template<class T, class List>
int CountHeld(const List& held)
{
    return int(std::count_if(held.begin(), held.end(), [](KitHeldObject* object) { return dynamic_cast<T*>(object) != nullptr; }));
}
} // namespace

int BulletSDK::GetTriangleMeshCount() const
{
    return CountHeld<KitTriangleMesh>(m_Held);
}

int BulletSDK::GetConvexMeshCount() const
{
    return CountHeld<KitConvexMesh>(m_Held);
}

int BulletSDK::GetHeightFieldCount() const
{
    return CountHeld<KitHeightField>(m_Held);
}

// ---- cloth meshes

BulletClothMesh::BulletClothMesh(BulletSDK& sdk, KitCookedMesh& cooked, bool tearable)
    : KitHeldObject(sdk), m_Points(std::move(cooked.points)), m_Indices(std::move(cooked.indices)), m_Tearable(tearable)
{
}

KitClothMesh* BulletSDK::CreateClothMesh(KitStream& stream)
{
    KitCookedMesh cooked;
    uint32_t kind = 0;
    const char* problem = nullptr;
    if (!ReadCooked(stream, kCookedCloth, cooked, kind, problem))
    {
        ErrorString((std::string("Cannot create the cloth mesh: ") + problem + ".").c_str());
        return nullptr;
    }
    BulletClothMesh* mesh = KitNew<BulletClothMesh>(*this, cooked, (kind & kCookedTearable) != 0);
    m_Held.push_back(mesh);
    return mesh;
}

void BulletSDK::ReleaseClothMesh(KitClothMesh& mesh)
{
    static_cast<BulletClothMesh&>(mesh).Release();
}

int BulletSDK::GetClothMeshCount() const
{
    return CountHeld<BulletClothMesh>(m_Held);
}
