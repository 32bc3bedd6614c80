#include "DemoData/DemoMeshes.h"

#include "Meshes/Mesh.h"
#include "AnimationBinding/AnimationBinding.h"
#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct Geometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<int32_t> indices;

    int32_t Add(const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
    {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return int32_t(positions.size() - 1);
    }
    // Corners in the order whose triangles (p1 - p0) x (p2 - p0) point along the normal, as the
    // mesh's normal computation reads them.
    void AddQuad(const Vector3f corners[4], const Vector3f& normal)
    {
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int32_t first = Add(corners[0], normal, uvs[0]);
        for (int i = 1; i < 4; ++i)
            Add(corners[i], normal, uvs[i]);
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
};

const float kTwoPi = 6.28318530717958647692f;

// A surface of revolution about the y axis through the profile points (distance from the
// axis, height, and the profile's outward normal in that plane), bottom to top.
struct ProfilePoint
{
    float radius, y, normalRadius, normalY;
};
void AddRevolution(Geometry& geometry, const std::vector<ProfilePoint>& profile, int sides)
{
    const int32_t first = int32_t(geometry.positions.size());
    const int rows = int(profile.size());
    for (int i = 0; i <= sides; ++i)
    {
        const float angle = kTwoPi * float(i) / float(sides), c = std::cos(angle), s = std::sin(angle);
        for (int j = 0; j < rows; ++j)
        {
            const ProfilePoint& p = profile[size_t(j)];
            geometry.Add({p.radius * c, p.y, p.radius * s}, {p.normalRadius * c, p.normalY, p.normalRadius * s},
                         {float(i) / float(sides), float(j) / float(rows - 1)});
        }
    }
    // Corners (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j) turn around the outward normal.
    for (int32_t i = 0; i < sides; ++i)
        for (int32_t j = 0; j + 1 < rows; ++j)
        {
            const int32_t a = first + i * rows + j, b = a + 1, c = a + rows + 1, d = a + rows;
            geometry.indices.insert(geometry.indices.end(), {a, b, c, a, c, d});
        }
}

// Half circles of the given radius centred at height y, from below (angle -90 degrees) to
// above: the latitude rows of a sphere or of a capsule's ends.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float y, float fromDegrees, float toDegrees, int steps)
{
    for (int k = 0; k <= steps; ++k)
    {
        const float angle = (fromDegrees + (toDegrees - fromDegrees) * float(k) / float(steps)) * kTwoPi / 360.0f;
        profile.push_back({radius * std::cos(angle), y + radius * std::sin(angle), std::cos(angle), std::sin(angle)});
    }
}

Mesh* MakeMesh(const char* name, const Geometry& geometry, int topology)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->SetName(name);
    const uint32_t count = uint32_t(geometry.positions.size());
    mesh->SetVertices(geometry.positions.data(), count);
    mesh->SetNormals(geometry.normals.data(), count);
    mesh->SetUv(0, geometry.uvs.data(), count);
    mesh->SetIndicesFromScript(geometry.indices.data(), uint32_t(geometry.indices.size()), 0, topology);
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

const std::vector<DemoMeshRecipe>& GetDemoMeshRecipes()
{
    static const std::vector<DemoMeshRecipe> recipes = {
        {"Ground", &BuildDemoGroundMesh},
        {"Box", &BuildDemoBoxMesh},
        {"Wheel", &BuildDemoWheelMesh},
        {"Rider Body", &BuildDemoRiderBodyMesh},
        {"Billboard", &BuildDemoBillboardMesh},
        {"Walker Capsule", &BuildDemoWalkerCapsuleMesh},
    };
    return recipes;
}

Mesh* BuildDemoBillboardMesh()
{
    // u runs along x and v up y, so the textures stand upright on it.
    Geometry quad;
    const Vector3f normal{0, 0, -1};
    quad.Add({-0.5f, -0.5f, 0}, normal, {0, 0});
    quad.Add({-0.5f, 0.5f, 0}, normal, {0, 1});
    quad.Add({0.5f, 0.5f, 0}, normal, {1, 1});
    quad.Add({0.5f, -0.5f, 0}, normal, {1, 0});
    quad.indices = {0, 1, 2, 0, 2, 3};
    return MakeMesh("Billboard", quad, kTopologyTriangles);
}

Mesh* BuildDemoGroundMesh()
{
    // Pairs of vertices along x, front edge then back edge, every 2 units: one strip.
    Geometry ground;
    const float halfLength = 50.0f, halfDepth = 5.0f, step = 2.0f;
    for (float x = -halfLength; x <= halfLength + 0.001f; x += step)
    {
        const float u = (x + halfLength) / 10.0f;
        ground.indices.push_back(ground.Add({x, 0, -halfDepth}, {0, 1, 0}, {u, 0}));
        ground.indices.push_back(ground.Add({x, 0, halfDepth}, {0, 1, 0}, {u, 1}));
    }
    Mesh* mesh = MakeMesh("Ground", ground, kTopologyTriangleStrip);
    // Stored quantised: the player decompresses it when it loads.
    mesh->SetMeshCompression(1);
    return mesh;
}

Mesh* BuildDemoBoxMesh()
{
    Geometry box;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            Vector3f normal{0, 0, 0};
            normal[axis] = sign;
            // Two axes across the face, ordered so the corners turn around the normal.
            Vector3f u{0, 0, 0}, v{0, 0, 0};
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h * sign;
            const Vector3f centre = normal * h;
            const Vector3f corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
            box.AddQuad(corners, normal);
        }
    return MakeMesh("Box", box, kTopologyTriangles);
}

