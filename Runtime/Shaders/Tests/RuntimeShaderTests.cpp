// Runtime shaders: queues, light modes, subshader and path choice, fallbacks, UsePass,
// unsupported passes, device state records and variant choice.
#include "TestSupport/ShaderAssetSupport.h"
#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/PassRenderContext.h"
#include "Shaders/Vexil/Program.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "TestSupport/LogCapture.h"

#include <climits>

namespace
{
using namespace Vexil;

// Fixture for tests that build shaders from source text. Make gives an unregistered shader, enough
// when nothing refers to it by name; MakeMapped is for shaders that another one reaches through
// UsePass or Fallback.
class RuntimeShaderTest : public ShaderObjectsTest
{
protected:
    void TearDown() override
    {
        // The LOD limit is static, so a value left by one test would steer subshader choice in the
        // next. INT_MAX lifts it before the base class tears down.
        Shader::SetGlobalMaximumLOD(INT_MAX);
        ShaderObjectsTest::TearDown();
    }
    Shader& Make(const std::string& text) { return m_Objects.Make(text); }
    // A shader registered in the script mapper under its declared name.
    Shader& MakeMapped(const std::string& text)
    {
        // The shader has to be built first, because the name it is registered under is the one
        // declared in its own text.
        Shader& shader = Make(text);
        m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(&shader), shader.GetShaderName());
        return shader;
    }
    // Dereferences without a check, so it is meant for shaders that have a runtime shader. Call it
    // again after a rebuild instead of keeping the old reference, as the fallback cycle test does.
    static RuntimeShader& Runtime(Shader& shader) { return *shader.GetRuntimeShader(); }
};

// Builds a fixed-function pass around a tag list. It sets a colour but no lighting, so a light
// mode other than the default has to come from the tags.
std::string PassWithTags(const std::string& tags)
{
    return "Pass { Tags { " + tags + " } Color (1, 0, 0, 1) }";
}

