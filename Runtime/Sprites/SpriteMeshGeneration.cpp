/*
 * Builds sprite geometry, either as a plain quad or as a mesh traced from the texture's alpha.
 * GenerateSpriteMesh reads the pixels, crops them to the sprite's rectangle, traces and simplifies
 * outlines, and from the same outlines fills whichever outputs the caller passed: collider paths,
 * triangles, covered rectangle and uvTransform. Outlines are in crop pixels and results in units
 * around the pivot. Texture coordinates are left at zero for the caller to derive from
 * uvTransform.
 */
#include "Sprites/SpriteMeshGeneration.h"

#include "Sprites/SpriteOutline.h"
#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"

#include <algorithm>
#include <cmath>

namespace
{
// The whole pixels of the rectangle, cut to the texture on every side.
void CalculateSpriteCropRect(const Texture2D& texture, const Rectf& rect, int& x0, int& y0, int& x1, int& y1)
{
    // Rounding outward keeps partly covered pixels: x = 10.5 with width 20 covers pixels 10 up to
    // but not including 31.
    x0 = std::max(0, int(std::floor(rect.x)));
    y0 = std::max(0, int(std::floor(rect.y)));
    x1 = std::min(texture.GetDataWidth(), int(std::ceil(rect.x + rect.width)));
    y1 = std::min(texture.GetDataHeight(), int(std::ceil(rect.y + rect.height)));
    // A rectangle entirely outside the texture becomes an empty crop. A negative width would turn
    // into an enormous size once cast to size_t.
    x1 = std::max(x1, x0);
    y1 = std::max(y1, y0);
}

// With this many vertices the highest index is 65534, which fits in 16 bits.
const uint32_t kMaxSpriteVertices = 65535;
} // namespace

void GenerateFullRectSpriteMesh(const Rectf& rect, const Vector2f& o, float p, SpriteVertexArray& vertices, SpriteIndexArray& indices,
                                Vector4f& uvTransform)
{
    const float w = rect.width, h = rect.height;
    // The corners run top left, top right, bottom left, bottom right, and both triangles share the
    // edge 1-2 and wind the same way.
    vertices.assign(4, SpriteVertex{});
    vertices[0].pos = Vector3f{(-w / 2 - o.x) / p, (h / 2 - o.y) / p, 0.0f};
    vertices[1].pos = Vector3f{(w / 2 - o.x) / p, (h / 2 - o.y) / p, 0.0f};
    vertices[2].pos = Vector3f{(-w / 2 - o.x) / p, (-h / 2 - o.y) / p, 0.0f};
    vertices[3].pos = Vector3f{(w / 2 - o.x) / p, (-h / 2 - o.y) / p, 0.0f};
    indices.assign({0, 1, 2, 2, 1, 3});
    // Undoes the vertex formula: p times the left x is -w / 2 - o.x, and adding the offset leaves
    // rect.x, the left edge in texture pixels.
    uvTransform = Vector4f{p, w / 2 + rect.x + o.x, p, h / 2 + rect.y + o.y};
}