Mesh* BuildDemoWheelMesh()
{
    Geometry wheel;
    const int sides = 24;
    const float radius = 0.5f, halfWidth = 0.125f;
    // The rim: two vertices per side edge (the seam repeated for its texture coordinate).
    for (int i = 0; i <= sides; ++i)
    {
        const float angle = kTwoPi * float(i) / float(sides);
        const Vector3f out{std::cos(angle), std::sin(angle), 0};
        wheel.Add({out.x * radius, out.y * radius, -halfWidth}, out, {float(i) / sides, 0});
        wheel.Add({out.x * radius, out.y * radius, halfWidth}, out, {float(i) / sides, 1});
    }
    for (int32_t i = 0; i < sides; ++i)
    {
        const int32_t a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
        wheel.indices.insert(wheel.indices.end(), {a, c, b, b, c, d});
    }
    // The caps: a centre and a fan of the rim on each side.
    for (float side : {-1.0f, 1.0f})
    {
        const Vector3f normal{0, 0, side};
        const int32_t centre = wheel.Add({0, 0, side * halfWidth}, normal, {0.5f, 0.5f});
        for (int i = 0; i < sides; ++i)
        {
            const float angle = kTwoPi * float(i) / float(sides);
            wheel.Add({std::cos(angle) * radius, std::sin(angle) * radius, side * halfWidth}, normal,
                      {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
        }
        for (int32_t i = 0; i < sides; ++i)
        {
            const int32_t p = centre + 1 + i, q = centre + 1 + (i + 1) % sides;
            if (side > 0)
                wheel.indices.insert(wheel.indices.end(), {centre, p, q});
            else
                wheel.indices.insert(wheel.indices.end(), {centre, q, p});
        }
    }
    return MakeMesh("Wheel", wheel, kTopologyTriangles);
}

Mesh* BuildDemoRiderBodyMesh()
{
    // The unit box cut into four slices along x, each face of each slice a quad of its own.
    Geometry body;
    const float h = 0.5f;
    const int slices = 4;
    for (int slice = 0; slice < slices; ++slice)
    {
        const float x0 = -h + float(slice) / slices, x1 = -h + float(slice + 1) / slices;
        for (float sign : {1.0f, -1.0f})
        {
            // Top and bottom (y), front and back (z) of the slice.
            const Vector3f ny{0, sign, 0};
            const Vector3f top[4] = {{x0, sign * h, -sign * h}, {x0, sign * h, sign * h}, {x1, sign * h, sign * h}, {x1, sign * h, -sign * h}};
            body.AddQuad(top, ny);
            const Vector3f nz{0, 0, sign};
            const Vector3f side[4] = {{x0, sign * h, sign * h}, {x0, -sign * h, sign * h}, {x1, -sign * h, sign * h}, {x1, sign * h, sign * h}};
            body.AddQuad(side, nz);
        }
    }
    for (float sign : {1.0f, -1.0f})
    {
        const Vector3f nx{sign, 0, 0};
        const Vector3f end[4] = {{sign * h, -h, -sign * h}, {sign * h, h, -sign * h}, {sign * h, h, sign * h}, {sign * h, -h, sign * h}};
        body.AddQuad(end, nx);
    }
    Mesh* mesh = MakeMesh("Rider Body", body, kTopologyTriangles);

    // The lean: the top moves forward by a quarter of the length at its full weight 100.
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    MeshBlendShapeChannel channel;
    channel.name.Assign(kDemoRiderBodyBlendShape, kMemGeometry);
    channel.nameHash = ComputeAnimationHash(kDemoRiderBodyBlendShape);
    channel.frameIndex = 0;
    channel.frameCount = 1;
    uint32_t moved = 0;
    for (size_t i = 0; i < body.positions.size(); ++i)
        if (body.positions[i].y > 0)
        {
            shapes.vertices.push_back(BlendShapeVertex{Vector3f{0.25f, 0, 0}, Vector3f{0, 0, 0}, Vector3f{0, 0, 0}, uint32_t(i)});
            ++moved;
        }
    shapes.shapes.push_back(MeshBlendShape{0, moved, false, false});
    shapes.fullWeights.push_back(100);
    shapes.channels.push_back(channel);

    // Two bones along x at -0.25 and 0.25: the back half follows the back bone, the front half
    // the front one, the middle both alike.
    Matrix4x4f poses[2];
    poses[0].MakeTranslation(Vector3f{-kDemoRiderBodyBoneX[0], 0, 0});
    poses[1].MakeTranslation(Vector3f{-kDemoRiderBodyBoneX[1], 0, 0});
    mesh->SetBindPoses(poses, 2);
    std::vector<BoneInfluence> skin(body.positions.size());
    for (size_t i = 0; i < skin.size(); ++i)
    {
        const float front = std::min(std::max((body.positions[i].x + 0.25f) / 0.5f, 0.0f), 1.0f);
        skin[i] = front >= 1.0f ? BoneInfluence{{1, 0, 0, 0}, {1, 0, 0, 0}}
                  : front <= 0.0f ? BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}}
                                  : BoneInfluence{{front, 1 - front, 0, 0}, {1, 0, 0, 0}};
    }
    mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
    mesh->RecalculateBounds();
    return mesh;
}