TEST(RenderQueueText, NamesOffsetsAndRefusals)
{
    const struct
    {
        const char* text;
        bool isQueue;
        // Each queue is the named base plus the signed offset: Geometry+1 is 2000 + 1 = 2001,
        // transparent-10 is 3000 - 10 = 2990, and AlphaTest+50x is 2450 + 50 = 2500 with the
        // trailing x ignored. A bare number, a sign without digits and a shortened name are
        // refused.
        int queue;
    } cases[] = {
        {"Geometry+1", true, 2001},   {"transparent-10", true, 2990}, {"Overlay", true, 4000},
        {"BACKGROUND", true, 1000},   {"AlphaTest+50x", true, 2500},  {"2500", false, 0},
        {"Geometry+", false, 0},      {"Geom", false, 0},             {"", false, 0},
    };
    for (const auto& c : cases)
    {
        // No case expects -7, so a call that reports success without writing the queue is caught.
        int queue = -7;
        EXPECT_EQ(ParseRenderQueue(c.text, queue), c.isQueue) << c.text;
        // After a refusal the output value is left unchecked; callers should go by the return
        // value.
        if (c.isQueue)
        {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }
}

TEST_F(RuntimeShaderTest, LightModesComeFromTagsIgnoringCase)
{
    LogCapture log;
    // Four passes, four routes to a light mode: a valid tag in the wrong case, an unknown tag
    // value, no tag but Lighting On, and a pass with options but no light mode.
    Shader& shader = Make("Shader \"Modes\" { SubShader { " + PassWithTags("\"LightMode\"=\"forwardbase\"") + PassWithTags("\"LightMode\"=\"FORWARD\"") +
                          " Pass { Lighting On } " + PassWithTags("\"RequireOptions\"=\"softvegetation\"") + " } }");
    SubShader& sub = Runtime(shader).GetSubShader(0);
    ASSERT_EQ(sub.GetPassCount(), 4);
    EXPECT_EQ(sub.GetPass(0).GetLightMode(), kLightModeForwardBase);
    // "FORWARD" is not a light mode name, though ForwardBase is, so the pass falls back to Always.
    EXPECT_EQ(sub.GetPass(1).GetLightMode(), kLightModeAlways);
    // The render loops ask for every draw: the bad tag is reported once, however often asked.
    EXPECT_EQ(sub.GetPass(1).GetLightMode(), kLightModeAlways);
    int reports = 0;
    // The whole message is compared, not a part of it, so the count covers just this report.
    for (const LogCapture::Entry& entry : LogCapture::s_Entries)
        reports += entry.message == "Invalid lightMode: FORWARD" ? 1 : 0;
    EXPECT_EQ(reports, 1);
    // Without a LightMode tag, Lighting On is what makes the pass a vertex-lit one.
    EXPECT_EQ(sub.GetPass(2).GetLightMode(), kLightModeVertex);
    EXPECT_EQ(sub.GetPass(3).GetLightMode(), kLightModeAlways);
    // The word packs the light mode above bit 16 and the required options below it. Here
    // softvegetation gives the 1, and Always adds nothing to the upper half.
    EXPECT_EQ(sub.GetPass(3).GetLightModeWord(), 1);
    EXPECT_EQ(sub.GetPass(0).GetLightModeWord(), kLightModeForwardBase << 16);
}

TEST_F(RuntimeShaderTest, LevelOfDetailChoosesTheFirstSubShaderUnderTheLimit)
{
    // The LODs fall from 600 to 100, so the first subshader at or under the limit is also the most
    // detailed one allowed.
    Shader& shader = Make("Shader \"Lod\" { SubShader { LOD 600 Pass { } } SubShader { LOD 300 Pass { } } SubShader { LOD 100 Pass { } } }");
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0);
    // 600 is over 350 and 300 is not, so index 1 is chosen. The already built shader has to pick
    // up the new global limit by itself.
    Shader::SetGlobalMaximumLOD(350);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    // The shader's own limit of 150 now rules out 300 as well, although the global 350 would still
    // let it through.
    shader.SetMaximumLOD(150);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 2);
    shader.SetMaximumLOD(50);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0) << "nothing eligible: the first";
    // -1 takes the shader's own limit away, so the global 350 decides again and index 1 returns.
    shader.SetMaximumLOD(-1);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);

    // The same global value again revisits nobody: a shader left stale stays so.
    Runtime(shader).GetSubShader(1).SetLOD(400);
    Shader::SetGlobalMaximumLOD(350);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    // A changed value makes the shader choose again: 600 and the new 400 are both over 351, so the
    // choice moves to index 2 with LOD 100.
    Shader::SetGlobalMaximumLOD(351);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 2);
}

// In these cases a path loses its subshader when one serving a lower-numbered path stands before
// it. The opposite order keeps both: forward then vertex-lit gives path 2 index 0 and path 0 index
// 1.
TEST_F(RuntimeShaderTest, PathSubShadersFollowLightModesAndTheirOrder)
{
    const std::string vertex = "SubShader { " + PassWithTags("\"LightMode\"=\"Vertex\"") + " }";
    const std::string forward = "SubShader { " + PassWithTags("\"LightMode\"=\"ForwardBase\"") + " }";
    const std::string prepass = "SubShader { " + PassWithTags("\"LightMode\"=\"PrePassBase\"") + " }";
    const std::string lightmapped = "SubShader { " + PassWithTags("\"LightMode\"=\"VertexLM\"") + " }";
    const struct
    {
        std::string subShaders;
        // The flags hold one bit per path, 1 << path: vertex-lit is 1, forward is 4 and pre-pass
        // is 8. A pass without a LightMode tag serves vertex-lit and forward, hence 1 + 4 = 5.
        int flags0;
        // The subshader index for each path, with -1 where the path has none to use.
        int paths[kPathCount];
    } cases[] = {
        {vertex + forward, 1, {0, -1, -1, -1}},          // forward behind vertex-lit: not used
        {forward + vertex, 4, {1, -1, 0, -1}},
        {"SubShader { Pass { } }", 5, {0, -1, 0, -1}},   // ALWAYS passes only
        {forward + prepass, 4, {-1, -1, 0, -1}},         // pre-pass behind forward: not used
        {prepass + lightmapped + forward, 8, {-1, 1, -1, 0}},   // forward behind lightmapped vertex-lit
    };
    for (const auto& c : cases)
    {
        Shader& shader = Make("Shader \"Paths\" { " + c.subShaders + " }");
        RuntimeShader& runtime = Runtime(shader);
        EXPECT_EQ(runtime.GetSubShader(0).GetPathFlags(), c.flags0) << c.subShaders;
        for (int path = 0; path < kPathCount; ++path)
            EXPECT_EQ(runtime.GetPathSubShaderIndex(path), c.paths[path]) << c.subShaders << " path " << path;
    }
}

