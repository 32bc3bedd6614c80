/*
 * Builds one triangle strip from an index list and turns strips back into lists. Triangles sharing
 * an edge are linked first; the builder then takes triangles in order of fewest neighbours, tries
 * three starting edges for each, keeps the longest walk and marks its triangles as taken. Parity
 * is the rule behind the later steps: a window's position decides how its winding is read, so each
 * strip is corrected to be right from an even start, and the joins put it at one.
 */
#include "Meshes/TriangleStrips.h"

#include <algorithm>
#include <numeric>

namespace
{
// Cannot collide with a real link, whose top two bits hold an edge number from 0 to 2 and so are
// never both set.
const uint32_t kNoNeighbour = 0xFFFFFFFFu;

struct StripTriangle
{
    uint32_t v[3];
    // Per edge (0: A-B, 1: A-C, 2: B-C): the neighbour's index in the low 30 bits and the
    // shared edge's number within the neighbour in the top 2, or kNoNeighbour.
    uint32_t link[3];
};

struct EdgeEntry
{
    uint32_t smaller, larger, triangle, edge;
};

const int kEdgeVertices[3][2] = {{0, 1}, {0, 2}, {1, 2}};

template<class Index>
bool BuildAdjacency(const Index* indices, size_t triangleCount, std::vector<StripTriangle>& out)
{
    out.resize(triangleCount);
    std::vector<EdgeEntry> edges;
    edges.reserve(triangleCount * 3);
    for (size_t t = 0; t < triangleCount; ++t)
    {
        StripTriangle& triangle = out[t];
        for (int k = 0; k < 3; ++k)
        {
            triangle.v[k] = indices[t * 3 + k];
            triangle.link[k] = kNoNeighbour;
        }
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t a = triangle.v[kEdgeVertices[e][0]], b = triangle.v[kEdgeVertices[e][1]];
            edges.push_back({std::min(a, b), std::max(a, b), uint32_t(t), uint32_t(e)});
        }
    }
    // Brings all entries of an edge together whichever way each triangle runs it, since the ends
    // were stored smaller first.
    std::stable_sort(edges.begin(), edges.end(), [](const EdgeEntry& x, const EdgeEntry& y) {
        if (x.larger != y.larger)
            return x.larger < y.larger;
        if (x.smaller != y.smaller)
            return x.smaller < y.smaller;
        return x.triangle < y.triangle;
    });
    for (size_t i = 0; i < edges.size();)
    {
        size_t end = i + 1;
        while (end < edges.size() && edges[end].smaller == edges[i].smaller && edges[end].larger == edges[i].larger)
            ++end;
        if (end - i > 2)
            return false;
        if (end - i == 2)
        {
            const EdgeEntry& p = edges[i];
            const EdgeEntry& q = edges[i + 1];
            // In the quad 0 1 2, 2 1 3 the shared edge 1-2 is edge 2 of triangle 0 and edge 0 of
            // triangle 1, so triangle 0 stores 1 and triangle 1 stores 2 << 30. Triangle numbers
            // have to stay below 2^30 to fit.
            out[p.triangle].link[p.edge] = q.triangle | (q.edge << 30);
            out[q.triangle].link[q.edge] = p.triangle | (p.edge << 30);
        }
        i = end;
    }
    return true;
}

// The edge number of (u, v) in the triangle, -1 when it has no such edge.
int EdgeOf(const StripTriangle& t, uint32_t u, uint32_t v)
{
    for (int e = 0; e < 3; ++e)
    {
        const uint32_t a = t.v[kEdgeVertices[e][0]], b = t.v[kEdgeVertices[e][1]];
        if ((a == u && b == v) || (a == v && b == u))
            return e;
    }
    return -1;
}

// Whether the triangle's winding (A to B, B to C, C to A) runs from u to v.
bool RunsFrom(const StripTriangle& t, uint32_t u, uint32_t v)
{
    for (int k = 0; k < 3; ++k)
        if (t.v[k] == u && t.v[(k + 1) % 3] == v)
            return true;
    return false;
}

