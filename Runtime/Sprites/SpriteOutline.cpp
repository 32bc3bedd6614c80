/*
 * Turns pixel alpha into closed outlines and reduces them to fewer vertices. Generate marks the
 * corners of opaque pixels in a bit grid and walks a working copy of it; filling each traced
 * contour inverts its interior, so solid areas vanish and enclosed gaps become set cells that are
 * traced later as holes. Kept contours become OutlinePath objects, fitted with straight segments,
 * pushed along their normals and saved. Simplify starts from that saved copy and collapses the
 * cheapest vertices, recomputing just the ones marked dirty. The geometry relies on winding: solid
 * area lies to the left of travel, on outer outlines and holes alike.
 */
#include "Sprites/SpriteOutline.h"

#include "Foundation/Math/Color.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// Neighbour offsets by direction index, turning counter-clockwise (y up) from the left.
const int kOutlineDirX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
const int kOutlineDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
const float kOutlineEpsilon = 0.00001f;

// Only the signs of the offset count, so an offset of any length maps to one of the eight
// directions: (5, -2) becomes (1, -1), index 3. A zero offset matches no entry and gives -1.
int OutlineDirectionIndex(int dx, int dy)
{
    dx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    dy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    for (int i = 0; i < 8; ++i)
        if (kOutlineDirX[i] == dx && kOutlineDirY[i] == dy)
            return i;
    return -1;
}

// The first direction to try after stepping from p to c: one past the way back; -1 for no step.
int GetNeighbourStartDirection(float px, float py, float cx, float cy)
{
    // A step right, from (2, 3) to (3, 3), has its way back at index 0 and so gives 1; a step left
    // gives 5. Since each step direction has its own result, FillContour and FitSegments also use
    // it as a direction code.
    const int back = OutlineDirectionIndex(int(px) - int(cx), int(py) - int(cy));
    return back < 0 ? -1 : (back + 1) % 8;
}

// Floats whose bit patterns differ by at most maxUlps (same sign).
bool OutlineAlmostEqualUlps(float a, float b, int maxUlps)
{
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats have bit patterns that grow as the value falls. Mirroring them makes the
    // integers rise with the float value, and both zeros become 0.
    if (ia < 0)
        ia = int32_t(0x80000000u) - ia;
    if (ib < 0)
        ib = int32_t(0x80000000u) - ib;
    // The difference is taken in 64 bits because two 32-bit patterns of opposite sign can lie
    // further apart than an int32_t holds.
    return std::llabs(int64_t(ia) - int64_t(ib)) <= maxUlps;
}

float DistanceToSegment(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSq = dx * dx + dy * dy;
    // A segment of zero length has no direction, so t stays 0 and the result is the distance to a.
    float t = lengthSq > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}
} // namespace

// ---- Bitmap

void OutlineBitmap::Resize(int width, int height)
{
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    // The word count is rounded up, so 65 cells take two words. Assigning, rather than resizing,
    // clears whatever bits an earlier use left.
    m_Bits.assign((size_t(m_Width) * size_t(m_Height) + 63) / 64, 0);
}

bool OutlineBitmap::Get(int x, int y) const
{
    if (!Inside(x, y))
        return false;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    return (m_Bits[bit / 64] >> (bit % 64)) & 1;
}

void OutlineBitmap::Set(int x, int y)
{
    if (!Inside(x, y))
        return;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    m_Bits[bit / 64] |= uint64_t(1) << (bit % 64);
}

void OutlineBitmap::Clear(int x, int y)
{
    if (!Inside(x, y))
        return;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    m_Bits[bit / 64] &= ~(uint64_t(1) << (bit % 64));
}

void OutlineBitmap::Toggle(int x, int y)
{
    if (!Inside(x, y))
        return;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    m_Bits[bit / 64] ^= uint64_t(1) << (bit % 64);
}

