// Terrains drawn through the camera's cull on the device, read back pixel by pixel: one layer
// fills the terrain's area in its colour, far patches show the base map, linked terrains close
// their seam; and the renderer sets each camera keeps, the changes applied at the next cull,
// the active terrain and the device going away. The drawing suite also runs on the ES 2.0
// device.
#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/DetailRenderer.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TreeRenderer.h"
#include "Terrain/TerrainRenderer.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/ScriptMapper.h"
#include "Foundation/Math/Color.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/Texture2D.h"

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
const int kView = 64;
typedef std::array<int, 3> Color3;
const Color3 kLayerColor{200, 120, 40};

Color3 PixelAt(int x, int y)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba));
    return {rgba[0], rgba[1], rgba[2]};
}

bool Near(const Color3& a, const Color3& b, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

std::string Text(const Color3& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

class TerrainDrawTest : public HeadlessDeviceSuite<TerrainTest, kView>
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        Vexil::InitializeShaderSystem();
        GetRenderManager().SetWindowRect({0, 0, float(kView), float(kView)});
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle colors[1] = {device.GetBackBufferColorSurface()};
        device.SetRenderTargets(1, colors, device.GetBackBufferDepthSurface(), 0, 0);
        device.SetViewport(0, 0, kView, kView);
    }
    void TearDown() override
    {
        for (auto& instance : m_Instances)
            instance->OnDisable();
        m_Instances.clear();
        TerrainTest::TearDown();
        Vexil::CleanupShaderSystem();
    }

    // A shader of one unlit pass, four splat slots and the base map; `dependencies` names others.
    static Shader& MakeShader(const std::string& name, const std::string& pass, const std::string& dependencies = "")
    {
        const std::string text = "Shader \"" + name +
                                 "\" { Properties { _Control (\"C\", 2D) = \"red\" {} _Splat0 (\"L0\", 2D) = \"white\" {} "
                                 "_Splat1 (\"L1\", 2D) = \"white\" {} _Splat2 (\"L2\", 2D) = \"white\" {} _Splat3 (\"L3\", 2D) = \"white\" {} "
                                 "_MainTex (\"B\", 2D) = \"white\" {} } SubShader { Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry-100\" } "
                                 "Pass { Tags { \"LightMode\" = \"Always\" } Cull Off " +
                                 pass + " } } " + dependencies + " }";
        Material* holder = Material::CreateWithShaderText(text, 0);
        EXPECT_NE(nullptr, holder);
        return *holder->GetShader();
    }
    // The template: its first pass draws layer 0 (or one constant colour), the base map shader
    // draws the base map.
    static Material& Template(const char* firstPass = "SetTexture [_Splat0] { combine texture }")
    {
        static int serial = 0;
        const std::string suffix = std::to_string(++serial);
        Shader& add = MakeShader("Test/TerrainAdd" + suffix, "Blend One One SetTexture [_Splat0] { combine texture }");
        Shader& base = MakeShader("Test/TerrainBase" + suffix, "SetTexture [_MainTex] { combine texture }");
        Shader& first = MakeShader("Test/TerrainFirst" + suffix, firstPass,
                                   "Dependency \"AddPassShader\" = \"Test/TerrainAdd" + suffix + "\" Dependency \"BaseMapShader\" = \"Test/TerrainBase" +
                                       suffix + "\"");
        first.GetDependencies().push_back(PPtr<Shader>(&add));
        first.GetDependencies().push_back(PPtr<Shader>(&base));
        first.SetBaked(true);
        return *Material::CreateMaterial(&first, 0);
    }
    // A terrain data of one layer in the colour; heights from `height(x, z)` in [0, 1].
    static TerrainData& LayerData(int resolution, const Vector3f& size, float (*height)(int, int) = nullptr)
    {
        TerrainData& data = MakeTerrainData(resolution, size);
        if (height != nullptr)
        {
            std::vector<float> heights(size_t(resolution * resolution));
            for (int z = 0; z < resolution; ++z)
                for (int x = 0; x < resolution; ++x)
                    heights[size_t(x + z * resolution)] = height(x, z);
            // The block's rows run along x.
            data.GetHeightmap().SetHeights(0, 0, resolution, resolution, heights.data(), false);
        }
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        std::vector<ColorRGBA32> pixels(16, ColorRGBA32{uint8_t(kLayerColor[0]), uint8_t(kLayerColor[1]), uint8_t(kLayerColor[2]), 255});
        texture->SetPixels32(0, pixels.data(), 16);
        texture->Apply(false, false);
        SplatDatabase& splats = data.GetSplatDatabase();
        splats.SetAlphamapResolution(16);
        splats.SetBaseMapResolution(16);
        std::vector<SplatPrototype> layers(1);
        layers[0].texture = PPtr<Texture2D>(texture);
        layers[0].tileSize = {4.0f, 4.0f};
        splats.SetSplatPrototypes(layers);
        return data;
    }
    TerrainInstance& Place(const char* name, TerrainData* data, const Vector3f& position, Material* materialTemplate)
    {
        GameObject& gameObject = MakeObject(name, position);
        m_Instances.push_back(std::make_unique<TerrainInstance>(&gameObject));
        TerrainInstance& instance = *m_Instances.back();
        instance.SetTerrainData(PPtr<TerrainData>(data));
        instance.SetMaterialTemplate(PPtr<Material>(materialTemplate));
        instance.OnEnable();
        return instance;
    }
    // A camera 10 above the origin looking straight down, clearing to black.
    static Camera& TopCamera(const char* name = "Top")
    {
        GameObject& gameObject = MakeObject(name, {0, 10, 0});
        gameObject.GetComponent<Transform>()->SetLocalEulerAngles({90, 0, 0});
        Camera& camera = Add<Camera>(gameObject);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor({0, 0, 0, 1});
        return camera;
    }
    static void Frame()
    {
        GetTimeManager().Update();
        GetRenderManager().RenderFrame();
    }
    // Pixels of the view that show the background.
    static int BackgroundPixels()
    {
        int count = 0;
        for (int y = 0; y < kView; ++y)
            for (int x = 0; x < kView; ++x)
                count += Near(PixelAt(x, y), {0, 0, 0}, 2);
        return count;
    }

    // The script mapper with the engine's shaders of these files, as the data builder lists them.
    static void MapEngineShaders(std::initializer_list<const char*> files)
    {
        auto* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, mapper);
        for (const char* file : files)
        {
            std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + "/Builtin/" + file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_TRUE(in) << file;
            Shader* shader = Material::CreateWithShaderText(text.str(), 0)->GetShader();
            mapper->AddShader(PPtr<Shader>(shader), shader->GetName());
        }
    }
    // A white 4 x 4 texture.
    static Texture2D& WhiteTexture()
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        std::vector<ColorRGBA32> pixels(16, ColorRGBA32{255, 255, 255, 255});
        texture->SetPixels32(0, pixels.data(), 16);
        texture->Apply(false, false);
        return *texture;
    }
    // An object of one material (its main texture white) and a flat square of side 2 just above
    // its origin.
    static GameObject& FlatTuft()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const Vector3f positions[4] = {{-1, 0.05f, -1}, {1, 0.05f, -1}, {1, 0.05f, 1}, {-1, 0.05f, 1}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int32_t triangles[6] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetUv(0, uvs, 4);
        EXPECT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
        Material* material =
            Material::CreateWithShaderText("Shader \"Test/Textured\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { } } }", 0);
        material->SetTexture(FastPropertyName("_MainTex"), &WhiteTexture());
        static const char* const kTuft[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& tuft = CreateGameObject("Tuft", kTuft);
        tuft.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        Renderer& renderer = *tuft.GetComponent<Renderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material), 0);
        return tuft;
    }

    std::vector<std::unique_ptr<TerrainInstance>> m_Instances;
};