TEST_F(RuntimeShaderTest, TagsQueuesAndShadowFacts)
{
    LogCapture log;
    // Subshader 0 carries the tags but no shadow pass; subshader 1 has an unknown queue and both
    // shadow passes. Each lookup below therefore shows which of the two answered.
    Shader& shader = Make("Shader \"Tags\" { SubShader { Tags { \"Queue\"=\"Transparent+5\" \"IgnoreProjector\"=\"True\" "
                          "\"ForceNoShadowCasting\"=\"true\" \"RenderType\"=\"Glass\" } Pass { } } "
                          "SubShader { Tags { \"Queue\"=\"Later\" } " + PassWithTags("\"LightMode\"=\"shadowcaster\"") +
                          PassWithTags("\"LightMode\"=\"ShadowCollector\"") + " } }");
    RuntimeShader& runtime = Runtime(shader);
    // Transparent is 3000, plus 5. The shader's queue comes from its first subshader.
    EXPECT_EQ(runtime.GetRenderQueue(), 3005);
    EXPECT_TRUE(runtime.GetIgnoreProjector());
    EXPECT_EQ(runtime.GetQueue(1), 3005) << "an undefined queue leaves the shader's";
    EXPECT_NE(log.AllText().find("Undefined Queue: 'Later'"), std::string::npos) << log.AllText();
    const int renderType = GetShaderTagID("RenderType");
    EXPECT_EQ(runtime.GetTag(renderType, true), GetShaderTagID("Glass"));
    // The search value is written "glass" while the shader says "Glass": tag values match whatever
    // their case.
    EXPECT_EQ(shader.GetSubShaderWithTagValue(renderType, GetShaderTagID("glass")), 0);
    EXPECT_EQ(shader.GetSubShaderWithTagValue(renderType, GetShaderTagID("Opaque")), -1);
    // A tag that no subshader has gives -1 even when 0 is the value looked for, so a missing tag
    // is not mistaken for one with value 0.
    EXPECT_EQ(shader.GetSubShaderWithTagValue(GetShaderTagID("NoSuchTag"), 0), -1);

    // Subshader 0 casts no shadows even though subshader 1 has a caster; the collector falls
    // back to the shader-wide one, found in lower case too.
    EXPECT_EQ(shader.GetShadowCasterPass(0), nullptr);
    ASSERT_NE(shader.GetShadowCasterPass(1), nullptr);
    EXPECT_EQ(shader.GetShadowCasterPass(1), &runtime.GetSubShader(1).GetPass(0));
    EXPECT_EQ(shader.GetShadowCollectorPass(0), &runtime.GetSubShader(1).GetPass(1));
    EXPECT_EQ(runtime.GetSubShader(1).GetShadowCasterPassIndex(), 0);
}

