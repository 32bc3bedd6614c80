// The tree renderer's choices: the imposter's layout and when it renders again, the billboard
// factors, the spatial tree's splits, inserts and sort regions, the distances and fades, the
// lights, the per-tree renderers and the near billboard mesh's capacity.
#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/TreeBinaryTree.h"
#include "Terrain/TreeImposter.h"
#include "Terrain/TreeRenderer.h"

#include "Camera/Camera.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/RenderTexture.h"

#include <cmath>
#include <memory>
#include <set>

namespace
{
constexpr float kDegrees = float(M_PI) / 180.0f;

// A name that was never set gives -1 in all parts. That can't be mistaken for the black {0, 0, 0,
// 0} which the light test expects for unused lights.
Vector4f GlobalVector(const char* name)
{
    const auto& vectors = Vexil::GetGlobalProperties()->GetVectorsMap();
    const auto it = vectors.find(FastPropertyName(name));
    return it != vectors.end() ? it->second : Vector4f{-1, -1, -1, -1};
}

// Builds a prefab, a forest from it and a camera, all on the headless device. The helpers are used
// in that order, since Forest needs the prefab for its prototype and a renderer needs the forest's
// database.
class TreeRendererTest : public HeadlessDeviceSuite<TerrainTest, 32>
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        GetRenderManager().SetWindowRect({0, 0, 32, 32});
    }
    // A tree prefab: a mesh of `subMeshes` sub-meshes spanning (-1, 0, -1) to (1, 4, 1) and
    // `materials` materials.
    static GameObject& Prefab(int materials = 1, int subMeshes = 1, float halfWidth = 1.0f)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const Vector3f corners[4] = {{-halfWidth, 0, -halfWidth}, {halfWidth, 0, -halfWidth}, {halfWidth, 4, halfWidth}, {-halfWidth, 4, halfWidth}};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshCount(uint32_t(subMeshes));
        // The three corners (-h, 0, -h), (h, 0, -h) and (h, 4, h) already reach both ends of the
        // box on each axis, so one triangle spans the whole size. Every sub-mesh uses the same
        // one.
        const int32_t triangle[3] = {0, 1, 2};
        for (int s = 0; s < subMeshes; ++s)
            EXPECT_TRUE(mesh->SetIndicesFromScript(triangle, 3, uint32_t(s), kTopologyTriangles));
        mesh->RecalculateBounds();
        Material* material = Material::CreateWithShaderText("Shader \"Test/Bark\" { SubShader { Pass { } } }", 0);
        static const char* const kTree[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& tree = CreateGameObject("Oak", kTree);
        tree.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        Renderer& renderer = *tree.GetComponent<Renderer>();
        renderer.SetMaterialCount(materials);
        for (int m = 0; m < materials; ++m)
            renderer.SetMaterial(PPtr<Material>(material), m);
        return tree;
    }
    // A flat 1024 x 1024 terrain at the origin with the prefab as its one prototype and trees at
    // the normalised (x, z) positions.
    static TerrainData& Forest(GameObject& prefab, const std::vector<Vector2f>& positions)
    {
        TerrainData& data = MakeTerrainData(33, {1024, 10, 1024});
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&prefab);
        // Prototypes come first, because setting the instances drops those whose prototype index
        // isn't valid yet.
        data.GetTreeDatabase().SetTreePrototypes({prototype});
        std::vector<TreeInstance> trees(positions.size());
        for (size_t i = 0; i < trees.size(); ++i)
            trees[i].position = {positions[i].x, 0.0f, positions[i].y};
        data.GetTreeDatabase().SetTreeInstances(trees);
        return data;
    }
    // A camera at the position looking along +z.
    Camera& Eye(const Vector3f& position, const Vector3f& euler = {0, 0, 0})
    {
        GameObject& object = MakeObject("Eye", position);
        object.GetComponent<Transform>()->SetLocalEulerAngles(euler);
        Camera& camera = Add<Camera>(object);
        camera.SetFar(5000.0f);
        return camera;
    }
    static void Turn(Camera& camera, const Vector3f& euler) { camera.GetGameObject().GetComponent<Transform>()->SetLocalEulerAngles(euler); }
    static void Move(Camera& camera, const Vector3f& position) { camera.GetGameObject().GetComponent<Transform>()->SetPosition(position); }
    static void CollectLeaves(const TreeBinaryTree& node, std::vector<const TreeBinaryTree*>& leaves)
    {
        // Split makes both children or neither, so an inner node can be followed on both sides
        // without a check.
        if (node.IsLeaf())
        {
            leaves.push_back(&node);
            return;
        }
        CollectLeaves(*node.left, leaves);
        CollectLeaves(*node.right, leaves);
    }
};
} // namespace

