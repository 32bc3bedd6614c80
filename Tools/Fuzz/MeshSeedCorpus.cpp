// Writes the seed corpus of the mesh and texture fuzzer: the stored data of the demo's meshes and
// of a mesh using every stored part (sub-meshes of several topologies, skin, bind poses, blend
// shapes), plain and compressed at each level, of the demo's textures, of a mip-mapped cube map
// and of a mip-mapped volume texture, one file each, as the binary writer stores them.
//   MeshSeedCorpus <corpus folder>
#include "DemoData/DemoMeshes.h"
#include "DemoData/DemoTextures.h"
#include "Meshes/Mesh.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "ObjectModel/ClassRegistry.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Images/TextureFormat.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// Builds on four corners of a unit square plus an apex, vertex 4, so every index list below has to
// stay within 0 to 4. The mesh is returned alive because main stores it four times, once plain and
// once per compression level.
Mesh* MakeEveryPartMesh()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->SetName("Every part");
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
    const Vector2f uvs[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    const ColorRGBA32 colors[5] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {1, 2, 3, 4}, {9, 9, 9, 9}};
    mesh->SetVertices(positions, 5);
    mesh->SetUv(0, uvs, 5);
    mesh->SetUv(1, uvs, 5);
    mesh->SetColors32(colors, 5);
    mesh->SetSubMeshCount(3);
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    // Five strip indices give three triangles over the vertex sets 0 1 4, 1 4 2 and 4 2 3, so this
    // sub-mesh reaches the apex that the other two leave out.
    const int32_t strip[5] = {0, 1, 4, 2, 3};
    const int32_t quad[4] = {0, 1, 2, 3};
    mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles);
    mesh->SetIndicesFromScript(strip, 5, 1, kTopologyTriangleStrip);
    mesh->SetIndicesFromScript(quad, 4, 2, kTopologyQuads);
    // Normals are derived from the faces, so positions and index lists must be set by now.
    mesh->RecalculateNormals();
    // Each entry holds four weights, then four bone indices. The weights sum to 1: the fourth
    // vertex has 0.25 on bones 0, 1, 0, 1, half for each bone. Only bones 0 and 1 are named, which
    // the two bind poses cover.
    const BoneInfluence skin[5] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                   {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 0, 1}}, {{0, 1, 0, 0}, {0, 1, 0, 0}}};
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    mesh->SetBindPoses(poses, 2);
    mesh->SetBoneWeights(skin, 5);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    // The lists have to agree with each other: one vertex, one shape, and one channel whose single
    // frame has one full weight.
    shapes.vertices.push_back({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 4});
    shapes.shapes.push_back({0, 1, true, true});
    MeshBlendShapeChannel channel;
    channel.name.Assign("Lift", kMemGeometry);
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    mesh->UpdateVertexLayout();
    mesh->RecalculateBounds();
    return mesh;
}

bool WriteSeed(const std::string& folder, const std::string& name, Object& object)
{
    const std::vector<uint8_t> bytes = SerializedFileWriter().WriteObjectData(object);
    // Binary mode keeps the bytes exact; a text stream may translate line-feed bytes on some
    // platforms.
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream state also reports a file that could not be opened, such as one in a folder that
    // does not exist.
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
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_Cubemap();
    RegisterClass_Texture3D();
    RunClassRegistrations();
    bool ok = true;
    // The write stands left of "&& ok", so it runs even after an earlier failure: one bad seed
    // does not stop the rest, but the exit code is still 1.
    for (const DemoMeshRecipe& recipe : GetDemoMeshRecipes())
        ok = WriteSeed(argv[1], recipe.name, *recipe.build()) && ok;
    Mesh* everyPart = MakeEveryPartMesh();
    ok = WriteSeed(argv[1], "every-part", *everyPart) && ok;
    // The level stays set on the shared mesh, so the plain seed has to be written before this
    // loop.
    for (int level = 1; level <= 3; ++level)
    {
        everyPart->SetMeshCompression(level);
        ok = WriteSeed(argv[1], "every-part-compressed-" + std::to_string(level), *everyPart) && ok;
    }
    for (const DemoTextureRecipe& recipe : GetDemoTextureRecipes())
        ok = WriteSeed(argv[1], recipe.name, *recipe.build()) && ok;
    Cubemap* cube = CreateObjectFromCode<Cubemap>();
    cube->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 6);
    // The size is multiplied by the six faces. With mips down to 1x1, a face takes (64+16+4+1)*4 =
    // 340 bytes, 2040 in all. The value wraps at 256: i = 37 gives 259, stored as 3.
    for (int i = 0; i < cube->GetCompleteImageSize() * 6; ++i)
        cube->GetRawImageData()[i] = uint8_t(i * 7);
    ok = WriteSeed(argv[1], "cube", *cube) && ok;
    Texture3D* volume = CreateObjectFromCode<Texture3D>();
    volume->InitTexture(4, 4, 8, kTexFormatAlpha8, true);
    // The bound is the whole data size, so smaller mip levels are filled as well as the 4x4x8 one.
    for (uint32_t i = 0; i < volume->GetDataSize(); ++i)
        volume->GetImageData()[i] = uint8_t(i * 5);
    ok = WriteSeed(argv[1], "volume", *volume) && ok;
    return ok ? 0 : 1;
}