// Skips empty words whole and finds the lowest set bit of the first non-empty one, which is the
// smallest index because bits are stored in row-major order.
int OutlineBitmap::FindSet(int from) const
{
    const size_t cells = size_t(m_Width) * size_t(m_Height);
    if (from < 0)
        from = 0;
    if (size_t(from) >= cells)
        return -1;
    size_t word = size_t(from) / 64;
    // Cells before `from` share its word and must be masked out: from = 70 looks in word 1 with
    // the lowest 6 bits cleared.
    uint64_t bits = m_Bits[word] & (~uint64_t(0) << (size_t(from) % 64));
    while (!bits)
    {
        if (++word == m_Bits.size())
            return -1;
        bits = m_Bits[word];
    }
    const size_t bit = word * 64 + size_t(__builtin_ctzll(bits));
    return bit < cells ? int(bit) : -1;
}

// Gets the distances first and sets bits afterwards, so cells added by the growth never act as
// sources for more growth. The grid keeps its size; growth stops at its edges.
void OutlineBitmap::Dilate(int extrusion)
{
    if (extrusion <= 0 || m_Width == 0 || m_Height == 0)
        return;
    std::vector<int, LabelledAllocator<int, kMemTempAlloc>> distance;
    try
    {
        distance.resize(size_t(m_Width) * size_t(m_Height));
    }
    catch (const std::bad_alloc&)
    {
        return;   // no room for the distances: the pixels stay as they are
    }
    // Two passes of the city-block distance to the nearest set cell, row by row.
    const int far = m_Width + m_Height;
    // The starting value for clear cells, width + height, exceeds the longest city-block distance
    // within the grid, (width - 1) + (height - 1), so a real distance always replaces it.
    const size_t w = size_t(m_Width);
    int* const rows = distance.data();
    for (int y = 0; y < m_Height; ++y)
    {
        int* row = rows + size_t(y) * w;
        for (int x = 0; x < m_Width; ++x)
            row[x] = Get(x, y) ? 0 : far;
    }
    // Carries distances down from the previous row and rightwards along the row; the reverse pass
    // then brings in the other two directions. Both orders matter, as each cell reads neighbours
    // already finished in the same pass.
    for (int y = 0; y < m_Height; ++y)
    {
        int* row = rows + size_t(y) * w;
        const int* above = y > 0 ? row - w : nullptr;
        for (int x = 0; x < m_Width; ++x)
        {
            int v = row[x];
            if (above)
                v = std::min(v, above[x] + 1);
            if (x > 0)
                v = std::min(v, row[x - 1] + 1);
            row[x] = v;
        }
    }
    for (int y = m_Height - 1; y >= 0; --y)
    {
        int* row = rows + size_t(y) * w;
        const int* below = y < m_Height - 1 ? row + w : nullptr;
        for (int x = m_Width - 1; x >= 0; --x)
        {
            int v = row[x];
            if (below)
                v = std::min(v, below[x] + 1);
            if (x < m_Width - 1)
                v = std::min(v, row[x + 1] + 1);
            row[x] = v;
            // The value is final here, since the cells below and to the right were settled earlier
            // in this pass.
            if (v <= extrusion)
                Set(x, y);
        }
    }
}

void OutlineBitmap::BuildCorners(const ColorRGBA32* pixels, int width, int height, uint8_t alphaTolerance, int extrusion)
{
    OutlineBitmap opaque;
    opaque.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[size_t(x) + size_t(y) * size_t(width)].a > alphaTolerance)
                opaque.Set(x, y);
    opaque.Dilate(extrusion);
    // The corner grid is one larger each way than the pixel grid, so the last pixel's far corners
    // still fit. A single pixel at (2, 3) sets (2, 3), (3, 3), (2, 4) and (3, 4).
    Resize(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque.Get(x, y))
            {
                Set(x, y);
                Set(x + 1, y);
                Set(x, y + 1);
                Set(x + 1, y + 1);
            }
}

// ---- Tracing

