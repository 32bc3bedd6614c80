// The shader asset: falling back to the error shader, its stored form, reloading, the
// replacement queue, and the built-in resources it is found in.
#include "TestSupport/ShaderAssetSupport.h"
#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "TestSupport/SettingsTestSupport.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Transfer/TypeTree/TypeTree.h"

#include "TestSupport/LogCapture.h"

namespace
{
class ShaderAssetTest : public ShaderObjectsTest
{
protected:
    static bool Logged(const std::string& text) { return LogCapture::Contains(text); }
};

// ZWrite does not accept this word, so the whole text fails to parse. The name comes before the
// error and has been read by then, which is why the warning can still quote it.
const char kBroken[] = "Shader \"Broken\" { SubShader { Pass { ZWrite Perhaps } } }";

TEST_F(ShaderAssetTest, TextsThatCannotRunGetTheErrorShader)
{
    LogCapture log;
    // Installed before any broken text is made, because the fallback is chosen while a shader is
    // being created.
    Shader* error = m_Objects.InstallErrorShader();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetRuntimeShader(), Shader::GetErrorRuntimeShader());
    EXPECT_FALSE(error->IsSupported()) << "the error shader itself counts as unsupported";
    EXPECT_EQ(std::string(error->GetName()), "Hidden/InternalErrorShader");

    Shader& broken = m_Objects.Make(kBroken);
    // The pointers are equal: a shader that has fallen back shares the error shader's runtime
    // shader and has no copy of its own.
    EXPECT_EQ(broken.GetRuntimeShader(), Shader::GetErrorRuntimeShader());
    EXPECT_NE(log.AllText().find("WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n"), std::string::npos) << log.AllText();

    // A text that turns its fallback off and keeps no subshader is reported as such.
    Shader& none = m_Objects.Make("Shader \"None\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\nbroken\" } "
                                  "SubProgram \"gles3 \" { \"!!GLES3\nbroken\" } } } } Fallback Off }");
    // The text has a broken program for each of the two GLES versions, since the device under test
    // depends on the context. Whichever is picked fails to compile, and with the fallback off no
    // other subshader can step in.
    EXPECT_FALSE(none.IsSupported());
    // This text parses, unlike the one above, so the outcome is an error about missing subshaders
    // and not the unsupported warning.
    EXPECT_NE(log.AllText().find("ERROR: Shader None - Has No SubShaders - Setting to default shader.\n"), std::string::npos) << log.AllText();
    EXPECT_TRUE(Logged("No valid subshaders in 'None'.shader"));

    // Falling back is not final: a new text on the same object is parsed afresh and also replaces
    // the name.
    EXPECT_TRUE(broken.SetScript("Shader \"Fixed\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"));
    EXPECT_EQ(std::string(broken.GetName()), "Fixed");
}

