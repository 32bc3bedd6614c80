// Materials: the stored form and the sheet built from the shader's defaults, colour-space
// conversion, keywords around a pass, instances, copies, the default and empty materials and
// the state hashes.
#include "TestSupport/ShaderAssetSupport.h"

#include <string>

#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Images/TextureFormat.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include "Foundation/Math/Matrix4x4.h"
#include "TestSupport/LogCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
// Fixed-function passes; _Src drives the blend state, so it is a per-material property of the
// shader's state records; _Color and _MainTex only reach the device.
const char kTinted[] = "Shader \"Test/Tinted\" { Properties { _Color (\"Main Color\", Color) = (1, 0.5, 0.25, 1) "
                       "_MainTex (\"Base\", 2D) = \"white\" {} _Shininess (\"Shininess\", Float) = 0.7 _Src (\"Src\", Float) = 1 "
                       "_Offset (\"Offset\", Vector) = (1, 2, 3, 4) } "
                       "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Blend [_Src] Zero Color [_Color] "
                       "SetTexture [_MainTex] { combine texture * primary } } } Fallback Off }";

// Bytes of a stored object, written field by field as the material's binary form lays them out.
class StoredBytes
{
public:
    // The writers return the object itself, so a test can chain the fields in the order they are
    // stored.
    StoredBytes& Int(int32_t value) { return Raw(&value, 4); }
    StoredBytes& Float(float value) { return Raw(&value, 4); }
    // Writes the length, the bytes, then zeros until the buffer is a multiple of 4 long. "_Src"
    // takes 4 + 4 = 8 bytes, "KEY_ONE" 4 + 7 + 1 = 12. The other fields are 4 bytes each, so
    // padding the buffer also pads the string.
    StoredBytes& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        while (m_Bytes.size() % 4)
            m_Bytes.push_back(0);
        return *this;
    }
    StoredBytes& Reference(int32_t fileID, int32_t pathID) { return Int(fileID).Int(pathID); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    StoredBytes& Raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + size);
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

// Adds the material, player settings and texture classes to the shader fixture. Init callbacks run
// last, once these classes are registered.
class MaterialTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        RegisterClass_Material();
        RegisterClass_PlayerSettings();
        RegisterClass_Texture2D();
        RunClassRegistrations();
        RunClassInitCallbacks();
    }
    // Makes a new shader for each call, so two materials from here have equal shaders but not the
    // same one. Tests that need a shared shader use CreateFromMaterial instead.
    Material& Make(const char* text = kTinted)
    {
        Shader& shader = m_Objects.Make(text);
        EXPECT_TRUE(shader.IsSupported());
        return *Material::CreateMaterial(&shader, 0);
    }
    // Reads what the sheet itself holds, without the conversion that GetColor applies on the way
    // out; null if the sheet has no such vector. The pointer leads into the sheet's map, so fetch
    // it again after a rebuild.
    static const Vector4f* SheetVector(Material& material, const char* name)
    {
        const auto& vectors = material.GetPropertySheet()->GetVectorsMap();
        auto it = vectors.find(FastPropertyName(name));
        return it == vectors.end() ? nullptr : &it->second;
    }
};