bool SpriteOutlineGenerator::TraceNextContour(OutlinePointArray& points, int& sign, float& area)
{
    const int gridWidth = m_Work.GetWidth();
    const int cells = gridWidth * m_Work.GetHeight();
    for (;;)
    {
        // Everything before the last start corner is clear: tracing fills only rows at or above
        // it, and on its own row only at or right of it.
        const int start = m_Work.FindSet(m_ScanStart);
        if (start < 0 || start >= cells)
            return false;
        m_ScanStart = start;
        const int sx = start % gridWidth, sy = start / gridWidth;
        // A start that is set in the untouched grid belongs to solid area. One that is clear there
        // can only have been set by an earlier fill, so it lies in a gap.
        sign = m_Reference.Get(sx, sy) ? kOutlineOuter : kOutlineHole;

        points.clear();
        // The walk pretends to have arrived from the left. That cell is clear, as is the row
        // below, because the start is the first set cell in row-major order.
        int px = sx - 1, py = sy, cx = sx, cy = sy;
        double sum = 0.0;
        for (;;)
        {
            OutlinePoint point;
            point.x = float(cx);
            point.y = float(cy);
            points.push_back(point);
            const int first = GetNeighbourStartDirection(float(px), float(py), float(cx), float(cy));
            int nx = 0, ny = 0;
            bool found = false;
            for (int k = 0; k < 8 && first >= 0; ++k)
            {
                const int dir = (first + k) % 8;
                nx = cx + kOutlineDirX[dir];
                ny = cy + kOutlineDirY[dir];
                if (m_Work.Get(nx, ny))
                {
                    found = true;
                    break;
                }
            }
            // An isolated corner has no neighbour; its contour is one point with area 0, which the
            // fill still clears.
            if (!found)
                break;
            // Shoelace term of this step. The contour of a 2 x 2 pixel block adds up to 4 and is
            // just kept; a single pixel gives 1 and is dropped below.
            sum += (double(cx) * ny - double(cy) * nx) / 2.0;
            if (nx == sx && ny == sy)
                break;
            px = cx;
            py = cy;
            cx = nx;
            cy = ny;
        }
        // Must come before the area test, or a dropped contour would stay set and be found again
        // forever. It must also come before the reversal, because the fill's direction tests
        // expect the points in traced order.
        FillContour(points);
        area = float(sum);
        if (std::fabs(area) < 4.0f)
            continue;
        // Walks come out counter-clockwise with positive area, so it is holes that get turned
        // round here. Later normals and convexity tests depend on this winding.
        if ((sign == kOutlineOuter && area < 0.0f) || (sign == kOutlineHole && area > 0.0f))
            std::reverse(points.begin(), points.end());
        area = std::fabs(area);
        return true;
    }
}

// Inverts the cells enclosed by a contour without a separate fill pass. Each time the outline
// passes through a row, the cells between that place and a fixed column are toggled; two passes
// cancel outside the contour and leave the span between them inverted. The outline's own cells are
// cleared last, whatever the toggling did to them.
void SpriteOutlineGenerator::FillContour(const OutlinePointArray& points)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    const int reference = int(points[0].x);
    // The outline is closed, so the row visited before the first point is that of the last point.
    float previousRow = points[n - 1].y;
    size_t i = 0;
    while (i < n)
    {
        float x = points[i].x;
        const float y = points[i].y;
        ++i;
        for (; i < n && points[i].y == y; ++i)
        {
            const int d = GetNeighbourStartDirection(x, y, points[i].x, points[i].y);
            // Code 1 is a step right and 5 a step left. On the way up the crossing moves to the
            // right end of the run, on the way down to the left end.
            if ((d == 1 && previousRow < y) || (d == 5 && previousRow > y))
                x = points[i].x;
        }
        const int row = int(y);
        const int lo = std::min(reference, int(x)), hi = std::max(reference, int(x));
        for (int k = lo; k < hi; ++k)
            m_Work.Toggle(k, row);
        // The outline touched this row and turned back: the row's span is undone.
        if (i < n && previousRow != y && points[i].y == previousRow)
            for (int k = lo; k < hi; ++k)
                m_Work.Toggle(k, row);
        previousRow = y;
    }
    for (const OutlinePoint& p : points)
        m_Work.Clear(int(p.x), int(p.y));
}

