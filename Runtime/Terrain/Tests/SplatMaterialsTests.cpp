/*
 * Checks how SplatMaterials turns a terrain's texture layers into materials: one per group of four
 * layers, plus one that draws the base map. The first test takes the shaders from a template
 * material, the second finds none and looks at the log, and the third registers two shader files
 * with the script mapper so that they are found by name. Where passes are built, layers go into
 * the terrain's splat database first, GetMaterials then returns the array of passes, and the tests
 * compare each pass's shader, queue, textures and tiling with values worked out by hand.
 */
#include "TestSupport/HeadlessDevice.h"
#include "TerrainTestSupport.h"

#include "Terrain/SplatMaterials.h"

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"

#include <fstream>
#include <sstream>

namespace
{
class SplatMaterialsTest : public HeadlessDeviceSuite<TerrainTest, 32>
{
public:

protected:
    // Inside the fixture this name hides the global class Texture, so a test that needs the class
    // has to write ::Texture. Each call makes a new object, so comparing pointers later shows
    // exactly which layer landed in which slot.
    static Texture2D* Texture()
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        return texture;
    }
    // A splat shader drawing four layers; the first pass names its add pass and base-map shader.
    static Shader& SplatShader(const char* name, const char* dependencies, int queue)
    {
        // The queue number is added to Geometry, which is 2000, so 10 gives 2010. Of the normal
        // maps only _Normal1 is declared, enough for the one layer that carries a normal map.
        // _Tint defaults to 0, so another value read from a pass must have been copied there.
        const std::string text = std::string("Shader \"") + name +
                                 "\" { Properties { _Control (\"Control\", 2D) = \"red\" {} _Splat0 (\"L0\", 2D) = \"white\" {} "
                                 "_Splat1 (\"L1\", 2D) = \"white\" {} _Splat2 (\"L2\", 2D) = \"white\" {} _Splat3 (\"L3\", 2D) = \"white\" {} "
                                 "_Normal1 (\"N1\", 2D) = \"bump\" {} _MainTex (\"Base\", 2D) = \"white\" {} _Tint (\"Tint\", Float) = 0 } "
                                 "SubShader { Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry+" +
                                 std::to_string(queue) + "\" } Pass { } } " + dependencies + " }";
        // The material serves only to get the text parsed; callers use the shader it holds.
        Material* holder = Material::CreateWithShaderText(text, 0);
        return *holder->GetShader();
    }
};
} // namespace

