/*
 * Checks the shader parser from text to parsed tree: which texts are accepted, which values end up
 * in the state, properties, stages and programs, and which messages are left. Most tests wrap a
 * short body in a one-pass shader, parse it, and look at the first pass through a shared helper.
 * The parser also touches global state, namely the last parsed name, property and tag numbers, and
 * the keyword registry, so expected numbers are asked for at run time or the registry is emptied
 * first. Later tests cover platform filtering, nesting limits and malformed input.
 */
#include "Shaders/ShaderKeywords.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GpuProgram.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vexil;

namespace
{
// Keeps the result together with its messages, because a null shader can only be explained by
// them. References handed out by FirstPass point into this object, so it has to be kept in a
// variable while they are used.
struct Parsed
{
    std::unique_ptr<ParserShader> shader;
    ShaderErrors messages;

    // The text has to match in full, not in part. A line of -1 accepts any line, while 0 is a real
    // value that some messages carry.
    bool HasMessage(const std::string& text, int line = -1) const
    {
        for (const ShaderErrors::Record& record : messages.GetRecords())
            if (record.message == text && (line == -1 || record.line == line))
                return true;
        return false;
    }
    // Used in failure output, so that a parse that went wrong shows its reasons next to the failed
    // check.
    std::string AllMessages() const
    {
        std::string all;
        for (const ShaderErrors::Record& record : messages.GetRecords())
            all += record.message + " @" + std::to_string(record.line) + "\n";
        return all;
    }
};

// The default kind, 11, keeps each of the sub-programs in the platform test below, so tests that
// do not care about platforms lose none to the filter.
Parsed Parse(const std::string& text, int rendererKind = 11)
{
    Parsed parsed;
    parsed.shader = ParseShaderSource(text.data(), text.size(), rendererKind, parsed.messages);
    return parsed;
}

// The first pass of the first subshader, as a normal pass.
const ParserPass& FirstPass(const Parsed& parsed)
{
    // A caller needs a reference even when there is no pass. This default one is static so that it
    // outlives the call, and the failure has been recorded by the time it is returned.
    static const ParserPass kNone{ParserState()};
    // Each condition guards the one after it, down to the pass type. That one matters because the
    // cast at the end would be wrong for a use pass or a grab pass.
    if (!parsed.shader || parsed.shader->subShaders.empty() || parsed.shader->subShaders[0]->passes.empty() ||
        parsed.shader->subShaders[0]->passes[0]->type != kPassNormal)
    {
        ADD_FAILURE() << "no normal first pass\n" << parsed.AllMessages();
        return kNone;
    }
    return static_cast<const ParserPass&>(*parsed.shader->subShaders[0]->passes[0]);
}

// A shader whose only pass holds the given body.
std::string InPass(const std::string& body)
{
    return "Shader \"Test\" { SubShader { Pass { " + body + " } } }";
}

// A parsed value is either a literal, with an ID of -1, or a reference to a property, with that
// property's index and 0 as the literal. Checking both parts also catches a literal that was taken
// for a reference.
void ExpectValue(const ParserValue& value, float literal, int id = -1)
{
    EXPECT_EQ(value.val, literal);
    EXPECT_EQ(value.ID, id);
}

TEST(VexilParser, EmptyPassHasTheDefaultState)
{
    const Parsed parsed = Parse("Shader \"Plain\" { SubShader { Pass { } } }");
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    EXPECT_TRUE(parsed.messages.GetRecords().empty());
    EXPECT_EQ(parsed.shader->name, "Plain");
    // The name is also kept outside the shader object, where it can still be asked for after a
    // parse that returned none.
    EXPECT_EQ(GetParsedShaderName(), "Plain");
    const ParserState& state = FirstPass(parsed).state;
    ExpectValue(state.zTest, kCompareLEqual);
    ExpectValue(state.zWrite, 1);
    ExpectValue(state.cull, kCullBack);
    ExpectValue(state.blendSource, kBlendOne);
    ExpectValue(state.blendDestination, kBlendZero);
    ExpectValue(state.colorMask, 15);
    ExpectValue(state.stencilReadMask, 255);
    // The first index is the face row and the second the operation; the stencil block test further
    // down shows which words fill which cells.
    ExpectValue(state.stencilOps[1][3], kCompareAlways);
    EXPECT_EQ(state.fogMode, kFogGlobal);
    // Fog values are not literals by default. They start out bound to named properties, so a pass
    // without a Fog block takes its fog from those.
    ExpectValue(state.fogStart, 0, FastPropertyName("orbel_FogStart").index);
    ExpectValue(state.fogEnd, 0, FastPropertyName("orbel_FogEnd").index);
    ExpectValue(state.fogDensity, 0, FastPropertyName("orbel_FogDensity").index);
    EXPECT_EQ(state.fogColor.ID, FastPropertyName("orbel_FogColor").index);
    EXPECT_EQ(state.fixedFunctionColor.a.val, 1.0f);
    EXPECT_EQ(state.channels.boundInputs, 0u);
    // A pass without Program blocks leaves a null for each stage, so code that reads the programs
    // has to expect that.
    for (int type = 0; type < kProgramTypeCount; ++type)
        EXPECT_EQ(FirstPass(parsed).programs[type], nullptr);
}

TEST(VexilParser, RenderStateCommands)
{
    // Property indexes are handed out at run time, so the table asks for the number and cannot
    // hold a constant.
    const int cutoff = FastPropertyName("_Cutoff").index;
    const struct
    {
        const char* body;
        // A pointer to member, so that one loop can check a different field in each row.
        const ParserValue ParserState::*field;
        float value;
        int id;
    } cases[] = {
        {"ZTest On", &ParserState::zTest, 4, -1},
        {"ZTest Off", &ParserState::zTest, 0, -1},
        {"ZTest Greater", &ParserState::zTest, 5, -1},
        {"ZTest [_Cutoff]", &ParserState::zTest, 0, cutoff},
        {"AlphaTest On 0.5", &ParserState::alphaTestFunction, 4, -1},
        {"AlphaTest On 0.5", &ParserState::alphaTestReference, 0.5f, -1},
        {"AlphaTest GEqual [_Cutoff]", &ParserState::alphaTestReference, 0, cutoff},
        {"AlphaTest Off", &ParserState::alphaTestFunction, 0, -1},
        {"Blend SrcAlpha OneMinusSrcAlpha", &ParserState::blendSource, 5, -1},
        {"Blend SrcAlpha OneMinusSrcAlpha", &ParserState::alphaBlendDestination, 10, -1},
        {"Blend One One, Zero [_Cutoff]", &ParserState::alphaBlendDestination, 0, cutoff},
        {"Blend SrcAlpha One Blend Off", &ParserState::blendSource, 1, -1},
        {"Blend SrcAlpha One Blend Off", &ParserState::alphaBlendDestination, 0, -1},
        {"BlendOp RevSub", &ParserState::blendOperationAlpha, 2, -1},
        {"BlendOp Min, LogicalOrInverted", &ParserState::blendOperationAlpha, 20, -1},
        {"ColorMask RGB", &ParserState::colorMask, 14, -1},
        {"ColorMask A", &ParserState::colorMask, 1, -1},
        {"ColorMask 0", &ParserState::colorMask, 0, -1},
        {"Cull Off", &ParserState::cull, 0, -1},
        {"Cull Front", &ParserState::cull, 1, -1},
        {"ZWrite Off", &ParserState::zWrite, 0, -1},
        {"Offset -1, [_Cutoff]", &ParserState::offsetFactor, -1, -1},
        {"Offset -1, [_Cutoff]", &ParserState::offsetUnits, 0, cutoff},
        {"AlphaToMask On", &ParserState::alphaToMask, 1, -1},
        {"Material { Shininess 0.25 }", &ParserState::shininess, 0.25f, -1},
        {"Fog { Range 1, 20 Density [_Cutoff] }", &ParserState::fogEnd, 20, -1},
        {"Fog { Range 1, 20 Density [_Cutoff] }", &ParserState::fogDensity, 0, cutoff},
        {"Stencil { Ref 3 ReadMask [_Cutoff] }", &ParserState::stencilReference, 3, -1},
        {"Stencil { Ref 3 ReadMask [_Cutoff] }", &ParserState::stencilReadMask, 0, cutoff},
    };
    // Some rows show rules, not just values. One blend pair or one BlendOp word sets the alpha
    // side too, and a later Blend Off undoes an earlier Blend, back to source 1 and destination 0.
    // In ColorMask, A is 1 and RGB is 14, which together make the default of 15.
    for (const auto& c : cases)
    {
        const Parsed parsed = Parse(InPass(c.body));
        ASSERT_NE(parsed.shader, nullptr) << c.body << "\n" << parsed.AllMessages();
        const ParserValue& value = FirstPass(parsed).state.*c.field;
        // A row bound to a property expects 0 here, as with ZTest [_Cutoff]: the number comes from
        // the property and the literal stays empty.
        EXPECT_EQ(value.val, c.value) << c.body;
        EXPECT_EQ(value.ID, c.id) << c.body;
    }
}

TEST(VexilParser, BlocksColoursAndNamedStates)
{
    const Parsed parsed = Parse(InPass(
        "Name \"Forward Base\" Lighting On SeparateSpecular On ColorMaterial AmbientAndDiffuse Color (1, 0.5, 0.25)"
        " Material { Diffuse [_Color] Emission (0, 0, 1, 0.5) }"
        " Fog { Mode Exp2 Color (0.5, 0.5, 0.5, 1) }"
        " Stencil { Comp Always Pass Replace FailBack IncrWrap CompFront [_StencilComp] }"
        " GpuProgramID 7 LOD 300.9"));
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const ParserState& state = FirstPass(parsed).state;
    // Pass names are stored in upper case, blanks kept.
    EXPECT_EQ(state.name, "FORWARD BASE");
    EXPECT_EQ(state.lighting, 1);
    EXPECT_EQ(state.separateSpecular, 1);
    EXPECT_EQ(state.colorMaterialMode, 2);
    ExpectValue(state.fixedFunctionColor.b, 0.25f);
    // The colour was given with three numbers; the missing alpha becomes 1, not 0.
    ExpectValue(state.fixedFunctionColor.a, 1.0f);
    EXPECT_EQ(state.materialDiffuse.ID, FastPropertyName("_Color").index);
    ExpectValue(state.materialEmission.a, 0.5f);
    EXPECT_EQ(state.fogMode, kFogExp2);
    ExpectValue(state.fogColor.r, 0.5f);
    // Rows are 0 for words without a suffix, 1 for Front and 2 for Back; columns are 0 for Pass, 1
    // for Fail and 3 for Comp. So FailBack lands in [2][1] and CompFront in [1][3], and the
    // general Comp in row 0 does not overwrite the front one.
    ExpectValue(state.stencilOps[0][3], kCompareAlways);
    ExpectValue(state.stencilOps[0][0], kStencilReplace);
    ExpectValue(state.stencilOps[2][1], kStencilIncrWrap);
    ExpectValue(state.stencilOps[1][3], 0, FastPropertyName("_StencilComp").index);
    EXPECT_EQ(state.gpuProgramID, 7);
    // The fraction is cut off and not rounded: 300.9 gives 300.
    EXPECT_EQ(state.lod, 300);
}

TEST(VexilParser, PropertiesWithTheirKindsAndAttributes)
{
    const Parsed parsed = Parse(
        "Shader \"P\" { Properties {"
        " [hideininspector] [MyAttr] _Shine (\"Shine\", Float) = 2"
        " _Tint (\"Tint\", Color) = (1, 0, 0)"
        " _Offset (\"Offset\", Float) = (1, 2, 3)"
        " [PerRendererData] _Amount (\"Amount\", Range (0, 10)) = 4"
        " _MainTex (\"Base\", 2D) = \"white\" { TexGen CubeReflect Matrix [_Warp] LightmapMode }"
        " _Cube (\"Env\", Cube) = \"\" {}"
        " } SubShader { Pass { } } }");
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const ParserPropertyList& properties = parsed.shader->properties;
    ASSERT_EQ(properties.size(), 6u);
    // Known attributes are matched without regard to letter case and become flags. They do not
    // show up in the attribute list, so of the two written here only MyAttr is left there.
    EXPECT_EQ(properties[0].flags, kPropertyHideInInspector);
    ASSERT_EQ(properties[0].attributes.size(), 1u);
    EXPECT_EQ(properties[0].attributes[0], "MyAttr");
    EXPECT_EQ(properties[0].kind, kPropertyFloat);
    EXPECT_EQ(properties[0].defaultValue[0], 2.0f);
    EXPECT_EQ(properties[1].kind, kPropertyColor);
    // The fourth number was left out and is filled with 1, as it is for the three-number vector
    // below.
    EXPECT_EQ(properties[1].defaultValue[3], 1.0f);
    EXPECT_EQ(properties[2].kind, kPropertyVector);   // a Float with a vector default
    EXPECT_EQ(properties[2].defaultValue[2], 3.0f);
    EXPECT_EQ(properties[2].defaultValue[3], 1.0f);
    EXPECT_EQ(properties[3].kind, kPropertyRange);
    EXPECT_EQ(properties[3].flags, kPropertyPerRendererData);
    // A range shares the default array with its limits: slot 0 holds the default, 4, and slot 2
    // the upper limit, 10.
    EXPECT_EQ(properties[3].defaultValue[0], 4.0f);
    EXPECT_EQ(properties[3].defaultValue[2], 10.0f);
    EXPECT_EQ(properties[4].kind, kPropertyTexture);
    EXPECT_EQ(properties[4].defaultTextureName, "white");
    // The dimension number is 2 for 2D and 4 for Cube.
    EXPECT_EQ(properties[4].textureDimension, 2);
    EXPECT_EQ(properties[4].texGenMode, 4);
    EXPECT_EQ(properties[4].textureMatrixName, "_Warp");
    // An empty pair of braces after the default is enough to close the texture property.
    EXPECT_EQ(properties[5].textureDimension, 4);
    EXPECT_EQ(properties[5].description, "Env");
}

TEST(VexilParser, ScannerStatesDecideWhatParses)
{
    // The scanner reads the same word differently depending on what came before, so whether a text
    // parses can hinge on an earlier command. The rows come in pairs where one small change tips
    // the result.
    const struct
    {
        const char* text;
        bool parses;
    } cases[] = {
        // After a texture property without braces the texture state holds until "}".
        {"Shader \"a\" { Properties { _A (\"a\", 2D) = \"\" _B (\"b\", Float) = 1 _C (\"c\", Vector) = (1,1,1,1) } SubShader { Pass { } } }", true},
        {"Shader \"a\" { Properties { _A (\"a\", 2D) = \"\" _B (\"b\", Color) = (1,1,1,1) } SubShader { Pass { } } }", false},
        {"Shader \"a\" { Properties { _A (\"a\", 2D) = \"\" _B (\"b\", Range (0, 1)) = 1 } SubShader { Pass { } } }", false},
        // A keyword is no property name.
        {"Shader \"a\" { Properties { Min (\"m\", Float) = 1 } SubShader { Pass { } } }", false},
        // The compare state after ZTest with a property lasts until something switches it.
        {"Shader \"a\" { SubShader { Pass { ZTest [_Z] Cull Off SetTexture [_MainTex] } } }", false},
        {"Shader \"a\" { SubShader { Pass { ZTest [_Z] Cull Off Fog { Mode Off } SetTexture [_MainTex] } } }", true},
        {"Shader \"a\" { SubShader { Pass { ZTest [_Z] Stencil { Ref 1 } SetTexture [_MainTex] } } }", true},
        // Bind with a comma only inside BindChannels.
        {"Shader \"a\" { SubShader { Pass { BindChannels { Bind \"vertex\", vertex } } } }", true},
        {"Shader \"a\" { SubShader { Pass { BindChannels { Bind \"vertex\" vertex } } } }", false},
        // State commands must come before the stages, and a subshader ends with a pass.
        {"Shader \"a\" { SubShader { Pass { SetTexture [_A] Cull Off } } }", false},
        {"Shader \"a\" { SubShader { Pass { } Cull Off } }", false},
        {"Shader \"a\" { SubShader { Cull Off } }", false},
        {"Shader \"a\" { SubShader { Pass { } } } // fine\n /* also */ ", true},
        {"Shader \"a\" { SubShader { Pass { } } } Shader \"b\" { }", false},
        {"", false},
        {"\xEF\xBB\xBF" "Shader \"a\" { }", true},
        {"\xEF\xBB\xBF", false},
    };
    for (const auto& c : cases)
    {
        const Parsed parsed = Parse(c.text);
        // Compared as a yes or no without stopping, so one run shows each row that is off. A
        // shader with no subshaders counts as parsed, as the row that starts with a byte order
        // mark shows.
        EXPECT_EQ(parsed.shader != nullptr, c.parses) << c.text << "\n" << parsed.AllMessages();
        if (!c.parses)
        {
            // A null result alone would not do: the rejection must be reported as a syntax error
            // and not happen silently or for another reason.
            EXPECT_TRUE(parsed.HasMessage("Parse error: syntax error")) << c.text << "\n" << parsed.AllMessages();
        }
    }
}

TEST(VexilParser, SyntaxErrorsReportTheLineAfterTheOffendingToken)
{
    Parsed parsed = Parse("Shader \"a\" {\n#line 40\nSubShader { Pass { } }\nbogus\n}");
    EXPECT_EQ(parsed.shader, nullptr);
    // The number is counted from the directive, which says 40. In the text itself the stray word
    // stands on the fourth line.
    EXPECT_TRUE(parsed.HasMessage("Parse error: syntax error", 41)) << parsed.AllMessages();

    parsed = Parse("Shader \"a\" {\n SubShader {\n Pass { }\n }\n");
    EXPECT_EQ(parsed.shader, nullptr);
    EXPECT_TRUE(parsed.HasMessage("Parse error: syntax error", 5)) << parsed.AllMessages();
    EXPECT_EQ(GetParsedShaderName(), "a");   // read before the error
}

TEST(VexilParser, StructureFallbackDependenciesAndCategories)
{
    const Parsed parsed = Parse(
        "Shader \"Outer\" {"
        " Category { ZWrite Off Tags { \"Queue\" = \"Transparent\" }"
        "   SubShader { LOD 200 Tags { \"RenderType\" = \"Opaque\" } Cull Front Pass { } Pass { Cull Back } }"
        "   Category { Blend One One SubShader { UsePass \"Other/BASE\" GrabPass { Name \"grab\" \"_Grabbed\" Tags { A = B } } } }"
        " }"
        " SubShader { Pass { } }"
        " Fallback \"Diffuse\", 2 Fallback Off Dependency \"Base\" = \"Other\" CustomEditor \"Editor\" }");
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const ParserShader& shader = *parsed.shader;
    // The two fallback commands do not cancel each other. The name and the off flag are stored
    // separately, so whoever uses them has to look at both.
    EXPECT_EQ(shader.fallbackName, "Diffuse");
    EXPECT_EQ(shader.fallbackOff, 1);
    ASSERT_EQ(shader.dependencies.size(), 1u);
    EXPECT_EQ(shader.dependencies[0].second, "Other");
    EXPECT_EQ(shader.customEditorName, "Editor");
    // Categories leave no level of their own in the result. Their subshaders are put in one list
    // in text order: the one in the outer category, the one in the nested category, then the one
    // outside both.
    ASSERT_EQ(shader.subShaders.size(), 3u);

    const ParserSubShader& first = *shader.subShaders[0];
    EXPECT_EQ(first.lod, 200);
    // Tag names and tag values are both turned into IDs without regard to letter case, so the
    // lower-case spelling finds the entry.
    EXPECT_EQ(first.tags.at(GetShaderTagID("queue")), GetShaderTagID("transparent"));
    ASSERT_EQ(first.passes.size(), 2u);
    const auto& pass0 = static_cast<const ParserPass&>(*first.passes[0]);
    const auto& pass1 = static_cast<const ParserPass&>(*first.passes[1]);
    // State is handed down from category to subshader to pass, and each level may change it. The
    // first pass shows the inherited values and the second its own Cull on top of them.
    ExpectValue(pass0.state.zWrite, 0);   // from the category
    ExpectValue(pass0.state.cull, kCullFront);
    ExpectValue(pass1.state.cull, kCullBack);
    // The subshader's tags reach its passes too, so a pass can be asked for them directly.
    EXPECT_EQ(pass0.state.tags.at(GetShaderTagID("RenderType")), GetShaderTagID("Opaque"));

    const ParserSubShader& nested = *shader.subShaders[1];
    ASSERT_EQ(nested.passes.size(), 2u);
    // The type says which class the entry really is, and the casts below depend on it: a use pass
    // holds no state, just the path to another shader's pass.
    EXPECT_EQ(nested.passes[0]->type, kPassUse);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*nested.passes[0]).name, "Other/BASE");
    const auto& grab = static_cast<const ParserGrabPass&>(*nested.passes[1]);
    // The pass name is put in upper case like that of a normal pass, but the texture name is kept
    // as written.
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grabbed");
    // Tags can also be written as bare identifiers, and these ignore letter case as well.
    EXPECT_EQ(grab.tags.at(GetShaderTagID("a")), GetShaderTagID("b"));

    // The last subshader is outside both categories: default state again.
    ExpectValue(static_cast<const ParserPass&>(*shader.subShaders[2]->passes[0]).state.zWrite, 1);
}