// Rebuilds the paths from scratch, so one generator can be used repeatedly. Missing pixels or an
// empty size leave no paths and give 0.
float SpriteOutlineGenerator::Generate(const ColorRGBA32* pixels, int width, int height, bool autoDetail, uint8_t alphaTolerance, bool holes,
                                       int extrusion, float pushDistance)
{
    m_Paths.clear();
    m_ScanStart = 0;
    if (!pixels || width <= 0 || height <= 0)
        return 0.0f;
    m_Reference.BuildCorners(pixels, width, height, alphaTolerance, extrusion);
    // Tracing destroys its grid, while telling solid from gap needs the original, hence the copy.
    m_Work = m_Reference;
    float netArea = 0.0f;
    OutlinePointArray traced;
    int sign = 0;
    float area = 0.0f;
    while (TraceNextContour(traced, sign, area))
    {
        // With automatic detail, a 100 x 40 image loses holes under 1000. A dropped hole is not
        // subtracted from the net area either.
        if (sign == kOutlineHole && (!holes || (autoDetail && area < float(width) * float(height) * 0.25f)))
            continue;
        netArea += sign == kOutlineOuter ? area : -area;
        m_Paths.push_back(OutlinePath(traced, width, height, sign, area, pushDistance));
    }
    return netArea;
}

float SpriteOutlineGenerator::ComputeAutoDetail(const OutlinePathArray& paths, float netArea)
{
    float triangles = 0.0f;
    for (const OutlinePath& path : paths)
        triangles += path.sign == kOutlineHole ? 2.0f : float(path.points.size()) - 2.0f;
    uint32_t bits = 0x39D55555u;   // 10 / 24576 in single precision
    float factor;
    std::memcpy(&factor, &bits, 4);
    // The more triangles there are for the area, the higher the detail value and the more vertices
    // Simplify removes. A net area of 24576 with 40 triangles gives 1 - 10 / 40 = 0.75; with 5
    // triangles it would be -1 and is clamped to 0.
    const float t = triangles != 0.0f ? 1.0f - factor * netArea / triangles : 1.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// ---- Paths

OutlinePath::OutlinePath(const OutlinePointArray& traced, int w, int h, int s, float a, float pushDistance)
    : width(w), height(h), sign(s), area(a)
{
    // The order matters: the bounds are those of the pushed points, and the saved copy is what
    // every Simplify call starts from.
    FitSegments(traced, pushDistance);
    UpdateBounds();
    savedPoints = points;
}

int OutlinePath::Wrap(int index) const
{
    // Needs at least one point. The remainder of a negative index is negative in C++, so with 5
    // points -1 stays -1 and becomes 4 below.
    const int n = int(points.size());
    index %= n;
    return index < 0 ? index + n : index;
}

// The traced points are cut into runs of steps in at most two neighbouring directions; each run
// is split where it strays too far from its chord, and the points at the ends of the pieces are
// kept, in the traced order.
void OutlinePath::FitSegments(const OutlinePointArray& traced, float pushDistance)
{
    const int n = int(traced.size());
    if (n < 3)
    {
        points = traced;
        return;
    }
    points.clear();
    points.reserve(size_t(n));
    int lastBreak = 0;
    int reference = -1;
    uint8_t seen = 0;
    for (int c = 0; c < n; ++c)
    {
        const OutlinePoint& from = traced[size_t(c)];
        const OutlinePoint& to = traced[size_t((c + 1) % n)];
        if (from.x == to.x && from.y == to.y)
            continue;
        const int code = GetNeighbourStartDirection(from.x, from.y, to.x, to.y);
        bool endsRun = false;
        if (reference >= 0)
        {
            const bool near = code == reference || code == (reference + 1) % 8 || code == (reference + 7) % 8;
            const uint8_t withCode = uint8_t(seen | (1u << code));
            // Steps right, up-right and right have codes 1, 2, 1 and stay in one run. A following
            // down-right step, code 0, is next to 1 but is the third direction, so it ends the
            // run.
            endsRun = !near || __builtin_popcount(withCode) >= 3;
        }
        if (endsRun)
        {
            if (c != lastBreak)
            {
                SplitSegment(traced, lastBreak, c, points);
                lastBreak = c;
            }
            reference = -1;
            seen = 0;
        }
        if (reference < 0)
            reference = code;
        seen = uint8_t(seen | (1u << code));
    }
    // The last run wraps round to point 0. Each piece stores only its end point, its start being
    // the end of the piece before, so this call adds point 0 and closes the loop.
    SplitSegment(traced, lastBreak, 0, points);
    if (points.size() < 3)
        return;
    // All normals are worked out before any point moves; otherwise a point would get its normal
    // from a neighbour already pushed.
    for (int i = 0; i < int(points.size()); ++i)
        UpdateNormal(i);
    for (OutlinePoint& p : points)
    {
        // The normals have unit length, so the corner of a square pushed by 1 moves about 0.71
        // along each axis.
        p.x += pushDistance * p.nx;
        p.y += pushDistance * p.ny;
    }
}

// Recursive split at the farthest point, in the manner of Douglas-Peucker. Indices run forward and
// wrap past the end of the traced array.
void OutlinePath::SplitSegment(const OutlinePointArray& traced, int start, int end, OutlinePointArray& kept)
{
    const int n = int(traced.size());
    if (end == start || end == (start + 1) % n)
    {
        kept.push_back(traced[size_t(end)]);
        return;
    }
    const OutlinePoint& s = traced[size_t(start)];
    const OutlinePoint& e = traced[size_t(end)];
    float best = -1.0f;
    int bestIndex = start;
    for (int i = start;; i = (i + 1) % n)
    {
        const OutlinePoint& p = traced[size_t(i)];
        // Twice the area of the triangle made with the chord, which grows with the distance from
        // it and needs no square root.
        const float value = std::fabs((e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x));
        if (value > best)
        {
            best = value;
            bestIndex = i;
        }
        if (i == end)
            break;
    }
    // Comparing with the longer side of the chord limits the offset along the other axis to half a
    // pixel. For a chord from (0, 0) to (10, 2), the point (5, 2) gives 10 against a limit of 5,
    // being one pixel off the line, and splits it. The end points give 0, so the split index lies
    // strictly between them and the recursion ends.
    if (best > 0.5f * std::max(std::fabs(e.x - s.x), std::fabs(e.y - s.y)))
    {
        SplitSegment(traced, start, bestIndex, kept);
        SplitSegment(traced, bestIndex, end, kept);
    }
    else
        kept.push_back(traced[size_t(end)]);
}

void OutlinePath::UpdateNormal(int index)
{
    if (points.size() < 3)
        return;
    const OutlinePoint& p = At(index - 1);
    const OutlinePoint& n = At(index + 1);
    OutlinePoint& c = At(index);
    // The right-hand side of travel, which points away from the solid area. An edge going right on
    // an outer outline has it below, at (0, -1).
    auto edgeNormal = [](const OutlinePoint& a, const OutlinePoint& b, float& outX, float& outY) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        outX = length > kOutlineEpsilon ? dy / length : 0.0f;
        outY = length > kOutlineEpsilon ? -dx / length : 0.0f;
    };
    float x1, y1, x2, y2;
    edgeNormal(p, c, x1, y1);
    edgeNormal(c, n, x2, y2);
    const float x = x1 + x2, y = y1 + y2;
    const float length = std::sqrt(x * x + y * y);
    // When the two edge normals cancel, the normal is zero and the point stays put in any push.
    c.nx = length > kOutlineEpsilon ? x / length : 0.0f;
    c.ny = length > kOutlineEpsilon ? y / length : 0.0f;
}