// A width is 256 times the aspect, at most 256, plus one, and the sum picks the texture's power of
// two. Aspect 0.5 takes 128; aspect 2 would take 512 and gets 256.
TEST(TreeImposterLayout, WidthsAndRectanglesFollowTheAspectRatios)
{
    std::vector<Vector4f> rectangles;
    // 128 + 1 + 256 + 1 = 386: p = 512, and 386 - 256 = 130 is not below 512 - 386 = 126.
    EXPECT_EQ(512, TreeImposter::LayOut({0.5f, 2.0f}, rectangles));
    ASSERT_EQ(2u, rectangles.size());
    // The rectangles are shares of the summed width 386, not of 512, drawn in by one texel, 1 /
    // 512, on both sides. The second starts at 128 / 386 + 1 / 512 = 0.3336, is 0.6593 wide and so
    // ends at 0.9929, short of the right edge.
    EXPECT_FLOAT_EQ(1.0f / 512, rectangles[0].x);
    EXPECT_FLOAT_EQ(0.0f, rectangles[0].y);
    EXPECT_FLOAT_EQ(128.0f / 386 - 2.0f / 512, rectangles[0].z);
    EXPECT_FLOAT_EQ(1.0f, rectangles[0].w);
    EXPECT_FLOAT_EQ(128.0f / 386 + 1.0f / 512, rectangles[1].x);
    EXPECT_FLOAT_EQ(256.0f / 386 - 2.0f / 512, rectangles[1].z);
    // Nine of aspect 1: 2313, p = 4096, nearer to 2048, which is also the widest.
    EXPECT_EQ(2048, TreeImposter::LayOut(std::vector<float>(9, 1.0f), rectangles));
    // One of aspect 1: 257 is nearer 256 than 512.
    EXPECT_EQ(256, TreeImposter::LayOut({1.0f}, rectangles));
}

TEST_F(TreeRendererTest, ThePitchGivesTheHeightFactorAndTheSquashScale)
{
    TerrainData& data = Forest(Prefab(), {});
    TreeImposter imposter(data.GetTreeDatabase());
    // The height factor is 1 - cos(pitch): 0.134 at 30 degrees and 0.577 at 65. It isn't limited
    // to 1: at 100 degrees the cosine is -0.174 and the factor 1.174. The squash scale is held at
    // 0.1 at the low end and 1 at the high end, with 0.5 at 65.
    const struct
    {
        float pitch, height, squash;
    } kCases[] = {
        {30, 1 - std::cos(30 * kDegrees), 0.1f},
        {65, 1 - std::cos(65 * kDegrees), 0.5f},
        {90, 1.0f, 1.0f},
        // 100 degrees counts as -260.
        {100, 1 - std::cos(-260 * kDegrees), 1.0f},
        {0, 0.0f, 0.1f},
    };
    for (const auto& c : kCases)
    {
        imposter.SetLastAngles(c.pitch * kDegrees, 0.0f);
        // Both start at a value no case expects, so an output left unwritten fails the check.
        float height = -1, squash = -1;
        imposter.GetBillboardParams(height, squash);
        EXPECT_NEAR(c.height, height, 1e-5f) << c.pitch;
        EXPECT_NEAR(c.squash, squash, 1e-5f) << c.pitch;
    }
}

