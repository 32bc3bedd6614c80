#include "Navigation/Tiles/NavSteering.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
const uint16_t kGridEmpty = 0xFFFF;
const int kBoundaryMaxPolys = 16;
const int kBoundaryMaxSegsPerPoly = 18;
} // namespace

NavProximityGrid::~NavProximityGrid()
{
    NavFree(m_Pool);
    NavFree(m_Buckets);
}

int NavProximityGrid::Init(int maxItems)
{
    NavFree(m_Pool);
    NavFree(m_Buckets);
    m_Pool = nullptr;
    m_Buckets = nullptr;
    m_PoolSize = m_BucketsSize = 0;
    if (maxItems < 1)
        return 0;
    const int poolSize = maxItems < 65535 ? maxItems : 65535;
    int buckets = 1;
    while (buckets < poolSize)
        buckets <<= 1;
    m_Pool = static_cast<Item*>(NavAllocMayFail(sizeof(Item) * size_t(poolSize)));
    m_Buckets = static_cast<uint16_t*>(NavAllocMayFail(sizeof(uint16_t) * size_t(buckets)));
    if (!m_Pool || !m_Buckets)
        return 0;
    m_PoolSize = poolSize;
    m_BucketsSize = buckets;
    Clear(1.0f, 1.0f);
    return 1;
}

void NavProximityGrid::Clear(float cellSizeX, float cellSizeZ)
{
    if (m_Buckets)
        std::memset(m_Buckets, 0xff, sizeof(uint16_t) * size_t(m_BucketsSize));
    m_PoolHead = 0;
    m_Bounds[0] = m_Bounds[1] = 65535;
    m_Bounds[2] = m_Bounds[3] = -65535;
    // A cell size no grid can use leaves every item in the cell around the origin.
    m_InvCellSizeX = cellSizeX > 0.0f && std::isfinite(cellSizeX) ? 1.0f / cellSizeX : 0.0f;
    m_InvCellSizeZ = cellSizeZ > 0.0f && std::isfinite(cellSizeZ) ? 1.0f / cellSizeZ : 0.0f;
}

int NavProximityGrid::Cell(float v, float inverseSize)
{
    const float c = std::floor(v * inverseSize);
    if (!(c >= -32768.0f))
        return -32768;
    return c > 32767.0f ? 32767 : int(c);
}

void NavProximityGrid::AddItem(uint16_t id, float minx, float minz, float maxx, float maxz)
{
    if (!m_Pool)
        return;
    const int iminx = Cell(minx, m_InvCellSizeX), iminz = Cell(minz, m_InvCellSizeZ);
    const int imaxx = Cell(maxx, m_InvCellSizeX), imaxz = Cell(maxz, m_InvCellSizeZ);
    m_Bounds[0] = iminx < m_Bounds[0] ? iminx : m_Bounds[0];
    m_Bounds[1] = iminz < m_Bounds[1] ? iminz : m_Bounds[1];
    m_Bounds[2] = imaxx > m_Bounds[2] ? imaxx : m_Bounds[2];
    m_Bounds[3] = imaxz > m_Bounds[3] ? imaxz : m_Bounds[3];
    for (int z = iminz; z <= imaxz; ++z)
        for (int x = iminx; x <= imaxx; ++x)
        {
            if (m_PoolHead >= m_PoolSize)
                return;
            const int h = HashPos(x, z);
            const uint16_t idx = uint16_t(m_PoolHead++);
            Item& item = m_Pool[idx];
            item.x = int16_t(x);
            item.z = int16_t(z);
            item.id = id;
            item.next = m_Buckets[h];
            m_Buckets[h] = idx;
        }
}

