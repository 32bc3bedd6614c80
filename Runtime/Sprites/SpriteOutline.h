#pragma once

#include "Foundation/Math/Vector2.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <vector>

struct ColorRGBA32;

// Traces the opaque area of a block of RGBA pixels into closed outlines along pixel corners:
// outer outlines counter-clockwise (y up), holes clockwise, straightened into segments and
// pushed outward so that geometry built from them covers every opaque pixel. The path
// operations that simplify and clip an outline for a tight sprite mesh live here too.

// One bit per cell; cells outside the grid read 0 and ignore writes.
class OutlineBitmap
{
public:
    void Resize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool Get(int x, int y) const;
    void Set(int x, int y);
    void Clear(int x, int y);
    void Toggle(int x, int y);
    // The first set cell at or after row-major index `from` (x + y * width), or -1.
    int FindSet(int from) const;
    // Sets every cell within city-block distance `extrusion` of a set cell.
    void Dilate(int extrusion);
    // The corner grid ((width + 1) x (height + 1)) of the pixels whose alpha exceeds the tolerance,
    // grown by the extrusion first: every set pixel sets its four corners.
    void BuildCorners(const ColorRGBA32* pixels, int width, int height, uint8_t alphaTolerance, int extrusion);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint64_t, LabelledAllocator<uint64_t, kMemSprites>> m_Bits;
};

struct OutlinePoint
{
    float x = 0.0f, y = 0.0f;
    float nx = 0.0f, ny = 0.0f;
    int convexity = 0;
    float accumulatedCost = 0.0f;
    float cost = 0.0f;
    float moveDistance = 0.0f;
};

typedef std::vector<OutlinePoint, LabelledAllocator<OutlinePoint, kMemSprites>> OutlinePointArray;
typedef std::vector<int, LabelledAllocator<int, kMemSprites>> OutlineIndexArray;

enum { kOutlineOuter = '+', kOutlineHole = '-' };

class OutlinePath
{
public:
    // A traced outline: fitted into segments, pushed out by `pushDistance` along the vertex
    // normals, bounded and saved.
    OutlinePath(const OutlinePointArray& traced, int width, int height, int sign, float area, float pushDistance);

    void UpdateNormal(int index);
    void UpdateBounds();
    // Restores the saved points and removes vertices at the lowest cost down to about
    // (1 - t) of them (never below 4); outer outlines are then clipped to their bounds.
    void Simplify(float t);

    void UpdateConvexity(int index);
    void ComputeRemoveCost(int index);
    void ComputeMoveCost(int index);
    int FindCheapestPoint() const;
    bool CollapseCheapestPoint();
    bool SegmentCrossesOutline(const OutlinePoint& a, const OutlinePoint& b) const;
    // One Sutherland-Hodgman step: side 0 keeps x >= minX, 1 x <= maxX, 2 y >= minY, 3 y <= maxY.
    void ClipToBounds(int side);

    OutlinePointArray points;
    int width = 0;
    int height = 0;
    int sign = kOutlineOuter;
    float area = 0.0f;
    float bounds[4] = {0, 0, 0, 0};   // minX, minY, maxX, maxY
    OutlinePointArray savedPoints;
    OutlineIndexArray dirtyIndices;

private:
    void FitSegments(const OutlinePointArray& traced, float pushDistance);
    static void SplitSegment(const OutlinePointArray& traced, int start, int end, OutlinePointArray& kept);
    int Wrap(int index) const;
    OutlinePoint& At(int index) { return points[size_t(Wrap(index))]; }
    const OutlinePoint& At(int index) const { return points[size_t(Wrap(index))]; }
    void MarkDirty(int index);
};

typedef std::vector<OutlinePath, LabelledAllocator<OutlinePath, kMemSprites>> OutlinePathArray;

class SpriteOutlineGenerator
{
public:
    // Fills the paths from width x height pixels (row 0 first) and answers the net area: outer
    // areas minus hole areas. Holes are kept only with `holes`; with automatic detail, holes
    // under a quarter of the image are dropped too.
    float Generate(const ColorRGBA32* pixels, int width, int height, bool autoDetail, uint8_t alphaTolerance, bool holes, int extrusion,
                   float pushDistance);
    // The detail a path set of that net area gets when none was asked for.
    static float ComputeAutoDetail(const OutlinePathArray& paths, float netArea);

    OutlinePathArray& GetPaths() { return m_Paths; }
    const OutlinePathArray& GetPaths() const { return m_Paths; }

private:
    bool TraceNextContour(OutlinePointArray& points, int& sign, float& area);
    void FillContour(const OutlinePointArray& points);

    OutlinePathArray m_Paths;
    OutlineBitmap m_Reference;
    OutlineBitmap m_Work;
    int m_ScanStart = 0;
};

// Removes points lying on the segment between their neighbours (within 0.0001).
void RemoveCollinearPoints(OutlinePointArray& points);

typedef std::vector<Vector2f, LabelledAllocator<Vector2f, kMemSprites>> OutlineVertexArray;
typedef std::vector<uint32_t, LabelledAllocator<uint32_t, kMemSprites>> OutlineTriangleArray;

// Triangulates all paths together with the non-zero winding rule: welded vertices (rounded to
// whole pixels) and three indices per triangle in the tessellator's order. False when nothing
// came out.
bool TriangulateOutlines(const OutlinePathArray& paths, OutlineVertexArray& vertices, OutlineTriangleArray& indices);