TEST(VexilParser, TagBlocksKeepInheritedValues)
{
    const Parsed parsed = Parse(
        "Shader \"T\" { SubShader { Tags { \"Queue\" = \"Geometry\" }"
        " Pass { Tags { \"Queue\" = \"Transparent\" \"LightMode\" = \"Vertex\" \"LightMode\" = \"ForwardBase\" } } } }");
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const ParserState& state = FirstPass(parsed).state;
    // For tags the outer level wins, unlike the other state: the subshader's Geometry stays
    // although the pass asks for Transparent.
    EXPECT_EQ(GetShaderTagName(state.tags.at(GetShaderTagID("QUEUE"))), "Geometry");
    // Within one block it is the other way round. The second LightMode replaces the first, so
    // ForwardBase is left and not Vertex.
    EXPECT_EQ(state.tags.at(GetShaderTagID("lightmode")), GetShaderTagID("FORWARDBASE"));
    // An ID that was never given out yields a placeholder text, so the name can be printed without
    // a check.
    EXPECT_EQ(GetShaderTagName(123456), "<unknown tag>");
    // Tag sides are both strings or both identifiers.
    EXPECT_EQ(Parse(InPass("Tags { \"Queue\" = Geometry }")).shader, nullptr);
}

TEST(VexilParser, ChannelBindingsAreCheckedInBindChannels)
{
    const Parsed parsed = Parse(InPass(
        "BindChannels { Bind \"tangent\", texcoord2 Bind \"Tangent\", normal Bind \"bogus\", vertex Bind \"Vertex\", vertex"
        " Bind \"color\", Attr3 }"));
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const ParserChannels& channels = FirstPass(parsed).state.channels;
    // The array is indexed by the input being fed, and the entry is the source it is fed from,
    // with -1 for unbound. Here input 7 takes source 5.
    EXPECT_EQ(channels.channels[7], 5);    // TexCoord2 from the tangent
    EXPECT_EQ(channels.channels[3], -1);   // Normal stays unbound
    // The unknown source, bogus, was refused for this same input first. The refusal left the slot
    // free, so the later valid binding takes it.
    EXPECT_EQ(channels.channels[1], 0);
    EXPECT_EQ(channels.channels[16], 2);
    // The two masks record the two sides of the accepted bindings: inputs 7, 1 and 16 here, and
    // sources 5, 0 and 2 below. Refused pairs set no bit in either.
    EXPECT_EQ(channels.boundInputs, (1u << 7) | (1u << 1) | (1u << 16));
    EXPECT_EQ(channels.usedChannels, (1u << 5) | 1u | (1u << 2));
    EXPECT_TRUE(parsed.HasMessage("Invalid channel binding (5 to 3)", 0));
    EXPECT_TRUE(parsed.HasMessage("Invalid channel binding (-1 to 1)", 0));
    EXPECT_EQ(parsed.messages.GetRecords().size(), 2u);
}