// A terrain 8 x 8 wide around the origin spans pixels 10 to 54 of the top camera's view.
void ExpectTerrainArea(const Color3& inside, const std::string& what)
{
    for (int y = 14; y <= 50; y += 6)
        for (int x = 14; x <= 50; x += 6)
        {
            const Color3 c = PixelAt(x, y);
            EXPECT_TRUE(Near(inside, c, 2)) << what << " at " << x << "," << y << ": " << Text(c);
        }
    for (const std::array<int, 2> p : {std::array<int, 2>{3, 32}, {60, 32}, {32, 3}, {32, 60}})
        EXPECT_TRUE(Near({0, 0, 0}, PixelAt(p[0], p[1]), 2)) << "background at " << p[0] << "," << p[1];
}
} // namespace

TEST_F(TerrainDrawTest, AOneLayerTerrainFillsItsAreaInTheLayersColour)
{
    SCOPED_TRACE("OpenGL ES " + std::to_string(HeadlessDeviceAPILevel()));
    Place("Hill", &LayerData(33, {8, 1, 8}), {-4, 0, -4}, &Template());
    TopCamera();
    Frame();
    ExpectTerrainArea(kLayerColor, "the layer");
    // Drawn again from the buffers it kept.
    Frame();
    ExpectTerrainArea(kLayerColor, "the layer, second frame");
}