void OutlinePath::UpdateBounds()
{
    if (points.empty())
    {
        std::fill(bounds, bounds + 4, 0.0f);
        return;
    }
    float minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (const OutlinePoint& p : points)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Pushed points may lie beyond the image; the clamped limits are what Simplify later cuts
    // outer outlines back to.
    bounds[0] = std::clamp(minX, 0.0f, float(width));
    bounds[1] = std::clamp(minY, 0.0f, float(height));
    bounds[2] = std::clamp(maxX, 0.0f, float(width));
    bounds[3] = std::clamp(maxY, 0.0f, float(height));
}

void OutlinePath::MarkDirty(int index)
{
    const int wrapped = Wrap(index);
    if (std::find(dirtyIndices.begin(), dirtyIndices.end(), wrapped) == dirtyIndices.end())
        dirtyIndices.push_back(wrapped);
}

void OutlinePath::Simplify(float t)
{
    // Starting from the saved points makes the result independent of earlier calls with another t.
    points = savedPoints;
    dirtyIndices.clear();
    if (points.size() >= 5)
    {
        const float keep = 1.0f - std::clamp(t, 0.0f, 1.0f);
        const size_t target = std::max<size_t>(5, size_t(float(points.size()) * keep));
        for (int i = 0; i < int(points.size()); ++i)
            dirtyIndices.push_back(i);
        // Each round removes one point and tests the count it began with, so it ends one below the
        // target if enough points can go. With 20 points and t = 0.5 the target is 10 and 9
        // remain.
        for (;;)
        {
            const size_t countAtStart = points.size();
            // Normals must be current for every dirty point before costs are computed, because a
            // move cost reads the normals of both neighbours.
            for (int index : dirtyIndices)
            {
                UpdateNormal(index);
                UpdateConvexity(index);
            }
            for (int index : dirtyIndices)
            {
                if (points[size_t(index)].convexity == 1)
                    ComputeRemoveCost(index);
                else
                    ComputeMoveCost(index);
            }
            dirtyIndices.clear();
            if (!CollapseCheapestPoint())
                break;
            if (countAtStart <= target)
                break;
        }
        dirtyIndices.clear();
    }
    if (sign != kOutlineOuter || points.empty())
        return;
    // An outline inside its bounds comes out of the four clipping steps with its positions
    // alone, each step starting it one point later: done in place, without the steps' arrays.
    const bool inside = std::all_of(points.begin(), points.end(), [&](const OutlinePoint& p) {
        return p.x >= bounds[0] && p.x <= bounds[2] && p.y >= bounds[1] && p.y <= bounds[3];
    });
    if (!inside)
    {
        for (int side = 0; side < 4; ++side)
            ClipToBounds(side);
        return;
    }
    // Keeps the starting point the same as after clipping: 10 points begin at old index 4, and 3
    // points at index 1.
    std::rotate(points.begin(), points.begin() + std::ptrdiff_t(4 % points.size()), points.end());
    for (OutlinePoint& p : points)
        p = OutlinePoint{p.x, p.y};
}

