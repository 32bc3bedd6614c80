/*
 * Moves freshly initialised particles onto or into the emitter's shape and turns their velocity to
 * suit. Start picks a point and a direction per particle in the shape's own space, and Finish
 * scales, transforms and applies them, keeping the speed the particle already had. Mesh shapes are
 * flattened by AwakeFromLoad into cached vertices and sorted triangles, which StartMesh samples.
 * Placement draws from the module's own generator, so adding or reordering draws changes what a
 * seed produces. CalculateBounds treats the same shapes analytically and has to be kept in step
 * with Start.
 */
#include "Particles/Modules/ShapeModule.h"

#include "Particles/Modules/InitialModule.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Meshes/Mesh.h"
#include "Meshes/TriangleStrips.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
const float kShapePi = 3.1415927f;
const float kShapeTwoPi = 6.2831855f;

// A random value between a and b from the draw t.
inline float ShapeBetween(float t, float a, float b)
{
    // The draw weights a, not b: t = 1 gives a and t = 0 gives b, so t = 0.25 between 0 and 8
    // gives 6. Swapping the ends would change the placement that a seed yields.
    return t * a + (1.0f - t) * b;
}

inline Vector3f ShapeNormalize(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A vector too short to have a direction becomes zero instead of being divided by almost
    // nothing.
    return length > 1e-5f ? v / length : Vector3f{0.0f, 0.0f, 0.0f};
}

inline void ShapeNormalize2(float& x, float& y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length > 1e-5f)
    {
        x /= length;
        y /= length;
    }
    else
        x = y = 0.0f;
}

// A uniform height and a uniform angle spread points evenly over the sphere's surface; drawing two
// angles would crowd the poles. The height is drawn first.
Vector3f ShapeUnitVector(ParticleRandom& random)
{
    const float z = ShapeBetween(random.NextFloat(), -1.0f, 1.0f);
    const float theta = ShapeBetween(random.NextFloat(), 0.0f, kShapeTwoPi);
    const float s = std::sqrt(1.0f - z * z);
    return {s * std::cos(theta), s * std::sin(theta), z};
}

void ShapeDiscPoint(ParticleRandom& random, float& x, float& y)
{
    const float theta = ShapeBetween(random.NextFloat(), 0.0f, kShapeTwoPi);
    // The root keeps the density even over the disc. The inner half of the radius holds a quarter
    // of the area, and accordingly a value of 0.25 maps to 0.5.
    const float rho = std::sqrt(ShapeBetween(random.NextFloat(), 0.0f, 1.0f));
    x = rho * std::cos(theta);
    y = rho * std::sin(theta);
}

// Takes one draw where ShapeDiscPoint takes two, so shell and solid shapes move the generator on
// by different amounts.
void ShapeRimPoint(ParticleRandom& random, float& x, float& y)
{
    const float theta = ShapeBetween(random.NextFloat(), 0.0f, kShapeTwoPi);
    x = std::cos(theta);
    y = std::sin(theta);
    ShapeNormalize2(x, y);
}

inline ColorRGBA32 ShapeMultiplyColor(ColorRGBA32 c, ColorRGBA32 m)
{
    // Adding 1 lets a shift replace the division by 255 while white stays neutral: 200 times 255
    // gives 200, and 200 times 128 gives 100.
    auto channel = [](uint8_t a, uint8_t b) { return uint8_t((uint32_t(a) * (uint32_t(b) + 1u)) >> 8); };
    return {channel(c.r, m.r), channel(c.g, m.g), channel(c.b, m.b), channel(c.a, m.a)};
}

inline uint8_t ShapeColorByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

ShapeModule::ShapeModule(Object* owner) : ParticleSystemModule(true), m_MeshNode(owner)
{
}

ShapeModule::~ShapeModule() = default;

void ShapeModule::CheckConsistency()
{
    // Stored numbers are forced into the enums' ranges, since the switches here send an unlisted
    // type to the cone volume case.
    type = std::clamp(type, int32_t(kShapeSphere), int32_t(kShapeConeVolumeShell));
    placementMode = std::clamp(placementMode, int32_t(kShapePlacementVertex), int32_t(kShapePlacementTriangle));
    // NaN counts as below the range.
    angle = ClampParticleSetting(angle, 0.0f, 90.0f);
    radius = ClampParticleSetting(radius, 0.01f, std::numeric_limits<float>::max());
    length = ClampParticleSetting(length, 0.0f, std::numeric_limits<float>::max());
    boxX = ClampParticleSetting(boxX, 0.0f, std::numeric_limits<float>::max());
    boxY = ClampParticleSetting(boxY, 0.0f, std::numeric_limits<float>::max());
    boxZ = ClampParticleSetting(boxZ, 0.0f, std::numeric_limits<float>::max());
}

