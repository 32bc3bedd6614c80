/*
 * Checks the Vexil scanner by turning source text into a readable line of tokens and comparing it
 * with an expected string. ScanAll drives a Scanner over one text until the end token, and
 * Describe turns each token into a word that shows its kind and, where it has one, its value. The
 * table tests differ only in which texts they feed and whether they also look at the reported
 * messages. Line counting is read from the ParseContext the scanner shares with its caller, and
 * number parsing is tested directly, without a scanner.
 */
#include "Shaders/Vexil/VexilScanner.h"

#include "GfxDevice/GpuProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace Vexil;

namespace
{
// Values carry a prefix for their kind, because different kinds share numbers: 2 appears in the
// tables as dim2, cmp2, cull2, cm2 and input2, and without the prefix a token of the wrong kind
// could still match.
std::string Describe(const Token& token)
{
    char buffer[64];
    switch (token.kind)
    {
    case kTokenEnd: return "end";
    // The cast makes the value append as one character, so bytes such as 0x80 or NUL land in the
    // result unchanged.
    case kTokenChar: return std::string("'") + static_cast<char>(token.value) + "'";
    case kTokenIdentifier: return "id:" + std::string(token.text);
    case kTokenString: return "str:" + std::string(token.text);
    case kTokenBracketed: return "[" + std::string(token.text) + "]";
    case kTokenNumber:
        // %g drops trailing zeros, so 7. is described as 7 and -.5 as -0.5.
        std::snprintf(buffer, sizeof(buffer), "%g", token.number);
        return buffer;
    case kTokenShader: return "Shader";
    case kTokenPass: return "Pass";
    case kTokenSetTexture: return "SetTexture";
    case kTokenCull: return "Cull";
    case kTokenZTest: return "ZTest";
    case kTokenBind: return "Bind";
    case kTokenOff: return "Off";
    case kTokenOn: return "On";
    case kTokenColor: return "Color";
    case kTokenColorMaskCommand: return "ColorMask";
    case kTokenFog: return "Fog";
    case kTokenMode: return "Mode";
    case kTokenCombine: return "Combine";
    case kTokenTextureDimension: return "dim" + std::to_string(token.value);
    case kTokenCompareFunction: return "cmp" + std::to_string(token.value);
    case kTokenColorMask: return "mask" + std::to_string(token.value);
    case kTokenCombinerSource: return "src" + std::to_string(token.value);
    case kTokenVertexInput: return "input" + std::to_string(token.value);
    case kTokenFogMode: return "fog" + std::to_string(token.value);
    case kTokenBlendOperation: return "op" + std::to_string(token.value);
    case kTokenColorMaterialMode: return "cm" + std::to_string(token.value);
    case kTokenStencilOperation: return "stencilop" + std::to_string(token.value);
    case kTokenStencilPass: return "StencilPass";
    case kTokenCullMode: return "cull" + std::to_string(token.value);
    case kTokenFogColor: return "FogColor";
    case kTokenOne: return "One";
    case kTokenColorMaterial: return "ColorMaterial";
    case kTokenStencil: return "Stencil";
    case kTokenComp: return "Comp";
    // A kind without a case still yields distinct text, so an unexpected token shows up as a
    // mismatch with its number.
    default: return "kind" + std::to_string(token.kind);
    }
}

// Every token up to the end, one description each, blank-separated.
std::string ScanAll(const std::string& text, ShaderErrors* messages = nullptr, int* lastLine = nullptr)
{
    ParseContext context;
    context.messages = messages;
    // The size is passed explicitly, which lets a text contain NUL bytes.
    Scanner scanner(text.data(), text.size(), context);
    std::string out;
    for (Token token = scanner.Next();; token = scanner.Next())
    {
        out += (out.empty() ? "" : " ") + Describe(token);
        // The test comes after the description is appended, so each result finishes with "end",
        // and an empty text would give just that word.
        if (token.kind == kTokenEnd)
            break;
    }
    // Read only after the end token, when the line ends behind the last visible token have been
    // counted too.
    if (lastLine)
        *lastLine = context.line;
    return out;
}

// The longest match wins: Passes is an identifier although it starts with Pass, and 2D is a
// dimension rather than the number 2. Text that fails a longer rule falls back to shorter ones:
// 1.5.3 splits into 1.5 and .3, [1abc] gives a single '[' because a digit follows, and an unclosed
// quote becomes a character.
TEST(VexilScanner, TokensByLongestMatchAndRulePriority)
{
    const struct
    {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"SHADER shader ShAdEr Passes Pass(", "Shader Shader Shader id:Passes Pass '(' end"},
        {"1.5.3 -.5 1e5 - 7.", "1.5 0.3 -0.5 1 id:e5 '-' 7 end"},
        {"[_Name (1).x, y] [1abc] [open", "[_Name (1).x, y] '[' 1 id:abc ']' '[' id:open end"},
        {"\"a\nb\" \"unterminated", "str:a\nb '\"' id:unterminated end"},
        {"#lineup #line #x_1", "id:#lineup id:#line id:#x_1 end"},
        {"2D 3d2 Rect cube ANY", "dim2 dim3 2 dim2 dim4 dim5 end"},
        {"Min = {} ; \x80 \x01", "op3 '=' '{' '}' ';' '\x80' '\x01' end"},
        {"// comment\n/* a /* b */ c */ Cull", "Cull end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanAll(c.text), c.tokens) << c.text;
    // The length argument is needed because building a string from the bare literal would stop at
    // the NUL.
    EXPECT_EQ(ScanAll(std::string("a\0b", 3)), std::string("id:a '") + '\0' + "' id:b end") << "an embedded NUL is a character";
}

// The same word gives different tokens depending on what came before it. In the first row Cull and
// Off leave the compare state in place, so SetTexture is still an identifier; Less ends the state
// and the next SetTexture is a keyword.
TEST(VexilScanner, StatesAreSwitchedByTheirTokens)
{
    const struct
    {
        const char* text;
        const char* tokens;
    } cases[] = {
        // The compare state lasts until a compare function or a state-switching keyword.
        {"ZTest [x] Cull Off SetTexture Less SetTexture", "ZTest [x] Cull Off id:SetTexture cmp2 SetTexture end"},
        {"ZTest Off Pass SetTexture", "ZTest Off Pass SetTexture end"},
        // Colour masks, with keywords of the same length first and longer words as identifiers.
        {"ColorMask RGB ColorMask a ColorMask 0 ColorMask rgbx ColorMask Back", "ColorMask mask14 ColorMask mask1 ColorMask mask0 ColorMask id:rgbx ColorMask cull2 end"},
        // The channel state knows Color as a vertex input.
        {"Bind \"Color\", Color Color", "Bind str:Color ',' input2 Color end"},
        {"Bind Attr15 Bind TexCoord7", "Bind input28 Bind input12 end"},
        // The fog state's own Off and Color; its closing brace returns to main.
        {"Fog { Mode Off Color Exp2 } Off Color", "Fog '{' Mode fog0 FogColor fog3 '}' Off Color end"},
        // Texture state: sources, the two-word alpha forms with exactly one blank, Combine.
        {"SetTexture [t] { Combine Previous Alpha * texture  alpha, One - Primary }", "SetTexture [t] '{' Combine src4 '*' src1 id:alpha ',' One '-' src3 '}' end"},
        // The colour-material state skips everything up to its mode.
        {"ColorMaterial } junk \"x\" AmbientAndDiffuse Off", "ColorMaterial cm2 Off end"},
        {"Stencil { Pass Zero Comp Always } Pass", "Stencil '{' StencilPass stencilop1 Comp cmp8 '}' Pass end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanAll(c.text), c.tokens) << c.text;
}

TEST(VexilScanner, LineEndsAndLineDirectives)
{
    int line = 0;
    ScanAll("a\r\nb\n\rc\rd\ne", nullptr, &line);
    EXPECT_EQ(line, 5);
    // Two line ends inside the comment and one inside the string all count, giving 4.
    ScanAll("/* one\n two\r\n */ \"x\ny\"", nullptr, &line);
    EXPECT_EQ(line, 4);
    // The directive names the line that follows it, so x is on 40 and y on 41.
    ScanAll("#line 40\nx\ny", nullptr, &line);
    EXPECT_EQ(line, 41);
    // Numbers too large for a line number saturate.
    ScanAll("#line " + std::string(300, '9') + "\nx\n", nullptr, &line);
    EXPECT_EQ(line, 2147483647);
}

// An unfinished comment or directive swallows the rest of the text, so the Pass after a bare
// #warning is not scanned. A finished directive loses the blanks before its message but keeps
// those after it, and the line end is not part of the message.
TEST(VexilScanner, UnfinishedCommentsAndDirectivesEndTheStream)
{
    const struct
    {
        const char* text;
        const char* tokens;
        const char* message;
        bool warning;
    } cases[] = {
        {"Pass /* a /* b */ Cull", "Pass end", "Parse error: Block comment not closed (EOF in comment)", false},
        {"#warning\nPass", "end", "Parse error: #warning not terminated", false},
        {"#error no line end", "end", "Parse error: #error not terminated", false},
        {"#warning  look out  \r\nPass", "Pass end", "look out  ", true},
        {"#ERROR broken\nPass", "Pass end", "broken", false},
    };
    for (const auto& c : cases)
    {
        ShaderErrors messages;
        EXPECT_EQ(ScanAll(c.text, &messages), c.tokens) << c.text;
        // ASSERT leaves the test on failure, so begin() below is not dereferenced on an empty
        // container.
        ASSERT_EQ(messages.GetRecords().size(), 1u) << c.text;
        EXPECT_EQ(messages.GetRecords().begin()->message, c.message);
        EXPECT_EQ(messages.GetRecords().begin()->warning, c.warning);
        EXPECT_EQ(messages.GetRecords().begin()->line, 1) << c.text;
    }
}

TEST(VexilScanner, NumbersAccumulateInDoublePrecision)
{
    size_t length = 0;
    // Exact equality is intended: the result has to be the float nearest to 0.1.
    EXPECT_EQ(ParseVexilNumber("0.1", 3, length), 0.1f);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(ParseVexilNumber("-12.", 4, length), -12.0f);
    EXPECT_EQ(length, 4u);
    // A sign and a point without digits are no number, which a length of 0 reports; the returned 0
    // alone would not tell this from a real zero.
    EXPECT_EQ(ParseVexilNumber("-.", 2, length), 0.0f);
    EXPECT_EQ(length, 0u);
    const std::string huge(400, '9');
    // 400 digits exceed even the range of a double, yet all of them are consumed.
    EXPECT_TRUE(std::isinf(ParseVexilNumber(huge.c_str(), huge.size(), length)));
    EXPECT_EQ(length, huge.size());
}
}
