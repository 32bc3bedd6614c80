// A renderer's own property block (copied in, copied out, hashed for batching, applied to the
// material of a pass) and its own material copies.
#include "TestSupport/RendererTestSupport.h"

#include "TestSupport/HeadlessDevice.h"

#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Utilities/Hash.h"

#include <string>

namespace
{
class RendererMaterialTest : public RendererTest
{
public:
    // The classes are registered after the base set-up and before RunClassRegistrations, so that
    // the tests can create shaders and materials.
    void SetUp() override
    {
        RendererTest::SetUp();
        RegisterClass_Shader();
        RegisterClass_Material();
        RunClassRegistrations();
    }
};

// Follows one block through its life on a renderer: copied in, copied out, edited in place and
// cleared. A hash of 0 goes with having no block.
TEST_F(RendererMaterialTest, ThePropertyBlockIsTheRenderersOwnCopyAndItsHashFollowsTheValues)
{
    TestRenderer& renderer = MakeRenderer();
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);

    MaterialPropertyBlock block;
    block.AddFloat(FastPropertyName("_Shininess"), 0.25f);
    const float tint[4] = {1, 0.5f, 0.25f, 1};
    block.AddVector(FastPropertyName("_Tint"), tint);
    renderer.SetPropertyBlock(block);
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    EXPECT_NE(renderer.GetCustomProperties(), &block) << "a copy";
    // The hash covers the five value words with the batching seed.
    const float words[5] = {0.25f, 1, 0.5f, 0.25f, 1};
    // The words lie in the order the properties were added, one for the float and four for the
    // vector, 20 bytes in all. The property names play no part in the hash.
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), MurmurHash2(words, sizeof(words), 0x9747b28c));

    block.Clear();
    EXPECT_EQ(*renderer.GetCustomProperties()->GetFloat(FastPropertyName("_Shininess")), 0.25f) << "the caller's block stays its own";
    MaterialPropertyBlock other;
    other.AddFloat(FastPropertyName("_Shininess"), 0.75f);
    TestRenderer& second = MakeRenderer("S");
    second.SetPropertyBlock(other);
    EXPECT_NE(second.GetCustomPropertiesHash(), renderer.GetCustomPropertiesHash());

    MaterialPropertyBlock out;
    // A leftover entry in the target shows that copying out replaces the contents instead of
    // merging: two properties remain, not three.
    out.AddFloat(FastPropertyName("_Old"), 1);
    renderer.GetPropertyBlock(out);
    ASSERT_EQ(out.GetProperties().size(), 2u);
    EXPECT_EQ(out.GetVector(FastPropertyName("_Tint"))[1], 0.5f);

    // The block to fill in place is the renderer's own; the caller rehashes.
    const uint32_t hash = renderer.GetCustomPropertiesHash();
    // Filling the block in place does not touch the stored hash, so it stays stale until
    // UpdatePropertyBlockHash runs. Whoever edits this way must make that call, or batching would
    // compare an outdated value.
    renderer.GetOrCreatePropertyBlock().AddFloat(FastPropertyName("_More"), 2);
    EXPECT_EQ(renderer.GetCustomProperties()->GetProperties().size(), 3u);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), hash);
    renderer.UpdatePropertyBlockHash();
    EXPECT_NE(renderer.GetCustomPropertiesHash(), hash);

    renderer.SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr) << "an empty block clears";
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    // `out` still holds two properties from the earlier copy; with no block on the renderer it
    // comes back empty.
    renderer.GetPropertyBlock(out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(RendererMaterialTest, InstantiatedMaterialsAreMadeOnceAndStoredInTheirSlot)
{
    TestRenderer& renderer = MakeRenderer();
    Material* shared = CreateObjectFromCode<Material>();
    shared->SetName("Paint");
    renderer.SetMaterial(PPtr<Material>(shared), 0);
    // The copy takes the place of the shared material in the slot. A later call finds the copy
    // there and returns it, so repeated calls do not pile up instances.
    Material* own = renderer.GetInstantiatedMaterial(0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Paint (Instance)");
    EXPECT_EQ(renderer.GetMaterial(0).Resolve(), own);
    EXPECT_EQ(renderer.GetInstantiatedMaterial(0), own) << "made once";

    // A slot naming an object of another class (as a stored reference may) holds no material.
    Shader* notAMaterial = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer.SetMaterialCount(2);
    // The reference is built from an instance ID, which lets it name a shader without a
    // compile-time type check. Resolve then compares the class and gives null.
    renderer.SetMaterial(PPtr<Material>(notAMaterial->GetInstanceID()), 1);
    EXPECT_EQ(renderer.GetMaterial(1).Resolve(), nullptr);
    // Dropping the slot before the shader is deleted leaves no reference to it, and brings the
    // list back to one entry for the next step.
    renderer.SetMaterialCount(1);
    DeleteObjectNow(notAMaterial);

    // Past the list: a copy of the default material in a new slot there, the slots between empty.
    Material* stray = renderer.GetInstantiatedMaterial(3);
    ASSERT_NE(stray, nullptr);
    EXPECT_NE(stray, own);
    EXPECT_EQ(renderer.GetMaterialCount(), 4);
    EXPECT_EQ(renderer.GetMaterial(0).Resolve(), own);
    EXPECT_EQ(renderer.GetMaterial(1).GetInstanceID(), 0);
    EXPECT_EQ(renderer.GetMaterial(3).Resolve(), stray);
    EXPECT_EQ(renderer.GetInstantiatedMaterial(3), stray) << "made once";
    EXPECT_EQ(renderer.GetInstantiatedMaterial(-1), nullptr);
}

// Applying the block needs the pass's list of the properties its programs read: a compiled
// program on the headless device.
class RendererPropertyBlockDeviceTest : public HeadlessDeviceSuite<RendererMaterialTest, 8>
{
public:
    void SetUp() override
    {
        RendererMaterialTest::SetUp();
        Vexil::InitializeShaderSystem();
    }
    // The base fixture is torn down first, so the shader system is still running while that
    // happens.
    void TearDown() override
    {
        RendererMaterialTest::TearDown();
        Vexil::CleanupShaderSystem();
    }
    // Builds a shader with one pass, in the dialect of the device's API level. The pass reads
    // _Shininess, _Tint and _Warp; _Warp is a uniform without a declared property, while _Unused
    // is a declared property that no program reads.
    static std::string ShaderText()
    {
        const bool es3 = HeadlessDeviceAPILevel() >= 3;
        std::string program = es3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n";
        const std::string in = es3 ? "in " : "attribute ";
        // Each uniform feeds into the position, because a GLSL compiler may drop a uniform that
        // does not affect the output, and it would then be missing from the pass's list.
        program += "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Warp;\nuniform highp float _Shininess;\n" + in +
                   "vec4 _glesVertex;\nvoid main() { gl_Position = glstate_matrix_mvp * _Warp * _glesVertex * _Shininess; }\n#endif\n"
                   "#ifdef FRAGMENT\nuniform lowp vec4 _Tint;\n";
        program += es3 ? "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = _Tint; }\n" : "void main() { gl_FragColor = _Tint; }\n";
        program += "#endif\n";
        const std::string tag = es3 ? "gles3 " : "gles ";
        return "Shader \"Block\" { Properties { _Tint (\"Tint\", Color) = (1, 1, 1, 1) _Shininess (\"S\", Float) = 1 _Unused (\"U\", Float) = 2 }\n"
               "SubShader { Pass { Program \"vp\" { SubProgram \"" + tag + "\" { Bind \"vertex\" Vertex \"" + program +
               "\" } } } } }";
    }
};

TEST_F(RendererPropertyBlockDeviceTest, TheBlockSetsTheValuesThePassReadsIntoTheMaterial)
{
    Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetScript(ShaderText());
    ASSERT_TRUE(shader->IsSupported());
    // The new material starts with the shader's defaults, _Shininess 1 and _Unused 2, which the
    // checks below use to tell untouched values from applied ones.
    Material* material = Material::CreateMaterial(shader, 0);
    TestRenderer& renderer = MakeRenderer();

    MaterialPropertyBlock block;
    const float tint[4] = {0.5f, 0.25f, 1, 1};
    block.AddVector(FastPropertyName("_Tint"), tint);
    block.AddFloat(FastPropertyName("_Shininess"), 3);
    block.AddFloat(FastPropertyName("_Unused"), 7);
    float warp[16] = {};
    // Entries 0, 5, 10 and 15 are the diagonal, so this is a scale by 2 whose element 5 can be
    // checked afterwards.
    warp[0] = warp[5] = warp[10] = warp[15] = 2;
    block.AddMatrix(FastPropertyName("_Warp"), warp);
    block.AddTexture(FastPropertyName("_Tint"), 2, 5);   // a texture record of a used name is skipped
    renderer.ApplyCustomProperties(*material, shader, 0);
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Shininess")), 1.0f) << "no block yet: nothing applied";

    renderer.SetPropertyBlock(block);
    // A pass index beyond the shader's single pass applies nothing and leaves the default of 1.
    renderer.ApplyCustomProperties(*material, shader, 7);   // no such pass
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Shininess")), 1.0f);
    renderer.ApplyCustomProperties(*material, shader, 0);
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Shininess")), 3.0f);
    EXPECT_EQ(material->GetColor(FastPropertyName("_Tint")).g, 0.25f);
    EXPECT_EQ(material->GetMatrix(FastPropertyName("_Warp")).m_Data[5], 2.0f);
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Unused")), 2.0f) << "the pass does not read it";
}
} // namespace