// A combiner packs into one word, from the top byte down: scale, first source, operation, second
// source. For texture * primary that is 01 01 01 03. Double and Quad put 2 or 4 in the top byte. A
// source byte gains 4 for alpha and 8 for one minus, so one - texture * previous alpha gives 01 09
// 01 04.
TEST(VexilParser, TextureStagesAndCombinerWords)
{
    const struct
    {
        const char* combine;
        uint32_t color;
        uint32_t alpha;
    } cases[] = {
        {"texture * primary, texture", 0x01010103u, 0x01050004u},
        {"texture", 0x01010000u, 0x01010000u},
        {"previous + texture Double", 0x02000201u, 0x02000201u},
        {"previous + - texture", 0x01000301u, 0x01000301u},
        {"previous - constant Quad", 0x04000402u, 0x04000402u},
        {"texture dot3 primary", 0x01010603u, 0x01010603u},
        {"texture dot3rgba primary", 0x01010703u, 0x01010703u},
        {"texture lerp (constant) previous", 0x01018200u, 0x01018200u},
        {"texture * primary + previous", 0x0101A300u, 0x0101A300u},
        {"texture * constant + - previous", 0x0101C200u, 0x0101C200u},
        {"texture * primary - previous Double", 0x0201E300u, 0x0201E300u},
        {"one - texture * previous alpha", 0x01090104u, 0x01090104u},
        {"texture, previous alpha * primary", 0x01010000u, 0x01040103u | 0x40004u},
    };
    // Forms with three sources put the middle one in the low bits of the operation byte: texture *
    // primary + previous has A0 plus 3 for primary, so A3. Without a comma the same word serves
    // for colour and alpha. After a comma the alpha part reads alpha from its sources, which is
    // why a lone texture becomes 01 05 00 04 there.
    for (const auto& c : cases)
    {
        const Parsed parsed = Parse(InPass(std::string("SetTexture [_MainTex] { Combine ") + c.combine + " }"));
        ASSERT_NE(parsed.shader, nullptr) << c.combine << "\n" << parsed.AllMessages();
        // The checked access throws if the stage is missing, where a plain index would read past
        // the end.
        const ParserTextureStage& stage = FirstPass(parsed).textureStages.at(0);
        EXPECT_EQ(stage.colorCombiner, c.color) << c.combine;
        EXPECT_EQ(stage.alphaCombiner, c.alpha) << c.combine;
    }

    const Parsed parsed = Parse(InPass("SetTexture [_MainTex] SetTexture [_Detail] { ConstantColor [_Tint] Matrix [_Warp] }"));
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const auto& stages = FirstPass(parsed).textureStages;
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].texture, FastPropertyName("_MainTex").index);
    // A stage without a block still gets combiners: the texture's colour, and its alpha in the
    // alpha word.
    EXPECT_EQ(stages[0].colorCombiner, 0x01010000u);
    EXPECT_EQ(stages[0].alphaCombiner, 0x01050004u);
    EXPECT_EQ(stages[1].hasConstantColor, 1);
    // The colour is bound to a property as a whole, so the check is on the ID and not on four
    // numbers.
    EXPECT_EQ(stages[1].constantColor.ID, FastPropertyName("_Tint").index);
    EXPECT_EQ(stages[1].matrix, FastPropertyName("_Warp").index);
}