TEST_F(TerrainDrawTest, FarPatchesShowTheBaseMapUnlessOnlyTheHeightmapIsDrawn)
{
    SCOPED_TRACE("OpenGL ES " + std::to_string(HeadlessDeviceAPILevel()));
    // Near patches would draw green; none is near within a base-map distance of 0.
    TerrainInstance& terrain = Place("Hill", &LayerData(33, {8, 1, 8}), {-4, 0, -4}, &Template("SetTexture [_Splat0] { constantColor (0, 1, 0, 1) combine constant }"));
    terrain.SetBasemapDistance(0.0f);
    TopCamera();
    Frame();
    // The base map of one layer is that layer's colour.
    ExpectTerrainArea(kLayerColor, "the base map");
    // The heightmap alone draws every patch with the splat passes.
    terrain.SetEditorRenderFlags(TerrainInstance::kRenderHeightmap);
    Frame();
    ExpectTerrainArea({0, 255, 0}, "the splat pass");
    // Without the heightmap flag nothing is drawn.
    terrain.SetEditorRenderFlags(TerrainInstance::kRenderTrees | TerrainInstance::kRenderDetails);
    Frame();
    EXPECT_EQ(kView * kView, BackgroundPixels());
}

namespace
{
// Ridges along x: odd rows high, even rows low. A patch drawn at half resolution sees only the
// low rows, so a full-resolution edge beside it leaves open slits unless it is stitched.
float Ridges(int, int z)
{
    return (z % 2) != 0 ? 1.0f : 0.0f;
}
} // namespace

TEST_F(TerrainDrawTest, LinkedTerrainsShowNoBackgroundAlongTheirSeam)
{
    SCOPED_TRACE("OpenGL ES " + std::to_string(HeadlessDeviceAPILevel()));
    Material& material = Template();
    // Left fully refined, right one coarse patch; the view sees only terrain, the seam at x = 0.
    TerrainInstance& left = Place("Left", &LayerData(33, {8, 1, 16}, &Ridges), {-8, 0, -8}, &material);
    TerrainInstance& right = Place("Right", &LayerData(33, {8, 1, 16}, &Ridges), {0, 0, -8}, &material);
    left.SetHeightmapPixelError(0.0001f);
    right.SetHeightmapMaximumLOD(1);
    Camera& camera = TopCamera();
    camera.GetComponent<Transform>()->SetPosition({1.5f, 2.5f, 0});
    camera.GetComponent<Transform>()->SetLocalEulerAngles({60, -90, 0});
    Frame();
    const int unlinked = BackgroundPixels();
    EXPECT_GT(unlinked, 0) << "the unstitched seam shows slits";

    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    Frame();
    EXPECT_EQ(0, BackgroundPixels()) << "unlinked " << unlinked;
}

TEST_F(TerrainDrawTest, AnUnloadedDeviceGetsItsBuffersBackAndTheNextFrameRebuildsThem)
{
    TerrainInstance& terrain = Place("Hill", &LayerData(33, {8, 1, 8}), {-4, 0, -4}, &Template());
    TopCamera();
    Frame();
    ASSERT_EQ(1u, terrain.GetRendererSets().size());
    TerrainRenderer& renderer = *terrain.GetRendererSets()[0].terrain;
    GetTerrainInterface()->UnloadTerrainsFromGfxDevice();
    EXPECT_EQ(0, renderer.GetFreeBufferCount());
    for (const TerrainPatchNode& node : renderer.GetNodes())
    {
        EXPECT_EQ(nullptr, node.vbo);
        EXPECT_EQ(kPatchRebuildVertices | kPatchRebuildIndices, node.flags & (kPatchRebuildVertices | kPatchRebuildIndices));
    }
    Frame();
    ExpectTerrainArea(kLayerColor, "after the unload");
}

