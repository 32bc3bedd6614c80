/*
 * Provides local steering in the xz plane: finding nearby items, collecting the nearest walls, and
 * choosing a velocity that avoids both circles and walls. The grid is initialised once, then
 * cleared with a cell size, filled and queried in that order, since the cell size must not change
 * between filling and querying. The boundary keeps a short list of wall segments sorted by
 * distance. The avoidance query takes circles and segments first; sampling then prepares them and
 * scores candidate velocities, where the lowest penalty wins. The grid, the boundary and the
 * avoidance query share no state here.
 */
#include "Navigation/Tiles/NavSteering.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// Ends a bucket's chain. It equals two 0xff bytes, which lets Clear fill the buckets with memset,
// and it can't be a pool index because the pool holds at most 65535 items.
const uint16_t kGridEmpty = 0xFFFF;
const int kBoundaryMaxPolys = 16;
const int kBoundaryMaxSegsPerPoly = 18;
} // namespace

NavProximityGrid::~NavProximityGrid()
{
    NavFree(m_Pool);
    NavFree(m_Buckets);
}

// May be called again to resize; the old arrays go first. Returns 0 for fewer than one item or a
// failed allocation, and the sizes then stay 0.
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
    // Rounds the bucket count up to a power of two no smaller than the pool: 1000 items get 1024
    // buckets.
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
    // Inverted bounds, beyond any cell Cell can return: the first item replaces all four, and a
    // query on an empty grid finds an empty range.
    m_Bounds[0] = m_Bounds[1] = 65535;
    m_Bounds[2] = m_Bounds[3] = -65535;
    // A cell size no grid can use leaves every item in the cell around the origin.
    m_InvCellSizeX = cellSizeX > 0.0f && std::isfinite(cellSizeX) ? 1.0f / cellSizeX : 0.0f;
    m_InvCellSizeZ = cellSizeZ > 0.0f && std::isfinite(cellSizeZ) ? 1.0f / cellSizeZ : 0.0f;
}

// Floors, so -0.3 at two cells per unit is cell -1, not 0. The result is clamped to what the
// int16_t fields of an item can hold, and the negated test sends NaN to the lowest cell.
int NavProximityGrid::Cell(float v, float inverseSize)
{
    const float c = std::floor(v * inverseSize);
    if (!(c >= -32768.0f))
        return -32768;
    return c > 32767.0f ? 32767 : int(c);
}

// Stores one pool entry for each cell the box covers, so 2 by 3 cells use up six. The pool size
// therefore limits covered cells, not ids; when it runs out, the remaining cells are dropped
// without notice.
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