// The order matters: the node leaves the previous mesh's user list before it joins the new one,
// and the mesh must be resolved before BuildMeshCache reads it.
void ShapeModule::AwakeFromLoad(const ParticleSystemReadOnlyState& roState)
{
    m_MeshNode.RemoveFromList();
    m_ResolvedMesh = m_Mesh.Resolve();
    if (m_ResolvedMesh && m_MeshNode.GetOwner())
        m_ResolvedMesh->AddObjectUser(m_MeshNode);
    BuildMeshCache();
    ResetSeed(roState);
}

void ShapeModule::ResetSeed(const ParticleSystemReadOnlyState& roState)
{
    uint32_t seed = roState.randomSeed;
    // Seed 0 takes the next number of the counter shared with InitialModule, so the two modules
    // get different seeds. With a stored seed both generators start from the same value.
    if (seed == 0)
        seed = InitialModule::NextCountedSeed();
    random.Seed(seed);
}

void ShapeModule::BuildMeshCache()
{
    // Emptied before any early return, so a mesh that cannot be used leaves an empty cache, which
    // StartMesh checks for.
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* mesh = m_ResolvedMesh;
    // A mesh without positions places nothing, as one without triangles.
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || (mesh->GetAvailableChannels() & kVertexChannelMaskPosition) == 0)
        return;
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    // Other primitives cannot be placed on: the mesh is dropped.
    if (subMesh.topology != kTopologyTriangles && subMesh.topology != kTopologyTriangleStrip)
    {
        // Without the pointer CalculateBounds also stops using this mesh's box and treats the
        // shape as a point.
        m_ResolvedMesh = nullptr;
        return;
    }
    if (indices == nullptr)
        return;
    // Only the indices the buffer really holds.
    const uint32_t available = uint32_t((mesh->GetIndexBuffer().size() - subMesh.firstByte) / 2);
    const int count = int(std::min(subMesh.indexCount, available));
    dynamic_array<uint16_t> list(kMemTempAlloc);
    if (subMesh.topology == kTopologyTriangleStrip)
    {
        // Reserves room for the counted triangles, then trims the list to what the conversion
        // really wrote.
        list.resize_uninitialized(uint32_t(CountTrianglesInStrip(indices, count)) * 3u);
        const int written = ConvertStripToTriangleList(indices, count, list.data());
        list.resize_uninitialized(uint32_t(written));
    }
    else
    {
        // Whole triangles only: 8 indices keep 6.
        list.resize_uninitialized(uint32_t(count / 3 * 3));
        std::copy(indices, indices + list.size(), list.data());
    }

    const uint32_t vertexCount = mesh->GetVertexCount();
    m_Vertices.resize_uninitialized(vertexCount);
    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    positions.resize_uninitialized(vertexCount);
    normals.resize_uninitialized(vertexCount);
    colors.resize_uninitialized(vertexCount);
    mesh->GetVertices(positions.data());
    const uint32_t channels = mesh->GetAvailableChannels();
    // Zero normals make Finish's direction zero, so particles from such a mesh stand still unless
    // randomDirection is set.
    if (channels & kVertexChannelMaskNormal)
        mesh->GetNormals(normals.data());
    else
        std::fill(normals.begin(), normals.end(), Vector3f{0.0f, 0.0f, 0.0f});
    // White leaves the particle's start colour unchanged when StartMesh multiplies by it.
    if (channels & kVertexChannelMaskColor)
        mesh->GetColors32(colors.data());
    else
        std::fill(colors.begin(), colors.end(), ColorRGBA32{255, 255, 255, 255});
    for (uint32_t v = 0; v < vertexCount; ++v)
        m_Vertices[v] = {positions[v], normals[v], colors[v]};

    // Written as i + 2 < size because size - 2 would wrap around for an empty unsigned list.
    for (uint32_t i = 0; i + 2 < list.size(); i += 3)
    {
        const uint16_t a = list[i], b = list[i + 1], c = list[i + 2];
        // Indices past the vertices would read beyond the cache: such triangles are left out.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        ShapeTriangle triangle;
        triangle.area = TriangleArea(positions[a], positions[b], positions[c]);
        triangle.indices[0] = a;
        triangle.indices[1] = b;
        triangle.indices[2] = c;
        m_Triangles.push_back(triangle);
        m_TotalArea += triangle.area;
    }
    // Largest first, so the linear search in SampleSurface usually ends early. The stable sort
    // keeps equal areas in mesh order, so the same draw picks the same triangle.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const ShapeTriangle& x, const ShapeTriangle& y) { return x.area > y.area; });
}