TEST_F(MaterialTest, AStoredMaterialGetsTheShadersMissingDefaultsAndKeepsWhatTheShaderLacks)
{
    Shader& shader = m_Objects.Make(kTinted);
    SerializedFileWriter writer;
    writer.AddObject(&shader, 1);
    // _Src twice (the first stays), _Unknown not declared by the shader, _Shininess missing.
    StoredBytes stored;
    // File 0, object 1 is the shader added to the same file above.
    stored.String("Stored").Reference(0, 1);
    // One keyword, then a custom queue of -1, which leaves the queue to the shader.
    stored.Int(1).String("KEY_ONE").Int(-1);
    // No texture entries are stored, so the "_MainTex" entry found later can come only from the
    // shader's properties.
    stored.Int(0);
    stored.Int(3).String("_Src").Float(5).String("_Src").Float(10).String("_Unknown").Float(3);
    stored.Int(1).String("_Color").Float(0).Float(1).Float(0).Float(1);
    writer.AddRawObject(2, Material::kClassID, stored.Bytes());
    ASSERT_TRUE(writer.WriteToFile(m_Objects.PathOf("materials.assets")));
    // With the shader from the text gone, the material's reference has to be resolved from the
    // written file.
    DeleteObjectNow(&shader);

    PersistentManager& pm = GetPersistentManager();
    // Resolving the reference loads the object, and the load merges the shader's defaults into the
    // saved values and builds the sheet.
    Material* material = PPtr<Material>(pm.InstanceIDFromPathAndLocalID(m_Objects.PathOf("materials.assets"), 2)).Resolve();
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Stored");
    ASSERT_NE(material->GetShaderReference().Resolve(), nullptr);

    const OrbelPropertySheet& saved = material->GetSavedProperties();
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_Src")), 5.0f) << "the first of two entries stays";
    EXPECT_FLOAT_EQ(saved.m_Floats.at(FastPropertyName("_Shininess")), 0.7f) << "the shader's default is added";
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_Unknown")), 3.0f) << "kept, though the shader lacks it";
    // Vector properties are saved in the colour map, next to the real colours.
    EXPECT_EQ(saved.m_Colors.count(FastPropertyName("_Offset")), 1u);
    EXPECT_EQ(saved.m_Colors.count(FastPropertyName("_MainTex_ST")), 0u) << "texture companions are not saved";
    ASSERT_EQ(saved.m_TexEnvs.count(FastPropertyName("_MainTex")), 1u);
    EXPECT_EQ(saved.m_TexEnvs.at(FastPropertyName("_MainTex")).m_Scale.x, 1.0f);

    EXPECT_EQ(material->GetFloat(FastPropertyName("_Src")), 5.0f);
    // GetFloat reads the sheet, which takes the properties the shader declares. "_Unknown" is kept
    // in the saved values alone, so the answer is the neutral 0.
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Unknown")), 0.0f) << "never reaches the sheet";
    EXPECT_FALSE(material->HasProperty(FastPropertyName("_Unknown")));
    const ColorRGBAf color = material->GetColor(FastPropertyName("_Color"));
    // The stored colour (0, 1, 0, 1) wins over the shader's default (1, 0.5, 0.25, 1): defaults
    // fill gaps and do not replace stored values.
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(material->GetShaderKeywords(), std::vector<std::string>{"KEY_ONE"});
    EXPECT_TRUE(material->GetShaderKeywordSet().IsEnabled(GetShaderKeywordIndex("KEY_ONE")));
    EXPECT_EQ(material->GetRenderQueue(), 2000);

    // Written again, the added default is part of the stored form.
    Material* copy = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> bytes = WriteObjectBytes(*material);
    EXPECT_EQ(ReadObjectBytes(bytes, *copy), bytes.size());
    EXPECT_FLOAT_EQ(copy->GetSavedProperties().m_Floats.at(FastPropertyName("_Shininess")), 0.7f);
    // "_Src", "_Shininess" and "_Unknown": the duplicate entry was dropped on the first load and
    // is not written again.
    EXPECT_EQ(copy->GetSavedProperties().m_Floats.size(), 3u);
    DeleteObjectNow(copy);
}

TEST_F(MaterialTest, AMaterialWhoseShaderIsMissingDrawsWithTheErrorShader)
{
    // Installed before the material exists, so that it can be found when the material looks for a
    // shader.
    Shader* error = m_Objects.InstallErrorShader();
    ASSERT_NE(error, nullptr);
    Material* material = Material::CreateMaterial(nullptr, 0);
    material->GetSavedPropertiesForWrite().m_Floats[FastPropertyName("_Src")] = 2;
    // A value was added straight to the saved properties; this runs the load step on them, as
    // after reading from a file.
    material->OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(material->GetShader(), error);
    EXPECT_NE(material->GetPropertySheetIfBuilt(), nullptr) << "built from the error shader's defaults";
    EXPECT_EQ(material->GetRenderQueue(), error->GetRenderQueue());
    EXPECT_EQ(material->GetPassCount(), error->GetRuntimeShader()->GetActiveSubShader().GetPassCount());
    // Both hashes are 0 for a material drawn with the error shader, unlike the properties hash of
    // a material with a working shader.
    EXPECT_EQ(material->GetPropertiesHash(), 0u);
    EXPECT_EQ(material->GetShadowCasterHash(), 0u);
    EXPECT_EQ(material->GetTag("RenderType", false, "none"), "none");
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(FastPropertyName("_Src")), 2.0f);
}

