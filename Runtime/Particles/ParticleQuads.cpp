/*
 * Expands particles into four-cornered quads in camera space, with normals in world space.
 * MakeParticleQuadSettings must run first: it works out what is the same for the whole draw, such
 * as axes, size limit and normal blend. BuildParticleQuads then uses those settings for each
 * particle in its range, finds centre, corners and normals by render mode, and passes them to
 * WriteQuad. The sheet tiles come from GetParticleSheetTiles and travel with each corner.
 */
#include "Particles/ParticleQuads.h"

#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kQuadDegreesToRadians = 0.017453292f;

// Vectors too short to give a direction become zero instead of being divided by a length near 0.
Vector3f UnitOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f{0, 0, 0};
}

// Tiles count from left to right and from the top row down, while v grows upwards. On a 4 by 2
// sheet, tile 5 is column 1 of row 1: u 0.25 to 0.5, v 0 to 0.5. Numbers past the last tile are
// not wrapped: tile 8 gives v from -0.5 to 0.
void SheetTileRect(uint32_t t, int tilesX, int tilesY, float* rect)
{
    const uint32_t tx = uint32_t(tilesX);
    const float column = float(t % tx);
    const float row = float(t / tx);
    rect[0] = column / float(tilesX);
    rect[1] = rect[0] + 1.0f / float(tilesX);
    rect[2] = (1.0f - 1.0f / float(tilesY)) - row / float(tilesY);
    rect[3] = rect[2] + 1.0f / float(tilesY);
}

// uIndex is 0 or 1 and vIndex 2 or 3, the places SheetTileRect fills. The same pair is used for
// both tiles, so a corner means the same place in each.
void WriteCorner(ParticleQuadVertex& v, const Vector3f& position, const Vector3f& normal, ColorRGBA32 color,
                 const ParticleSheetTiles& tiles, int uIndex, int vIndex)
{
    v.position = position;
    v.normal = normal;
    v.color = color;
    v.uv[0] = tiles.current[uIndex];
    v.uv[1] = tiles.current[vIndex];
    v.tangent[0] = tiles.next[uIndex];
    v.tangent[1] = tiles.next[vIndex];
    v.tangent[2] = tiles.blend;
    v.tangent[3] = 0.0f;
}

// Corners 1 to 4 at (u left, v top), (u right, v top), (u right, v bottom), (u left, v bottom).
void WriteQuad(ParticleQuadVertex* out, const Vector3f* corners, const Vector3f* normals, ColorRGBA32 color,
               const ParticleSheetTiles& tiles)
{
    WriteCorner(out[0], corners[0], normals[0], color, tiles, 0, 3);
    WriteCorner(out[1], corners[1], normals[1], color, tiles, 1, 3);
    WriteCorner(out[2], corners[2], normals[2], color, tiles, 1, 2);
    WriteCorner(out[3], corners[3], normals[3], color, tiles, 0, 2);
}
} // namespace

void GetParticleSheetTiles(float sheetPosition, int tilesX, int tilesY, ParticleSheetTiles& out)
{
    // Position 0.3 on a 4 by 2 sheet gives 2.4: tile 2, blended by 0.4 towards tile 3.
    const float f = sheetPosition * float(tilesX * tilesY);
    // The cap is the largest float below 2^32. Converting a negative value or one beyond the range
    // of uint32_t would be undefined.
    const float clamped = f > 0.0f ? std::min(f, 4294967040.0f) : 0.0f;
    const uint32_t i = uint32_t(clamped);
    out.blend = f - float(i);
    SheetTileRect(i, tilesX, tilesY, out.current);
    SheetTileRect(i + 1, tilesX, tilesY, out.next);
}

void MakeParticleQuadSettings(ParticleQuadSettings& out, const ParticleQuadStyle& style, const ParticleQuadCamera& camera,
                              const Matrix4x4f& view, const Matrix4x4f& particleToWorld)
{
    out.renderMode = style.renderMode;
    out.modelView = view;
    out.modelView.MultiplyInPlace(particleToWorld);
    if (!InvertAffineMatrix4x4(view, out.inverseView))
        out.inverseView.SetIdentity();
    out.orthographic = camera.orthographic;
    const float widest = camera.farPlaneWidth * style.maxParticleSize;
    // In perspective the visible width grows evenly with depth, so the limit is kept per unit of
    // it. A far width of 2000, a maximum size of 0.5 and a far clip of 1000 give 1 per unit, so 10
    // at depth 10. A far clip of 0 gives limit 0.
    out.sizeLimit = camera.orthographic ? widest : (camera.farClip != 0.0f ? widest / camera.farClip : 0.0f);
    // At least one tile each way, since SheetTileRect divides by both counts.
    out.tilesX = std::max(style.tilesX, 1);
    out.tilesY = std::max(style.tilesY, 1);
    out.cameraVelocity = view.MultiplyVector3(camera.velocity);
    out.cameraVelocityScale = style.cameraVelocityScale;
    out.velocityScale = style.velocityScale;
    out.lengthScale = style.lengthScale;

    // The plane of the flat and upright squares, in camera space.
    if (style.renderMode == kParticleRenderHorizontal)
    {
        // World axes are turned into camera space, because the corners are built there.
        out.axisA = view.MultiplyVector3(Vector3f{0, 0, 1});
        out.axisB = view.MultiplyVector3(Vector3f{-1, 0, 0});
    }
    else if (style.renderMode == kParticleRenderVertical)
    {
        out.axisA = view.MultiplyVector3(Vector3f{0, 1, 0});
        out.axisB = view.MultiplyVector3(UnitOrZero(Cross(Vector3f{0, 1, 0}, view.MultiplyVector3(Vector3f{0, 0, 1}))));
    }
    // normalDirection 1 is 90 degrees: the sine is 1 and the cosine about 0, so the normals of a
    // quad all follow the shared base. At 0 they point from the centre out to the corners.
    const float alpha = style.normalDirection * 90.0f * kQuadDegreesToRadians;
    // A billboard's corner directions have length √2, and 0.7071 brings them back to 1.
    out.normalBlend = std::cos(alpha) * (style.renderMode == kParticleRenderBillboard ? 0.70710677f : 1.0f);
    Vector3f facing{0, 0, 1};
    if (style.renderMode == kParticleRenderHorizontal || style.renderMode == kParticleRenderVertical)
        facing = view.MultiplyVector3(UnitOrZero(Cross(out.axisB, out.axisA)));
    out.normalBase = out.inverseView.MultiplyVector3(facing) * std::sin(alpha);
}