// Applies a shape point p and direction d to particle i, whose position and velocity must already
// be initialised.
void ShapeModule::Finish(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, uint32_t i,
                         Vector3f p, Vector3f d, bool randomize)
{
    // Costs two more draws, taken after those for the position.
    if (randomize)
        d = ShapeUnitVector(random);
    d = ShapeNormalize(d);
    // Only the position is scaled; a stretched emitter does not bend the directions.
    p = Scale(p, state.emitterScale);
    const Vector3f moved = matrix.MultiplyVector3(p);
    // Added, not assigned: the position already holds the emitter's origin, and transforming p as
    // a vector leaves the translation out, so it counts once.
    ps.position[i] += moved;
    // The speed has to be read before the next line overwrites the velocity. A zero direction
    // loses it.
    const float speed = Magnitude(ps.velocity[i]);
    ps.velocity[i] = matrix.MultiplyVector3(d * speed);
    if (ps.usesAxisOfRotation)
    {
        // A horizontal axis at right angles to the direction. When d points nearly along z this is
        // too short, so the offset from the emitter is tried, then plain y. For d = (0, 0, 1) and
        // an offset of (2, 0, 0) the second attempt gives (0, 1, 0).
        Vector3f q{-d.y, d.x, 0.0f};
        if (SqrMagnitude(q) <= 0.01f)
            q = Vector3f{-moved.y, moved.x, 0.0f};
        if (SqrMagnitude(q) <= 0.01f)
            q = Vector3f{0.0f, 1.0f, 0.0f};
        ps.axisOfRotation[i] = q / Magnitude(q);
    }
}