void OutlinePath::UpdateConvexity(int index)
{
    const OutlinePoint& p = At(index - 1);
    const OutlinePoint& n = At(index + 1);
    OutlinePoint& c = At(index);
    // Positive when the point lies left of the line from its predecessor to its successor, on the
    // solid side. So 1 marks a notch, whose removal only adds area, and -1 a protruding corner,
    // which cannot be dropped without cutting into the shape.
    const float d = (c.x - p.x) * (p.y - n.y) + (c.y - p.y) * (n.x - p.x);
    if (d > 0.0f)
        c.convexity = 1;
    else if (d < 0.0f)
        c.convexity = -1;
    else
        c.convexity = (p.y - n.y < 0.0f || (p.y - n.y == 0.0f && n.x - p.x < 0.0f)) ? 1 : -1;
}

void OutlinePath::ComputeRemoveCost(int index)
{
    const OutlinePoint& p = At(index - 1);
    const OutlinePoint& n = At(index + 1);
    OutlinePoint& c = At(index);
    // Twice the area that removing the notch adds: (0, 0), (2, 1), (4, 0) gives 4. A cost of -1
    // keeps the point out of the choice.
    const float v = (n.x - p.x) * (c.y - p.y) - (p.x - c.x) * (p.y - n.y);
    c.cost = v >= 0.0f ? v : -1.0f;
    c.moveDistance = 0.0f;
}