// Writes each id once, up to maxIds, and returns how many were written.
int NavProximityGrid::QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds,
                                 int directions) const
{
    if (!m_Pool || maxIds <= 0)
        return 0;
    int iminx = Cell(minx, m_InvCellSizeX), iminz = Cell(minz, m_InvCellSizeZ);
    int imaxx = Cell(maxx, m_InvCellSizeX), imaxz = Cell(maxz, m_InvCellSizeZ);
    // Narrowing to the cells in use keeps a huge query on a sparse grid from visiting empty cells.
    iminx = iminx > m_Bounds[0] ? iminx : m_Bounds[0];
    iminz = iminz > m_Bounds[1] ? iminz : m_Bounds[1];
    imaxx = imaxx < m_Bounds[2] ? imaxx : m_Bounds[2];
    imaxz = imaxz < m_Bounds[3] ? imaxz : m_Bounds[3];
    if (iminx > imaxx || iminz > imaxz)
        return 0;
    int n = 0;
    // An item has one entry per cell, so a single cell needs no search for duplicates.
    if (iminx == imaxx && iminz == imaxz)
    {
        for (uint16_t i = m_Buckets[HashPos(iminx, iminz)]; i != kGridEmpty && n < maxIds; i = m_Pool[i].next)
            if (m_Pool[i].x == iminx && m_Pool[i].z == iminz)
                ids[n++] = m_Pool[i].id;
        return n;
    }
    // Bit 1 scans x downwards and bit 2 scans z downwards. This matters when maxIds cuts the scan
    // short, as the side scanned first then wins.
    const int stepX = (directions & 1) ? -1 : 1, stepZ = (directions & 2) ? -1 : 1;
    const int x0 = stepX > 0 ? iminx : imaxx, z0 = stepZ > 0 ? iminz : imaxz;
    for (int z = z0; z >= iminz && z <= imaxz; z += stepZ)
        for (int x = x0; x >= iminx && x <= imaxx; x += stepX)
            for (uint16_t i = m_Buckets[HashPos(x, z)]; i != kGridEmpty; i = m_Pool[i].next)
            {
                const Item& item = m_Pool[i];
                // Different cells can share a bucket, so the stored cell has to match as well.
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

// Keeps the segments sorted by rising distance. When the list is full, a new one is dropped if it
// is no nearer than the last, and otherwise pushes the last one out.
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
        // Limits the move to the room behind the gap. If 8 were the maximum and all were in use,
        // inserting at 2 would move 5 of the 6 later entries and lose the farthest.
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

// Rebuilds the list from the polygons around pos; without a polygon it only resets.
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
            // An edge with a neighbour whose flags pass the filter is open ground, not a wall.
            // Edges with no neighbour, or with one the filter shuts out, are kept.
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

void NavObstacleAvoidanceQuery::AddCircle(const float* pos, float radius, float weight, const float* vel, const float* dvel)
{
    if (m_CircleCount >= kMaxCircles)
        return;
    Circle& c = m_Circles[m_CircleCount++];
    NavCopy(c.p, pos);
    c.rad = radius;
    c.weight = weight;
    NavCopy(c.vel, vel);
    NavCopy(c.dvel, dvel);
}

// The order of p and q matters: once the agent touches the segment, ProcessSample uses it to tell
// which side leads away.
void NavObstacleAvoidanceQuery::AddSegment(const float* p, const float* q)
{
    if (m_SegmentCount >= kMaxSegments)
        return;
    Segment& s = m_Segments[m_SegmentCount++];
    NavCopy(s.p, p);
    NavCopy(s.q, q);
    s.touch = 0;
}

// Works out what stays the same for all candidates: dp, the unit direction to each circle, np, a
// sideways direction, and which segments the agent touches.
void NavObstacleAvoidanceQuery::Prepare(const float* pos, const float* dvel)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& c = m_Circles[i];
        for (int k = 0; k < 3; ++k)
            c.dp[k] = c.p[k] - pos[k];
        // A circle at the agent's own position has no direction; x is set to 1 so that the
        // division below is not by zero.
        if (c.dp[0] * c.dp[0] + c.dp[1] * c.dp[1] + c.dp[2] * c.dp[2] < 0.00001f)
            c.dp[0] = 1.0f;
        const float len = std::sqrt(c.dp[0] * c.dp[0] + c.dp[1] * c.dp[1] + c.dp[2] * c.dp[2]);
        for (float& v : c.dp)
            v /= len;
        const float dvx = c.dvel[0] - dvel[0], dvz = c.dvel[2] - dvel[2];
        const float a = dvx * c.dp[2] - dvz * c.dp[0];
        c.np[1] = 0.0f;
        // np points to the side the circle wants to move to relative to the agent, and candidates
        // heading there are penalised. Head-on, a is 0 and both agents take this branch; as their
        // dp are opposite, they swerve to opposite sides and pass.
        if (a < 0.01f)
        {
            c.np[0] = -c.dp[2];
            c.np[2] = c.dp[0];
        }
        else
        {
            c.np[0] = c.dp[2];
            c.np[2] = -c.dp[0];
        }
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        Segment& s = m_Segments[i];
        float t;
        s.touch = NavDistancePtSegSqr2D(pos, s.p, s.q, t) < 0.0001f ? 1 : 0;
    }
}