TEST_F(ShaderAssetTest, WithoutTheErrorShaderNothingIsDrawnAndThatIsLoggedOnce)
{
    LogCapture log;
    // Nothing is installed in this test, and this line also shows that an error shader from an
    // earlier test did not outlive its tear-down.
    EXPECT_EQ(Shader::GetErrorShader(), nullptr);
    Shader& broken = m_Objects.Make(kBroken);
    EXPECT_EQ(broken.GetRuntimeShader(), nullptr);
    // Applied twice so that the count below can tell one log line per shader from one per call.
    EXPECT_EQ(broken.ApplyPass(0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(broken.ApplyPass(0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(LogCapture::CountContaining("has no runtime shader"), 1u);
    // Queries must answer without a runtime shader too: null for the pass, and a plain default of
    // 2000 for the queue.
    EXPECT_EQ(broken.GetShadowCasterPass(0), nullptr);
    EXPECT_EQ(broken.GetRenderQueue(), 2000);
}

TEST_F(ShaderAssetTest, ReplacementQueueSwitchesEachShaderOnce)
{
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    Shader& shader = m_Objects.Make("Shader \"Queued\" { SubShader { Pass { } } }");
    ASSERT_TRUE(shader.IsSupported());
    // Queueing checks nothing. The duplicate and the unknown ID are both stored, which makes three
    // entries; sorting them out is left to the moment they are applied.
    Shader::QueueErrorShaderReplacement(shader.GetInstanceID());
    Shader::QueueErrorShaderReplacement(shader.GetInstanceID());
    Shader::QueueErrorShaderReplacement(987654);   // no such shader: skipped
    EXPECT_EQ(Shader::GetPendingErrorShaderReplacementCount(), 3u);
    Shader::ApplyErrorShaderReplacements();
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(Shader::GetPendingErrorShaderReplacementCount(), 0u);
    // With the queue empty again, a second run must leave the shader as the first one left it.
    Shader::ApplyErrorShaderReplacements();
    EXPECT_EQ(shader.GetRuntimeShader(), Shader::GetErrorRuntimeShader());
}

TEST_F(ShaderAssetTest, ReloadRebuildsEveryShaderButTheErrorShader)
{
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    // Kept to compare after the reload. Shaders that have fallen back point at this very object,
    // so rebuilding it would leave them with a stale pointer.
    Vexil::RuntimeShader* errorRuntime = Shader::GetErrorRuntimeShader();
    m_Objects.InstallScriptMapper();
    // Its UsePass source does not exist yet: it falls back to the error shader.
    Shader& user = m_Objects.Make("Shader \"User\" { SubShader { UsePass \"Later/MAIN\" } }");
    EXPECT_FALSE(user.IsSupported());
    // Pass names are stored in upper case, so the pass written as Main is the one that Later/MAIN
    // asks for.
    Shader& later = m_Objects.Make("Shader \"Later\" { SubShader { Pass { Name \"Main\" } } }");
    // The reload finds the shader by its name in the mapper. Without this entry the user's UsePass
    // would fail a second time.
    m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(&later), "Later");

    // The user was made first and failed because its source was unknown then. Now that the source
    // is registered, parsing the same text again succeeds.
    Shader::ReloadAll();
    EXPECT_TRUE(user.IsSupported()) << "a shader that had fallen back may now succeed";
    EXPECT_TRUE(later.IsSupported());
    EXPECT_NE(later.GetRuntimeShader(), nullptr);
    EXPECT_EQ(Shader::GetErrorRuntimeShader(), errorRuntime);
    // The user's parse parses its source on the way; the source's own parse after it builds
    // anew, so the user keeps the pass of the first build.
    EXPECT_EQ(user.GetRuntimeShader()->GetSubShader(0).GetPass(0).GetName(), later.GetRuntimeShader()->GetSubShader(0).GetPass(0).GetName());
}

TEST_F(ShaderAssetTest, StoredFormKeepsDependenciesAndTheBakedFlag)
{
    Shader& written = m_Objects.Make("Shader \"Stored\" { SubShader { Pass { } } }");
    Shader& dependency = m_Objects.Make("Shader \"Dependency\" { SubShader { Pass { } } }");
    // Added by hand, since the text itself refers to no other shader. The entry found after
    // reading can therefore only have come from the stored bytes.
    written.GetDependencies().push_back(PPtr<Shader>(&dependency));
    written.SetBaked(true);
    Shader* read = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    EXPECT_EQ(ReadObjectBytes(bytes, *read), bytes.size());
    // The callback runs before the comparisons, so the flag and the list must survive what loading
    // does as well as the transfer itself.
    read->OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_TRUE(read->IsBaked());
    ASSERT_EQ(read->GetDependencies().size(), 1u);
    EXPECT_EQ(read->GetDependencies()[0].GetInstanceID(), dependency.GetInstanceID());
    EXPECT_EQ(read->GetShaderName(), "Stored");

    TypeTree tree;
    // The type tree describes the stored layout by field name and type. Renaming a field or
    // changing its type would alter the stored form, and the table below catches that.
    TypeTreeBuilder builder(tree, 0, read, sizeof(*read));
    read->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "Shader");
    const struct
    {
        const char* path;
        const char* type;
    } fields[] = {{"m_Name", "string"}, {"m_Script", "string"}, {"m_PathName", "string"}, {"m_Dependencies", "vector"}, {"m_ShaderIsBaked", "bool"}};
    for (const auto& field : fields)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, field.path);
        // Asserted, not just expected, because the node is dereferenced on the next line.
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(node->m_Type, field.type) << field.path;
    }
}

TEST_F(ShaderAssetTest, BuiltinResourcesAnswerOnlyTheirRows)
{
    LogCapture log;
    BuiltinResources& resources = GetBuiltinResources();
    // Before the table is filled only three names are looked up at all.
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "Internal-ErrorShader.shader"), nullptr);
    // A null answer with no log line means the name was turned away before any lookup. This has to
    // be checked before the next request, which does log.
    EXPECT_TRUE(LogCapture::s_Entries.empty());
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "Internal-Halo.shader"), nullptr);
    EXPECT_TRUE(Logged("The resource Internal-Halo.shader could not be loaded from the resource file!"));

    // Installing the error shader fills the table, so the request that got a silent null above now
    // gets the object.
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "Internal-ErrorShader.shader"), Shader::GetErrorShader());
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "internal-errorshader.shader"), nullptr) << "names are exact";
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "Normal-Diffuse.shader"), nullptr) << "not a row";
    EXPECT_TRUE(Logged("The resource Normal-Diffuse.shader could not be loaded"));
    // The class is part of the match: the name is in the table, but not for shaders, so it is
    // reported like an unknown name.
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "Arial.ttf"), nullptr) << "a row of other classes";
    EXPECT_TRUE(Logged("The resource Arial.ttf could not be loaded"));
    EXPECT_EQ(resources.GetResource(Shader::kClassID, "Internal-BlitCopy.shader"), nullptr) << "a row whose object the file lacks";
}
}