TEST_F(TerrainDrawTest, RendererSetsLiveAHundredFramesAfterTheirLastUseAndGoWithAMove)
{
    TerrainData& data = LayerData(33, {8, 1, 8});
    TerrainInstance& terrain = Place("Hill", &data, {-4, 0, -4}, &Template());
    Camera& keeps = TopCamera("Keeps");
    Camera& stops = TopCamera("Stops");
    Frame();
    ASSERT_EQ(2u, terrain.GetRendererSets().size());
    // "Stops" draws no more; "Keeps" culls the terrain every frame.
    stops.SetEnabled(false);
    for (int frame = 1; frame <= 100; ++frame)
        Frame();
    EXPECT_EQ(2u, terrain.GetRendererSets().size()) << "100 frames after its last use";
    Frame();
    ASSERT_EQ(1u, terrain.GetRendererSets().size()) << "at 101";
    EXPECT_EQ(keeps.GetInstanceID(), terrain.GetRendererSets()[0].camera.GetInstanceID());

    // Other data changes nothing until the sets are flushed; a move flushes them.
    TerrainData& other = LayerData(65, {8, 1, 8});
    terrain.SetTerrainData(PPtr<TerrainData>(&other));
    Frame();
    EXPECT_EQ(&data, terrain.GetRendererSets()[0].terrain->GetTerrainData());
    terrain.GetGameObject()->GetComponent<Transform>()->SetPosition({-4, 0.001f, -4});
    Frame();
    ASSERT_EQ(1u, terrain.GetRendererSets().size());
    EXPECT_EQ(&other, terrain.GetRendererSets()[0].terrain->GetTerrainData());
    EXPECT_FLOAT_EQ(0.001f, terrain.GetRendererSets()[0].terrain->GetPosition().y);
    // A camera that does not see the terrain's layer makes no set.
    terrain.FlushRenderers();
    keeps.SetCullingMask(~1u);
    Frame();
    EXPECT_TRUE(terrain.GetRendererSets().empty());
}

TEST_F(TerrainDrawTest, ChangesWaitForTheNextCullAndAFlushOfEverythingActsAtOnce)
{
    TerrainData& data = LayerData(33, {8, 1, 8});
    TerrainInstance& terrain = Place("Hill", &data, {-4, 0, -4}, &Template());
    TopCamera();
    Frame();
    ASSERT_EQ(1u, terrain.GetRendererSets().size());
    TerrainRenderer& renderer = *terrain.GetRendererSets()[0].terrain;
    ASSERT_EQ(1, renderer.GetLevels());

    // The heightmap grows to 65 x 65 (two levels): the renderer learns it at the next cull.
    data.GetHeightmap().SetResolution(65);
    data.GetHeightmap().SetSize({8, 1, 8});
    terrain.OnTerrainChanged(TerrainData::kHeightmapChanged);
    EXPECT_EQ(TerrainData::kHeightmapChanged, terrain.GetPendingChangeFlags());
    EXPECT_EQ(1, renderer.GetLevels());
    Frame();
    EXPECT_EQ(0, terrain.GetPendingChangeFlags());
    EXPECT_EQ(2, renderer.GetLevels());
    ExpectTerrainArea(kLayerColor, "after the reload");

    // A delayed edit's patches get their error back at the next cull.
    const float one = 1.0f;
    data.GetHeightmap().SetHeights(0, 0, 1, 1, &one, true);
    terrain.OnTerrainChanged(TerrainData::kHeightmapChangedDelayedLOD);
    Frame();
    EXPECT_EQ(0, terrain.GetPendingChangeFlags());

    terrain.OnTerrainChanged(TerrainData::kFlushEverything | TerrainData::kHeightmapChanged);
    EXPECT_TRUE(terrain.GetRendererSets().empty());
    EXPECT_EQ(0, terrain.GetPendingChangeFlags());
}

TEST_F(TerrainDrawTest, TheActiveTerrainIsTheLastEnabledAndNoneOnceItIsDisabled)
{
    TerrainData& data = LayerData(33, {8, 1, 8});
    TerrainInstance& a = Place("A", &data, {0, 0, 0}, nullptr);
    TerrainInstance& b = Place("B", &data, {8, 0, 0}, nullptr);
    TerrainManager& manager = *GetTerrainManager();
    EXPECT_EQ(&b, manager.GetActiveTerrain());
    EXPECT_EQ((std::vector<TerrainInstance*>{&a, &b}), manager.GetActiveTerrains());
    EXPECT_TRUE(data.HasUser(b.GetGameObject()));
    b.OnDisable();
    EXPECT_EQ(nullptr, manager.GetActiveTerrain());
    EXPECT_EQ((std::vector<TerrainInstance*>{&a}), manager.GetActiveTerrains());
    EXPECT_FALSE(data.HasUser(b.GetGameObject()));
    // Enabling again appends once and makes it active.
    a.OnEnable();
    EXPECT_EQ(&a, manager.GetActiveTerrain());
    EXPECT_EQ(1u, manager.GetActiveTerrains().size());
}