// Six layers give one full pass and one half-filled pass, so this covers both how layers are
// shared out and how unused slots are left.
TEST_F(SplatMaterialsTest, PassesOfFourLayersTakeTheTemplatesShadersAlphaMapsAndTiling)
{
    TerrainData& data = MakeTerrainData(33, {64, 10, 32});
    std::vector<SplatPrototype> layers(6);
    std::vector<Texture2D*> textures;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // A texture of its own for each layer makes a mix-up between slots visible.
        textures.push_back(Texture());
        layers[i].texture = PPtr<Texture2D>(textures.back());
        layers[i].tileSize = {8.0f, 4.0f};
        layers[i].tileOffset = {2.0f, 1.0f};
    }
    Texture2D* normal = Texture();
    // Layer 5 is the second layer of the second pass (5 - 4 = 1), so its normal map is expected in
    // that pass's _Normal1.
    layers[5].normalMap = PPtr<Texture2D>(normal);
    data.GetSplatDatabase().SetSplatPrototypes(layers);

    // The add and base shaders must exist before the first-pass shader, which is linked to both of
    // them below.
    Shader& add = SplatShader("Test/SplatAdd", "", 10);
    Shader& base = SplatShader("Test/SplatBase", "", 0);
    Shader& first = SplatShader("Test/SplatFirst", "Dependency \"AddPassShader\" = \"Test/SplatAdd\" Dependency \"BaseMapShader\" = \"Test/SplatBase\"", 0);
    // The dependencies are linked by hand, in the order in which the shader text names them: add
    // pass, then base map.
    first.GetDependencies().push_back(PPtr<Shader>(&add));
    first.GetDependencies().push_back(PPtr<Shader>(&base));
    first.SetBaked(true);
    Material* templateMaterial = Material::CreateMaterial(&first, 0);
    // Set away from the declared default of 0 on purpose. The second pass uses a different shader
    // from the template, so finding 0.5 there shows that the property values were carried over.
    templateMaterial->SetFloat(FastPropertyName("_Tint"), 0.5f);

    SplatMaterials materials{PPtr<TerrainData>(&data)};
    int passCount = 0;
    Material** passes = materials.GetMaterials(templateMaterial, passCount);
    EXPECT_EQ(&first, materials.GetFirstPassShader());
    EXPECT_EQ(&add, materials.GetAddPassShader());
    EXPECT_EQ(&base, materials.GetBaseMapShader());
    // Six layers: layers 0-3 in the first pass, 4-5 in the second, its last two slots empty.
    ASSERT_EQ(2, passCount);
    // The passes are dereferenced from here on, so a missing one ends the test instead of crashing
    // it.
    ASSERT_NE(nullptr, passes[0]);
    ASSERT_NE(nullptr, passes[1]);
    // The array reaches at least one entry past passCount, and that entry is null.
    EXPECT_EQ(nullptr, passes[2]);
    EXPECT_EQ(&first, passes[0]->GetShader());
    EXPECT_EQ(&add, passes[1]->GetShader());
    // Each pass one queue after the one before: Geometry 2000, the add pass's own +10.
    EXPECT_EQ(2000, passes[0]->GetRenderQueue());
    // 2000 + 10 from the add shader's own queue + 1 for the pass index = 2011.
    EXPECT_EQ(2011, passes[1]->GetRenderQueue());
    const FastPropertyName control("_Control");
    // Pass i reads its layer weights from alpha map i, because one map holds the weights of four
    // layers in its four channels.
    EXPECT_EQ(data.GetSplatDatabase().GetAlphamapTexture(0), passes[0]->GetTexture(control));
    EXPECT_EQ(data.GetSplatDatabase().GetAlphamapTexture(1), passes[1]->GetTexture(control));
    EXPECT_EQ(data.GetSplatDatabase().GetBasemap(), passes[1]->GetTexture(FastPropertyName("_MainTex")));
    EXPECT_FLOAT_EQ(0.5f, passes[1]->GetFloat(FastPropertyName("_Tint"))) << "the template's properties";
    const struct
    {
        int pass;
        const char* property;
        Texture2D* texture;
    } slots[] = {{0, "_Splat0", textures[0]}, {0, "_Splat3", textures[3]}, {1, "_Splat0", textures[4]}, {1, "_Splat1", textures[5]},
                 {1, "_Normal1", normal},     {1, "_Splat2", nullptr},     {1, "_Splat3", nullptr}};
    // The null rows matter as much as the others: slots 2 and 3 of the second pass must not show a
    // texture from the first.
    for (const auto& slot : slots)
        EXPECT_EQ(slot.texture, passes[slot.pass]->GetTexture(FastPropertyName(slot.property))) << slot.pass << " " << slot.property;
    // Tiling over 64 x 32 in repeats of 8 x 4 offset by (2, 1): scale (8, 8), offset (0.25, 0.25).
    EXPECT_EQ((Vector2f{8.0f, 8.0f}), passes[1]->GetTextureScale(FastPropertyName("_Splat1")));
    // The offset counts in tiles, not in world units: 2 / 8 and 1 / 4 both come to 0.25.
    EXPECT_EQ((Vector2f{0.25f, 0.25f}), passes[1]->GetTextureOffset(FastPropertyName("_Splat1")));

    Material* baseMaterial = materials.GetSplatBaseMaterial(templateMaterial);
    ASSERT_NE(nullptr, baseMaterial);
    EXPECT_EQ(&base, baseMaterial->GetShader());
    EXPECT_EQ(data.GetSplatDatabase().GetBasemap(), baseMaterial->GetTexture(FastPropertyName("_MainTex")));
    EXPECT_EQ(baseMaterial, materials.GetSplatBaseMaterial(templateMaterial)) << "kept while its base map is set";

    // The ID is taken while the material still exists. After Cleanup the pointer may no longer be
    // followed, but looking up the ID still tells whether the object is gone.
    const int passInstance = passes[1]->GetInstanceID();
    materials.Cleanup();
    EXPECT_EQ(nullptr, FindObjectByInstanceID(passInstance));
    EXPECT_EQ(nullptr, materials.GetFirstPassShader());
}

TEST_F(SplatMaterialsTest, WithoutTheShadersTheErrorIsLoggedOnce)
{
    TerrainData& data = MakeTerrainData(33, {64, 10, 32});
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    // With no template and no shaders registered by this test, the search fails both times, yet
    // the error may appear in the log only once.
    materials.LoadSplatShaders(nullptr);
    materials.LoadSplatShaders(nullptr);
    EXPECT_TRUE(LoggedError("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings."));
    EXPECT_EQ(1, CountErrors("Unable to find shaders used for the terrain engine."));
}