TEST_F(MaterialTest, LinearSpaceConvertsColoursOnTheWayToTheSheetOnly)
{
    // Set before the material is made, so its first sheet is already built in linear space.
    LinearColorSpaceScope linear;
    ASSERT_EQ(GetActiveColorSpace(), 1);
    Material& material = Make();
    const FastPropertyName color("_Color");
    // The channels cover both parts of the sRGB curve: 0.04045 is the end of the straight part,
    // where the value is divided by 12.92, 0.5 lies on the power part, and 1 has to stay 1.
    material.SetColor(color, ColorRGBAf{0.04045f, 0.5f, 1.0f, 0.5f});
    const ColorRGBAf savedColor = material.GetSavedProperties().m_Colors.at(color);
    EXPECT_EQ(savedColor.g, 0.5f) << "saved as given";
    const Vector4f* sheet = SheetVector(material, "_Color");
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(sheet->x, 0.04045f / 12.92f, 1e-6f);
    EXPECT_NEAR(sheet->y, 0.2140f, 1e-3f);
    EXPECT_NEAR(sheet->z, 1.0f, 1e-6f);
    EXPECT_EQ(sheet->w, 0.5f) << "alpha is never converted";
    // The getter converts back from the sheet, so the caller sees the given colour again, apart
    // from rounding.
    const ColorRGBAf back = material.GetColor(color);
    EXPECT_NEAR(back.r, 0.04045f, 1e-4f);
    EXPECT_NEAR(back.g, 0.5f, 1e-4f);
    EXPECT_NEAR(back.b, 1.0f, 1e-4f);

    // A plain vector property is no colour: never converted.
    material.SetColor(FastPropertyName("_Offset"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // Both calls go through SetColor; what decides is whether the shader declares the property as
    // Color or as Vector.
    EXPECT_EQ(SheetVector(material, "_Offset")->x, 0.5f);

    // One component: r to b converted, alpha not.
    material.SetColorComponent(color, 1, 0.5f);
    material.SetColorComponent(color, 3, 0.25f);
    EXPECT_NEAR(SheetVector(material, "_Color")->y, 0.2140f, 1e-3f);
    EXPECT_EQ(SheetVector(material, "_Color")->w, 0.25f);
    // The saved alpha follows the single-component write too, so the sheet and the stored form
    // stay in step.
    EXPECT_EQ(material.GetSavedProperties().m_Colors.at(color).a, 0.25f);

    // The stored colours reach a rebuilt sheet converted too.
    material.BuildPropertySheet();
    // The rebuild starts from the saved gamma value 0.5 and converts it once. Saving the converted
    // value would make this rebuild convert it a second time.
    EXPECT_NEAR(SheetVector(material, "_Color")->y, 0.2140f, 1e-3f);
}

TEST_F(MaterialTest, GammaSpaceKeepsColoursAsGiven)
{
    Material& material = Make();
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf{0.5f, 0.25f, 1.0f, 0.5f});
    // No linear scope is active here, so the sheet holds the very value that was passed in.
    EXPECT_EQ(SheetVector(material, "_Color")->x, 0.5f);
    EXPECT_EQ(material.GetColor(FastPropertyName("_Color")).g, 0.25f);
}

TEST_F(MaterialTest, ComponentIndicesOutsideZeroToThreeAreRefused)
{
    Material& material = Make();
    const FastPropertyName color("_Color"), texture("_MainTex");
    for (int component : {-1, 4, 100})
    {
        // A new capture for each index: the two setters log one message apiece, which makes two.
        LogCapture log;
        material.SetColorComponent(color, component, 0.0f);
        material.SetTextureScaleOffsetComponent(texture, component, 9.0f);
        EXPECT_EQ(LogCapture::s_Entries.size(), 2u) << component;
        // The values sent differ from those stored, so an index clamped into range would show:
        // clamped to 0 it would turn red to 0 and the x scale to 9, clamped to 3 it would turn the
        // y offset to 9.
        EXPECT_EQ(material.GetColor(color).r, 1.0f);
        EXPECT_EQ(material.GetTextureScale(texture).x, 1.0f);
        EXPECT_EQ(material.GetTextureOffset(texture).y, 0.0f);
    }
    // Components 0 and 1 are the scale's x and y, 2 and 3 the offset's x and y. Both the sheet and
    // the saved entry must take the change.
    material.SetTextureScaleOffsetComponent(texture, 1, 3.0f);
    material.SetTextureScaleOffsetComponent(texture, 2, 0.5f);
    EXPECT_EQ(material.GetTextureScale(texture).y, 3.0f);
    EXPECT_EQ(material.GetTextureOffset(texture).x, 0.5f);
    EXPECT_EQ(material.GetSavedProperties().m_TexEnvs.at(texture).m_Scale.y, 3.0f);
    EXPECT_EQ(material.GetSavedProperties().m_TexEnvs.at(texture).m_Offset.x, 0.5f);
}

// The neutral values are those that leave a calculation alone: scale 1, offset 0 and the identity
// matrix, but 0 for floats and colours.
TEST_F(MaterialTest, LookUpsOfUnknownPropertiesAnswerTheirNeutralValues)
{
    Material& material = Make();
    const FastPropertyName unknown("_Nowhere");
    EXPECT_EQ(material.GetFloat(unknown), 0.0f);
    const ColorRGBAf color = material.GetColor(unknown);
    EXPECT_TRUE(color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0);
    EXPECT_EQ(material.GetTextureScale(unknown).x, 1.0f);
    EXPECT_EQ(material.GetTextureScale(unknown).y, 1.0f);
    EXPECT_EQ(material.GetTextureOffset(unknown).x, 0.0f);
    EXPECT_EQ(material.GetTexture(unknown), nullptr);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(std::memcmp(material.GetMatrix(unknown).m_Data, identity.m_Data, sizeof(identity.m_Data)), 0);

    // A matrix set is read back; a value set only on the sheet is lost at the next rebuild.
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = float(i);
    material.SetMatrix(FastPropertyName("_Matrix"), m);
    EXPECT_EQ(material.GetMatrix(FastPropertyName("_Matrix")).m_Data[7], 7.0f);
    // The shader does not declare this name and the write adds no saved entry, so the rebuild has
    // nothing to bring the 4 back from.
    material.SetFloat(unknown, 4.0f);
    EXPECT_EQ(material.GetFloat(unknown), 4.0f);
    material.BuildPropertySheet();
    EXPECT_EQ(material.GetFloat(unknown), 0.0f);
}

TEST_F(MaterialTest, TexturesAreSavedInExistingEntriesAndAnsweredFromThem)
{
    Material& material = Make();
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    // Gives the texture a size and format before the material takes it.
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    const FastPropertyName main("_MainTex"), other("_Other");
    material.SetTexture(main, texture);
    EXPECT_EQ(material.GetTexture(main), texture);
    // The sheet holds the texture through its TexEnvTexture base, hence the cast before the
    // pointers are compared.
    EXPECT_EQ(material.GetPropertySheet()->GetTexEnv(main)->m_Texture, static_cast<TexEnvTexture*>(texture));
    // A saved entry the shader lacks still answers its texture.
    material.GetSavedPropertiesForWrite().m_TexEnvs[other].m_Texture = PPtr<Texture>(texture);
    // The answer comes from the saved entry, as the shader has no property of this name.
    EXPECT_EQ(material.GetTexture(other), texture);
    // The entry made above exists, so the scale is saved in it even though the shader does not
    // declare the texture.
    material.SetTextureScale(other, Vector2f{2, 2});
    EXPECT_EQ(material.GetSavedProperties().m_TexEnvs.at(other).m_Scale.x, 2.0f);
}

TEST_F(MaterialTest, KeywordsListEachNameOnceAndAreOnlyOnDuringThePass)
{
    Material& material = Make();
    material.EnableKeyword("MY_KEY");
    material.EnableKeyword("MY_KEY");
    material.EnableKeyword("OTHER_KEY");
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(material.GetShaderKeywords(), (std::vector<std::string>{"MY_KEY", "OTHER_KEY"}));
    // Disabling a name that is not listed leaves the list as it was.
    material.DisableKeyword("NOT_LISTED");
    EXPECT_EQ(material.GetShaderKeywords().size(), 2u);
    material.DisableKeyword("MY_KEY");
    EXPECT_EQ(material.GetShaderKeywords(), std::vector<std::string>{"OTHER_KEY"});
    // The bit set follows the list: a name taken off the list loses its bit, and the others keep
    // theirs.
    EXPECT_FALSE(material.GetShaderKeywordSet().IsEnabled(GetShaderKeywordIndex("MY_KEY")));
    EXPECT_TRUE(material.GetShaderKeywordSet().IsEnabled(GetShaderKeywordIndex("OTHER_KEY")));
    // Replaces the whole list. This name is a built-in one, so its bit is at the index fixed for
    // it.
    material.SetShaderKeywords({"LIGHTMAP_ON"});
    EXPECT_TRUE(material.GetShaderKeywordSet().IsEnabled(kKeywordLightmapOn));

    const ShaderKeywordSet before = GlobalShaderKeywords;
    // The material's keywords join the global set while the pass is being set and are taken out
    // again before the call returns. If LIGHTMAP_ON stayed behind, it would affect the shader
    // variants picked for materials set after this one.
    material.SetPass(0, 0);
    EXPECT_TRUE(GlobalShaderKeywords == before);
}

TEST_F(MaterialTest, AKeywordBeyondTheSixtyFourthIsListedButSetsNoBit)
{
    Material& material = Make();
    // A keyword with a low index, so the later checks can see that filling the registry leaves the
    // low word alone.
    material.EnableKeyword("SHADOWS_SOFT");
    // Fill the registry up to its last index, whatever names the loaded shaders brought.
    std::string lastName;
    // Registers new names until one gets index 63. The count of tries is bounded, so the loop
    // fails instead of running on if the indices never get there.
    for (int index = -1, n = 0; index < kMaxShaderKeywords - 1; ++n)
    {
        ASSERT_LT(n, kMaxShaderKeywords);
        lastName = "FILL_" + std::to_string(n);
        index = GetShaderKeywordIndex(lastName);
    }
    material.EnableKeyword(lastName);
    const ShaderKeywordSet withLast = material.GetShaderKeywordSet();
    // Index 63 is 32 + 31, so it falls in the high word at bit 31: 1 << 31 = 0x80000000.
    EXPECT_EQ(withLast.high, 0x80000000u) << "the 64th name is bit 31 of the high word";
    EXPECT_EQ(withLast.low, 1u << kKeywordShadowsSoft);

    material.EnableKeyword("ONE_TOO_MANY");
    EXPECT_EQ(material.GetShaderKeywords().back(), "ONE_TOO_MANY") << "the name is kept";
    // With all 64 indices taken the name has no bit of its own. It must not fall onto another
    // keyword's bit, or enabling it would switch that one on and disabling it would switch it off.
    EXPECT_TRUE(material.GetShaderKeywordSet() == withLast) << "but no bit is set";
    material.DisableKeyword("ONE_TOO_MANY");
    EXPECT_TRUE(material.GetShaderKeywordSet() == withLast);

    const ShaderKeywordSet global = GlobalShaderKeywords;
    // The global set follows the same rule: enabling a name that got no index leaves it as it was.
    GlobalShaderKeywords.Enable(GetShaderKeywordIndex("ANOTHER_TOO_MANY"));
    EXPECT_TRUE(GlobalShaderKeywords == global);
    // The registry is shared by the tests of this process and is full by now; freeing it gives the
    // next ones room for their names.
    CleanupShaderKeywordRegistry();
}

TEST_F(MaterialTest, AnOwnersInstanceIsMadeOnceAndNeverCopiedAgain)
{
    Material& source = Make();
    source.SetCustomRenderQueue(2100);
    source.EnableKeyword("MY_KEY");
    source.SetFloat(FastPropertyName("_Src"), 5.0f);
    // The shader does not declare this name, so the value lives on the sheet alone and reaches the
    // copy only if the sheet is copied too.
    source.SetFloat(FastPropertyName("_SheetOnly"), 6.0f);
    // Serves only as an owner with an instance ID; nothing is drawn with it.
    Shader& owner = m_Objects.Make("Shader \"Owner\" { SubShader { Pass { } } }");

    // The copy records its owner's instance ID. When it is passed in again with the same owner,
    // that ID matches and the same object comes back, so repeated calls do not pile up copies.
    Material* instance = Material::GetInstantiatedCopy(&source, &owner);
    ASSERT_NE(instance, &source);
    EXPECT_STREQ(instance->GetName(), "Test/Tinted (Instance)");
    EXPECT_EQ(instance->GetOwnerInstanceID(), owner.GetInstanceID());
    EXPECT_EQ(Material::GetInstantiatedCopy(instance, &owner), instance) << "no copy of the copy";
    EXPECT_EQ(instance->GetCustomRenderQueue(), 2100);
    EXPECT_EQ(instance->GetShaderKeywords(), source.GetShaderKeywords());
    EXPECT_EQ(instance->GetFloat(FastPropertyName("_Src")), 5.0f);
    EXPECT_EQ(instance->GetFloat(FastPropertyName("_SheetOnly")), 6.0f) << "the sheet is copied";
    // Equal state values give equal hashes, whether a material was copied or built.
    EXPECT_EQ(instance->GetPropertiesHash(), source.GetPropertiesHash());

    instance->SetFloat(FastPropertyName("_Src"), 1.0f);
    EXPECT_EQ(source.GetFloat(FastPropertyName("_Src")), 5.0f) << "the copy has values of its own";
    // A shared material asked for with no owner is that owner's already.
    EXPECT_EQ(Material::GetInstantiatedCopy(&source, nullptr), &source);
}

TEST_F(MaterialTest, CopyingPropertiesTakesValuesButNotShaderKeywordsOrQueue)
{
    Material& source = Make();
    source.SetFloat(FastPropertyName("_Src"), 5.0f);
    source.SetFloat(FastPropertyName("_SheetOnly"), 6.0f);
    source.EnableKeyword("MY_KEY");
    source.SetCustomRenderQueue(3000);
    // This shader declares "_Src" but not "_Shininess", so the test can tell whether values the
    // target's shader lacks are copied as well.
    Material& target = Make("Shader \"Other\" { Properties { _Src (\"Src\", Float) = 1 } SubShader { Pass { Blend [_Src] Zero } } }");
    Shader* targetShader = target.GetShader();
    target.CopyPropertiesFromMaterial(source);
    EXPECT_EQ(target.GetShader(), targetShader);
    EXPECT_TRUE(target.GetShaderKeywords().empty());
    // -1 means that no custom queue is set, so the source's 3000 did not come across.
    EXPECT_EQ(target.GetCustomRenderQueue(), -1);
    EXPECT_EQ(target.GetFloat(FastPropertyName("_SheetOnly")), 6.0f);
    // Saved values arrive even without a matching property, so they are there if the target is
    // given another shader.
    EXPECT_EQ(target.GetSavedProperties().m_Floats.at(FastPropertyName("_Shininess")), source.GetSavedProperties().m_Floats.at(FastPropertyName("_Shininess")));

    // From itself: what only the sheet held survives.
    source.CopyPropertiesFromMaterial(source);
    // Clearing the target before reading the source would lose this value, since here both are the
    // same object and no saved entry could restore it.
    EXPECT_EQ(source.GetFloat(FastPropertyName("_SheetOnly")), 6.0f);
    EXPECT_EQ(source.GetFloat(FastPropertyName("_Src")), 5.0f);
    EXPECT_EQ(source.GetShaderKeywords().size(), 1u);
}

TEST_F(MaterialTest, MaterialsMadeFromOthersTakeTheirSavedValuesOnly)
{
    Material& source = Make();
    source.SetFloat(FastPropertyName("_Src"), 5.0f);
    source.EnableKeyword("MY_KEY");
    // Unlike GetInstantiatedCopy, this takes the name, the shader and the saved values but leaves
    // the keywords behind.
    Material* made = Material::CreateFromMaterial(source, 0);
    EXPECT_STREQ(made->GetName(), source.GetName());
    EXPECT_EQ(made->GetShader(), source.GetShader());
    EXPECT_EQ(made->GetFloat(FastPropertyName("_Src")), 5.0f);
    EXPECT_TRUE(made->GetShaderKeywords().empty());

    Material* fromText = Material::CreateWithShaderText("Shader \"FromText\" { SubShader { Pass { } } }", 0);
    ASSERT_NE(fromText, nullptr);
    // The shader is made from the text as well, and the material takes its name from it.
    EXPECT_STREQ(fromText->GetName(), "FromText");
    EXPECT_TRUE(fromText->GetShader()->IsSupported());
}

TEST_F(MaterialTest, ShaderQueueAndTagsComeFromTheShaderUnlessSet)
{
    Material& material = Make();
    EXPECT_EQ(material.GetRenderQueue(), 2000);
    // Zero is a valid queue of its own; the fall-back to the shader's 2000 comes with -1.
    material.SetCustomRenderQueue(0);
    EXPECT_EQ(material.GetRenderQueue(), 0);
    material.SetCustomRenderQueue(-1);
    EXPECT_EQ(material.GetRenderQueue(), 2000);
    EXPECT_EQ(material.GetTag("RenderType", false, ""), "Opaque");
    // The last argument is the answer for a tag the shader does not have.
    EXPECT_EQ(material.GetTag("Missing", true, "fallback"), "fallback");

    // Clearing the shader keeps the old sheet in use.
    const Vexil::PropertySheet* sheet = material.GetPropertySheetIfBuilt();
    material.SetShader(nullptr);
    // The same sheet object is still there, so values can be read without a shader; "_Src" keeps
    // its default of 1.
    EXPECT_EQ(material.GetPropertySheetIfBuilt(), sheet);
    EXPECT_EQ(material.GetFloat(FastPropertyName("_Src")), 1.0f);
}

TEST_F(MaterialTest, ThePropertiesHashFollowsOnlyThePropertiesTheStatesRead)
{
    Material& a = Make();
    Material& b = *Material::CreateFromMaterial(a, 0);
    EXPECT_NE(a.GetPropertiesHash(), 0u);
    EXPECT_EQ(a.GetPropertiesHash(), b.GetPropertiesHash()) << "equal values, equal hashes";
    const uint32_t before = a.GetPropertiesHash();
    a.SetColor(FastPropertyName("_Color"), ColorRGBAf{0, 0, 0, 1});
    // The colour goes to the device and not into a state record, so a change to it leaves the hash
    // alone.
    EXPECT_EQ(a.GetPropertiesHash(), before) << "the colour feeds no state record";
    a.SetFloat(FastPropertyName("_Src"), 5.0f);
    EXPECT_NE(a.GetPropertiesHash(), before);
    b.SetFloat(FastPropertyName("_Src"), 5.0f);
    // Both materials now have "_Src" at 5. The hash depends on the values and not on the object or
    // on the order in which they were set.
    EXPECT_EQ(a.GetPropertiesHash(), b.GetPropertiesHash());
}

TEST_F(MaterialTest, LerpBlendsTheSheetsWithAClampedFraction)
{
    Material& start = Make();
    Material& end = *Material::CreateFromMaterial(start, 0);
    Material& target = *Material::CreateFromMaterial(start, 0);
    start.SetFloat(FastPropertyName("_Shininess"), 0.0f);
    end.SetFloat(FastPropertyName("_Shininess"), 1.0f);
    // With ends at 0 and 1 the result equals the fraction after clamping: 0.25 stays, -1 becomes 0
    // and 7 becomes 1.
    const struct
    {
        float t, expected;
    } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {7.0f, 1.0f}};
    for (const auto& c : cases)
    {
        target.Lerp(start, end, c.t);
        EXPECT_FLOAT_EQ(target.GetFloat(FastPropertyName("_Shininess")), c.expected) << c.t;
    }
    // The blend goes to the target's sheet alone. The saved 0.7 is unchanged, so a rebuild of the
    // sheet would bring it back.
    EXPECT_FLOAT_EQ(target.GetSavedProperties().m_Floats.at(FastPropertyName("_Shininess")), 0.7f) << "saved values stay";
}

