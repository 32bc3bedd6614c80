// The script mapper: names, old names, duplicates, and the references of shaders being parsed.
#include "TestSupport/ShaderAssetSupport.h"
#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/ScriptMapper.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "TestSupport/SettingsTestSupport.h"

namespace
{
class ScriptMapperTest : public ShaderObjectsTest
{
protected:
    // The smallest text that gives a usable shader: one subshader holding one empty pass. The name
    // is pasted between the quotes as it stands, so it must not hold a quote itself.
    static std::string Named(const std::string& name) { return "Shader \"" + name + "\" { SubShader { Pass { } } }"; }
    // The declared name goes into the shader's text and the registered one into the mapper's
    // table, so the two could differ. Several calls in one test add to the same table, which the
    // tests need when they look up more than one shader.
    Shader& Mapped(const std::string& declared, const std::string& registered)
    {
        Shader& shader = m_Objects.Make(Named(declared));
        m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(&shader), registered);
        return shader;
    }
};

TEST_F(ScriptMapperTest, OldNamesFindTheirCurrentShaders)
{
    Shader& specular = Mapped("Specular", "Specular");
    Shader& terrain = Mapped("Nature/Terrain/Diffuse", "Nature/Terrain/Diffuse");
    // The mapper is dereferenced unchecked, so this has to come after a Mapped call has installed
    // one in the manager context.
    const ScriptMapper& mapper = *GetScriptMapper();
    const struct
    {
        const char* name;
        Shader* shader;
    } cases[] = {
        {"Specular", &specular},
        {" Glossy", &specular},   // the old name keeps its leading blank
        {"Glossy", nullptr},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", &terrain},
        {"specular", nullptr},
        {"", nullptr},
    };
    // The failure text puts quotes round the name, since a leading blank or an empty name could
    // not be seen otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(mapper.FindShader(c.name), c.shader) << "'" << c.name << "'";
}

TEST_F(ScriptMapperTest, LaterShadersWinUnlessHiddenAndLostOnesAreSkipped)
{
    // Which of the two objects has the lower ID is not fixed by the order they are made in, so the
    // roles are sorted out below by comparing IDs.
    Shader& a = Mapped("Twin", "Twin");
    Shader& b = Mapped("Twin", "Twin");
    // Entries of one name are in instance-ID order (signed): `second` is the later one.
    Shader& first = a.GetInstanceID() < b.GetInstanceID() ? a : b;
    Shader& second = a.GetInstanceID() < b.GetInstanceID() ? b : a;
    ScriptMapper& mapper = *GetScriptMapper();
    EXPECT_EQ(mapper.FindShader("Twin"), &second);
    // Hiding the later entry takes away its precedence but leaves it in the table, so the lookup
    // goes back to the earlier visible one.
    second.SetHideFlags(13);
    EXPECT_EQ(mapper.FindShader("Twin"), &first);
    // The direction changes here: among visible shaders the last entry wins, but with none visible
    // the first one is the answer, not null.
    first.SetHideFlags(13);
    EXPECT_EQ(mapper.FindShader("Twin"), &first) << "all hidden: the first that resolves";

    // The entry stays in the table although its reference leads to no object. The lookup has to
    // step past it instead of answering null for the whole name.
    mapper.AddShader(PPtr<Shader>(-424242), "Lost");   // no longer loadable
    Shader& found = Mapped("Lost", "Lost");
    EXPECT_EQ(mapper.FindShader("Lost"), &found);
}

TEST_F(ScriptMapperTest, StoredFormKeepsTheFirstNameOfAReference)
{
    Shader& shader = Mapped("Stored", "Stored");
    ScriptMapper& written = *GetScriptMapper();
    // The table is keyed by the reference, so giving the same shader a second name adds no entry
    // and the size stays 1.
    written.AddShader(PPtr<Shader>(&shader), "Another name");
    EXPECT_EQ(written.GetShaders().m_ObjectToName.size(), 1u);
    // This mapper is not put in the manager context. What it finds below can therefore come from
    // the bytes and not from the entries of the written one.
    ScriptMapper* read = static_cast<ScriptMapper*>(Object::CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    // Reading has to use up exactly what was written; a different count would mean the two
    // directions disagree on the layout.
    EXPECT_EQ(ReadObjectBytes(bytes, *read), bytes.size());
    EXPECT_EQ(read->FindShader("Stored"), &shader);
    EXPECT_EQ(read->FindShader("Another name"), nullptr);
}

TEST_F(ScriptMapperTest, BakedShadersResolveAmongTheirDependencies)
{
    Shader& transparent = m_Objects.Make(Named("Transparent/Diffuse"));
    Shader& other = m_Objects.Make(Named("Other"));
    // The reference that resolves to nothing stands first on purpose: the search must go on to the
    // entries behind it. The wanted shader stands last, so a match by position would fail too.
    std::vector<PPtr<Shader>> dependencies = {PPtr<Shader>(-1), PPtr<Shader>(&other), PPtr<Shader>(&transparent)};
    // Old names work inside a dependency list as well: the list holds the shader under its current
    // name, Transparent/Diffuse.
    EXPECT_EQ(ResolveShaderReference("Alpha/Diffuse", dependencies, true), &transparent);
    EXPECT_EQ(ResolveShaderReference("Transparent/Diffuse", dependencies, true), &transparent);
    EXPECT_EQ(ResolveShaderReference("Missing", dependencies, true), nullptr);
    EXPECT_EQ(dependencies.size(), 3u) << "baked lists are never extended";
    std::vector<PPtr<Shader>> none;
    // A shader called Other exists at this point, but a baked reference is answered from its list
    // alone, so an empty list gives null.
    EXPECT_EQ(ResolveShaderReference("Other", none, true), nullptr);
}

TEST_F(ScriptMapperTest, PendingShadersAreParsedBeforeTheyAreAnswered)
{
    // A shader read on the loading thread waits for its parse.
    Shader* pending = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectFromLoadingThread));
    // The raw setter leaves the text unparsed, and the loading-thread callback does not parse it
    // either. The assertion below makes sure that the parse is still owed, or the rest of the test
    // would prove nothing.
    pending->SetScriptTextRaw(Named("Pending/Base"));
    pending->OnLoadedOnLoadingThread();
    ASSERT_TRUE(pending->IsParsePending());
    // The entry must be there before the referrer is made, because its references are looked up
    // while its own text is being parsed.
    m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(pending), "Pending/Base");

    // Both references name the pending shader, so resolving them forces its parse in the middle of
    // this one. The pass of Pending/Base has no name, hence no match for NONE.
    Shader& referrer = m_Objects.Make("Shader \"Referrer\" { SubShader { UsePass \"Pending/Base/NONE\" Pass { } } Fallback \"Pending/Base\" }");
    EXPECT_FALSE(pending->IsParsePending());
    EXPECT_TRUE(pending->IsSupported());
    EXPECT_EQ(referrer.GetShaderName(), "Referrer") << "the referrer's own name survives the nested parse";
    // The parsed name is state shared by all parses. The nested parse sets it to Pending/Base, so
    // it has to be put back for the outer shader.
    EXPECT_EQ(Vexil::GetParsedShaderName(), "Referrer");
    ASSERT_EQ(referrer.GetDependencies().size(), 1u) << "listed once for two references";
    EXPECT_EQ(referrer.GetDependencies()[0].GetInstanceID(), pending->GetInstanceID());
    EXPECT_EQ(referrer.GetRuntimeShader()->GetSubShaderCount(), 1) << "the UsePass found nothing; the fallback's subshader stays";
}
}