TEST_F(TerrainDrawTest, ATerrainGoingAwayIsUnlinkedFromItsNeighbours)
{
    Material& material = Template();
    TerrainInstance& left = Place("Left", &LayerData(33, {4, 1, 8}), {-4, 0, -4}, &material);
    auto right = std::make_unique<TerrainInstance>(&MakeObject("Right", {0, 0, -4}));
    right->SetTerrainData(PPtr<TerrainData>(&LayerData(33, {4, 1, 8})));
    right->SetMaterialTemplate(PPtr<Material>(&material));
    right->OnEnable();
    left.SetNeighbors(nullptr, nullptr, right.get(), nullptr);
    right->SetNeighbors(&left, nullptr, nullptr, nullptr);
    TopCamera();
    Frame();
    EXPECT_TRUE(GetTerrainManager()->IsLiveInstance(right.get()));
    right->OnDisable();
    const TerrainInstance* gone = right.get();
    right.reset();
    EXPECT_EQ(nullptr, left.GetRightNeighbor());
    EXPECT_FALSE(GetTerrainManager()->IsLiveInstance(gone));
    // The next cull reads only live neighbours.
    Frame();
}

TEST_F(TerrainDrawTest, AnInstanceWhoseScriptComponentIsGoneIsFreedAtTheNextCull)
{
    // A script member used after the component's destruction makes an instance that no
    // destruction of the component frees; the manager frees it once its owner is gone.
    GameObject& owner = MakeObject("Owner", {0, 0, 0});
    Component* behaviour = AddComponent(owner, TerrainChangeRecorder::kClassID);
    TerrainInstance* orphan = new TerrainInstance(&owner);
    orphan->SetOwner(PPtr<Object>(behaviour));
    orphan->SetTerrainData(PPtr<TerrainData>(&LayerData(33, {8, 1, 8})));
    orphan->OnEnable();
    TopCamera();
    Frame();
    EXPECT_TRUE(GetTerrainManager()->IsLiveInstance(orphan));
    DestroyObjectWithChecks(behaviour, false);
    Frame();
    EXPECT_FALSE(GetTerrainManager()->IsLiveInstance(orphan));
    EXPECT_TRUE(GetTerrainManager()->GetActiveTerrains().empty());
}

TEST_F(TerrainDrawTest, GrassCoversItsPatchAndNotTheNext)
{
    SCOPED_TRACE("OpenGL ES " + std::to_string(HeadlessDeviceAPILevel()));
    MapEngineShaders({"TerrainDetail-BillboardWaving.shader", "TerrainDetail-Vertexlit.shader", "TerrainDetail-Waving.shader"});
    TerrainData& data = LayerData(33, {8, 1, 8});
    // 2 x 2 patches of 8 x 8 cells half a unit wide; every cell of patch (0, 0) holds one tuft
    // lying on the ground (wider than a cell in every direction it turns).
    DetailDatabase& details = data.GetDetailDatabase();
    details.SetDetailResolution(16, 8);
    // Still air: the tufts keep their place and colour.
    details.SetWavingGrassAmount(0.0f);
    DetailPrototype tuft;
    tuft.prototype = PPtr<GameObject>(&FlatTuft());
    tuft.usePrototypeMesh = 1;
    tuft.renderMode = DetailRenderer::kWavingMode;
    tuft.minWidth = tuft.maxWidth = tuft.minHeight = tuft.maxHeight = 1.0f;
    tuft.healthyColor = tuft.dryColor = ColorRGBAf{0.1f, 0.9f, 0.2f, 1.0f};
    details.SetDetailPrototypes({tuft});
    std::vector<int> ones(64, 1);
    details.SetLayers(0, 0, 8, 8, 0, ones.data());
    Place("Hill", &data, {-4, 0, -4}, &Template());
    TopCamera();
    Frame();
    EXPECT_FALSE(LoggedError("Unable to find shaders used for the terrain engine"));
    const Color3 grass{26, 230, 51};
    // The view's pixels 10 to 32 hold patch (0, 0) on both axes; each tuft reaches at most 1.5
    // units (8 pixels) past its patch.
    for (int y = 12; y <= 30; y += 3)
        for (int x = 12; x <= 30; x += 3)
            EXPECT_TRUE(Near(grass, PixelAt(x, y), 3)) << x << "," << y << ": " << Text(PixelAt(x, y));
    for (int y = 12; y <= 52; y += 4)
        for (int x = 42; x <= 52; x += 4)
        {
            EXPECT_TRUE(Near(kLayerColor, PixelAt(x, y), 2)) << x << "," << y << ": " << Text(PixelAt(x, y));
            EXPECT_TRUE(Near(kLayerColor, PixelAt(y, x), 2)) << y << "," << x << ": " << Text(PixelAt(y, x));
        }
    SetManagerInContext(kScriptMapperIndex, nullptr);
}