TEST_F(MaterialTest, TheDefaultMaterialUsesDiffuseOrTheErrorShaderAndIsMadeAgainWhenGone)
{
    Shader* error = m_Objects.InstallErrorShader();
    // No shader called "Diffuse" can be found yet, so the default material is made with the error
    // shader.
    Material* fallback = Material::GetDefaultMaterial();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetShader(), error);
    EXPECT_EQ(fallback->GetHideFlags(), 13);
    EXPECT_EQ(Material::GetDefaultMaterial(), fallback);
    // The default material is remembered between calls and would keep the error shader. Once it is
    // deleted, the next call has to notice that it is gone and look for "Diffuse" again.
    DeleteObjectNow(fallback);

    Shader& diffuse = m_Objects.Make("Shader \"Diffuse\" { SubShader { Pass { } } }");
    // The script mapper is where the default material finds its shader by name, so the shader has
    // to be listed before the next request.
    m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(&diffuse), "Diffuse");
    Material* material = Material::GetDefaultMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), &diffuse);
    EXPECT_STREQ(material->GetName(), "Diffuse");

    Material* empty = Material::GetEmptyMaterial();
    // Checks the reference rather than GetShader, which answers the error shader for a material
    // without one.
    EXPECT_EQ(empty->GetShaderReference().Resolve(), nullptr);
    EXPECT_EQ(Material::GetEmptyMaterial(), empty);
    EXPECT_EQ(Material::GetInstantiatedCopy(nullptr, &diffuse)->GetShader(), &diffuse) << "no material: the default one's copy";
}
}