TEST(VexilParser, ProgramsAndSubProgramsForTheRenderer)
{
    const std::string text =
        "Shader \"G\" { SubShader { Pass {"
        " Program \"vp\" { SubProgram \"gles \" { \"old\" } }"
        " Program \"vp\" {"
        "   SubProgram \"gles \" { Keywords { \"SPOT\" \"SHADOWS_OFF\" } Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0"
        "     Float 2 [_Shine] Vector 0 [_Color] Vector 1 [_Small] 2 VectorInt 3 [_Count] 1 ScalarBool 4 [_Flag]"
        "     Matrix 5 [_Warp] 3 SetTexture 0 [_MainTex] 2D 1 SetTexture 2 [_Cube] CUBE SetTexture [_Third] 3D"
        "     ConstBuffer \"Block\" 64 Vector 0 [_InBlock] Matrix 16 [_InBlockMatrix] BindCB \"Block\" 2 SetBuffer 1 [_Buffer]"
        "     \"!!GLES first\" \"!!GLES last\" }"
        "   SubProgram \"glesdesktop \" { \"desktop\" }"
        "   SubProgram { \"unnamed\" } }"
        " Program \"zp\" { SubProgram { \"x\" } }"
        " } } }";
    const Parsed parsed = Parse(text, 8);
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    // Neither the repeated program nor the unknown type stops the parse. They leave messages, and
    // a shader is still returned, so a caller who looks only at the pointer would miss them.
    EXPECT_TRUE(parsed.HasMessage("Shader program of type 'vp' already exists")) << parsed.AllMessages();
    EXPECT_TRUE(parsed.HasMessage("Shader program had errors")) << parsed.AllMessages();
    const ParserPass& pass = FirstPass(parsed);
    EXPECT_EQ(pass.programs[kProgramFragment], nullptr);
    ASSERT_NE(pass.programs[kProgramVertex], nullptr);
    // The second vp block is the one that is kept: the first held a single sub-program with the
    // text old, and that is not in this list.
    const auto& subPrograms = pass.programs[kProgramVertex]->subPrograms;
    ASSERT_EQ(subPrograms.size(), 2u);   // the desktop one is for another platform
    EXPECT_EQ(subPrograms[1]->text, "unnamed");
    const ParserSubProgram& sub = *subPrograms[0];
    // A sub-program may hold more than one text, and the last one wins.
    EXPECT_EQ(sub.text, "!!GLES last");
    // The set is checked through the registry, since the second keyword may have any free number
    // depending on what ran earlier.
    EXPECT_TRUE(sub.keywords.IsEnabled(GetShaderKeywordIndex("SPOT")));
    EXPECT_TRUE(sub.keywords.IsEnabled(GetShaderKeywordIndex("SHADOWS_OFF")));
    EXPECT_EQ(sub.channels.channels[1], 0);
    EXPECT_EQ(sub.channels.channels[5], 3);
    // Float, Vector, VectorInt and ScalarBool share this list in text order. The vector written
    // after ConstBuffer is not among the five; it belongs to that block.
    ASSERT_EQ(sub.vectors.size(), 5u);
    // The number after the property gives the components, as 2 does for _Small. When it is left
    // out a Float has one component and a Vector four.
    EXPECT_EQ(sub.vectors[0].components, 1);
    EXPECT_EQ(sub.vectors[1].components, 4);
    EXPECT_EQ(sub.vectors[2].components, 2);
    EXPECT_EQ(sub.vectors[3].kind, kParameterInt);
    EXPECT_EQ(sub.vectors[4].kind, kParameterBool);
    EXPECT_EQ(sub.vectors[4].index, 4);
    ASSERT_EQ(sub.matrices.size(), 1u);
    // The rows were given as 3 here. The matrix inside the constant buffer names none and gets 4.
    EXPECT_EQ(sub.matrices[0].rows, 3);
    ASSERT_EQ(sub.textures.size(), 3u);
    // The number after the dimension is the sampler. When it is missing the sampler equals the
    // texture's own index, as with the cube map at 2. The last texture has no number at all and
    // ends up with 2 for both.
    EXPECT_EQ(sub.textures[0].samplerIndex, 1);
    EXPECT_EQ(sub.textures[1].samplerIndex, 2);
    EXPECT_EQ(sub.textures[1].dimension, 4);
    EXPECT_EQ(sub.textures[2].index, 2);
    EXPECT_EQ(sub.textures[2].samplerIndex, 2);
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].size, 64);
    // Once a ConstBuffer has been opened, the vectors and matrices after it are stored in it and
    // not in the sub-program's own lists.
    EXPECT_EQ(sub.constantBuffers[0].vectors.at(0).name, "_InBlock");
    EXPECT_EQ(sub.constantBuffers[0].matrices.at(0).rows, 4);
    // BindCB refers to the block by name and gives it a slot, so size and binding are kept in two
    // separate lists.
    EXPECT_EQ(sub.constantBufferBindings.at(0).index, 2);
    EXPECT_EQ(sub.buffers.at(0).name, "_Buffer");

    // The renderer kind decides which named sub-programs are kept.
    const struct
    {
        int kind;
        size_t kept;
    } kinds[] = {{8, 2}, {10, 2}, {11, 3}};
    // The text offers three sub-programs. Kind 8 drops the desktop one, kind 10 drops the one
    // named for gles, and kind 11 keeps all three.
    for (const auto& k : kinds)
    {
        const Parsed byKind = Parse(text, k.kind);
        EXPECT_EQ(FirstPass(byKind).programs[kProgramVertex]->subPrograms.size(), k.kept) << k.kind;
    }
    // A sub-program without a name has a null here and is kept.
    EXPECT_FALSE(IsSubProgramForOtherPlatform(8, nullptr));
    EXPECT_TRUE(IsSubProgramForOtherPlatform(10, "gles "));
    EXPECT_FALSE(IsSubProgramForOtherPlatform(4, "anything"));
}