// Walks from the triangle with the start edge (a, b), appending the new vertices (after a and
// b) to outIndices and the triangles to outTriangles, marking them taken.
void Walk(const std::vector<StripTriangle>& triangles, uint32_t start, uint32_t a, uint32_t b, std::vector<uint8_t>& taken,
          std::vector<uint32_t>& outIndices, std::vector<uint32_t>& outTriangles)
{
    outIndices.push_back(a);
    outIndices.push_back(b);
    uint32_t current = start;
    for (;;)
    {
        const StripTriangle& t = triangles[current];
        uint32_t third = t.v[0];
        for (int k = 0; k < 3; ++k)
            if (t.v[k] != a && t.v[k] != b)
                third = t.v[k];
        outIndices.push_back(third);
        outTriangles.push_back(current);
        taken[current] = 1;
        // The next window begins with b and third, so only the neighbour across that edge can
        // follow. A repeated index can leave no such edge: (2, 1, 1) entered by 1, 2 gives third
        // 2, and there is no edge 2-2.
        const int edge = EdgeOf(t, b, third);
        if (edge < 0 || t.link[edge] == kNoNeighbour)
            return;
        const uint32_t next = t.link[edge] & 0x3FFFFFFFu;
        // Neighbours with matching winding run their shared edge in opposite directions. One that
        // runs it the same way would come out of the strip reversed, so the walk stops and leaves
        // it for another strip.
        if (taken[next] || RunsFrom(triangles[next], b, third) == RunsFrom(t, b, third))
            return;
        a = b;
        b = third;
        current = next;
    }
}

struct Candidate
{
    std::vector<uint32_t> indices;
    std::vector<uint32_t> triangles;
    int forwardLength = 0;
};

Candidate BuildCandidate(const std::vector<StripTriangle>& triangles, uint32_t start, uint32_t a, uint32_t b,
                         const std::vector<uint8_t>& taken)
{
    Candidate c;
    // Each candidate marks a copy, because only the best of the three is kept. Both walks share
    // that copy, so the second cannot reuse triangles of the first.
    std::vector<uint8_t> flags = taken;
    Walk(triangles, start, a, b, flags, c.indices, c.triangles);
    // Has to be taken before the second walk adds to the indices: after the reversal the start
    // triangle is the window at forwardLength - 3.
    c.forwardLength = int(c.indices.size());
    std::reverse(c.indices.begin(), c.indices.end());
    std::reverse(c.triangles.begin(), c.triangles.end());
    // Back over the start triangle from its third vertex and b, extending the strip's tail.
    const uint32_t third = c.indices[c.indices.size() - 3];
    std::vector<uint32_t> back, backTriangles;
    Walk(triangles, start, third, b, flags, back, backTriangles);
    // The second walk writes third, b and a again and lists the start triangle again; dropping the
    // first set of both keeps the caller's covered count exact.
    c.indices.resize(c.indices.size() - 3);
    c.indices.insert(c.indices.end(), back.begin(), back.end());
    c.triangles.pop_back();
    c.triangles.insert(c.triangles.end(), backTriangles.begin(), backTriangles.end());
    return c;
}

