/*
 * Builds the flat grid meshes that the cloth tests simulate, and steps a cloth and physics by
 * hand. MakeGridMesh lists positions and texture coordinates row by row, appends copies of the
 * middle column if the spec asks for them, then indexes two triangles per cell and hands the
 * arrays to a new Mesh. GridPointCount leaves the copies out, so it matches the welded vertex
 * count, not the mesh's own. StepCloth runs the cloth's update before the physics step in each
 * round.
 */
#include "ClothTestSupport.h"

#include "Physics/InteractiveCloth.h"
#include "Physics/PhysicsStep.h"

#include "Meshes/Mesh.h"

Mesh* MakeGridMesh(const GridSpec& spec)
{
    const int n = spec.cells;
    // An even cell count puts this column at x = 0: with 4 cells of a sheet of size 1 it is column
    // 2, at 2 / 4 - 0.5.
    const int middle = n / 2;
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    auto point = [&](int column, int row) -> Vector3f {
        return {spec.size * (float(column) / float(n) - 0.5f), -spec.size * float(row) / float(n), 0.0f};
    };
    for (int row = 0; row <= n; ++row)
        for (int column = 0; column <= n; ++column)
        {
            positions.push_back(point(column, row));
            uvs.push_back({float(column) / float(n), float(row) / float(n)});
        }
    // The copies of the middle column, after the grid.
    const int copies = int(positions.size());
    if (spec.seam != kNoSeam)
        for (int row = 0; row <= n; ++row)
        {
            positions.push_back(point(middle, row));
            const float shift = spec.seam == kSeam ? 0.5f : 0.0f;
            uvs.push_back({float(middle) / float(n) + shift, float(row) / float(n)});
        }
    auto index = [&](int column, int row) {
        // The right half of a seamed grid takes the copies of the middle column.
        if (spec.seam == kSeam && column == middle && row >= 0)
            return copies + row;
        return row * (n + 1) + column;
    };
    auto leftIndex = [&](int column, int row) { return row * (n + 1) + column; };
    std::vector<int32_t> indices;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
        {
            // The cell decides which copy its corners use, not the column alone. With 4 cells, the
            // top cell in column 1 takes its right corner from grid vertex 2, while the one in
            // column 2 takes the same point from copy 25, so the halves share no vertex.
            const bool right = column >= middle;
            auto at = [&](int c, int r) { return right ? index(c, r) : leftIndex(c, r); };
            const int32_t a = at(column, row), b = at(column + 1, row), c = at(column, row + 1), d = at(column + 1, row + 1);
            // Wound to face +Z.
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    if (spec.seam == kAgreeingCopies)
    {
        // One triangle uses the copies, so that they are part of the mesh.
        indices.insert(indices.end(), {copies, copies + 1, leftIndex(middle + 1, 0)});
    }
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->OnLoadedOrCreated(kDidCopyOrCreate);
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetUv(0, uvs.data(), uint32_t(uvs.size()));
    if (spec.normals)
    {
        std::vector<Vector3f> normals(positions.size(), Vector3f{0, 0, 1});
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    }
    // Lines take indices in pairs. The extra triangle of agreeing copies makes 99 indices at 4
    // cells, which this cuts back to 96.
    if (spec.topology == kTopologyLines)
        indices.resize(indices.size() / 6 * 6);
    mesh->SetIndicesFromScript(indices.data(), uint32_t(indices.size()), 0, spec.topology);
    return mesh;
}

int GridPointCount(const GridSpec& spec)
{
    return (spec.cells + 1) * (spec.cells + 1);
}

InteractiveCloth& ClothTest::MakeCloth(const char* name, Mesh* mesh, const Vector3f& position)
{
    GameObject& object = MakeObject(name, position, false);
    InteractiveCloth& cloth = Add<InteractiveCloth>(object);
    cloth.SetMesh(PPtr<Mesh>(mesh));
    return cloth;
}

void ClothTest::StepCloth(Cloth& cloth, int count)
{
    for (int i = 0; i < count; ++i)
    {
        cloth.FixedUpdate();
        PhysicsFixedStep();
    }
}

bool ClothTest::LoggedWarning(const std::string& message)
{
    return CountLogged(message) > 0;
}

int ClothTest::CountLogged(const std::string& message)
{
    return int(LogCapture::CountContaining(message));
}
