/*
 * Checks how the tree database validates, removes, adds and re-grounds tree instances, and what it
 * derives from a prototype's prefab. The first three tests use prototypes without a prefab,
 * because only their number matters for the index checks; the last builds a real prefab with mesh
 * and materials and so runs on the headless device. Changes are seen through the messages a
 * listening game object records and through the captured log, so a test clears these before the
 * step it measures.
 */
#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/TreeDatabase.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/Material.h"

namespace
{
class TreeDatabaseTest : public TerrainTest
{
protected:
    static TreeInstance Tree(float x, float y, float z, int index)
    {
        TreeInstance tree;
        tree.position = {x, y, z};
        tree.index = index;
        return tree;
    }
    // Default prototypes have no prefab, and setting them logs an error of its own, as the last
    // test shows. A test that counts errors therefore clears the log after this setup.
    static std::vector<TreePrototype> Prototypes(int count) { return std::vector<TreePrototype>(size_t(count)); }
    // The listener of the asset's messages.
    GameObject& Listen(TerrainData& data)
    {
        // Messages are cleared after the user is added, so that only what happens after Listen
        // counts; a test calls it once its prototypes are set.
        GameObject& user = MakeObject("user", {});
        Add<TerrainChangeRecorder>(user);
        data.AddUser(&user);
        gTerrainMessages.clear();
        return user;
    }
};
} // namespace

TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndRemovesTreesOfMissingPrototypesOnceEach)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.SetTreePrototypes(Prototypes(5));
    Listen(data);
    ClearLog();
    // Index 7 comes three times and -1 twice, while five prototypes allow 0 to 4. Five of the
    // seven trees go, but each bad index is logged once and in ascending order, so -1 stands
    // before 7 although 7 comes first in the list.
    trees.SetTreeInstances({Tree(-0.2f, 1.5f, 0.5f, 0), Tree(0, 0, 0, 7), Tree(0, 0, 0, -1), Tree(0.1f, 0.2f, 0.3f, 4), Tree(0, 0, 0, 7),
                            Tree(0, 0, 0, -1), Tree(0, 0, 0, 7)});
    ASSERT_EQ(2u, trees.GetInstances().size());
    // x -0.2 is raised to 0 and y 1.5 lowered to 1; z 0.5 is in range and stays.
    EXPECT_EQ((Vector3f{0, 1, 0.5f}), trees.GetInstances()[0].position);
    EXPECT_EQ(4, trees.GetInstances()[1].index);
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Tree removed: invalid prototype index -1"));
    EXPECT_NE(std::string::npos, errors[1].find("Tree removed: invalid prototype index 7"));
    // One message for the whole call, however many trees were dropped or clamped.
    EXPECT_EQ((std::vector<std::string>{"user 2"}), gTerrainMessages);
}

TEST_F(TreeDatabaseTest, RemovalByRegionTakesTheCircleAndItsEdgeAndTellsOnlyWhenItRemoved)
{
    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.SetTreePrototypes(Prototypes(3));
    const std::vector<TreeInstance> planted = {Tree(0.5f, 0, 0.5f, 2), Tree(0.5f, 0, 0.7f, 1), Tree(0.5f, 0, 0.71f, 2), Tree(0.3f, 0, 0.5f, 2)};
    // With -1 the prototype doesn't matter, so three of the four trees go. Prototype 2 spares the
    // tree at (0.5, 0.7), which is of prototype 1, and the one outside the circle, leaving two. No
    // tree is of prototype 0, so nothing goes.
    const struct
    {
        int prototype;
        int removed;
        size_t kept;
    } kCases[] = {{-1, 3, 1}, {2, 2, 2}, {0, 0, 4}};
    Listen(data);
    for (const auto& c : kCases)
    {
        trees.SetTreeInstances(planted);
        // SetTreeInstances sends a message too, which must not be counted with that of
        // RemoveTrees.
        gTerrainMessages.clear();
        // Around (0.5, 0.5) with radius 0.2: the centre tree inside, (0.5, 0.7) and (0.3, 0.5) on
        // the edge (removed), (0.5, 0.71) outside.
        EXPECT_EQ(c.removed, trees.RemoveTrees({0.5f, 0.5f}, 0.2f, c.prototype)) << c.prototype;
        EXPECT_EQ(c.kept, trees.GetInstances().size()) << c.prototype;
        EXPECT_EQ(c.removed > 0 ? 1u : 0u, gTerrainMessages.size()) << c.prototype;
    }
}