TEST(VexilParser, ProgramsOutsideAPassAreDroppedByTheNextPass)
{
    // A Program block directly inside a subshader is accepted by the grammar, but starting a pass
    // discards what was collected before it. The text therefore parses without handing the program
    // on.
    const Parsed parsed = Parse("Shader \"a\" { SubShader { Program \"fp\" { SubProgram { \"x\" } } Pass { } } }");
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    EXPECT_EQ(FirstPass(parsed).programs[kProgramFragment], nullptr);
}

TEST(VexilParser, KeywordsPastAFullRegistrySetNoBit)
{
    // The registry is shared by all tests in the process. Names left over from others would shift
    // the numbers, and the loop below counts on 45 free places, 19 to 63.
    CleanupShaderKeywordRegistry();
    for (int i = 19; i < 64; ++i)
        GetShaderKeywordIndex("FILL_" + std::to_string(i));
    const Parsed parsed = Parse(InPass("Program \"vp\" { SubProgram { Keywords { \"NEW_ONE\" \"SPOT\" } } }"));
    ASSERT_NE(parsed.shader, nullptr) << parsed.AllMessages();
    const ShaderKeywordSet& keywords = FirstPass(parsed).programs[kProgramVertex]->subPrograms.at(0)->keywords;
    // NEW_ONE finds no place and sets nothing, while SPOT is built in with index 0 and sets bit 0,
    // which makes 1.
    EXPECT_EQ(keywords.low, 1u);
    EXPECT_EQ(keywords.high, 0u);
    // Emptied again, or later tests in the same process would find the registry full and their
    // keywords would set no bits.
    CleanupShaderKeywordRegistry();
}

