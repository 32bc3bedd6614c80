#pragma once

#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Memory/StlAllocator.h"

#include <cstdint>
#include <vector>

class Texture2D;

// One vertex of a sprite's geometry: position in world units around the pivot, and the
// texture coordinate derived from it.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};
static_assert(sizeof(SpriteVertex) == 20, "the batched sprite draw reads 20-byte vertices");

typedef std::vector<SpriteVertex, LabelledAllocator<SpriteVertex, kMemSprites>> SpriteVertexArray;
typedef std::vector<uint16_t, LabelledAllocator<uint16_t, kMemSprites>> SpriteIndexArray;
typedef std::vector<Vector2f, LabelledAllocator<Vector2f, kMemSprites>> SpritePath;
typedef std::vector<SpritePath, LabelledAllocator<SpritePath, kMemSprites>> SpritePathArray;

// The tight geometry and the collider outlines of a sprite's rectangle of the texture: traced
// from the alpha channel, simplified by the detail (0 to 1, negative for automatic), triangulated
// and put into units (pixelsToUnits) around the pivot (offset from the rectangle's centre). Any
// output may be null. An unreadable texture logs an error and touches nothing. Rectangles
// reaching outside the texture are cut at its edges; more welded vertices than 16-bit indices
// reach log an error and give the full rectangle instead. The covered rectangle is relative to
// the rectangle's origin.
void GenerateSpriteMesh(const Texture2D* texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset, float detail,
                        uint8_t alphaTolerance, bool holes, unsigned extrusion, SpritePathArray* colliderPaths, SpriteVertexArray* vertices,
                        SpriteIndexArray* indices, Rectf* coveredRect, Vector4f* uvTransform);

// The four-vertex rectangle of a sprite (w x h pixels, pivot offset o, units p) and its
// uvTransform; the texture rectangle's origin is rect.x, rect.y.
void GenerateFullRectSpriteMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits, SpriteVertexArray& vertices,
                                SpriteIndexArray& indices, Vector4f& uvTransform);