namespace
{
// The "Diffuse" shader's ForwardBase pass drawn through a material as a quad facing +z, with the
// main light, the ambient's constant spherical-harmonics terms and (with VERTEXLIGHT_ON) one
// vertex light written into the device's built-in values.
class DiffuseDrawingTest : public MaterialTest
{
protected:
    void SetUp() override
    {
        MaterialTest::SetUp();
        RegisterClass_Texture3D();
        RegisterClass_Cubemap();
        RunClassRegistrations();
        // Comes after the 3D texture and cubemap classes are registered, so the built-in textures
        // can be made from them.
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        // The built-in textures go before the base fixture takes down the runtime they live in.
        CleanupBuiltinTextures();
        MaterialTest::TearDown();
    }
    // Writes one device value by its shader name. An ASSERT returns from this helper alone, so
    // after an unknown name the test is marked as failed but goes on.
    static void SetBuiltinVector(const char* name, float x, float y, float z, float w)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVector(name, index)) << name;
        float* v = GetGfxDevice().GetBuiltinValues().GetVector(index);
        v[0] = x, v[1] = y, v[2] = z, v[3] = w;
    }
    // With all three matrices at identity, a corner's position is the same in world, view and clip
    // space, so light distances and fog depth can be worked out by hand.
    static std::array<int, 4> DrawQuad(Material& material)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetWorldMatrix(Matrix4x4f().SetIdentity());
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
        uint8_t rgba[4] = {};
        EXPECT_TRUE(DrawQuadThroughPass(material, 0, 1.0f, rgba));
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};