TEST(VexilParser, HostileTextsFailCleanly)
{
    // Deep nesting stops at the stack limit with its own message.
    std::string deep = "Shader \"deep\" { ";
    // None of these blocks is closed, but the parser should give up on depth long before it
    // reaches the end of the text. The message must therefore be the one about memory, and must
    // stand alone without a syntax error after it.
    for (int i = 0; i < 20000; ++i)
        deep += "Category { ";
    Parsed parsed = Parse(deep);
    EXPECT_EQ(parsed.shader, nullptr);
    EXPECT_TRUE(parsed.HasMessage("Parse error: memory exhausted")) << parsed.AllMessages();
    EXPECT_EQ(parsed.messages.GetRecords().size(), 1u);

    // Nesting within the limit parses.
    std::string nested = "Shader \"nested\" { ";
    // Together with the case above this pins the nesting limit between 3000 and 20000 levels. Each
    // opened block is closed again, so depth is the only strain here.
    for (int i = 0; i < 3000; ++i)
        nested += "Category { ";
    nested += "SubShader { Pass { } }";
    for (int i = 0; i < 3000; ++i)
        nested += " }";
    nested += " }";
    EXPECT_NE(Parse(nested).shader, nullptr);

    // A multi-megabyte string, and a name longer than any fixed buffer.
    const std::string big(4 << 20, 'x');
    // The program text has 4 << 20 = 4194304 characters and the name 300. Both sizes are compared
    // afterwards, so a string that was cut short would show.
    parsed = Parse("Shader \"" + std::string(300, 'n') + "\" { SubShader { Pass { Program \"vp\" { SubProgram { \"" + big + "\" } } } } }");
    ASSERT_NE(parsed.shader, nullptr);
    EXPECT_EQ(parsed.shader->name.size(), 300u);
    EXPECT_EQ(FirstPass(parsed).programs[kProgramVertex]->subPrograms.at(0)->text.size(), big.size());

    const char* const hostile[] = {
        "Shader \"unterminated",
        "Shader \"a\" { /* never closed",
        "Shader \"a\" { SubShader { Pass { LOD 1e99999 GpuProgramID -99999999999999999999 } } }",
        "Shader \"a\" { SubShader { Pass { Program \"vp\" { SubProgram { Vector 99999999999999 [_A] -5 } } } } }",
    };
    for (const char* text : hostile)
    {
        parsed = Parse(text);
        // Either outcome is accepted, a shader or a rejection, as long as a rejection comes with a
        // message. Numbers too large for their type may therefore parse, and what matters is that
        // nothing crashes or fails silently.
        EXPECT_FALSE(parsed.messages.GetRecords().empty() && !parsed.shader) << text;
    }
    // The length of 15 is passed so that the string keeps the zero byte and the closing brace
    // behind it. Without that byte the text would be a valid empty shader, so it is the zero that
    // makes the parse fail.
    parsed = Parse(std::string("Shader \"a\" {\0 }", 15));
    EXPECT_EQ(parsed.shader, nullptr);
    // A null text has to be turned down before its length is used, even when the length claims ten
    // characters.
    EXPECT_EQ(ParseShaderSource(nullptr, 10, 11, parsed.messages), nullptr);
}
}
