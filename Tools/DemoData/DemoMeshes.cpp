#include "DemoData/DemoMeshes.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Math/Vector2.h"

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
    };
    return recipes;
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
            Vector3f normal(0, 0, 0);
            normal[axis] = sign;
            // Two axes across the face, ordered so the corners turn around the normal.
            Vector3f u(0, 0, 0), v(0, 0, 0);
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
    const float kTwoPi = 6.28318530717958647692f;
    // The rim: two vertices per side edge (the seam repeated for its texture coordinate).
    for (int i = 0; i <= sides; ++i)
    {
        const float angle = kTwoPi * float(i) / float(sides);
        const Vector3f out(std::cos(angle), std::sin(angle), 0);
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
        const Vector3f normal(0, 0, side);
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
