// The demo hill's plants the builder's code makes, by the names its terrain's content file gives:
// the grass's texture (camera-facing tufts of a bladed texture made here), the tree's prefab (its
// mesh, material and prefab, whose own renderer is off: the trees take its mesh and material,
// drawn as meshes near the camera and as billboards far off), and their generated placements:
// grass over the hill, a ring of trees round its foot and another up its side.
#include "DemoTerrain.h"

#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/Material.h"
#include "Terrain/TerrainData.h"
#include "Textures/Texture2D.h"

#include <cmath>

namespace
{
// 16 x 16: four blades a tuft, opaque where a blade stands, clear between.
Texture2D* MakeGrassTexture()
{
    auto* texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName("Grass Blades");
    texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1);
    std::vector<ColorRGBA32> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Each blade narrows from 3 texels at the foot to 1 at its tip, taller in the middle.
            const int blade = x / 4, centre = blade * 4 + 2;
            const int top = 10 + (blade == 1 || blade == 2 ? 5 : 2);
            const bool inside = y <= top && std::abs(x - centre) <= (y < top / 2 ? 1 : 0);
            const uint8_t shade = uint8_t(150 + 6 * y);
            pixels[size_t(y * 16 + x)] = inside ? ColorRGBA32{uint8_t(shade / 3), shade, uint8_t(shade / 4), 255} : ColorRGBA32{40, 90, 30, 0};
        }
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    texture->Apply(false, false);
    return texture;
}

// A tree of two crossed upright quads each of a trunk strip and a wide crown, 2.4 wide and 5 tall.
Mesh* MakeTreeMesh()
{
    auto* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName("Hill Tree");
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<int32_t> triangles;
    auto quad = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d, ColorRGBA32 color) {
        const int32_t first = int32_t(positions.size());
        positions.insert(positions.end(), {a, b, c, d});
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        colors.insert(colors.end(), 4, color);
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    for (const Vector3f across : {Vector3f{1, 0, 0}, Vector3f{0, 0, 1}})
    {
        quad(across * -0.12f, across * 0.12f, across * 0.12f + Vector3f{0, 1.6f, 0}, across * -0.12f + Vector3f{0, 1.6f, 0}, {90, 60, 30, 255});
        quad(across * -1.2f + Vector3f{0, 1.2f, 0}, across * 1.2f + Vector3f{0, 1.2f, 0}, across * 0.3f + Vector3f{0, 5.0f, 0},
             across * -0.3f + Vector3f{0, 5.0f, 0}, {40, 120, 50, 255});
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetUv(0, uvs.data(), uint32_t(uvs.size()));
    mesh->SetColors32(colors.data(), uint32_t(colors.size()));
    mesh->SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles);
    mesh->RecalculateBounds();
    return mesh;
}

// The tree prefab: the mesh with a material of the tree shader, its renderer off.
Object* MakeTreePrefab(Shader* treeShader, std::vector<Object*>& stored)
{
    Mesh* mesh = MakeTreeMesh();
    stored.push_back(mesh);
    auto* material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->SetName("Hill Tree");
    material->SetShader(treeShader);
    // The tree shader colours the whole tree with the material's colour: a dark leaf green.
    material->GetSavedPropertiesForWrite().m_Colors[FastPropertyName("_Color")] = {0.2f, 0.45f, 0.22f, 1.0f};
    stored.push_back(material);
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& prefab = CreateGameObject("Hill Tree", kComponents);
    prefab.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    prefab.GetComponent<MeshRenderer>()->SetMaterialCount(1);
    prefab.GetComponent<MeshRenderer>()->SetMaterial(PPtr<Material>(material), 0);
    // The prefab itself is not drawn: its renderer is off (the trees take its mesh and material).
    prefab.GetComponent<MeshRenderer>()->SetEnabled(false);
    stored.push_back(&prefab);
    for (int i = 0; i < prefab.GetComponentCount(); ++i)
        stored.push_back(prefab.GetComponentPtrAtIndex(i));
    return &prefab;
}

// One tuft a cell on the slopes, two on the flat round the hill.
std::vector<int> HillGrassCounts(int resolution)
{
    std::vector<int> counts(size_t(resolution) * size_t(resolution));
    const float half = 0.5f * float(resolution - 1);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
        {
            const float dx = float(x) / half - 1.0f, dz = float(z) / half - 1.0f;
            counts[size_t(z) * size_t(resolution) + size_t(x)] = dx * dx + dz * dz < 0.8f ? 1 : 2;
        }
    return counts;
}

// Two rings: 24 round the foot, 12 half-way up, every fourth one taller.
std::vector<TreeInstance> HillTreeRings()
{
    std::vector<TreeInstance> trees;
    for (const auto& ring : {std::pair<int, float>{24, 0.44f}, std::pair<int, float>{12, 0.27f}})
        for (int i = 0; i < ring.first; ++i)
        {
            const float angle = 2.0f * 3.14159265f * (float(i) + 0.5f * float(ring.first == 12)) / float(ring.first);
            TreeInstance tree;
            tree.position = {0.5f + ring.second * std::cos(angle), 0.0f, 0.5f + ring.second * std::sin(angle)};
            tree.heightScale = i % 4 == 0 ? 1.3f : 1.0f;
            tree.widthScale = i % 3 == 0 ? 1.15f : 0.95f;
            trees.push_back(tree);
        }
    return trees;
}
} // namespace

DemoHillPlantProcedures GetDemoHillPlantProcedures()
{
    DemoHillPlantProcedures procedures;
    if (!IsClassRegistered(MeshFilter::kClassID) || !IsClassRegistered(MeshRenderer::kClassID))
        return procedures;
    procedures.objects = {{"Grass Blades",
                           [](Shader*, std::vector<Object*>& stored) {
                               Texture2D* grass = MakeGrassTexture();
                               stored.push_back(grass);
                               return static_cast<Object*>(grass);
                           }},
                          {"Hill Tree", MakeTreePrefab}};
    procedures.detailCounts = {{"HillGrass", HillGrassCounts}};
    procedures.trees = {{"HillTreeRings", HillTreeRings}};
    return procedures;
}