TEST_F(TreeRendererTest, TheImposterRendersAgainOnlyWhenTheCameraTurnsATenthOfADegree)
{
    TerrainData& data = Forest(Prefab(), {});
    TreeImposter imposter(data.GetTreeDatabase());
    ASSERT_TRUE(imposter.IsValid());
    ASSERT_NE(nullptr, imposter.GetCamera());
    EXPECT_EQ(std::string("Imposter Camera"), imposter.GetCamera()->GetGameObject().GetName());
    EXPECT_EQ(13, imposter.GetCamera()->GetGameObject().GetHideFlags());
    EXPECT_FALSE(imposter.GetCamera()->GetEnabled());
    EXPECT_EQ(std::string("Tree Imposter Texture"), imposter.GetTexture()->GetName());
    Camera& camera = Eye({0, 5, 0}, {10, 20, 0});
    EXPECT_TRUE(imposter.UpdateImposters(camera)) << "the first update";
    // Rows 1 and 2 stay within 0.05 degrees of the first update in each angle. Row 3 is 0.25 off
    // in yaw and renders. 380.25 is 20.25 after a full turn, so nothing changes, and row 5 moves
    // the pitch by 0.25. One imposter goes through all rows, so their order matters.
    const struct
    {
        Vector3f euler;
        bool renders;
    } kTurns[] = {
        {{10, 20.05f, 0}, false},
        {{10.05f, 20.05f, 0}, false},
        {{10.05f, 20.25f, 0}, true},
        {{10.05f, 380.25f, 0}, false},
        {{10.3f, 20.25f, 0}, true},
    };
    for (const auto& turn : kTurns)
    {
        Turn(camera, turn.euler);
        EXPECT_EQ(turn.renders, imposter.UpdateImposters(camera)) << turn.euler.x << " " << turn.euler.y;
    }
}

// The trees run about 819 along x and only 2 along z, so the first cut is across x, with 600 trees
// on each side. That is still over 500, and the next cuts leave four leaves of 300.
TEST_F(TreeRendererTest, TwelveHundredTreesAlongXSplitAcrossXIntoLeavesOfAtMostFiveHundred)
{
    std::vector<Vector2f> positions;
    for (int i = 0; i < 1200; ++i)
        positions.push_back({0.1f + 0.8f * float(i) / 1200.0f, 0.5f + 0.001f * float(i % 3)});
    TerrainData& data = Forest(Prefab(), positions);
    std::unique_ptr<TreeBinaryTree> root = TreeBinaryTree::Build(data.GetTreeDatabase(), {0, 0, 0}, {1024, 10, 1024}, 500);
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_EQ((Vector3f{1, 0, 0}), root->splitPlane.m_Normal);
    std::vector<const TreeBinaryTree*> leaves;
    CollectLeaves(*root, leaves);
    std::set<int> seen;
    for (const TreeBinaryTree* leaf : leaves)
    {
        EXPECT_LE(leaf->trees.size(), 500u);
        EXPECT_EQ(std::vector<int>{0}, leaf->prototypesUsed);
        seen.insert(leaf->trees.begin(), leaf->trees.end());
    }
    EXPECT_EQ(1200u, seen.size());
    EXPECT_TRUE(root->trees.empty()) << "an inner node holds no trees";
}

TEST_F(TreeRendererTest, ALeafOfOneSpotIsNeverSplitAndRefusesInsertsFromTwiceTheLimit)
{
    // All positions coincide, so no plane can part them and the leaf keeps 999 trees in spite of
    // the limit of 500.
    TerrainData& data = Forest(Prefab(), std::vector<Vector2f>(999, Vector2f{0.5f, 0.5f}));
    TreeDatabase& trees = data.GetTreeDatabase();
    std::unique_ptr<TreeBinaryTree> root = TreeBinaryTree::Build(trees, {0, 0, 0}, {1024, 10, 1024}, 500);
    EXPECT_TRUE(root->IsLeaf());
    TreeInstance tree;
    tree.position = {0.5f, 0, 0.5f};
    // Insert takes the last instance of the database, so the tree has to be appended there first.
    trees.GetInstances().push_back(tree);
    EXPECT_TRUE(TreeBinaryTree::Insert(*root, {0, 0, 0}, {1024, 10, 1024}, 500)) << "the 1000th";
    trees.GetInstances().push_back(tree);
    EXPECT_FALSE(TreeBinaryTree::Insert(*root, {0, 0, 0}, {1024, 10, 1024}, 500)) << "the 1001st";
    // The leaf took the 1000th tree because it held 999, fewer than 2 * 500, and refused the next
    // at 1000. The refused tree is in the database but not in the leaf.
    EXPECT_EQ(1000u, root->trees.size());
}

TEST_F(TreeRendererTest, SortRegionsComeFromTheCamerasSideOfTheLeaf)
{
    // The box covers 8 to 12 in x and z. Regions count from the +z side, low x to high x, so the
    // table is a plan of the leaf with the camera in each of nine fields. The height doesn't
    // count: 50 up is still region 4.
    const AABB box{{10, 0, 10}, {2, 5, 2}};
    const struct
    {
        Vector3f camera;
        int region;
    } kCases[] = {{{0, 0, 20}, 0}, {{10, 0, 20}, 1}, {{20, 0, 20}, 2}, {{0, 0, 10}, 3}, {{10, 50, 10}, 4},
                  {{20, 0, 10}, 5}, {{0, 0, 0}, 6},   {{10, 0, 0}, 7},   {{20, 0, 0}, 8}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.region, TreeBinaryTree::SortRegion(box, c.camera)) << c.camera.x << " " << c.camera.z;
}