TEST_F(TreeDatabaseTest, AddedTreesStandOnTheGroundAndBadIndicesAreRefused)
{
    TerrainData& data = MakeTerrainData(33, {32, 40, 32});
    const float half = 0.5f;
    std::vector<float> ground(33 * 33, half);
    data.GetHeightmap().SetHeights(0, 0, 33, 33, ground.data(), false);
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.SetTreePrototypes(Prototypes(2));
    ClearLog();
    // Two prototypes allow 0 and 1, so 2 is the first index refused.
    EXPECT_FALSE(trees.AddTree(Tree(0.5f, 0.9f, 0.5f, 2)));
    EXPECT_TRUE(LoggedError("Cannot add tree instance: invalid prototype index 2"));
    EXPECT_TRUE(trees.GetInstances().empty());
    Listen(data);
    // The given y of 0.9 is replaced by the height of the ground.
    EXPECT_TRUE(trees.AddTree(Tree(0.25f, 0.9f, 0.75f, 1)));
    ASSERT_EQ(1u, trees.GetInstances().size());
    // Sample 16383 of 32766.
    EXPECT_FLOAT_EQ(16383.0f / 32766.0f, trees.GetInstances()[0].position.y);
    EXPECT_EQ((std::vector<std::string>{"user 2"}), gTerrainMessages);

    // Snapping all trees after the ground moved.
    const float low = 0.25f;
    // 0.25 * 32766 = 8191.5 is stored as 8192, so the expected height lies a little above 0.25.
    std::vector<float> lower(33 * 33, low);
    data.GetHeightmap().SetHeights(0, 0, 33, 33, lower.data(), false);
    trees.RecalculateTreePositions();
    EXPECT_FLOAT_EQ(8192.0f / 32766.0f, trees.GetInstances()[0].position.y);

    ClearLog();
    trees.RemoveTreePrototype(0);
    EXPECT_TRUE(LoggedError("only implemented in editor"));
    EXPECT_EQ(2u, trees.GetTreePrototypes().size());
}

namespace
{
// The materials' shaders are parsed for the device's level.
class TreePrototypeDataTest : public HeadlessDeviceSuite<TreeDatabaseTest, 32>
{
public:
};
} // namespace

TEST_F(TreePrototypeDataTest, PrototypeDataTakesTheMeshBoundsAndPrivateMaterialCopies)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f corners[2] = {{-1, 0, -0.5f}, {1, 4, 0.5f}};
    mesh->SetVertices(corners, 2);
    mesh->RecalculateBounds();
    Material* cutout = Material::CreateWithShaderText(
        "Shader \"Test/Cutout\" { Properties { _Color (\"Main Color\", Color) = (1, 0.5, 0.25, 1) _Cutoff (\"Cutoff\", Float) = 0.25 } "
        "SubShader { Pass { Color [_Color] } } }",
        0);
    Material* plain = Material::CreateWithShaderText("Shader \"Test/Plain\" { SubShader { Pass { } } }", 0);
    ASSERT_NE(nullptr, cutout);
    ASSERT_NE(nullptr, plain);
    static const char* const kTree[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& tree = CreateGameObject("Oak", kTree);
    tree.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    Renderer& renderer = *tree.GetComponent<Renderer>();
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<Material>(cutout), 0);
    renderer.SetMaterial(PPtr<Material>(plain), 1);

    TerrainData& data = MakeTerrainData(33, {32, 10, 32});
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&tree);
    prototype.bendFactor = 0.3f;
    ClearLog();
    data.GetTreeDatabase().SetTreePrototypes({prototype});
    ASSERT_EQ(1u, data.GetTreeDatabase().GetPrototypeData().size());
    const TreePrototypeData& entry = data.GetTreeDatabase().GetPrototypeData()[0];
    EXPECT_EQ(mesh, entry.mesh.Resolve());
    // The cutoff of 0.25 yields 2; the plain shader has no such property, and its entry is 1. The
    // colours follow the same pattern: 0.5 is the green of _Color, 1 the value without one.
    EXPECT_EQ((std::vector<float>{2.0f, 1.0f}), entry.inverseAlphaCutoff);
    EXPECT_FLOAT_EQ(0.5f, entry.originalMaterialColors[0].g);
    EXPECT_FLOAT_EQ(1.0f, entry.originalMaterialColors[1].g);
    ASSERT_EQ(2u, entry.materials.size());
    EXPECT_NE(cutout, entry.materials[0].Resolve());
    EXPECT_EQ(13, entry.materials[0].Resolve()->GetHideFlags());
    EXPECT_FLOAT_EQ(4.0f, entry.treeHeight);
    EXPECT_FLOAT_EQ(4.0f, entry.treeVisibleHeight);
    EXPECT_FLOAT_EQ(1.9f, entry.treeWidth);
    // Width by height: 1.9 / 4 = 0.475.
    EXPECT_FLOAT_EQ(0.475f, entry.treeAspectRatio);
    EXPECT_FLOAT_EQ(0.3f, entry.bendFactor);
    // Neither shader names a billboard shader: one warning per material.
    EXPECT_EQ(2u, LogCapture::CountContaining("must use the Nature/Soft Occlusion shader"));

    // The copies go when the data is built again; a missing second material leaves no copies.
    const int copyID = entry.materials[0].GetInstanceID();
    renderer.SetMaterial(PPtr<Material>(), 1);
    ClearLog();
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(nullptr, FindObjectByInstanceID(copyID));
    EXPECT_EQ(1u, LogCapture::CountContaining("The tree Oak couldn't be instanced because one of the materials is missing"));
    EXPECT_TRUE(data.GetTreeDatabase().GetPrototypeData()[0].materials.empty());

    // A prototype without a prefab keeps the defaults and names the asset.
    ClearLog();
    data.GetTreeDatabase().SetTreePrototypes({TreePrototype()});
    EXPECT_TRUE(LoggedError("Please select any instance of the Hill asset"));
    EXPECT_FLOAT_EQ(1.0f, data.GetTreeDatabase().GetPrototypeData()[0].treeWidth);
}