template<class Index>
bool StripifyIndices(const Index* indices, size_t count, std::vector<uint32_t>& outStrip)
{
    outStrip.clear();
    const size_t triangleCount = count / 3;
    std::vector<StripTriangle> triangles;
    if (triangleCount == 0 || !BuildAdjacency(indices, triangleCount, triangles))
        return false;

    std::vector<uint32_t> order(triangleCount);
    std::iota(order.begin(), order.end(), 0u);
    auto degree = [&triangles](uint32_t t) {
        int d = 0;
        for (uint32_t link : triangles[t].link)
            d += link != kNoNeighbour;
        return d;
    };
    // The neighbour counts are not updated as triangles are taken, and equal counts keep the
    // list's order.
    std::stable_sort(order.begin(), order.end(), [&degree](uint32_t x, uint32_t y) { return degree(x) < degree(y); });

    std::vector<uint8_t> taken(triangleCount, 0);
    std::vector<std::vector<uint32_t>> strips;
    size_t covered = 0;
    for (size_t next = 0; covered < triangleCount && next < triangleCount; ++next)
    {
        const uint32_t t = order[next];
        if (taken[t])
            continue;
        const uint32_t* v = triangles[t].v;
        // Each pair follows the triangle's winding, which the parity correction below relies on.
        const uint32_t starts[3][2] = {{v[0], v[1]}, {v[2], v[0]}, {v[1], v[2]}};
        Candidate best;
        for (const auto& s : starts)
        {
            Candidate c = BuildCandidate(triangles, t, s[0], s[1], taken);
            if (c.indices.size() > best.indices.size())
                best = std::move(c);
        }
        for (uint32_t covers : best.triangles)
            taken[covers] = 1;
        covered += best.triangles.size();

        std::vector<uint32_t>& strip = best.indices;
        const int n = int(strip.size());
        const int h = best.forwardLength;
        // The reversed walk holds the start triangle backwards, as (third, b, a), at window h - 3.
        // An even h makes that position odd, where the swapped reading restores the winding; an
        // odd h needs a correction.
        if (h % 2 == 1)
        {
            // Every window of a strip this short contains both strip[1] and strip[2], so swapping
            // them flips the winding and keeps the triangles: 2 1 0 becomes 2 0 1.
            if (n == 3 || n == 4)
                std::swap(strip[1], strip[2]);
            else
            {
                // Now the start triangle reads (a, b, third) at window n - h, which is right only
                // at an even position. With n = 6 and h = 3 it is window 3, and repeating the
                // front index moves it to 4.
                std::reverse(strip.begin(), strip.end());
                if ((n - h) % 2 == 1)
                    strip.insert(strip.begin(), strip.front());
            }
        }
        strips.push_back(std::move(strip));
    }

    // One strip: each further strip joined through degenerate windows, its start moved to an
    // even position.
    for (size_t s = 0; s < strips.size(); ++s)
    {
        const std::vector<uint32_t>& strip = strips[s];
        size_t first = 0;
        if (s > 0)
        {
            // Repeating the last index and the next strip's first makes the joining windows
            // degenerate, and an odd length takes one index more. After 2 0 1, the strip 5 3 4 is
            // joined by 1 5 5 and starts at position 6.
            const bool odd = outStrip.size() % 2 == 1;
            const uint32_t last = outStrip.back();
            outStrip.push_back(last);
            outStrip.push_back(strip[0]);
            if (odd)
            {
                // A strip that already begins with a repeated index needs no extra one: leaving
                // out its first copy here shifts the rest to the right parity.
                if (strip.size() > 1 && strip[0] == strip[1])
                    first = 1;
                else
                    outStrip.push_back(strip[0]);
            }
        }
        outStrip.insert(outStrip.end(), strip.begin() + std::ptrdiff_t(first), strip.end());
    }
    return true;
}

template<class Index>
int CountStripTriangles(const Index* strip, int length)
{
    int count = 0;
    for (int i = 0; i + 2 < length; ++i)
        count += strip[i] != strip[i + 1] && strip[i] != strip[i + 2] && strip[i + 1] != strip[i + 2];
    return count;
}

template<class Index, class Out>
int StripToTriangles(const Index* strip, int length, Out* out)
{
    int written = 0;
    for (int i = 0; i + 2 < length; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || a == c || b == c)
            continue;
        // Parity follows the window's position, not the number of triangles written, so skipped
        // windows count too.
        out[written++] = Out(i % 2 == 0 ? a : b);
        out[written++] = Out(i % 2 == 0 ? b : a);
        out[written++] = Out(c);
    }
    return written;
}

template<class Index>
void AppendTriangles(const Index* strip, int length, std::vector<uint32_t>& inOut)
{
    const size_t start = inOut.size();
    // The count uses the same test for degenerate windows as the conversion, so the space made
    // here is filled exactly; the two have to change together.
    inOut.resize(start + size_t(CountStripTriangles(strip, length)) * 3);
    StripToTriangles(strip, length, inOut.data() + start);
}
} // namespace

bool Stripify(const uint32_t* indices, size_t count, std::vector<uint32_t>& outStrip)
{
    return StripifyIndices(indices, count, outStrip);
}

bool Stripify(const uint16_t* indices, size_t count, std::vector<uint32_t>& outStrip)
{
    return StripifyIndices(indices, count, outStrip);
}

int CountTrianglesInStrip(const uint16_t* strip, int length)
{
    return CountStripTriangles(strip, length);
}

int CountTrianglesInStrip(const uint32_t* strip, int length)
{
    return CountStripTriangles(strip, length);
}

int ConvertStripToTriangleList(const uint16_t* strip, int length, uint16_t* outTriangles)
{
    return StripToTriangles(strip, length, outTriangles);
}

void AppendStripAsTriangles(const uint16_t* strip, int length, std::vector<uint32_t>& inOutTriangles)
{
    AppendTriangles(strip, length, inOutTriangles);
}

void AppendStripAsTriangles(const uint32_t* strip, int length, std::vector<uint32_t>& inOutTriangles)
{
    AppendTriangles(strip, length, inOutTriangles);
}