TEST_F(DiffuseDrawingTest, TheForwardBasePassGivesTheLitColourOfItsFormula)
{
    Shader& shader = m_Objects.Make(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"));
    ASSERT_TRUE(shader.IsSupported());
    ASSERT_EQ(shader.GetName(), std::string("Diffuse"));
    Material* material = Material::CreateMaterial(&shader, 0);
    EXPECT_EQ(material->GetTag("RenderType", true, ""), "Opaque");
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf{1.0f, 0.5f, 1.0f, 1.0f});

    // The w of 0 makes this a direction rather than a position. Its length is 1, as 0.36 + 0.64 =
    // 1, so the cosine with (0, 0, 1) is simply z, 0.8.
    SetBuiltinVector("_WorldSpaceLightPos0", 0.0f, 0.6f, 0.8f, 0.0f);
    SetBuiltinVector("_LightColor0", 0.5f, 0.5f, 1.0f, 1.0f);
    // The constant ambient term is in w; with x, y and z at 0 the ambient light does not depend on
    // the normal.
    SetBuiltinVector("orbel_SHAr", 0, 0, 0, 0.1f);
    SetBuiltinVector("orbel_SHAg", 0, 0, 0, 0.2f);
    SetBuiltinVector("orbel_SHAb", 0, 0, 0, 0.05f);
    for (const char* name : {"orbel_SHBr", "orbel_SHBg", "orbel_SHBb", "orbel_SHC"})
        SetBuiltinVector(name, 0, 0, 0, 0);
    // One vertex light 10 units in front of the quad: at every corner the distance squared is
    // 102, the cosine 10 / sqrt(102) and the attenuation 1 / (1 + 102 * 0.01).
    SetBuiltinVector("orbel_4LightPosX0", 0, 0, 0, 0);
    SetBuiltinVector("orbel_4LightPosY0", 0, 0, 0, 0);
    // The position vectors hold one axis for four lights, with light 0 in x, so light 0 is at (0,
    // 0, 10). A corner at (1, 1, 0) is 1 + 1 + 100 = 102 away, squared.
    SetBuiltinVector("orbel_4LightPosZ0", 10, 0, 0, 0);
    SetBuiltinVector("orbel_4LightAtten0", 0.01f, 0, 0, 0);
    SetBuiltinVector("orbel_LightColor0", 0.2f, 0.2f, 0.2f, 1);
    // The other three lights are black, so wherever they are they add nothing.
    for (const char* name : {"orbel_LightColor1", "orbel_LightColor2", "orbel_LightColor3"})
        SetBuiltinVector(name, 0, 0, 0, 1);

    // The keyword set is global, so it is copied here and put back after the draws.
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Enable(kKeywordDirectional);
    GlobalShaderKeywords.Enable(kKeywordLightmapOff);
    // albedo * (light colour * cos + ambient): cos is 0.8 for the normal (0, 0, 1).
    const double vertexLight = 0.2 * (10.0 / std::sqrt(102.0)) / (1.0 + 102.0 * 0.01);
    // Without the vertex light the colour is (0.5, 0.3, 0.85), about 128, 77 and 217 in bytes. The
    // vertex light is about 0.098; red and blue gain that much, and green half of it because its
    // albedo is 0.5.
    const struct
    {
        bool vertexLights;
        double r, g, b;
    } cases[] = {
        {false, 1.0 * (0.5 * 0.8 + 0.1), 0.5 * (0.5 * 0.8 + 0.2), 1.0 * (1.0 * 0.8 + 0.05)},
        {true, 1.0 * (0.5 * 0.8 + 0.1 + vertexLight), 0.5 * (0.5 * 0.8 + 0.2 + vertexLight), 1.0 * (1.0 * 0.8 + 0.05 + vertexLight)},
    };
    for (const auto& c : cases)
    {
        // The keyword stays on once set, so the case without vertex lights has to come first.
        if (c.vertexLights)
            GlobalShaderKeywords.Enable(kKeywordVertexLightOn);
        const std::array<int, 4> pixel = DrawQuad(*material);
        const int expected[3] = {int(std::lround(std::min(1.0, c.r) * 255)), int(std::lround(std::min(1.0, c.g) * 255)),
                                 int(std::lround(std::min(1.0, c.b) * 255))};
        // Two steps of 255 are allowed for rounding in the shader and in the 8-bit target.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pixel[i], expected[i], 2) << "channel " << i << (c.vertexLights ? " with the vertex light" : "");
    }
    GlobalShaderKeywords = saved;
}