// Scores one candidate as a weighted sum: distance from the desired velocity, distance from the
// current one, the sideways term, and how soon something is hit.
float NavObstacleAvoidanceQuery::ProcessSample(const float* vcand, const float* pos, float radius, const float* vel,
                                               const float* dvel) const
{
    float tmin = m_Params.horizTime;
    float side = 0.0f;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& c = m_Circles[i];
        // The weight sets how much of the circle's motion the agent must answer for. At speeds 1
        // and -1 head-on, weight 0.5 measures the candidate against 0, and weight 1 against -1.
        const float ux = vel[0] + c.weight * (c.vel[0] - vel[0]), uz = vel[2] + c.weight * (c.vel[2] - vel[2]);
        const float vabx = vcand[0] - ux, vabz = vcand[2] - uz;
        const float front = (c.dp[0] * vabx + c.dp[2] * vabz) * 0.5f + 0.5f;
        const float lateral = (c.np[0] * vabx + c.np[2] * vabz) * 2.0f;
        const float m = front < lateral ? front : lateral;
        side += m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m);
        const float a = vabx * vabx + vabz * vabz;
        // With almost no relative motion there is no hit time, and a would be a divisor near zero.
        // The sideways term above has already been counted.
        if (a < 0.0001f)
            continue;
        const float sx = c.p[0] - pos[0], sz = c.p[2] - pos[2];
        const float rr = radius + c.rad;
        const float b = vabx * sx + vabz * sz;
        const float cc = sx * sx + sz * sz - rr * rr;
        // Solves for when the centres are rr apart. At distance 5, rr 1 and relative speed 2: a is
        // 4, b is 10, cc is 24 and disc is 4, so contact starts at 2 and ends at 3.
        const float disc = b * b - a * cc;
        if (disc < 0.0f)
            continue;
        const float root = std::sqrt(disc);
        float t0 = (b - root) / a;
        const float t1 = (b + root) / a;
        // The two already overlap. Half the time since the supposed entry is used, so a candidate
        // heading deeper gets a small time and a high penalty, and one heading out a larger time.
        if (t0 < 0.0f && t1 > 0.0f)
            t0 = -t0 * 0.5f;
        if (t0 >= 0.0f && t0 < tmin)
            tmin = t0;
    }
    if (m_CircleCount)
        side /= float(m_CircleCount);

    float segmentTime = m_Params.horizTime;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& s = m_Segments[i];
        const float dx = s.q[0] - s.p[0], dz = s.q[2] - s.p[2];
        if (s.touch)
        {
            // Standing on the wall: any candidate that does not lead away from it is stopped now.
            if (dz * vcand[0] - dx * vcand[2] <= 0.0f)
            {
                segmentTime = 0.0f;
                break;
            }
            continue;
        }
        const float den = dx * vcand[2] - dz * vcand[0];
        if (std::fabs(den) < 0.000001f)
            continue;
        const float wx = pos[0] - s.p[0], wz = pos[2] - s.p[2];
        // t is the time along the candidate and u the place along the wall, 0 to 1. For a wall
        // from (2, -1) to (2, 1) seen from the origin at velocity (1, 0), t is 2 and u is 0.5.
        const float t = (dz * wx - dx * wz) / den;
        const float u = (wx * vcand[2] - wz * vcand[0]) / den;
        if (t >= 0.0f && u >= 0.0f && u <= 1.0f && t < segmentTime)
            segmentTime = t;
    }
    // Walls count as half as urgent as circles: one reached in 0.6 enters the score as 1.2. A wall
    // beyond the horizon can't lower tmin.
    segmentTime *= 2.0f;
    tmin = segmentTime < tmin ? segmentTime : tmin;

    auto dist2D = [](const float* a, const float* b) {
        const float x = a[0] - b[0], z = a[2] - b[2];
        return std::sqrt(x * x + z * z);
    };
    // Speeds are scaled by vmax. The last factor runs from 10 for an immediate hit down to about
    // 0.91 at the full horizon.
    return m_Params.weightDesVel * dist2D(vcand, dvel) * m_InvVmax +
           m_Params.weightCurVel * dist2D(vcand, vel) * m_InvVmax + m_Params.weightSide * side +
           m_Params.weightToi * (1.0f / (0.1f + tmin * m_InvHorizTime));
}