TEST_F(TerrainDrawTest, ANearTreeShowsItsMeshAndFarOffItsBillboardInTheImpostersColours)
{
    SCOPED_TRACE("OpenGL ES " + std::to_string(HeadlessDeviceAPILevel()));
    MapEngineShaders({"TerrainTree-Billboard.shader", "TerrainTree-SoftOcclusion.shader", "TerrainTree-SoftOcclusionRendertex.shader"});
    // A tree of one upright quad 4 wide and 8 tall, its material's colour over a white texture.
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f positions[4] = {{-2, 0, 0}, {2, 0, 0}, {2, 8, 0}, {-2, 8, 0}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 4);
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
    mesh->RecalculateBounds();
    Shader* bark = GetScriptMapper()->FindShader("Nature/Soft Occlusion");
    ASSERT_NE(nullptr, bark);
    ASSERT_NE(nullptr, bark->GetDependency("BillboardShader"));
    Material* material = Material::CreateMaterial(bark, 0);
    const Color3 treeColor{200, 40, 160};
    material->SetColor(FastPropertyName("_Color"), {200 / 255.0f, 40 / 255.0f, 160 / 255.0f, 1});
    material->SetTexture(FastPropertyName("_MainTex"), &WhiteTexture());
    static const char* const kTree[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& prefab = CreateGameObject("Poplar", kTree);
    prefab.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    prefab.GetComponent<Renderer>()->SetMaterialCount(1);
    prefab.GetComponent<Renderer>()->SetMaterial(PPtr<Material>(material), 0);
    prefab.SetActive(false);

    // One tree in the middle of a 128 x 128 terrain; billboards from 20 on, no cross-fade.
    TerrainData& data = LayerData(33, {128, 1, 128});
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&prefab);
    data.GetTreeDatabase().SetTreePrototypes({prototype});
    TreeInstance tree;
    tree.position = {0.5f, 0, 0.5f};
    data.GetTreeDatabase().SetTreeInstances({tree});
    TerrainInstance& terrain = Place("Hill", &data, {-64, 0, -64}, &Template());
    terrain.SetTreeBillboardDistance(20);
    terrain.SetTreeCrossFadeLength(0);
    GameObject& eye = MakeObject("Eye", {0, 4, -10});
    Camera& camera = Add<Camera>(eye);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    const struct
    {
        float distance;
        bool mesh;
        int tolerance;
    } kViews[] = {{10, true, 2}, {30, false, 12}};
    for (const auto& view : kViews)
    {
        eye.GetComponent<Transform>()->SetPosition({0, 4, -view.distance});
        Frame();
        const TreeRenderer* renderer = terrain.GetRendererSets().at(0).trees;
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(view.mesh ? 1u : 0u, renderer->MeshTrees().size()) << view.distance;
        EXPECT_EQ(view.mesh ? 0u : 1u, renderer->GetLastBillboards().size() + renderer->LeafList().size()) << view.distance;
        // The tree fills the middle of the view; beside it, above the ground, the background.
        const Color3 middle = PixelAt(kView / 2, kView / 2 + 2);
        EXPECT_TRUE(Near(treeColor, middle, view.tolerance)) << view.distance << ": " << Text(middle);
        EXPECT_TRUE(Near({0, 0, 0}, PixelAt(kView / 2 + 20, kView / 2 + 12), 2)) << view.distance;
    }
    SetManagerInContext(kScriptMapperIndex, nullptr);
}