namespace
{
Mesh* BuildBuiltinCube()
{
    Mesh* mesh = BuildDemoBoxMesh();
    mesh->SetName("Cube");
    return mesh;
}

Mesh* BuildBuiltinSphere()
{
    Geometry sphere;
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.5f, 0.0f, -90.0f, 90.0f, 16);
    AddRevolution(sphere, profile, 24);
    return MakeMesh("Sphere", sphere, kTopologyTriangles);
}

Mesh* BuildBuiltinCapsule()
{
    Geometry capsule;
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.5f, -0.5f, -90.0f, 0.0f, 8);
    AddArc(profile, 0.5f, 0.5f, 0.0f, 90.0f, 8);
    AddRevolution(capsule, profile, 24);
    return MakeMesh("Capsule", capsule, kTopologyTriangles);
}

Mesh* BuildBuiltinCylinder()
{
    Geometry cylinder;
    const int sides = 24;
    AddRevolution(cylinder, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, sides);
    for (float side : {-1.0f, 1.0f})
    {
        const int32_t centre = cylinder.Add({0, side, 0}, {0, side, 0}, {0.5f, 0.5f});
        for (int i = 0; i < sides; ++i)
        {
            const float angle = kTwoPi * float(i) / float(sides), c = std::cos(angle), s = std::sin(angle);
            cylinder.Add({0.5f * c, side, 0.5f * s}, {0, side, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        // Seen from outside the fan turns against the angle on top and with it below.
        for (int32_t i = 0; i < sides; ++i)
        {
            const int32_t p = centre + 1 + i, q = centre + 1 + (i + 1) % sides;
            if (side > 0)
                cylinder.indices.insert(cylinder.indices.end(), {centre, q, p});
            else
                cylinder.indices.insert(cylinder.indices.end(), {centre, p, q});
        }
    }
    return MakeMesh("Cylinder", cylinder, kTopologyTriangles);
}

Mesh* BuildBuiltinPlane()
{
    Geometry plane;
    const int cells = 10;
    const float size = 10.0f, step = size / cells, h = size * 0.5f;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
        {
            const float x0 = -h + step * i, x1 = x0 + step, z0 = -h + step * j, z1 = z0 + step;
            const Vector3f corners[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
            plane.AddQuad(corners, {0, 1, 0});
        }
    return MakeMesh("Plane", plane, kTopologyTriangles);
}

Mesh* BuildBuiltinQuad()
{
    Geometry quad;
    const Vector3f corners[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad.AddQuad(corners, {0, 0, -1});
    return MakeMesh("Quad", quad, kTopologyTriangles);
}
// The light volumes of the light pre-pass hold positions alone, their triangles facing out.
Mesh* MakeVolumeMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<int32_t>& indices)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetIndicesFromScript(indices.data(), uint32_t(indices.size()), 0, kTopologyTriangles);
    mesh->RecalculateBounds();
    return mesh;
}

// The twelve corners and twenty faces of an icosahedron of unit corner distance, each face
// turning about its outward normal.
void Icosahedron(std::vector<Vector3f>& positions, std::vector<int32_t>& indices)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const Vector3f corners[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    positions.clear();
    for (const Vector3f& c : corners)
        positions.push_back(Normalize(c));
    indices = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
               3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
}

// Each face split into four, the new corners pushed out onto the unit sphere.
void Subdivide(std::vector<Vector3f>& positions, std::vector<int32_t>& indices)
{
    std::vector<int32_t> next;
    std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> middles;
    auto middle = [&](int32_t a, int32_t b) {
        const std::pair<int32_t, int32_t> key = std::minmax(a, b);
        for (const auto& m : middles)
            if (m.first == key)
                return m.second;
        positions.push_back(Normalize(positions[size_t(a)] + positions[size_t(b)]));
        middles.push_back({key, int32_t(positions.size() - 1)});
        return int32_t(positions.size() - 1);
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const int32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    indices.swap(next);
}

// Scaled so that every face lies at least 1 from the centre: a light's range scales the mesh
// over the whole sphere it lights.
void EncloseUnitSphere(std::vector<Vector3f>& positions, const std::vector<int32_t>& indices)
{
    float nearest = 1.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Vector3f& a = positions[size_t(indices[i])];
        const Vector3f n = Normalize(Cross(positions[size_t(indices[i + 1])] - a, positions[size_t(indices[i + 2])] - a));
        nearest = std::min(nearest, Dot(n, a));
    }
    for (Vector3f& p : positions)
        p = p / nearest;
}

Mesh* BuildBuiltinIcosahedron()
{
    std::vector<Vector3f> positions;
    std::vector<int32_t> indices;
    Icosahedron(positions, indices);
    EncloseUnitSphere(positions, indices);
    return MakeVolumeMesh("icosahedron", positions, indices);
}

Mesh* BuildBuiltinIcosphere()
{
    std::vector<Vector3f> positions;
    std::vector<int32_t> indices;
    Icosahedron(positions, indices);
    Subdivide(positions, indices);
    Subdivide(positions, indices);
    EncloseUnitSphere(positions, indices);
    return MakeVolumeMesh("icosphere", positions, indices);
}

// Apex at the origin, the square base from (-1, -1) to (1, 1) at z = 1: scaled by the spot
// light's range across and along, it holds the light's cone.
Mesh* BuildBuiltinPyramid()
{
    const std::vector<Vector3f> positions = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const std::vector<int32_t> indices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    return MakeVolumeMesh("pyramid", positions, indices);
}
} // namespace

const std::vector<DemoBuiltinMeshRecipe>& GetDemoBuiltinMeshRecipes()
{
    static const std::vector<DemoBuiltinMeshRecipe> recipes = {
        {"Cube", 10202, &BuildBuiltinCube},         {"Cylinder", 10206, &BuildBuiltinCylinder}, {"Sphere", 10207, &BuildBuiltinSphere},
        {"Capsule", 10208, &BuildBuiltinCapsule}, {"Plane", 10209, &BuildBuiltinPlane},       {"Quad", 10210, &BuildBuiltinQuad},
        {"icosphere", 10211, &BuildBuiltinIcosphere}, {"icosahedron", 10212, &BuildBuiltinIcosahedron}, {"pyramid", 10213, &BuildBuiltinPyramid},
    };
    return recipes;
}

Mesh* BuildDemoWalkerCapsuleMesh()
{
    Mesh* mesh = BuildBuiltinCapsule();
    mesh->SetName("Walker Capsule");
    return mesh;
}