// A protruding corner can go only if both neighbours move out along their normals until the line
// between them passes through it. This solves for that common distance and charges the area the
// move adds; on each early return the cost stays -1 and the point is not a candidate.
void OutlinePath::ComputeMoveCost(int index)
{
    OutlinePoint& c = At(index);
    c.cost = -1.0f;
    c.moveDistance = 0.0f;
    if (points.size() < 5)
        return;
    const OutlinePoint& p = At(index - 1);
    const OutlinePoint& n = At(index + 1);
    const OutlinePoint& p2 = At(index - 2);
    const OutlinePoint& n2 = At(index + 2);
    const float dot = p.nx * n.nx + p.ny * n.ny;
    if (dot <= 0.0f || OutlineAlmostEqualUlps(dot, 0.0f, 10) || OutlineAlmostEqualUlps(dot, 1.0f, 10))
        return;
    // Collinearity of the moved neighbours and this point gives a * m * m - b * m + cc = 0. For
    // (4, 0), (2, 1), (0, 0) with neighbour normals (0.6, 0.8) and (-0.6, 0.8), a = -0.96, b = 2,
    // cc = 4 and m = 1.25, which lifts both neighbours to y = 1.
    const float a = p.ny * n.nx - p.nx * n.ny;
    const float b = p.ny * (p.x - n.x) - p.nx * (p.y - n.y) + (n.nx - p.nx) * (c.y - p.y) - (n.ny - p.ny) * (c.x - p.x);
    const float cc = (p.x - n.x) * (c.y - p.y) - (p.y - n.y) * (c.x - p.x);
    float m;
    if (std::fabs(a) < kOutlineEpsilon)
    {
        if (std::fabs(b) <= kOutlineEpsilon)
            return;
        m = cc / b;
    }
    else
    {
        const float disc = b * b - 4.0f * a * cc;
        if (disc < 0.0f)
            return;
        const float root = std::sqrt(disc);
        const float r1 = (b + root) * (0.5f / a), r2 = (b - root) * (0.5f / a);
        m = (r1 > 0.0f && r2 > 0.0f) ? std::min(r1, r2) : std::max(r1, r2);
    }
    // Written as a negation so that NaN is rejected along with negative distances.
    if (!(m >= 0.0f))
        return;
    const float pX = p.x + m * p.nx, pY = p.y + m * p.ny;
    const float nX = n.x + m * n.nx, nY = n.y + m * n.ny;
    // Each term is twice the area of a triangle swept by a moved neighbour, two on either side of
    // the removed corner.
    const float t1 = (c.x - pX) * (p.y - pY) - (pX - p.x) * (pY - c.y);
    const float t2 = (pX - p2.x) * (p.y - p2.y) - (p2.x - p.x) * (p2.y - pY);
    const float t3 = (n.y - c.y) * (nX - c.x) - (c.x - n.x) * (c.y - nY);
    const float t4 = (n.y - nY) * (n2.x - nX) - (nX - n.x) * (nY - n2.y);
    c.cost = t1 + t2 + t3 + t4;
    c.moveDistance = m;
}

int OutlinePath::FindCheapestPoint() const
{
    int best = -1;
    float bestKey = 0.0f;
    for (int i = 0; i < int(points.size()); ++i)
    {
        const OutlinePoint& p = points[size_t(i)];
        if (p.cost < 0.0f)
            continue;
        // The cost already absorbed from removed neighbours counts too, so removals spread along
        // the outline instead of eating away at one place.
        const float key = p.cost + p.accumulatedCost;
        if (best < 0 || key < bestKey)
        {
            best = i;
            bestKey = key;
        }
    }
    return best;
}

bool OutlinePath::CollapseCheapestPoint()
{
    const int n = int(points.size());
    if (n < 5)
        return false;
    // Each rejected candidate gets cost -1 and is not picked again until it becomes dirty, so the
    // loop runs out of candidates after at most n rejections.
    for (int attempt = 0; attempt <= n; ++attempt)
    {
        const int e = FindCheapestPoint();
        if (e < 0)
            return false;
        OutlinePoint& c = points[size_t(e)];
        OutlinePoint& p = At(e - 1);
        OutlinePoint& nx = At(e + 1);
        if (c.convexity == 1)
        {
            if (SegmentCrossesOutline(p, nx))
            {
                c.cost = -1.0f;
                continue;
            }
            p.accumulatedCost += c.cost;
            nx.accumulatedCost += c.cost;
            MarkDirty(e - 1);
            MarkDirty(e + 1);
        }
        else
        {
            const float m = c.moveDistance;
            // The moves are tried on copies, so a rejected candidate leaves the outline unchanged.
            OutlinePoint movedP = p, movedN = nx;
            movedP.x = p.x + m * p.nx;
            movedP.y = p.y + m * p.ny;
            movedN.x = nx.x + m * nx.nx;
            movedN.y = nx.y + m * nx.ny;
            if (SegmentCrossesOutline(At(e - 2), movedP) || SegmentCrossesOutline(movedP, movedN) || SegmentCrossesOutline(movedN, At(e + 2)))
            {
                c.cost = -1.0f;
                continue;
            }
            p.x = movedP.x;
            p.y = movedP.y;
            nx.x = movedN.x;
            nx.y = movedN.y;
            p.accumulatedCost += c.cost;
            nx.accumulatedCost += c.cost;
            // Moving the neighbours also changes the edges beyond them, so the points two away
            // need new normals and costs as well.
            MarkDirty(e - 2);
            MarkDirty(e - 1);
            MarkDirty(e + 1);
            MarkDirty(e + 2);
        }
        points.erase(points.begin() + e);
        // Dirty indices were recorded before the erase; those behind the removed point slide down
        // by one to keep naming the same points.
        for (int& index : dirtyIndices)
            if (index > e)
                --index;
        return true;
    }
    return false;
}