void BuildParticleQuads(const ParticleSystemParticles& ps, const ParticleRenderData& data, const ParticleQuadSettings& s,
                        uint32_t first, uint32_t end, ParticleQuadVertex* out)
{
    // Without sheet positions these values stay for each particle: the whole texture in both tiles
    // and no blend.
    ParticleSheetTiles tiles = {{0, 1, 0, 1}, {0, 1, 0, 1}, 0.0f};
    const Matrix4x4f& toWorld = s.inverseView;
    const float cn = s.normalBlend;
    for (uint32_t i = first; i < end; ++i, out += 4)
    {
        const Vector3f c = s.modelView.MultiplyPoint3(ps.position[i]);
        const float renderSize = data.sizes[i];
        // The camera looks along negative z, so -c.z is the depth in front of it.
        const float limit = s.orthographic ? s.sizeLimit : -c.z * s.sizeLimit;
        const float h = std::min(renderSize, limit) * 0.5f;
        if (data.sheetPositions)
            GetParticleSheetTiles(data.sheetPositions[i], s.tilesX, s.tilesY, tiles);
        const ColorRGBA32 color = data.colors[i];
        Vector3f corners[4];
        Vector3f normals[4];
        if (s.renderMode == kParticleRenderStretched)
        {
            const Vector3f r = s.modelView.MultiplyVector3(ps.velocity[i] + ps.animatedVelocity[i]) - s.cameraVelocity * s.cameraVelocityScale;
            Vector3f tail = c;
            Vector3f a{1, 0, 0};
            const float r2 = SqrMagnitude(r);
            // A particle with almost no relative speed keeps its tail at its centre, so its quad
            // has no length.
            if (r2 > 0.00001f)
            {
                // The streak's length becomes speed * velocityScale + size * lengthScale. Speed 4,
                // scales 0.1 and 2 and size 0.5 give q = 0.1 + 1/4 = 0.35, a length of 1.4 = 0.4 +
                // 1.
                const float q = s.velocityScale + s.lengthScale * renderSize / std::sqrt(r2);
                tail = c - r * q;
                // The x and y of the cross product of tail and centre: at right angles to the
                // streak as seen on screen. It is zero when the streak points straight at the eye,
                // hence the length test before dividing.
                a = Vector3f{c.z * tail.y - c.y * tail.z, c.x * tail.z - c.z * tail.x, 0.0f};
                const float length = Magnitude(a);
                if (length > 0.0f)
                    a = a / length;
            }
            const Vector3f side = a * h;
            const Vector3f n = toWorld.MultiplyVector3(a * cn);
            corners[0] = c + side;
            corners[1] = tail + side;
            corners[2] = tail - side;
            corners[3] = c - side;
            normals[0] = normals[1] = s.normalBase + n;
            normals[2] = normals[3] = s.normalBase - n;
        }
        else
        {
            Vector3f d1, d2;
            if (s.renderMode == kParticleRenderBillboard)
            {
                const float sn = std::sin(ps.rotation[i]);
                const float k = std::cos(ps.rotation[i]);
                // Without rotation these are (-1, 1) and (1, 1), the top left and top right
                // corners; their opposites give the bottom two. That order matches the texture
                // corners in WriteQuad.
                d1 = Vector3f{sn - k, sn + k, 0.0f};
                d2 = Vector3f{sn + k, k - sn, 0.0f};
            }
            else
            {
                // The added 45 degrees make the directions point at corners instead of the middles
                // of the sides. d2 is d1 a quarter turn further.
                const float phi = ps.rotation[i] + 0.785398f;
                const float sn = std::sin(phi);
                const float k = std::cos(phi);
                d1 = s.axisA * sn + s.axisB * k;
                d2 = s.axisA * k - s.axisB * sn;
            }
            const Vector3f n1 = toWorld.MultiplyVector3(d1 * cn);
            const Vector3f n2 = toWorld.MultiplyVector3(d2 * cn);
            corners[0] = c + d1 * h;
            corners[1] = c + d2 * h;
            corners[2] = c - d1 * h;
            corners[3] = c - d2 * h;
            // Opposite corners lean opposite ways from the shared base, just as their positions do
            // from the centre.
            normals[0] = s.normalBase + n1;
            normals[1] = s.normalBase + n2;
            normals[2] = s.normalBase - n1;
            normals[3] = s.normalBase - n2;
        }
        WriteQuad(out, corners, normals, color, tiles);
    }
}