// Linear fog from -1 to 1 in clip depth leaves half of the colour at the quad's depth 0:
// fog = clamp(-z / 2 + 1 / 2) = 0.5, pixel = mix(fog colour, lit colour, 0.5). Both levels'
// programs must take the fog; a program whose output the patcher misses draws unfogged.
TEST_F(DiffuseDrawingTest, TheForwardBasePassIsFoggedTowardsTheFogColour)
{
    Shader& shader = m_Objects.Make(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"));
    ASSERT_TRUE(shader.IsSupported());
    Material* material = Material::CreateMaterial(&shader, 0);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    // The light shines straight along the normal, so the cosine is 1. With white albedo and no
    // ambient the lit colour is just the light's colour.
    SetBuiltinVector("_WorldSpaceLightPos0", 0.0f, 0.0f, 1.0f, 0.0f);
    SetBuiltinVector("_LightColor0", 0.4f, 0.6f, 0.2f, 1.0f);
    for (const char* name : {"orbel_SHAr", "orbel_SHAg", "orbel_SHAb", "orbel_SHBr", "orbel_SHBg", "orbel_SHBb", "orbel_SHC"})
        SetBuiltinVector(name, 0, 0, 0, 0);
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Enable(kKeywordDirectional);
    GlobalShaderKeywords.Enable(kKeywordLightmapOff);
    // The four components are set alike, so it does not matter which one a program reads.
    SetBuiltinVector("orbel_FogStart", -1.0f, -1.0f, -1.0f, -1.0f);
    SetBuiltinVector("orbel_FogEnd", 1.0f, 1.0f, 1.0f, 1.0f);
    SetBuiltinVector("orbel_FogDensity", 0.0f, 0.0f, 0.0f, 0.0f);
    SetBuiltinVector("orbel_FogColor", 1.0f, 0.0f, 1.0f, 1.0f);
    SceneFogContext scene;
    scene.fogMode = 1;
    // The pass context is a plain pointer to a local object, so it must be cleared before the
    // object goes out of scope.
    Vexil::SetPassRenderContext(&scene);
    // Starts before the draw, so that it catches a message from the fog patching.
    LogCapture log;
    const std::array<int, 4> pixel = DrawQuad(*material);
    Vexil::SetPassRenderContext(nullptr);
    // The device's fog state outlasts the draw, so it is turned off for the tests that follow.
    GetGfxDevice().DisableFog();
    GlobalShaderKeywords = saved;
    // Half of each colour gives (0.7, 0.3, 0.6). An unfogged draw would give (0.4, 0.6, 0.2), far
    // outside the tolerance in all three channels.
    const double lit[3] = {0.4, 0.6, 0.2}, fog[3] = {1.0, 0.0, 1.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pixel[i], std::lround((0.5 * lit[i] + 0.5 * fog[i]) * 255), 2) << "channel " << i;
    // Checked apart from the colours: a patch that failed with a message must not pass unseen.
    EXPECT_EQ(log.AllText().find("failed to patch fog code"), std::string::npos) << log.AllText();
}
}