void GenerateSpriteMesh(const Texture2D* texture, float p, const Rectf& rect, const Vector2f& o, float detail, uint8_t alphaTolerance,
                        bool holes, unsigned extrusion, SpritePathArray* colliderPaths, SpriteVertexArray* vertices, SpriteIndexArray* indices,
                        Rectf* coveredRect, Vector4f* uvTransform)
{
    // Without a texture, or if its pixels cannot be read, the function returns before it writes to
    // any output.
    if (!texture)
        return;
    int x0, y0, x1, y1;
    CalculateSpriteCropRect(*texture, rect, x0, y0, x1, y1);
    const int w = x1 - x0, h = y1 - y0;

    const int textureWidth = texture->GetDataWidth(), textureHeight = texture->GetDataHeight();
    std::vector<ColorRGBA32, LabelledAllocator<ColorRGBA32, kMemTempAlloc>> all(size_t(std::max(0, textureWidth)) *
                                                                                 size_t(std::max(0, textureHeight)));
    if (all.empty() || !texture->GetPixels32(0, all.data()))
    {
        ErrorStringObject("Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?",
                          texture->GetInstanceID());
        return;
    }
    std::vector<ColorRGBA32, LabelledAllocator<ColorRGBA32, kMemTempAlloc>> crop(size_t(w) * size_t(h));
    // Rows are copied one at a time because the texture's rows are usually longer than the crop's.
    for (int y = 0; y < h; ++y)
        std::copy_n(all.data() + size_t(y0 + y) * size_t(textureWidth) + size_t(x0), size_t(w), crop.data() + size_t(y) * size_t(w));
    // The full image is no longer needed. clear alone would keep its memory during the tracing, so
    // shrink_to_fit asks for it to be released.
    all.clear();
    all.shrink_to_fit();

    // Detail 0.25 becomes 0.75, and 1 or more becomes 0. A negative detail stays negative, which
    // marks automatic detail both here and in the call to Generate.
    float t = detail >= 0.0f ? 1.0f - std::min(1.0f, detail) : detail;
    // The growth is at least one pixel, even for extrusion 0, and at most 32.
    const int grow = extrusion == 0 ? 1 : int(std::min(extrusion, 32u));

    SpriteOutlineGenerator generator;
    const float netArea = generator.Generate(crop.data(), w, h, t < 0.0f, alphaTolerance, holes, grow, 1.0f);
    OutlinePathArray& paths = generator.GetPaths();
    // The automatic value depends on the traced paths and their net area, so it can be chosen only
    // after Generate.
    if (t < 0.0f)
        t = SpriteOutlineGenerator::ComputeAutoDetail(paths, netArea);
    for (OutlinePath& path : paths)
    {
        // Points are simplified first and then snapped to whole pixels, with halves going up: 2.5
        // becomes 3 and -2.5 becomes -2.
        path.Simplify(t);
        for (OutlinePoint& point : path.points)
        {
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }

    // Crop pixel (x, y) is texture pixel (x0 + x, y0 + y); the pivot sits at the rectangle's centre
    // moved by the offset, wherever the crop was cut.
    const float dx = rect.x + rect.width / 2 + o.x - float(x0);
    const float dy = rect.y + rect.height / 2 + o.y - float(y0);
    // Adding x0 and y0 back cancels the crop, so this equals the full rectangle's transform for
    // the same sprite.
    if (uvTransform)
        *uvTransform = Vector4f{p, dx + float(x0), p, dy + float(y0)};

    if (colliderPaths)
    {
        colliderPaths->resize(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
        {
            // Works on a copy, since the triangulation below still needs the outline with its
            // collinear points.
            OutlinePointArray copy = paths[i].points;
            RemoveCollinearPoints(copy);
            SpritePath& out = (*colliderPaths)[i];
            out.clear();
            for (const OutlinePoint& point : copy)
                out.push_back(Vector2f{(point.x - dx) / p, (point.y - dy) / p});
        }
    }

    if (vertices && indices)
    {
        OutlineVertexArray points;
        OutlineTriangleArray triangles;
        // If triangulation fails, the caller's vertices and indices keep their previous contents.
        if (TriangulateOutlines(paths, points, triangles))
        {
            // Checked before the indices are narrowed to 16 bits, where larger values would wrap
            // around and name the wrong vertices.
            if (points.size() > kMaxSpriteVertices)
            {
                ErrorStringObject("Sprite mesh has more vertices than 16-bit indices can address; using the full rectangle",
                                  texture->GetInstanceID());
                Vector4f fullTransform;
                GenerateFullRectSpriteMesh(rect, o, p, *vertices, *indices, fullTransform);
                if (uvTransform)
                    *uvTransform = fullTransform;
                if (coveredRect)
                    *coveredRect = Rectf{0.0f, 0.0f, rect.width, rect.height};
                // Returns here because the code below would replace the full rectangle with the
                // bounds of the outlines.
                return;
            }
            vertices->clear();
            indices->clear();
            indices->reserve(triangles.size());
            // Reading the list backwards flips the winding of every triangle: 0, 1, 2, 3, 4, 5
            // becomes 5, 4, 3, 2, 1, 0.
            for (auto it = triangles.rbegin(); it != triangles.rend(); ++it)
                indices->push_back(uint16_t(*it));
            vertices->reserve(points.size());
            for (const Vector2f& point : points)
                vertices->push_back(SpriteVertex{Vector3f{(point.x - dx) / p, (point.y - dy) / p, 0.0f}, Vector2f{0.0f, 0.0f}});
        }
    }

    if (coveredRect)
    {
        // With no outline there are no bounds to merge, so the whole crop counts as covered.
        if (paths.empty())
            *coveredRect = Rectf{0.0f, 0.0f, float(w), float(h)};
        else
        {
            // The first path seeds the union; bounds holds minimum x, y, then maximum x, y.
            float minX = paths[0].bounds[0], minY = paths[0].bounds[1], maxX = paths[0].bounds[2], maxY = paths[0].bounds[3];
            for (const OutlinePath& path : paths)
            {
                minX = std::min(minX, path.bounds[0]);
                minY = std::min(minY, path.bounds[1]);
                maxX = std::max(maxX, path.bounds[2]);
                maxY = std::max(maxY, path.bounds[3]);
            }
            *coveredRect = Rectf{minX, minY, maxX - minX, maxY - minY};
        }
        // Relative to the rectangle's origin, wherever the crop began.
        coveredRect->x += float(x0) - rect.x;
        // A rectangle starting at y = -4 is cropped at y0 = 0, so 4 is added; one starting at 10.5
        // is cropped at 10 and gets -0.5.
        coveredRect->y += float(y0) - rect.y;
    }
}