TEST_F(TreeRendererTest, DistancesAndTheCrossFadeFollowTheSettings)
{
    TerrainData& data = Forest(Prefab(), {{0.5f, 0.5f}});
    TreeRenderer renderer(data.GetTreeDatabase(), {0, 0, 0}, -1);
    Camera& camera = Eye({512, 5, 100});
    // Billboards start at the smaller of both distances, and the cross-fade is cut to what lies
    // between start and tree distance, never below 0. With 50, 52 and 5 the fade gets 2, so meshes
    // reach to 52 and the squared limit is 2704. A fade of -3 counts as 0, which leaves 50 * 50 =
    // 2500.
    const struct
    {
        float billboard, tree, crossFade;
        float start, fade, meshLimit;
    } kCases[] = {
        {50, 40, 5, 40, 0, 1600},
        {50, 5000, -3, 50, 0, 2500},
        {50, 5000, 5, 50, 5, 3025},
        {50, 52, 5, 50, 2, 2704},
    };
    for (const auto& c : kCases)
    {
        renderer.Render(camera, {}, c.billboard, c.tree, c.crossFade, 50, 0);
        EXPECT_FLOAT_EQ(c.start, renderer.GetBillboardStart()) << c.tree << " " << c.crossFade;
        EXPECT_FLOAT_EQ(c.fade, renderer.GetCrossFadeLength()) << c.tree << " " << c.crossFade;
        EXPECT_FLOAT_EQ(c.meshLimit, renderer.GetSquaredMeshLimit()) << c.tree << " " << c.crossFade;
        EXPECT_FLOAT_EQ(c.tree * c.tree, renderer.GetSquaredTreeDistance());
    }
}

TEST_F(TreeRendererTest, AHalfFadedTreeIsSquashedByHalfAndCastsNoShadows)
{
    // Billboards from 50, a cross-fade of 10: trees at 50 (full mesh) and at 55 (half).
    TerrainData& data = Forest(Prefab(), {{0.5f, 50.0f / 1024}, {0.5f, 55.0f / 1024}});
    TreeRenderer renderer(data.GetTreeDatabase(), {0, 0, 0}, 2);
    // Distances run across the ground only. With the camera's height of 5 counted in, the first
    // tree would be sqrt(50 * 50 + 5 * 5) = 50.25 away and already fading, and its squash wouldn't
    // be exactly 1.
    Camera& camera = Eye({512, 5, 0});
    renderer.Render(camera, {}, 50, 5000, 10, 50, 3);
    // The mesh fades from 1 at the billboard start to 0 at the end of the cross-fade: 1 - (55 -
    // 50) / 10 = 0.5.
    EXPECT_FLOAT_EQ(1.0f, renderer.FadeAt(50.0f));
    EXPECT_FLOAT_EQ(0.5f, renderer.FadeAt(55.0f));
    ASSERT_EQ(2u, renderer.MeshTrees().size());
    const struct
    {
        int tree;
        float squash;
        bool shadows;
    } kTrees[] = {{0, 1.0f, true}, {1, 0.52f, false}};
    // At half fade the squash is 0.52, not 0.5, and the tree neither casts nor receives shadows.
    for (const auto& t : kTrees)
    {
        const std::pair<int, int>& range = renderer.GetTreeRenderers(t.tree);
        ASSERT_EQ(1, range.second);
        TreeMeshIntermediateRenderer& mesh = *renderer.GetRenderer(range.first);
        ASSERT_NE(nullptr, mesh.GetCustomProperties());
        const float* squash = mesh.GetCustomProperties()->GetFloat(FastPropertyName("_SquashAmount"));
        ASSERT_NE(nullptr, squash);
        EXPECT_FLOAT_EQ(t.squash, *squash) << t.tree;
        EXPECT_EQ(t.shadows, mesh.GetCastShadows()) << t.tree;
        EXPECT_EQ(t.shadows, mesh.GetReceiveShadows()) << t.tree;
        EXPECT_EQ(3, mesh.GetLayer());
        EXPECT_EQ(254, mesh.GetLightmapIndexInt()) << "lightmapped terrains mark their trees";
        // No wind zones: no lean and no sway.
        const float* bend = mesh.GetCustomProperties()->GetMatrix(FastPropertyName("_TerrainEngineBendTree"));
        ASSERT_NE(nullptr, bend);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(i % 5 == 0 ? 1.0f : 0.0f, bend[i]);
    }
}