// Calls the builder directly instead of going through a Shader, so that its return value and its
// message records can be checked for each text.
TEST_F(RuntimeShaderTest, BuilderReportsSelfFallbackAndBadUsePass)
{
    const struct
    {
        std::string text;
        // A fallback to itself is reported but the shader is still built. A UsePass path that
        // cannot be split, or a syntax error, yields no runtime shader. "/PASS" has its slash, but
        // the shader part in front of it is empty.
        bool built;
        const char* message;
    } cases[] = {
        {"Shader \"Self\" { SubShader { Pass { } } Fallback \"Self\" }", true, "can't fallback to the same shader name 'Self'"},
        {"Shader \"Bad\" { SubShader { UsePass \"NoSlash\" } }", false, "UsePass: unable to separate shader/passname part in 'NoSlash'"},
        {"Shader \"Bad\" { SubShader { UsePass \"/PASS\" } }", false, "UsePass: unable to separate shader/passname part in '/PASS'"},
        {"Shader \"Nothing\" { SubShader { Pass { ZWrite Perhaps } } }", false, "Parse error: syntax error"},
    };
    for (const auto& c : cases)
    {
        // Fresh outputs for each case, so a message from an earlier text cannot satisfy a later
        // one.
        std::vector<PPtr<Shader>> dependencies;
        std::unique_ptr<ParserShader> parsed;
        ShaderErrors messages;
        RuntimeShader* runtime = BuildRuntimeShader(c.text.c_str(), c.text.size(), dependencies, false, parsed, messages, GetGfxDevice().GetRenderer(), nullptr);
        EXPECT_EQ(runtime != nullptr, c.built) << c.text;
        bool found = false;
        for (const ShaderErrors::Record& record : messages.GetRecords())
            found |= record.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.text;
        if (runtime)
        {
            // The one case that builds is the self fallback, whose name the builder has cleared so
            // that nothing later tries to follow it.
            EXPECT_TRUE(runtime->GetFallbackName().empty());
            // The caller owns what the builder returns and frees it under the shader memory label.
            ORBEL_DELETE(runtime, kMemShader);
        }
    }
}

TEST_F(RuntimeShaderTest, UsePassAndFallbackShareTheirPasses)
{
    LogCapture log;
    // The source has to be registered before the user is made, because the user's UsePass and
    // Fallback are looked up by name while it is built.
    Shader& source = MakeMapped("Shader \"Lib/Parts\" { SubShader { Pass { Name \"Red\" Color (1, 0, 0, 1) } Pass { Name \"Blue\" } } }");
    // Asks for "RED" while the pass is named "Red", so pass names match ignoring case. "GREEN"
    // does not exist in the source.
    Shader& user = MakeMapped("Shader \"User\" { SubShader { UsePass \"Lib/Parts/RED\" Pass { } } "
                              "SubShader { UsePass \"Lib/Parts/GREEN\" } Fallback \"Lib/Parts\" }");
    RuntimeShader& runtime = Runtime(user);
    // The subshader whose UsePass found nothing is gone; the fallback's follows the own one.
    ASSERT_EQ(runtime.GetSubShaderCount(), 2);
    Pass& shared = Runtime(source).GetSubShader(0).GetPass(0);
    // Addresses are compared, not contents: UsePass puts the source's own pass object in the list,
    // so a change to its state shows in both shaders.
    EXPECT_EQ(&runtime.GetSubShader(0).GetPass(0), &shared);
    EXPECT_EQ(runtime.GetSubShader(0).GetPassCount(), 2);
    EXPECT_EQ(&runtime.GetSubShader(1).GetPass(1), &Runtime(source).GetSubShader(0).GetPass(1));
    EXPECT_EQ(shared.GetRefCount(), 3);   // the source, the UsePass and the fallback copy
    EXPECT_EQ(user.GetDependencies().size(), 1u) << "listed once however often it is referenced";

    // A missing fallback or dependency costs a log message, while the shader keeps its own
    // subshader.
    Shader& missing = Make("Shader \"Lonely\" { Dependency \"Base\" = \"No/Base\" SubShader { Pass { } } Fallback \"No/Such\" }");
    EXPECT_EQ(Runtime(missing).GetSubShaderCount(), 1);
    const std::string text = log.AllText();
    EXPECT_NE(text.find("Shader 'Lonely': fallback shader 'No/Such' not found\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Shader 'Lonely': dependency 'Base' shader 'No/Base' not found\n"), std::string::npos) << text;

    // The new text refers to nothing, so the UsePass and fallback references go: 3 - 2 = 1. The
    // source still holds the last one, which keeps `shared` valid for the check.
    user.SetScript("Shader \"User\" { SubShader { Pass { } } }");
    EXPECT_EQ(shared.GetRefCount(), 1) << "the rebuilt shader let go of the shared pass";
}