int NavProximityGrid::QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds,
                                 int directions) const
{
    if (!m_Pool || maxIds <= 0)
        return 0;
    int iminx = Cell(minx, m_InvCellSizeX), iminz = Cell(minz, m_InvCellSizeZ);
    int imaxx = Cell(maxx, m_InvCellSizeX), imaxz = Cell(maxz, m_InvCellSizeZ);
    iminx = iminx > m_Bounds[0] ? iminx : m_Bounds[0];
    iminz = iminz > m_Bounds[1] ? iminz : m_Bounds[1];
    imaxx = imaxx < m_Bounds[2] ? imaxx : m_Bounds[2];
    imaxz = imaxz < m_Bounds[3] ? imaxz : m_Bounds[3];
    if (iminx > imaxx || iminz > imaxz)
        return 0;
    int n = 0;
    if (iminx == imaxx && iminz == imaxz)
    {
        for (uint16_t i = m_Buckets[HashPos(iminx, iminz)]; i != kGridEmpty && n < maxIds; i = m_Pool[i].next)
            if (m_Pool[i].x == iminx && m_Pool[i].z == iminz)
                ids[n++] = m_Pool[i].id;
        return n;
    }
    const int stepX = (directions & 1) ? -1 : 1, stepZ = (directions & 2) ? -1 : 1;
    const int x0 = stepX > 0 ? iminx : imaxx, z0 = stepZ > 0 ? iminz : imaxz;
    for (int z = z0; z >= iminz && z <= imaxz; z += stepZ)
        for (int x = x0; x >= iminx && x <= imaxx; x += stepX)
            for (uint16_t i = m_Buckets[HashPos(x, z)]; i != kGridEmpty; i = m_Pool[i].next)
            {
                const Item& item = m_Pool[i];
                if (item.x != x || item.z != z)
                    continue;
                bool known = false;
                for (int k = 0; k < n && !known; ++k)
                    known = ids[k] == item.id;
                if (known)
                    continue;
                ids[n++] = item.id;
                if (n >= maxIds)
                    return n;
            }
    return n;
}

void NavLocalBoundary::Reset()
{
    m_Center[0] = m_Center[1] = m_Center[2] = FLT_MAX;
    m_SegmentCount = 0;
}

void NavLocalBoundary::AddSegment(float distSqr, const float* segment)
{
    Segment* seg = nullptr;
    if (!m_SegmentCount)
        seg = &m_Segments[m_SegmentCount++];
    else if (distSqr >= m_Segments[m_SegmentCount - 1].d)
    {
        if (m_SegmentCount >= kMaxSegments)
            return;
        seg = &m_Segments[m_SegmentCount++];
    }
    else
    {
        int i = 0;
        while (i < m_SegmentCount && distSqr > m_Segments[i].d)
            ++i;
        const int tgt = i + 1;
        const int n = (m_SegmentCount - i < kMaxSegments - tgt) ? m_SegmentCount - i : kMaxSegments - tgt;
        if (n > 0)
            std::memmove(&m_Segments[tgt], &m_Segments[i], sizeof(Segment) * size_t(n));
        seg = &m_Segments[i];
        if (m_SegmentCount < kMaxSegments)
            ++m_SegmentCount;
    }
    std::memcpy(seg->s, segment, sizeof(seg->s));
    seg->d = distSqr;
}

void NavLocalBoundary::Update(NavPolyRef ref, const float* pos, float collisionQueryRange, const dtNavMeshQuery* query,
                              const dtQueryFilter* filter)
{
    if (!ref)
    {
        Reset();
        return;
    }
    NavCopy(m_Center, pos);
    NavPolyRef polys[kBoundaryMaxPolys];
    int npolys = 0;
    query->FindLocalNeighbourhood(ref, pos, collisionQueryRange, filter, polys, nullptr, &npolys, kBoundaryMaxPolys);
    m_SegmentCount = 0;
    const float rangeSqr = collisionQueryRange * collisionQueryRange;
    for (int j = 0; j < npolys; ++j)
    {
        float segs[kBoundaryMaxSegsPerPoly * 6];
        NavPolyRef refs[kBoundaryMaxSegsPerPoly];
        int nsegs = 0;
        query->GetPolyWallSegments(polys[j], filter, segs, refs, &nsegs, kBoundaryMaxSegsPerPoly);
        for (int k = 0; k < nsegs; ++k)
        {
            if (refs[k] && (query->GetPolyFlags(refs[k]) & filter->areaMask) != 0)
                continue;
            const float* s = &segs[k * 6];
            float t;
            const float distSqr = NavDistancePtSegSqr2D(pos, s, s + 3, t);
            if (distSqr > rangeSqr)
                continue;
            AddSegment(distSqr, s);
        }
    }
}