TEST_F(TreeRendererTest, TwoLightsLeaveTheOtherTwoLightColoursBlack)
{
    TerrainData& data = Forest(Prefab(), {{0.5f, 0.5f}});
    TreeRenderer renderer(data.GetTreeDatabase(), {0, 0, 0}, -1);
    std::vector<Light*> lights;
    // The shaders get colour times intensity, alpha included and without a limit of 1: 2.0 turns
    // (1, 0.5, 0.25, 1) into (2, 1, 0.5, 2).
    for (float intensity : {0.5f, 2.0f})
    {
        Light& light = Add<Light>(MakeObject("Sun", {0, 0, 0}));
        light.SetColor({1.0f, 0.5f, 0.25f, 1.0f});
        light.SetIntensity(intensity);
        lights.push_back(&light);
    }
    // Stands for a leftover of an earlier frame: Render has to overwrite the colours of unused
    // lights, not just skip them.
    Vexil::GetGlobalProperties()->SetVectorXYZW(FastPropertyName("_TerrainTreeLightColors3"), 9, 9, 9, 9);
    renderer.Render(Eye({512, 5, 100}), lights, 50, 5000, 5, 50, 0);
    const struct
    {
        const char* name;
        Vector4f value;
    } kColours[] = {{"_TerrainTreeLightColors0", {0.5f, 0.25f, 0.125f, 0.5f}},
                    {"_TerrainTreeLightColors1", {2.0f, 1.0f, 0.5f, 2.0f}},
                    {"_TerrainTreeLightColors2", {0, 0, 0, 0}},
                    {"_TerrainTreeLightColors3", {0, 0, 0, 0}}};
    for (const auto& c : kColours)
    {
        const Vector4f v = GlobalVector(c.name);
        EXPECT_EQ(c.value, v) << c.name;
    }
    // A light along +z shines towards -z: the shaders get the direction to the light.
    const Vector4f direction = GlobalVector("_TerrainTreeLightDirections0");
    EXPECT_EQ((Vector4f{0, 0, -1, 0}), direction);
}

TEST_F(TreeRendererTest, ATreeGetsOneRendererPerSubMeshItsMaterialsCover)
{
    // Three materials but two sub-meshes: the smaller number counts, so each tree has two
    // renderers, and the second tree's start at index 2.
    TerrainData& data = Forest(Prefab(3, 2), {{0.5f, 0.5f}, {0.5f, 0.9f}});
    TreeRenderer renderer(data.GetTreeDatabase(), {0, 0, 0}, -1);
    EXPECT_EQ(2, renderer.GetTreeRenderers(0).second);
    EXPECT_EQ((std::pair<int, int>{2, 2}), renderer.GetTreeRenderers(1));
    EXPECT_EQ(1u, renderer.GetPageCount()) << "four renderers fit one 8192-byte page";
    // Handed to the camera's cull only while they are mesh trees.
    Camera& camera = Eye({512, 5, 500});
    renderer.Render(camera, {}, 50, 5000, 5, 50, 0);
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    // Fills both lists in step, so a node and its bounds share an index. Two entries are one tree
    // with its two sub-meshes.
    renderer.CollectTreeRenderers(nodes, bounds);
    EXPECT_EQ(2u, nodes.size()) << "the tree 12 ahead is a mesh, the one 421 ahead a billboard";
    ASSERT_EQ(nodes.size(), bounds.size());
    EXPECT_FLOAT_EQ(512.0f, bounds[0].m_Center.x);
}