TEST_F(SplatMaterialsTest, TheEnginesSplatShadersAreFoundByNameAndTheirPassesBuild)
{
    // Adds the device's level to each failure message, so a failure can be tied to the level it
    // occurred on.
    SCOPED_TRACE("OpenGL ES " + std::to_string(HeadlessDeviceAPILevel()));
    // The script mapper lists the engine's two splat shaders under the names their texts declare,
    // as the data builder writes them.
    auto* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
    // The mapper has to be in place before GetMaterials runs, since that call looks the shaders up
    // through it.
    SetManagerInContext(kScriptMapperIndex, mapper);
    Shader* sources[2] = {};
    // First pass at index 0, add pass at index 1; the checks on sources below rely on this order.
    const char* const files[2] = {"/Builtin/TerrainSplat-FirstPass.shader", "/Builtin/TerrainSplat-AddPass.shader"};
    for (int i = 0; i < 2; ++i)
    {
        std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + files[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Inserting rdbuf() reads the buffer directly and leaves the state of the file stream
        // alone, so this check still reports whether the file opened.
        ASSERT_TRUE(in) << files[i];
        sources[i] = Material::CreateWithShaderText(text.str(), 0)->GetShader();
        ASSERT_NE(nullptr, sources[i]);
        mapper->AddShader(PPtr<Shader>(sources[i]), sources[i]->GetName());
    }

    TerrainData& data = MakeTerrainData(33, {64, 10, 32});
    std::vector<SplatPrototype> layers(6);
    std::vector<Texture2D*> textures;
    for (SplatPrototype& layer : layers)
    {
        textures.push_back(Texture());
        layer.texture = PPtr<Texture2D>(textures.back());
        layer.tileSize = {16.0f, 16.0f};
    }
    data.GetSplatDatabase().SetSplatPrototypes(layers);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    int passCount = 0;
    // Without a template there is no shader to start from, which forces the search by name.
    Material** passes = materials.GetMaterials(nullptr, passCount);
    EXPECT_FALSE(LoggedError("Unable to find shaders used for the terrain engine."));
    EXPECT_EQ(sources[0], materials.GetFirstPassShader());
    EXPECT_EQ(sources[1], materials.GetAddPassShader());
    ASSERT_EQ(2, passCount);
    ASSERT_NE(nullptr, passes[0]);
    ASSERT_NE(nullptr, passes[1]);
    EXPECT_EQ(sources[0], passes[0]->GetShader());
    EXPECT_EQ(sources[1], passes[1]->GetShader());
    // Both draw before the rest of the opaque geometry, the add pass after the first:
    // Geometry-100 + pass 0 and Geometry-99 + pass 1.
    EXPECT_EQ(1900, passes[0]->GetRenderQueue());
    EXPECT_EQ(1902, passes[1]->GetRenderQueue());
    // Every pass takes its control map and four layers, the last two of the second pass empty.
    const struct
    {
        int pass;
        const char* property;
        ::Texture* texture;
    } slots[] = {{0, "_Control", data.GetSplatDatabase().GetAlphamapTexture(0)},
                 {0, "_Splat0", textures[0]},
                 {0, "_Splat1", textures[1]},
                 {0, "_Splat2", textures[2]},
                 {0, "_Splat3", textures[3]},
                 {1, "_Control", data.GetSplatDatabase().GetAlphamapTexture(1)},
                 {1, "_Splat0", textures[4]},
                 {1, "_Splat1", textures[5]},
                 {1, "_Splat2", nullptr},
                 {1, "_Splat3", nullptr}};
    for (const auto& slot : slots)
    {
        // For the two empty slots a null texture would not show that the shader declares the
        // property, so that is asked separately.
        EXPECT_TRUE(passes[slot.pass]->HasProperty(FastPropertyName(slot.property))) << slot.pass << " " << slot.property;
        EXPECT_EQ(slot.texture, passes[slot.pass]->GetTexture(FastPropertyName(slot.property))) << slot.pass << " " << slot.property;
    }
    // 64 x 32 in tiles of 16: four repeats across, two along.
    EXPECT_EQ((Vector2f{4.0f, 2.0f}), passes[1]->GetTextureScale(FastPropertyName("_Splat1")));
    // Each pass's programs compile and link on this device.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_TRUE(passes[pass]->GetShader()->IsSupported()) << pass;
        // SetPass makes the device take up the pass, which goes further than the support flag; the
        // log checks below then catch errors reported along the way.
        EXPECT_NE(nullptr, passes[pass]->SetPass(0)) << pass;
    }
    EXPECT_FALSE(LoggedError("GLSL error"));
    EXPECT_FALSE(LoggedError("failed compiling"));
    // Empties the slot again so that the context stops pointing at this test's mapper.
    SetManagerInContext(kScriptMapperIndex, nullptr);
}