// Writes the chosen velocity to nvel and returns the number of candidates scored. With no
// obstacles the desired velocity is passed on unchanged, not limited to vmax.
int NavObstacleAvoidanceQuery::SampleVelocityAdaptive(const float* pos, float radius, float vmax, const float* vel,
                                                      const float* dvel, float* nvel, const NavAvoidanceParams& params)
{
    if (!m_CircleCount && !m_SegmentCount)
    {
        NavCopy(nvel, dvel);
        return 0;
    }
    nvel[0] = nvel[1] = nvel[2] = 0.0f;
    // Negated so that a NaN speed also stops here, leaving nvel at zero.
    if (!(vmax >= 0.00001f))
        return 0;
    Prepare(pos, dvel);
    m_Params = params;
    m_InvHorizTime = 1.0f / params.horizTime;
    m_InvVmax = 1.0f / vmax;

    // These limits keep the pattern within its array: 32 directions times 4 rings plus the centre
    // point.
    const int ndivs = params.adaptiveDivs < 1 ? 1 : (params.adaptiveDivs > 32 ? 32 : params.adaptiveDivs);
    const int nrings = params.adaptiveRings < 1 ? 1 : (params.adaptiveRings > 4 ? 4 : params.adaptiveRings);
    float pattern[(32 * 4 + 1) * 2];
    int npat = 0;
    pattern[npat * 2] = pattern[npat * 2 + 1] = 0.0f;
    ++npat;
    const float step = 6.2831853f / float(ndivs);
    const float base = std::atan2(dvel[2], dvel[0]);
    for (int j = 0; j < nrings; ++j)
    {
        // Rings go from the outside in, so two rings have radii 1 and 0.5. Odd rings are turned by
        // half a step to fall between the directions of their neighbours, and the first direction
        // follows dvel.
        const float r = float(nrings - j) / float(nrings);
        const float start = base + ((j & 1) ? step * 0.5f : 0.0f);
        for (int k = 0; k < ndivs; ++k)
        {
            const float a = start + float(k) * step;
            pattern[npat * 2] = std::cos(a) * r;
            pattern[npat * 2 + 1] = std::sin(a) * r;
            ++npat;
        }
    }

    // With vmax 2, a bias of 0.4 and a desired speed of 2, the centre is at 0.8 and the radius is
    // 1.2, so the first pass just reaches full speed along dvel.
    float centre[3] = {dvel[0] * params.velBias, 0.0f, dvel[2] * params.velBias};
    float cr = vmax * (1.0f - params.velBias);
    // The small margin keeps full-speed candidates that rounding puts slightly over vmax.
    const float limitSqr = (vmax + 0.001f) * (vmax + 0.001f);
    int samples = 0;
    if (params.adaptiveDepth == 0)
        centre[0] = centre[2] = 0.0f;
    for (int depth = 0; depth < params.adaptiveDepth; ++depth)
    {
        // If no candidate is within the limit, the pass ends at zero velocity.
        float best[3] = {0.0f, 0.0f, 0.0f};
        float bestPenalty = FLT_MAX;
        for (int i = 0; i < npat; ++i)
        {
            const float vcand[3] = {centre[0] + pattern[i * 2] * cr, 0.0f, centre[2] + pattern[i * 2 + 1] * cr};
            if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > limitSqr)
                continue;
            const float penalty = ProcessSample(vcand, pos, radius, vel, dvel);
            ++samples;
            if (penalty < bestPenalty)
            {
                bestPenalty = penalty;
                NavCopy(best, vcand);
            }
        }
        // The next pass searches around the winner with half the radius, so each pass refines the
        // last.
        NavCopy(centre, best);
        cr *= 0.5f;
    }
    NavCopy(nvel, centre);
    return samples;
}

// Tells whether another agent is near enough in time to matter. On false, time is left untouched.
bool NavNeighbourTime(const float* pos, const float* vel, float radius, const float* otherPos, const float* otherVel,
                      float otherRadius, float* time)
{
    const float dx = otherPos[0] - pos[0], dz = otherPos[2] - pos[2];
    const float d = std::sqrt(dx * dx + dz * dz);
    const float gap = d - otherRadius - radius;
    if (gap <= 0.00001f)
    {
        *time = 0.0f;
        return true;
    }
    const float closing = dx * (vel[0] - otherVel[0]) + dz * (vel[2] - otherVel[2]);
    // closing is the approach speed times d, so multiplying by d cancels that factor. At distance
    // 5, a gap of 4 and approach speed 2, closing is 10 and t is 2, which is just accepted.
    const float t = d * gap / closing;
    // Moving apart (negative or no closing speed) or meeting later than 2 s: not a neighbour.
    if (!(t >= 0.0f && t <= 2.0f))
        return false;
    *time = t;
    return true;
}
