// Writes the seed corpus of the cooked-mesh fuzzer: the demo's meshes cooked as triangle meshes
// (unscaled and mirrored) and as convex hulls, and a one-triangle mesh, one stream per file, as
// the engine's cooking writes them.
//   CookedMeshSeedCorpus <corpus folder>
#include "DemoData/DemoMeshes.h"
#include "Physics/MemoryStream.h"
#include "Physics/MeshCooking.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/Transform.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
bool WriteSeed(const std::string& path, Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind)
{
    MemoryStream stream(nullptr, 0);
    if (!CookCollisionMesh(mesh, convex, scale, scaleKind, stream))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.GetBuffer()), std::streamsize(stream.GetWritePosition()));
    return bool(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    InitObjectRuntime();
    RegisterClass_Mesh();
    RunClassRegistrations();
    const std::string folder = argv[1];
    Matrix4x4f identity, mirror;
    identity.SetIdentity();
    mirror.MakeScale({-1.0f, 2.0f, 1.0f});
    bool ok = true;
    for (const DemoMeshRecipe& recipe : GetDemoMeshRecipes())
    {
        Mesh& mesh = *recipe.build();
        ok = WriteSeed(folder + "/" + recipe.name + "-triangles", mesh, false, identity, 0) && ok;
        ok = WriteSeed(folder + "/" + recipe.name + "-mirrored", mesh, false, mirror, kNonUniformScaleTransform | kOddNegativeScaleTransform) && ok;
        ok = WriteSeed(folder + "/" + recipe.name + "-convex", mesh, true, identity, 0) && ok;
    }
    Mesh* single = CreateObjectFromCode<Mesh>();
    const Vector3f corners[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const int32_t triangle[3] = {0, 1, 2};
    single->SetVertices(corners, 3);
    single->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles);
    ok = WriteSeed(folder + "/one-triangle", *single, false, identity, 0) && ok;
    return ok ? 0 : 1;
}