bool OutlinePath::SegmentCrossesOutline(const OutlinePoint& a, const OutlinePoint& b) const
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& s = points[i];
        const OutlinePoint& q = points[(i + 1) % n];
        auto same = [](const OutlinePoint& u, const OutlinePoint& v) { return u.x == v.x && u.y == v.y; };
        // Edges that share an end point with the segment meet it there by construction and must
        // not count as crossings.
        if (same(s, a) || same(q, b) || same(s, b) || same(q, a))
            continue;
        const float denominator = (b.x - a.x) * (q.y - s.y) - (b.y - a.y) * (q.x - s.x);
        if (std::fabs(denominator) < kOutlineEpsilon)
            continue;
        const double u = ((double(a.y) - s.y) * (double(q.x) - s.x) - (double(a.x) - s.x) * (double(q.y) - s.y)) / denominator;
        const double v = ((double(b.x) - a.x) * (double(a.y) - s.y) - (double(b.y) - a.y) * (double(a.x) - s.x)) / denominator;
        // Both ends are included, so merely touching another edge counts as a crossing.
        if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)
            return true;
    }
    return false;
}

void OutlinePath::ClipToBounds(int side)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    // Bounds are stored as minX, minY, maxX, maxY, while the sides go through both x limits first.
    static const int kBoundOfSide[4] = {0, 2, 1, 3};
    const float limit = bounds[kBoundOfSide[side]];
    auto inside = [&](const OutlinePoint& p) {
        switch (side)
        {
        case 0: return p.x >= limit;
        case 1: return p.x <= limit;
        case 2: return p.y >= limit;
        default: return p.y <= limit;
        }
    };
    auto intersect = [&](const OutlinePoint& in, const OutlinePoint& out) {
        const float k = (out.y - in.y) / (out.x - in.x);
        const double intercept = double(in.y) - double(in.x) * k;
        OutlinePoint r;
        if (side < 2)
        {
            r.x = limit;
            r.y = float(intercept + double(k) * limit);
        }
        else if (std::isinf(k) || std::isnan(k))
        {
            r.x = in.x;
            r.y = limit;
        }
        else
        {
            r.x = float((double(limit) - intercept) / k);
            r.y = limit;
        }
        return r;
    };
    OutlinePointArray clipped;
    clipped.reserve(n + 4);
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& c = points[i];
        const OutlinePoint& next = points[(i + 1) % n];
        const bool cIn = inside(c), nIn = inside(next);
        if (nIn)
        {
            if (!cIn)
                clipped.push_back(intersect(next, c));
            OutlinePoint kept;
            kept.x = next.x;
            kept.y = next.y;
            // Each edge emits its end point rather than its start, which is why the result begins
            // one point later. Only the position is carried over.
            clipped.push_back(kept);
        }
        else if (cIn)
            clipped.push_back(intersect(c, next));
    }
    points.swap(clipped);
}

void RemoveCollinearPoints(OutlinePointArray& points)
{
    const float kTolerance = 0.0001f;
    for (size_t i = 1; i + 1 < points.size();)
    {
        // The index stays put after an erase, so the next point is tested against the same
        // predecessor. Distance is to the segment, not the endless line, so the tip of a spike
        // that doubles back is kept.
        if (DistanceToSegment(points[i], points[i - 1], points[i + 1]) <= kTolerance)
            points.erase(points.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // The loop never tests the first and last points, whose neighbours lie across the closing
    // edge.
    if (points.size() >= 3 && DistanceToSegment(points.front(), points.back(), points[1]) <= kTolerance)
        points.erase(points.begin());
    if (points.size() >= 3 && DistanceToSegment(points.back(), points[points.size() - 2], points.front()) <= kTolerance)
        points.pop_back();
}