TEST_F(RuntimeShaderTest, FallbackCyclesEndWithAWarning)
{
    LogCapture log;
    Shader& a = MakeMapped("Shader \"Cycle/A\" { SubShader { Pass { Color (1, 0, 0, 1) } } Fallback \"Cycle/B\" }");
    Shader& b = MakeMapped("Shader \"Cycle/B\" { SubShader { Pass { Color (0, 0, 1, 1) } } Fallback \"Cycle/A\" }");
    // B's own subshader plus the one from A. A was made while B did not exist yet, so the cycle
    // does not close until the reload.
    EXPECT_EQ(Runtime(b).GetSubShaderCount(), 2);
    // Rebuilding everything parses A, which needs B, which needs A while A is being built.
    Shader::ReloadAll();
    for (Shader* shader : {&a, &b})
    {
        EXPECT_TRUE(shader->IsSupported());
        // A lower bound, not an exact count: each shader must end with its own subshader and at
        // least one from the other, wherever the cycle was cut.
        EXPECT_GE(Runtime(*shader).GetSubShaderCount(), 2) << shader->GetShaderName();
    }
    EXPECT_NE(log.AllText().find("is still being built (a fallback or UsePass cycle)"), std::string::npos) << log.AllText();
}

TEST_F(RuntimeShaderTest, WithoutFixedFunctionPassesWithoutProgramsAreRemoved)
{
    LogCapture log;
    // The error shader is set up while fixed function is still on; the second half of the test
    // needs its first pass.
    ASSERT_NE(m_Objects.InstallErrorShader(), nullptr);
    // Restores the capability in its destructor, so a failing ASSERT that returns early does not
    // leave fixed function off for later tests.
    struct FixedFunctionOff
    {
        FixedFunctionOff() { gGraphicsCaps.hasFixedFunction = false; }
        ~FixedFunctionOff() { gGraphicsCaps.hasFixedFunction = true; }
    } off;
    // The only pass goes, then the subshader, then the shader itself, since Fallback Off leaves
    // nothing to take over. Each stage logs its own line, checked below in that order.
    Shader& removed = Make("Shader \"Removed\" { SubShader { Pass { Name \"P\" } } Fallback Off }");
    const std::string text = log.AllText();
    EXPECT_NE(text.find("WARNING: Shader Unsupported: 'Removed' - Pass 'P' has no shader programs (Fixed-Function not supported)\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("WARNING: Shader Unsupported: 'Removed' - Pass 'P' removed.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WARNING: Shader Unsupported: 'Removed' - All passes removed\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR: Shader Removed - Has No SubShaders - Setting to default shader.\n"), std::string::npos) << text;
    EXPECT_FALSE(removed.IsSupported());

    // A removed pass beside a shadow pass: the shadow pass stays uncounted and the error
    // shader's first pass goes in front.
    Shader& shadows = Make("Shader \"Shadows\" { SubShader { Pass { } " + PassWithTags("\"LightMode\"=\"ShadowCaster\"") + " } }");
    EXPECT_NE(log.AllText().find("WARNING: Shader Unsupported: 'Shadows' - Inserting default pass.\n"), std::string::npos);
    SubShader& sub = Runtime(shadows).GetSubShader(0);
    ASSERT_EQ(sub.GetPassCount(), 2);
    // The inserted pass is the error shader's own object, not a copy.
    EXPECT_EQ(&sub.GetPass(0), &Shader::GetErrorRuntimeShader()->GetActiveSubShader().GetPass(0));
    // Two passes are in the list but one is valid: the inserted one counts and the shadow caster
    // does not.
    EXPECT_EQ(sub.GetValidPassCount(), 1);
}

TEST_F(RuntimeShaderTest, DeviceStatesAreMadeOncePerPropertyValuesAndClamped)
{
    // Both referenced properties are declared as floats, which lets the shader key its states by
    // their values.
    Shader& shader = Make("Shader \"States\" { Properties { _Src (\"Src\", Float) = 1 _Cull (\"Cull\", Float) = 2 } "
                          "SubShader { Pass { Blend [_Src] Zero Cull [_Cull] Stencil { Ref 3 Comp Equal Pass Replace } } } }");
    ShaderState& state = Runtime(shader).GetSubShader(0).GetPass(0).GetState();
    EXPECT_FALSE(state.readsUndeclaredProperty);
    ASSERT_EQ(state.referencedProperties.size(), 2u);

    // Each sheet is created for the caller, which has to release it; the loop further down does so
    // for the three made here.
    auto sheetWith = [&](float src, float cull) {
        PropertySheet* sheet = shader.CreatePropertySheet();
        sheet->SetFloat(FastPropertyName("_Src"), src);
        sheet->SetFloat(FastPropertyName("_Cull"), cull);
        return sheet;
    };
    PropertySheet* clamped = sheetWith(12.0f, 0.0f);
    PropertySheet* same = sheetWith(12.0f, 0.0f);
    PropertySheet* other = sheetWith(5.0f, 2.0f);
    // The key depends on the property values, not on the sheet: two sheets holding 12 and 0 share
    // one, and 5 and 2 give another.
    const uint32_t key = state.ComputePropertyKey(clamped);
    EXPECT_EQ(state.ComputePropertyKey(same), key);
    EXPECT_NE(state.ComputePropertyKey(other), key);
    Runtime(shader).UpdatePassStates(key, clamped);
    // Same key as the call before, so the existing record is reused and the count stays at 1.
    Runtime(shader).UpdatePassStates(state.ComputePropertyKey(same), same);
    EXPECT_EQ(state.GetDeviceStateCount(), 1u);
    Runtime(shader).UpdatePassStates(state.ComputePropertyKey(other), other);
    EXPECT_EQ(state.GetDeviceStateCount(), 2u);

    const ShaderState::DeviceStates* states = state.FindDeviceStates(key);
    ASSERT_NE(states, nullptr);
    ASSERT_NE(states->blend, nullptr);
    EXPECT_EQ(states->blend->desc.srcBlend, ::kBlendOneMinusSrcAlpha) << "12 clamps to 10";
    // Cull off with shared stencil settings: both faces test.
    EXPECT_EQ(states->stencil->desc.stencilEnable, 1);
    EXPECT_EQ(states->stencil->desc.stencilFuncFront, kFuncEqual);
    EXPECT_EQ(states->stencil->desc.stencilFuncBack, kFuncEqual);
    EXPECT_EQ(states->stencil->desc.stencilPassOpBack, kStencilOpReplace);
    // Culling back faces: only the front face uses the shared settings.
    const ShaderState::DeviceStates* culled = state.FindDeviceStates(state.ComputePropertyKey(other));
    EXPECT_EQ(culled->stencil->desc.stencilFuncFront, kFuncEqual);
    // Cull is 2 in this sheet, so back faces are never drawn and their stencil test is left
    // disabled.
    EXPECT_EQ(culled->stencil->desc.stencilFuncBack, kFuncDisabled);
    for (PropertySheet* sheet : {clamped, same, other})
        sheet->Release();

    // Default stencil settings leave stencil off; a property the shader does not declare as a
    // float makes the key come from each draw's sheet.
    Shader& plain = Make("Shader \"Plain\" { SubShader { Pass { ZTest [_Undeclared] Blend One One } } }");
    ShaderState& plainState = Runtime(plain).GetSubShader(0).GetPass(0).GetState();
    EXPECT_TRUE(plainState.readsUndeclaredProperty);
    // With no sheet to read from, the states can still be made.
    EXPECT_EQ(plainState.CreateDeviceStates(0, nullptr).stencil->desc.stencilEnable, 0);
}

TEST_F(RuntimeShaderTest, PassReferencesResolveAgainstSheetsAsTheRoutinesDo)
{
    PropertySheet* sheet = new PropertySheet();
    PropertySheet* global = GetGlobalProperties();
    const FastPropertyName both("_Both"), globalOnly("_GlobalOnly"), vector("_Vector"), alpha("_Alpha");
    sheet->SetFloat(both, 2.0f);
    global->SetFloat(both, 3.0f);
    global->SetFloat(globalOnly, 4.0f);
    sheet->SetVectorXYZW(vector, 1.0f, 2.0f, 3.0f, 4.0f);
    sheet->SetFloat(alpha, 0.5f);
    // Writes straight into the device's built-in slot, which the last float case reads back by
    // property name.
    GetGfxDevice().GetBuiltinValues().GetVector(kShaderVecFFFogColor)[0] = 0.25f;
    const FastPropertyName builtinFog("_glesFogColor");
    ASSERT_TRUE(builtinFog.IsBuiltinVector());
    ASSERT_EQ(builtinFog.BuiltinIndex(), int(kShaderVecFFFogColor));

    const struct
    {
        // A reference with a property index never yields its literal: the 7 comes back in the
        // first case alone, and a property that is missing or not a float gives 0.
        FloatRef ref;
        float value;
    } floats[] = {
        {FloatRef(7.0f), 7.0f},                          // literal, whatever the sheets hold
        {FloatRef(7.0f, both.index), 2.0f},               // the sheet before the global sheet
        {FloatRef(7.0f, globalOnly.index), 4.0f},
        {FloatRef(7.0f, vector.index), 0.0f},             // floats only among floats
        {FloatRef(7.0f, FastPropertyName("_Nowhere").index), 0.0f},
        {FloatRef(7.0f, builtinFog.index), 0.25f},        // a built-in's first component
    };
    for (const auto& c : floats)
        EXPECT_EQ(ResolveFloatRef(c.ref, sheet), c.value) << c.ref.ID;

    float out[4];
    VectorRef whole(9, 9, 9, 9);
    // An ID on the vector itself makes it one reference to a whole vector property, and the four
    // 9s are then ignored.
    whole.ID = vector.index;
    ResolveVectorRef(whole, sheet, out);
    EXPECT_EQ(out[2], 3.0f);
    whole.ID = FastPropertyName("_NoVector").index;
    ResolveVectorRef(whole, sheet, out);
    EXPECT_EQ(out[0], 0.0f) << "the components are not read when the vector is missing";
    VectorRef mixed(0.1f, 0.2f, 0.3f, 0.0f);
    // The vector has no ID of its own here, so each component resolves separately: three literals
    // and an alpha taken from the sheet.
    mixed.a = FloatRef(0.0f, alpha.index);
    ResolveVectorRef(mixed, sheet, out);
    EXPECT_EQ(out[0], 0.1f);
    EXPECT_EQ(out[3], 0.5f);
    sheet->Release();
}

TEST_F(RuntimeShaderTest, FogFollowsTheSceneUnlessThePassSetsIt)
{
    Shader& shader = Make("Shader \"Fog\" { SubShader { Pass { } Pass { Fog { Mode Off } } Pass { Fog { Mode Exp } } } }");
    SceneFogContext scene;
    scene.fogMode = 1;
    SetPassRenderContext(&scene);
    const struct
    {
        // Pass 0 says nothing about fog and takes the scene's mode, 1. Mode Off gives 0 and Mode
        // Exp gives 2 despite the scene. Without a context, pass 0 ends with fog off.
        int pass;
        bool context;
        int fogMode;
    } cases[] = {{0, true, 1}, {1, true, 0}, {2, true, 2}, {0, false, 0}};
    for (const auto& c : cases)
    {
        SetPassRenderContext(c.context ? &scene : nullptr);
        // Mode 3 is not expected by any case, so fog left over from before ApplyPass would show up
        // as a failure.
        GetGfxDevice().EnableFog(3, 0.0f, 1.0f, 1.0f, ColorRGBAf{0.0f, 0.0f, 0.0f, 0.0f});
        shader.ApplyPass(0, c.pass, 0, nullptr);
        EXPECT_EQ(GetGfxDevice().GetFogMode(), c.fogMode) << c.pass << " " << c.context;
    }
    // The context is a pointer to a local, so it must be cleared before the test returns.
    SetPassRenderContext(nullptr);
    GetGfxDevice().DisableFog();
}

// A device program that is always supported, for variant choice without a device compile.
class AcceptedProgram : public GpuProgram
{
public:
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    bool IsSupported() const override { return true; }
};

// A variant gains from requested keywords it has and loses more for one that was not requested
// than for one it lacks. For a request of a and b, the variant with no keywords therefore beats
// the one with c, in either order.
TEST(ProgramVariants, BestScoreWinsFirstOnATie)
{
    const int a = 20, b = 21, c = 22;   // keyword indexes beyond the built-ins
    auto set = [](std::initializer_list<int> keywords) {
        ShaderKeywordSet s;
        for (int k : keywords)
            s.Enable(k);
        return s;
    };
    const struct
    {
        std::vector<ShaderKeywordSet> variants;
        ShaderKeywordSet requested;
        int chosen;
    } cases[] = {
        {{set({a}), set({a, b}), set({a, b, c})}, set({a, b}), 1},
        {{set({}), set({c})}, set({a, b}), 0},
        {{set({c}), set({})}, set({a, b}), 1},
        {{set({a}), set({b})}, set({a, b}), 0},        // equal scores: the first compiled
        {{set({a, 40}), set({a})}, set({a, 40}), 0},   // the high word counts too
    };
    for (const auto& test : cases)
    {
        Program* program = new Program(-1, 1);
        std::vector<SubProgram*> subs;
        for (const ShaderKeywordSet& keywords : test.variants)
        {
            // `subs` keeps plain pointers in the order of `variants`, so `chosen` can index it.
            // Nothing here deletes them; the test releases just the program.
            subs.push_back(ORBEL_NEW(SubProgram, kMemShader)(ORBEL_NEW(AcceptedProgram, kMemShader)(), ORBEL_NEW(GpuProgramParameters, kMemShader)(),
                                                              false, VertexChannelBinding()));
            program->AddSubProgram(subs.back(), keywords, 8);
        }
        // Starts as true so that the check for false proves the call wrote it.
        bool failed = true;
        EXPECT_EQ(program->SelectSubProgram(test.requested, failed), subs[test.chosen]);
        EXPECT_FALSE(failed);
        // The same request again must give the same variant when the answer comes from the cache.
        EXPECT_EQ(program->SelectSubProgram(test.requested, failed), subs[test.chosen]) << "cached";
        EXPECT_TRUE(program->IsUsable());
        program->Release();
    }
    Program* empty = new Program(-1, 1);
    bool failed = true;
    // A program with no variants returns null instead of a default, and is not usable.
    EXPECT_EQ(empty->SelectSubProgram(ShaderKeywordSet(), failed), nullptr);
    EXPECT_FALSE(empty->IsUsable());
    empty->AddSubProgram(nullptr, ShaderKeywordSet(), 8);
    EXPECT_TRUE(empty->HasFailedSubProgram()) << "a variant without a device program fails the program";
    empty->Release();
}
}