TEST_F(TreeRendererTest, AFarTreeOutsideTheViewStaysAMeshAndBatchesFollowTheCamera)
{
    // A leaf of trees far ahead and one far behind the camera, which looks along +z.
    std::vector<Vector2f> positions;
    // The rows lie at z 921.6 and 102.4, 819 apart, but are only 408 wide, so the cut goes across
    // z and each row is a leaf of 300.
    for (int i = 0; i < 600; ++i)
        positions.push_back({0.3f + 0.4f * float(i % 300) / 300.0f, i < 300 ? 0.9f : 0.1f});
    TerrainData& data = Forest(Prefab(), positions);
    TreeRenderer renderer(data.GetTreeDatabase(), {0, 0, 0}, -1);
    Camera& camera = Eye({512, 5, 512});
    renderer.Render(camera, {}, 50, 5000, 0, 50, 0);
    // The trees behind are outside the view: mesh trees; those ahead are one batch.
    EXPECT_EQ(300u, renderer.MeshTrees().size());
    ASSERT_EQ(1u, renderer.LeafList().size());
    // The reference is to the node, not to the list entry, so it stays good while later frames
    // refill the list.
    TreeBinaryTree& ahead = *renderer.LeafList()[0];
    ASSERT_NE(nullptr, ahead.batch);
    EXPECT_EQ(7, ahead.sortedRegion) << "the camera is on the leaf's near side in z";
    const Mesh* batch = ahead.batch;
    EXPECT_EQ(300u * 4u, batch->GetVertexCount());
    // Standing still keeps the batch and its order; a step to the side re-indexes it once.
    renderer.Render(camera, {}, 50, 5000, 0, 50, 0);
    EXPECT_EQ(batch, ahead.batch);
    // From x 900 the camera is past the leaf's edge at about 716 and still on its near side in z,
    // which is column 2 and row 6, so region 8. The turn by -30 makes it look back towards the
    // leaf.
    Move(camera, {900, 5, 512});
    Turn(camera, {0, -30, 0});
    renderer.Render(camera, {}, 50, 5000, 0, 50, 0);
    // The same mesh object: only its indices are written anew.
    EXPECT_EQ(batch, ahead.batch);
    EXPECT_EQ(8, ahead.sortedRegion);
    // Turned away, the leaf is not drawn as a batch and loses its mesh in that frame.
    Turn(camera, {0, 180, 0});
    renderer.Render(camera, {}, 50, 5000, 0, 50, 0);
    EXPECT_EQ(nullptr, ahead.batch);
    EXPECT_EQ(TreeBinaryTree::kNoMesh, ahead.batchState);
}

TEST_F(TreeRendererTest, TheNearBillboardMeshHoldsAtMostSixteenThousandTreesLeavingOutTheFarthest)
{
    // Trees 100 to 110 ahead in a wide leaf-spanning box (half width 60): every leaf lies within
    // the mesh distance of 60, every tree beyond it, so all of them are near billboards.
    std::vector<Vector2f> positions;
    for (int i = 0; i < 16500; ++i)
        positions.push_back({(512.0f - 20.0f + 40.0f * float(i % 165) / 165.0f) / 1024.0f, (100.0f + 10.0f * float(i / 165) / 100.0f) / 1024.0f});
    // A half width of 60 lets a leaf's box reach 60 nearer than its trees: even trees at 109.9
    // give a box from 49.9, still below 60, so no leaf becomes a batch.
    TerrainData& data = Forest(Prefab(1, 1, 60.0f), positions);
    TreeRenderer renderer(data.GetTreeDatabase(), {0, 0, 0}, -1);
    Camera& camera = Eye({512, 5, 0});
    renderer.Render(camera, {}, 60, 5000, 0, 50, 0);
    ASSERT_TRUE(renderer.LeafList().empty());
    // 16,383 quads: a mesh takes at most 65,535 vertices.
    ASSERT_EQ(16383u, renderer.GetLastBillboards().size());
    ASSERT_NE(nullptr, renderer.GetNearBillboardMesh());
    EXPECT_EQ(16383u * 4u, renderer.GetNearBillboardMesh()->GetVertexCount());
    // The 117 left out are the farthest: the nearest one kept is no farther than any dropped.
    float farthestKept = 0.0f;
    std::set<int> kept(renderer.GetLastBillboards().begin(), renderer.GetLastBillboards().end());
    // The renderer leaves each tree's distance in the database. Equal distances may fall on either
    // side of the cut, which is why the check below allows them.
    const std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    for (int index : kept)
        farthestKept = std::max(farthestKept, trees[size_t(index)].temporaryDistance);
    for (int i = 0; i < int(trees.size()); ++i)
        if (kept.count(i) == 0)
            EXPECT_GE(trees[size_t(i)].temporaryDistance, farthestKept) << i;
}