// Places the particles from first to the current count; those before it keep their place.
void ShapeModule::Start(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, uint32_t first)
{
    if (type == kShapeMesh)
    {
        StartMesh(state, ps, matrix, first);
        return;
    }
    const float a = angle / 360.0f * 2.0f * kShapePi;
    const float sinA = std::sin(a), cosA = std::cos(a);
    const uint32_t count = ps.GetParticleCount();
    for (uint32_t i = first; i < count; ++i)
    {
        // The default direction is straight ahead, which the box keeps.
        Vector3f p{0.0f, 0.0f, 0.0f}, d{0.0f, 0.0f, 1.0f};
        bool randomize = randomDirection;
        switch (type)
        {
        case kShapeSphere:
        case kShapeHemisphere:
        {
            const float z = ShapeBetween(random.NextFloat(), -1.0f, 1.0f);
            const float theta = ShapeBetween(random.NextFloat(), 0.0f, kShapeTwoPi);
            const float s = std::sqrt(1.0f - z * z);
            // The cube root fills the ball evenly: the inner half of the radius holds an eighth of
            // the volume, and a draw of 0.125 maps to 0.5.
            const float c = std::pow(random.NextFloat(), 0.33333334f);
            p = Vector3f{s * std::cos(theta), s * std::sin(theta), z} * (radius * c);
            // Mirroring the lower half upwards keeps the density even and needs no redraw.
            if (type == kShapeHemisphere)
                p.z = std::fabs(p.z);
            // The point itself serves as the outward direction; Finish normalises it.
            d = p;
            break;
        }
        case kShapeSphereShell:
        case kShapeHemisphereShell:
            p = ShapeUnitVector(random) * radius;
            if (type == kShapeHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kShapeCone:
        case kShapeConeShell:
        {
            float cx, cy;
            if (type == kShapeCone)
                ShapeDiscPoint(random, cx, cy);
            else
                ShapeRimPoint(random, cx, cy);
            p = Vector3f{radius * cx, radius * cy, 0.0f};
            // The direction leans outwards with the distance from the axis: straight ahead at the
            // centre, the full angle at the rim. A random direction is a second disc point, so it
            // still stays within the cone's opening.
            float ex = cx, ey = cy;
            if (randomDirection)
                ShapeDiscPoint(random, ex, ey);
            d = Vector3f{sinA * ex, sinA * ey, cosA};
            // The random choice has been made above; leaving this set would let Finish replace it
            // with one from the whole sphere.
            randomize = false;
            break;
        }
        case kShapeBox:
        {
            const float x = ShapeBetween(random.NextFloat(), -boxX / 2.0f, boxX / 2.0f);
            const float y = ShapeBetween(random.NextFloat(), -boxY / 2.0f, boxY / 2.0f);
            const float z = ShapeBetween(random.NextFloat(), -boxZ / 2.0f, boxZ / 2.0f);
            p = Vector3f{x, y, z};
            break;
        }
        case kShapeConeVolume:
        case kShapeConeVolumeShell:
        default:
        {
            float cx, cy;
            if (type == kShapeConeVolume)
                ShapeDiscPoint(random, cx, cy);
            else
                ShapeRimPoint(random, cx, cy);
            d = Vector3f{sinA * cx, sinA * cy, cosA};
            // Height is measured along the slanted direction, which is why d is normalised first:
            // inside the rim it is shorter than 1.
            const float h = length * random.NextFloat();
            p = Vector3f{radius * cx, radius * cy, 0.0f} + ShapeNormalize(d) * h;
            break;
        }
        }
        Finish(state, ps, matrix, i, p, d, randomize);
    }
}

// Picks a point spread evenly over the cached surface, or on an edge of the chosen triangle, and
// blends normal and colour there. The triangle list must not be empty.
void ShapeModule::SampleSurface(Vector3f& p, Vector3f& d, ColorRGBA32& color, bool edge)
{
    const float target = ShapeBetween(random.NextFloat(), 0.0f, m_TotalArea);
    // Summing in sorted order can round to slightly less than the total area; if no triangle
    // reaches the target, the largest one is used.
    const ShapeTriangle* chosen = &m_Triangles[0];
    float sum = 0.0f;
    for (const ShapeTriangle& triangle : m_Triangles)
    {
        // Each triangle is hit in proportion to its area: with areas 6, 3 and 1, a target of 7
        // passes the first sum of 6 and stops at 9, the second triangle.
        sum += triangle.area;
        if (sum >= target)
        {
            chosen = &triangle;
            break;
        }
    }
    float u = random.NextFloat();
    float v = random.NextFloat();
    // Two draws cover a square, twice the triangle. The outer half is folded back: 0.8 and 0.6
    // become 0.2 and 0.4, leaving w = 0.4 and no negative weight.
    if (u + v > 1.0f)
    {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    float w = 1.0f - u - v;
    if (edge)
    {
        // The vertex off the chosen edge hands its weight to the edge's two ends.
        switch (random.Next() % 3u)
        {
        // The weights still add up to 1: 0.2, 0.4, 0.4 become 0.4, 0.6, 0. The three edges are
        // equally likely, whatever their lengths.
        case 0: u += w * 0.5f; v += w * 0.5f; w = 0.0f; break;
        case 1: v += u * 0.5f; w += u * 0.5f; u = 0.0f; break;
        default: w += v * 0.5f; u += v * 0.5f; v = 0.0f; break;
        }
    }
    const ShapeVertex& a = m_Vertices[chosen->indices[0]];
    const ShapeVertex& b = m_Vertices[chosen->indices[1]];
    const ShapeVertex& c = m_Vertices[chosen->indices[2]];
    p = a.position * u + b.position * v + c.position * w;
    d = a.normal * u + b.normal * v + c.normal * w;
    auto channel = [&](uint8_t x, uint8_t y, uint8_t z) {
        return ShapeColorByte(u * float(x) / 255.0f + v * float(y) / 255.0f + w * float(z) / 255.0f);
    };
    color = {channel(a.color.r, b.color.r, c.color.r), channel(a.color.g, b.color.g, c.color.g),
             channel(a.color.b, b.color.b, c.color.b), channel(a.color.a, b.color.a, c.color.a)};
}

void ShapeModule::StartMesh(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix,
                            uint32_t first)
{
    // With nothing to place on, the particles keep the position and velocity InitParticle gave
    // them.
    if (m_ResolvedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty())
        return;
    const uint32_t count = ps.GetParticleCount();
    for (uint32_t i = first; i < count; ++i)
    {
        if (placementMode == kShapePlacementVertex)
        {
            // Vertices are picked by index, so densely modelled parts of the mesh receive more
            // particles.
            const ShapeVertex& vertex = m_Vertices[random.Next() % m_Vertices.size()];
            Finish(state, ps, matrix, i, vertex.position, vertex.normal, randomDirection);
            ps.color[i] = ShapeMultiplyColor(ps.color[i], vertex.color);
        }
        else
        {
            Vector3f p, d;
            ColorRGBA32 color;
            SampleSurface(p, d, color, placementMode == kShapePlacementEdge);
            Finish(state, ps, matrix, i, p, d, randomDirection);
            ps.color[i] = ShapeMultiplyColor(ps.color[i], color);
        }
    }
}

// Bounds the start positions together with the travel along the possible directions. Travel is not
// scaled by the emitter, just as Finish leaves directions unscaled.
void ShapeModule::CalculateBounds(Vector3f& min, Vector3f& max, const Vector3f& emitterScale, float minTravel,
                                  float maxTravel) const
{
    const float r = radius;
    const float a = angle / 360.0f * 2.0f * kShapePi;
    const float sinA = std::sin(a), cosA = std::cos(a);
    Vector3f lo{0.0f, 0.0f, 0.0f}, hi{0.0f, 0.0f, 0.0f};
    switch (type)
    {
    case kShapeSphere:
    case kShapeSphereShell: lo = Vector3f{-r, -r, -r}; hi = Vector3f{r, r, r}; break;
    case kShapeHemisphere:
    case kShapeHemisphereShell: lo = Vector3f{-r, -r, 0.0f}; hi = Vector3f{r, r, r}; break;
    case kShapeCone:
    case kShapeConeShell: lo = Vector3f{-r, -r, 0.0f}; hi = Vector3f{r, r, 0.0f}; break;
    case kShapeBox:
        hi = Vector3f{boxX / 2.0f, boxY / 2.0f, boxZ / 2.0f};
        lo = Vector3f{-hi.x, -hi.y, -hi.z};
        break;
    case kShapeMesh:
        if (m_ResolvedMesh && m_ResolvedMesh->GetSubMeshCount() > 0)
        {
            const AABB& box = m_ResolvedMesh->GetSubMesh(0).localAABB;
            lo = box.m_Center - box.m_Extent;
            hi = box.m_Center + box.m_Extent;
        }
        break;
    default:
    {
        // The widest reach of a cone volume is at its far end: radius 1, length 4 and 30 degrees
        // give 1 + 4 * 0.5 = 3 sideways and about 3.46 ahead.
        const float rr = r + length * sinA;
        lo = Vector3f{-rr, -rr, 0.0f};
        hi = Vector3f{rr, rr, length * cosA};
        break;
    }
    }
    lo = Scale(lo, emitterScale);
    hi = Scale(hi, emitterScale);

    const bool cone = type == kShapeCone || type == kShapeConeShell || type == kShapeConeVolume || type == kShapeConeVolumeShell;
    // Range of each direction component. Spheres and meshes may point anywhere and keep the full
    // range; the branches below narrow it for the other shapes.
    Vector3f dlo{-1.0f, -1.0f, -1.0f}, dhi{1.0f, 1.0f, 1.0f};
    if (randomDirection)
    {
        if (type == kShapeCone || type == kShapeConeShell)
        {
            dlo = Vector3f{-sinA, -sinA, 0.0f};
            dhi = Vector3f{sinA, sinA, 1.0f};
        }
        else
        {
            // With directions over the whole sphere, backward travel reaches as far as forward
            // travel, so only its size counts.
            minTravel = std::fabs(minTravel);
            maxTravel = std::fabs(maxTravel);
        }
    }
    else if (type == kShapeHemisphere || type == kShapeHemisphereShell)
        dlo.z = 0.0f;
    else if (type == kShapeBox)
    {
        dlo = Vector3f{0.0f, 0.0f, 0.0f};
        dhi = Vector3f{0.0f, 0.0f, 1.0f};
    }
    else if (cone)
    {
        dlo = Vector3f{-sinA, -sinA, 0.0f};
        dhi = Vector3f{sinA, sinA, 1.0f};
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        // Travel can be negative, so both ends of the direction range are tried. For z from -1 to
        // 1, direction 0 to 1 and travel 0 to 5, this gives -1 to 6; a minimum travel of -2 lowers
        // the bottom to -2.
        min[axis] = std::min({minTravel * dhi[axis], minTravel * dlo[axis], lo[axis] + maxTravel * dlo[axis], lo[axis]});
        max[axis] = std::max({hi[axis], hi[axis] + maxTravel * dhi[axis], minTravel * dlo[axis], minTravel * dhi[axis]});
    }
}
