/*
 * Turns Vexil shader text into tokens, one per call of Scanner::Next, matching keywords without
 * regard to case. What a word means depends on the scanner state: a static table lists, for each
 * word, the states it is known in and the state to enter after it, so "Pass" is a structure
 * keyword in the main state and a stencil keyword inside a stencil block. Next deals with blanks,
 * comments, directives, brackets and strings itself and leaves the rest to ScanWordOrNumber, or to
 * ScanColorMaterial in that one state. The line in the shared ParseContext advances as line ends
 * are passed, and messages are filed under it. Tokens with text hold views into the source, so the
 * source must outlive them.
 */
#include "Shaders/Vexil/VexilScanner.h"
#include "Shaders/Vexil/ParsedShader.h"

#include "GfxDevice/GpuProgram.h"

#include <climits>
#include <deque>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vexil
{
// Files the message as an error at the line the scan has reached, which for something left open is
// where the text ran out, not where it began. Without a message set the report is dropped and the
// scan goes on the same way.
void ReportParseError(ParseContext& context, const char* message)
{
    if (context.messages)
        AddShaderMessage(*context.messages, std::string("Parse error: ") + message, context.line, false, false);
}

namespace
{
// One bit per scanner state, so a table row can be known in several at once. The colour-material
// state has no bit because Next hands it to ScanColorMaterial, which does not use the table.
enum : unsigned
{
    kInMain = 1u << kScanMain,
    kInTexture = 1u << kScanTexture,
    kInFog = 1u << kScanFog,
    kInStencil = 1u << kScanStencil,
    kInTexGen = 1u << kScanTexGen,
    kInChannel = 1u << kScanChannel,
    kInCompare = 1u << kScanCompare,
    kInColorMask = 1u << kScanColorMask,
    // The main keywords are also known in the states a single value leaves.
    kInMainLike = kInMain | kInTexGen | kInChannel | kInCompare | kInColorMask,
    // Texture-stage and sub-program words: main and texture states only.
    kInMainAndTexture = kInMain | kInTexture,
};
// Stands for "leave the state as it is" in a row's nextState. It must differ from every
// ScannerState value, which holds as those are used as shift counts and so are not negative.
const int kStay = -1;

// One table row: a word, the token it yields, and its effect on the scanner state.
struct Keyword
{
    // Must be written in lower case, since the scanner lower-cases the source word before looking
    // it up.
    const char* word;
    TokenKind kind;
    // Copied to the token's value; it tells apart rows that share a kind, such as the blend
    // factors, and is 0 where the kind says it all.
    int value;
    // Mask of the kIn bits; outside these states the word is no keyword and comes out as a plain
    // identifier.
    unsigned states;
    // State entered once the word is taken, or kStay.
    int nextState;
};

// A word may have several rows as long as their states do not overlap: Find takes the first row
// that fits, so a later one sharing a state would not be reached there. That is why "color" as a
// command leaves out kInChannel, where the same word is a vertex input. Main keywords stay known
// in the compare and colour-mask states so that "ZTest [_Mode] Blend" works: the bracketed name
// does not end the compare state, but "blend" is still recognised and leads back to main.
const Keyword kKeywords[] = {
    // structure
    {"shader", kTokenShader, 0, kInMainLike, kStay},
    {"properties", kTokenProperties, 0, kInMainLike, kStay},
    {"subshader", kTokenSubShader, 0, kInMainLike, kStay},
    {"category", kTokenCategory, 0, kInMainLike, kStay},
    {"pass", kTokenPass, 0, kInMainLike, kScanMain},
    {"usepass", kTokenUsePass, 0, kInMainLike, kScanMain},
    {"grabpass", kTokenGrabPass, 0, kInMainLike, kScanMain},
    {"fallback", kTokenFallback, 0, kInMainLike, kStay},
    {"dependency", kTokenDependency, 0, kInMainLike, kStay},
    {"customeditor", kTokenCustomEditor, 0, kInMainLike, kStay},
    {"name", kTokenName, 0, kInMainLike, kStay},
    {"tags", kTokenTags, 0, kInMainLike, kStay},
    {"lod", kTokenLOD, 0, kInMainLike, kStay},
    {"program", kTokenProgram, 0, kInMainLike, kScanMain},
    {"subprogram", kTokenSubProgram, 0, kInMainLike, kScanMain},
    {"gpuprogramid", kTokenGpuProgramID, 0, kInMainLike, kStay},
    // commands
    {"cull", kTokenCull, 0, kInMainLike, kStay},
    {"ztest", kTokenZTest, 0, kInMainLike, kScanCompare},
    {"zwrite", kTokenZWrite, 0, kInMainLike, kStay},
    {"alphatest", kTokenAlphaTest, 0, kInMainLike, kScanCompare},
    {"alphatomask", kTokenAlphaToMask, 0, kInMainLike, kStay},
    {"offset", kTokenOffset, 0, kInMainLike, kStay},
    {"blend", kTokenBlend, 0, kInMainLike, kScanMain},
    {"blendop", kTokenBlendOp, 0, kInMainLike, kScanMain},
    {"colormask", kTokenColorMaskCommand, 0, kInMainLike, kScanColorMask},
    {"lighting", kTokenLighting, 0, kInMainLike, kStay},
    {"separatespecular", kTokenSeparateSpecular, 0, kInMainLike, kStay},
    {"material", kTokenMaterial, 0, kInMainLike, kStay},
    {"ambient", kTokenAmbient, 0, kInMainLike, kStay},
    {"diffuse", kTokenDiffuse, 0, kInMainLike, kStay},
    {"specular", kTokenSpecular, 0, kInMainLike, kStay},
    {"emission", kTokenEmission, 0, kInMainLike, kStay},
    {"shininess", kTokenShininess, 0, kInMainLike, kStay},
    {"color", kTokenColor, 0, kInMainLike & ~kInChannel, kStay},
    {"colormaterial", kTokenColorMaterial, 0, kInMainLike, kScanColorMaterial},
    {"fog", kTokenFog, 0, kInMainLike, kScanFog},
    {"stencil", kTokenStencil, 0, kInMainLike, kScanStencil},
    {"bindchannels", kTokenBindChannels, 0, kInMainLike, kStay},
    {"bind", kTokenBind, 0, kInMainLike, kScanChannel},
    {"bind", kTokenBind, 0, kInTexture, kStay},
    {"settexture", kTokenSetTexture, 0, kInMainAndTexture, kScanTexture},
    {"range", kTokenRange, 0, kInMainLike, kStay},
    {"on", kTokenOn, 0, kInMainLike, kStay},
    {"true", kTokenOn, 0, kInMainLike, kStay},
    {"off", kTokenOff, 0, kInMainLike, kStay},
    {"false", kTokenOff, 0, kInMainLike, kStay},
    {"front", kTokenCullMode, kCullFront, kInMainLike, kStay},
    {"back", kTokenCullMode, kCullBack, kInMainLike, kStay},
    // blend factors
    {"zero", kTokenBlendFactor, 0, kInMainLike, kStay},
    {"one", kTokenBlendFactor, 1, kInMainLike, kStay},
    {"dstcolor", kTokenBlendFactor, 2, kInMainLike, kStay},
    {"srccolor", kTokenBlendFactor, 3, kInMainLike, kStay},
    {"oneminusdstcolor", kTokenBlendFactor, 4, kInMainLike, kStay},
    {"srcalpha", kTokenBlendFactor, 5, kInMainLike, kStay},
    {"oneminussrccolor", kTokenBlendFactor, 6, kInMainLike, kStay},
    {"dstalpha", kTokenBlendFactor, 7, kInMainLike, kStay},
    {"oneminusdstalpha", kTokenBlendFactor, 8, kInMainLike, kStay},
    {"srcalphasaturate", kTokenBlendFactor, 9, kInMainLike, kStay},
    {"oneminussrcalpha", kTokenBlendFactor, 10, kInMainLike, kStay},
    {"constantcolor", kTokenBlendFactor, 1, kInMainLike, kStay},
    {"oneminusconstantcolor", kTokenBlendFactor, 0, kInMainLike, kStay},
    {"constantalpha", kTokenBlendFactor, 1, kInMainLike, kStay},
    {"oneminusconstantalpha", kTokenBlendFactor, 0, kInMainLike, kStay},
    // blend operations
    {"add", kTokenBlendOperation, 0, kInMainLike, kStay},
    {"sub", kTokenBlendOperation, 1, kInMainLike, kStay},
    {"revsub", kTokenBlendOperation, 2, kInMainLike, kStay},
    {"min", kTokenBlendOperation, 3, kInMainLike, kStay},
    {"max", kTokenBlendOperation, 4, kInMainLike, kStay},
    {"logicalclear", kTokenBlendOperation, 5, kInMainLike, kStay},
    {"logicalset", kTokenBlendOperation, 6, kInMainLike, kStay},
    {"logicalcopy", kTokenBlendOperation, 7, kInMainLike, kStay},
    {"logicalcopyinverted", kTokenBlendOperation, 8, kInMainLike, kStay},
    {"logicalnoop", kTokenBlendOperation, 9, kInMainLike, kStay},
    {"logicalinvert", kTokenBlendOperation, 10, kInMainLike, kStay},
    {"logicaland", kTokenBlendOperation, 11, kInMainLike, kStay},
    {"logicalnand", kTokenBlendOperation, 12, kInMainLike, kStay},
    {"logicalor", kTokenBlendOperation, 13, kInMainLike, kStay},
    {"logicalnor", kTokenBlendOperation, 14, kInMainLike, kStay},
    {"logicalxor", kTokenBlendOperation, 15, kInMainLike, kStay},
    {"logicalequiv", kTokenBlendOperation, 16, kInMainLike, kStay},
    {"logicalandreverse", kTokenBlendOperation, 17, kInMainLike, kStay},
    {"logicalandinverted", kTokenBlendOperation, 18, kInMainLike, kStay},
    {"logicalorreverse", kTokenBlendOperation, 19, kInMainLike, kStay},
    {"logicalorinverted", kTokenBlendOperation, 20, kInMainLike, kStay},
    // texture dimensions ("2d" and "3d" are matched where numbers are)
    {"2d", kTokenTextureDimension, 2, kInMainAndTexture, kScanTexture},
    {"rect", kTokenTextureDimension, 2, kInMainAndTexture, kScanTexture},
    {"3d", kTokenTextureDimension, 3, kInMainAndTexture, kScanTexture},
    {"cube", kTokenTextureDimension, 4, kInMainAndTexture, kScanTexture},
    {"any", kTokenTextureDimension, 5, kInMainAndTexture, kScanTexture},
    // sub-program contents
    {"float", kTokenFloat, 0, kInMainAndTexture, kStay},
    {"int", kTokenFloat, 0, kInMainAndTexture, kStay},
    {"vector", kTokenVector, 0, kInMainAndTexture, kStay},
    {"matrix", kTokenMatrix, 0, kInMainAndTexture, kStay},
    {"keywords", kTokenKeywords, 0, kInMainAndTexture, kStay},
    {"constbuffer", kTokenConstBuffer, 0, kInMainAndTexture, kStay},
    {"bindcb", kTokenBindCB, 0, kInMainAndTexture, kStay},
    {"setbuffer", kTokenSetBuffer, 0, kInMainAndTexture, kStay},
    {"vectorint", kTokenVectorInt, 0, kInMainAndTexture, kStay},
    {"scalarint", kTokenScalarInt, 0, kInMainAndTexture, kStay},
    {"vectorbool", kTokenVectorBool, 0, kInMainAndTexture, kStay},
    {"scalarbool", kTokenScalarBool, 0, kInMainAndTexture, kStay},
    // texture stages
    {"constantcolor", kTokenConstantColor, 0, kInTexture, kStay},
    {"combine", kTokenCombine, 0, kInTexture, kStay},
    {"previous", kTokenCombinerSource, 0, kInTexture, kStay},
    {"texture", kTokenCombinerSource, 1, kInTexture, kStay},
    {"constant", kTokenCombinerSource, 2, kInTexture, kStay},
    {"primary", kTokenCombinerSource, 3, kInTexture, kStay},
    {"one", kTokenOne, 0, kInTexture, kStay},
    {"quad", kTokenQuad, 0, kInTexture, kStay},
    {"double", kTokenDouble, 0, kInTexture, kStay},
    {"lerp", kTokenLerp, 0, kInTexture, kStay},
    {"dot3", kTokenDot3, 0, kInTexture, kStay},
    {"dot3rgba", kTokenDot3RGBA, 0, kInTexture, kStay},
    {"lightmapmode", kTokenLightmapMode, 0, kInTexture, kStay},
    {"texgen", kTokenTexGen, 0, kInTexture, kScanTexGen},
    // fog block
    {"color", kTokenFogColor, 0, kInFog, kStay},
    {"mode", kTokenMode, 0, kInFog, kStay},
    {"density", kTokenDensity, 0, kInFog, kStay},
    {"range", kTokenFogRange, 0, kInFog, kStay},
    {"off", kTokenFogMode, kFogOff, kInFog, kStay},
    {"linear", kTokenFogMode, kFogLinear, kInFog, kStay},
    {"exp", kTokenFogMode, kFogExp, kInFog, kStay},
    {"exp2", kTokenFogMode, kFogExp2, kInFog, kStay},
    {"global", kTokenFogMode, kFogGlobal, kInFog, kStay},
    // stencil block
    {"ref", kTokenRef, 0, kInStencil, kStay},
    {"readmask", kTokenReadMask, 0, kInStencil, kStay},
    {"writemask", kTokenWriteMask, 0, kInStencil, kStay},
    {"comp", kTokenComp, 0, kInStencil, kStay},
    {"compfront", kTokenCompFront, 0, kInStencil, kStay},
    {"compback", kTokenCompBack, 0, kInStencil, kStay},
    {"pass", kTokenStencilPass, 0, kInStencil, kStay},
    {"fail", kTokenFail, 0, kInStencil, kStay},
    {"zfail", kTokenZFail, 0, kInStencil, kStay},
    {"passfront", kTokenPassFront, 0, kInStencil, kStay},
    {"failfront", kTokenFailFront, 0, kInStencil, kStay},
    {"zfailfront", kTokenZFailFront, 0, kInStencil, kStay},
    {"passback", kTokenPassBack, 0, kInStencil, kStay},
    {"failback", kTokenFailBack, 0, kInStencil, kStay},
    {"zfailback", kTokenZFailBack, 0, kInStencil, kStay},
    {"keep", kTokenStencilOperation, kStencilKeep, kInStencil, kStay},
    {"zero", kTokenStencilOperation, kStencilZero, kInStencil, kStay},
    {"replace", kTokenStencilOperation, kStencilReplace, kInStencil, kStay},
    {"incrsat", kTokenStencilOperation, kStencilIncrSat, kInStencil, kStay},
    {"decrsat", kTokenStencilOperation, kStencilDecrSat, kInStencil, kStay},
    {"invert", kTokenStencilOperation, kStencilInvert, kInStencil, kStay},
    {"incrwrap", kTokenStencilOperation, kStencilIncrWrap, kInStencil, kStay},
    {"decrwrap", kTokenStencilOperation, kStencilDecrWrap, kInStencil, kStay},
    // compare functions: they end the compare state (a stencil block knows them too, below)
    {"never", kTokenCompareFunction, kCompareNever, kInCompare, kScanMain},
    {"less", kTokenCompareFunction, kCompareLess, kInCompare, kScanMain},
    {"equal", kTokenCompareFunction, kCompareEqual, kInCompare, kScanMain},
    {"lequal", kTokenCompareFunction, kCompareLEqual, kInCompare, kScanMain},
    {"greater", kTokenCompareFunction, kCompareGreater, kInCompare, kScanMain},
    {"notequal", kTokenCompareFunction, kCompareNotEqual, kInCompare, kScanMain},
    {"gequal", kTokenCompareFunction, kCompareGEqual, kInCompare, kScanMain},
    {"always", kTokenCompareFunction, kCompareAlways, kInCompare, kScanMain},
    // tex-gen modes
    {"spheremap", kTokenTexGenMode, 1, kInTexGen, kScanTexture},
    {"objectlinear", kTokenTexGenMode, 2, kInTexGen, kScanTexture},
    {"eyelinear", kTokenTexGenMode, 3, kInTexGen, kScanTexture},
    {"cubereflect", kTokenTexGenMode, 4, kInTexGen, kScanTexture},
    {"cubenormal", kTokenTexGenMode, 5, kInTexGen, kScanTexture},
    // vertex inputs
    {"vertex", kTokenVertexInput, 1, kInChannel, kScanMain},
    {"color", kTokenVertexInput, 2, kInChannel, kScanMain},
    {"color0", kTokenVertexInput, 2, kInChannel, kScanMain},
    {"normal", kTokenVertexInput, 3, kInChannel, kScanMain},
    {"texcoord", kTokenVertexInput, 4, kInChannel, kScanMain},
};

// The longest keyword is 21 characters.
const size_t kMaxKeywordLength = 24;

// Keywords by lower-case word; a word can be a different keyword in different states.
class KeywordTable
{
public:
    // Fills the map from the static rows, then adds rows that would be tedious to list. The
    // generated vertex inputs continue the listed values without a gap: "texcoord" is 4,
    // "texcoord0" to "texcoord7" are 5 to 12, and "attr0" to "attr15" are 13 to 28.
    KeywordTable()
    {
        for (const Keyword& keyword : kKeywords)
        {
            Add(keyword);
            // In a stencil block the compare functions are values that leave the state alone.
            if (keyword.kind == kTokenCompareFunction)
                Add({keyword.word, keyword.kind, keyword.value, kInStencil, kStay});
        }
        // "TexCoord0" to "TexCoord7" and "Attr0" to "Attr15".
        for (int i = 0; i < 8; ++i)
            Add({Intern("texcoord" + std::to_string(i)), kTokenVertexInput, 5 + i, kInChannel, kScanMain});
        for (int i = 0; i < 16; ++i)
            Add({Intern("attr" + std::to_string(i)), kTokenVertexInput, 13 + i, kInChannel, kScanMain});
    }

    // The keyword the lower-case word is in the state, or null.
    const Keyword* Find(std::string_view lowerWord, ScannerState state) const
    {
        // The key is a view, so looking up a word from the caller's stack buffer allocates
        // nothing.
        auto found = m_Words.find(lowerWord);
        if (found == m_Words.end())
            return nullptr;
        for (const Keyword& keyword : found->second)
            if (keyword.states & (1u << state))
                return &keyword;
        return nullptr;
    }

private:
    // Stores a built word and returns a pointer that stays good as more are added. A vector would
    // move its strings when it grows, and short ones keep their characters inside the object, so
    // the map's keys would dangle.
    const char* Intern(const std::string& word)
    {
        m_Generated.push_back(word);
        return m_Generated.back().c_str();
    }
    // Rows for one word are kept in the order added, which is the order Find tries them in.
    void Add(const Keyword& keyword) { m_Words[keyword.word].push_back(keyword); }

    std::deque<std::string> m_Generated;   // stable addresses for the words made here
    // The keys are views of string literals or of m_Generated, so copying a table would leave the
    // copy's keys pointing into the first one's strings.
    std::unordered_map<std::string_view, std::vector<Keyword>> m_Words;
};

// Builds the table on first use and shares it from then on; it is const, so scanners can only read
// it.
const KeywordTable& Keywords()
{
    static const KeywordTable s_Table;
    return s_Table;
}

// Plain ASCII tests, unlike isalpha, do not depend on the C locale and accept negative char
// values. Bytes above 127 are therefore not letters and come out as single-character tokens.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentifierStart(char c)
{
    return IsLetter(c) || c == '_' || c == '#';
}

// Digits may follow but not lead, so an identifier and a number can never start at the same
// character.
bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A prefix test: text may go on after the word, and a caller that needs the word to end there must
// check that itself. Only the text is lower-cased, so lowerWord has to be in lower case already.
bool MatchesIgnoringCase(const char* text, size_t available, const char* lowerWord)
{
    const size_t length = std::strlen(lowerWord);
    if (available < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (Lower(text[i]) != lowerWord[i])
            return false;
    return true;
}

bool IsColorMaskChar(char c)
{
    c = Lower(c);
    return c == '0' || c == 'r' || c == 'g' || c == 'b' || c == 'a';
}

// Each letter sets its own bit, so order and repeats do not matter: "RGB" gives 8 + 4 + 2 = 14 and
// "BGR" the same. '0' adds nothing, which makes "0" alone the empty mask.
int ColorMaskValue(const char* text, size_t length)
{
    int mask = 0;
    for (size_t i = 0; i < length; ++i)
        switch (Lower(text[i]))
        {
        case 'r': mask |= 8; break;
        case 'g': mask |= 4; break;
        case 'b': mask |= 2; break;
        case 'a': mask |= 1; break;
        default: break;
        }
    return mask;
}
}

// Reads an optional minus, digits and an optional fraction, and puts the characters used in
// outLength. A length of 0 is the only sign of "no number", as 0.0 is also a valid result. "-.5"
// and "5." are numbers, while "-" and "." alone are not. There is no exponent or leading plus:
// "1e3" reads as 1 and leaves "e3" for the next token.
float ParseVexilNumber(const char* text, size_t length, size_t& outLength)
{
    size_t i = 0;
    const bool negative = i < length && text[i] == '-';
    if (negative)
        ++i;
    const size_t digitsStart = i;
    double value = 0.0;
    while (i < length && IsDigit(text[i]))
        value = value * 10.0 + (text[i++] - '0');
    const bool hasIntegerDigits = i > digitsStart;
    // A dot needs a digit on at least one side; otherwise it is left to become a character token.
    if (i < length && text[i] == '.' && (hasIntegerDigits || (i + 1 < length && IsDigit(text[i + 1]))))
    {
        ++i;
        double scale = 0.1;
        while (i < length && IsDigit(text[i]))
        {
            // Each further digit weighs a tenth of the one before: for "2.75", 2 + 7 * 0.1 + 5 *
            // 0.01.
            value += (text[i++] - '0') * scale;
            scale *= 0.1;
        }
    }
    else if (!hasIntegerDigits)
    {
        outLength = 0;
        return 0.0f;
    }
    outLength = i;
    return static_cast<float>(negative ? -value : value);
}

// Keeps the pointer and the context without copying the text, so both must outlive the scanner.
// The text is measured by length and needs no terminator.
Scanner::Scanner(const char* text, size_t length, ParseContext& context) : m_Text(text), m_Length(length), m_Context(context) {}

// Stops at INT_MAX, since "#line" can set the line close to it and a signed overflow would be
// undefined.
void Scanner::CountLine()
{
    if (m_Context.line < INT_MAX)
        ++m_Context.line;
}

// Consumes one line end and counts it, or returns false and moves nothing. "\r\n" and "\n\r" count
// as one line, "\n\n" as two. Loops that walk over text which may span lines go through here, or
// later messages would carry too low a line.
bool Scanner::SkipLineEnd()
{
    const char c = At(m_Position);
    if (m_Position >= m_Length || (c != '\r' && c != '\n'))
        return false;
    const char next = At(m_Position + 1);
    m_Position += (m_Position + 1 < m_Length && ((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))) ? 2 : 1;
    CountLine();
    return true;
}

// Ends the stream for good, even in the middle of the text. The flag is needed because a failed
// directive leaves the position on itself: without it the next call would report the same error
// again, endlessly.
Token Scanner::EndOfStream()
{
    m_Ended = true;
    return Token();
}

void Scanner::ApplyStateChange(int nextState)
{
    if (nextState != kStay)
        m_State = static_cast<ScannerState>(nextState);
}

bool Scanner::SkipBlockComment()
{
    int depth = 1;
    m_Position += 2;
    while (m_Position < m_Length)
    {
        if (SkipLineEnd())
            continue;
        if (m_Text[m_Position] == '/' && At(m_Position + 1) == '*' && m_Position + 1 < m_Length)
        {
            ++depth;
            m_Position += 2;
        }
        else if (m_Text[m_Position] == '*' && At(m_Position + 1) == '/' && m_Position + 1 < m_Length)
        {
            m_Position += 2;
            if (--depth == 0)
                return true;
        }
        else
            ++m_Position;
    }
    ReportParseError(m_Context, "Block comment not closed (EOF in comment)");
    return false;
}

// "#line N", "#warning text" and "#error text". handled is false when the text is no directive.
bool Scanner::ScanDirective(Token& token, bool& handled)
{
    // Three outcomes: true with handled set means the directive was consumed and scanning goes on;
    // true without it means the text is an ordinary word; false means the stream has ended and
    // token is what Next must return.
    handled = false;
    const char* here = m_Text + m_Position;
    const size_t available = m_Length - m_Position;
    if (MatchesIgnoringCase(here, available, "#line"))
    {
        size_t i = 5;
        while (i < available && (here[i] == ' ' || here[i] == '\t'))
            ++i;
        // Without a blank and a digit after it, "#line" is no directive, so "#linear" and "#line
        // foo" are scanned as words. Nothing has been consumed at this point.
        if (i == 5 || i >= available || !IsDigit(here[i]))
            return true;   // an identifier after all
        // The number (saturated) is the line of the next line.
        long long number = 0;
        int digitsRead = 0;
        // Growth stops once the value reaches INT_MAX, so it never gets beyond about ten times
        // that and fits a long long. The remaining digits are still consumed, or they would turn
        // into a number token.
        for (; i < available && IsDigit(here[i]); ++i)
            if (digitsRead++ < 255)
                number = number < INT_MAX ? number * 10 + (here[i] - '0') : number;
        number = number > INT_MAX ? INT_MAX : number;
        m_Context.line = static_cast<int>(number) - 1;
        m_Position += i;
        handled = true;
        return true;
    }
    const bool warning = MatchesIgnoringCase(here, available, "#warning");
    if (!warning && !MatchesIgnoringCase(here, available, "#error"))
        return true;
    size_t i = warning ? 8 : 6;
    while (i < available && (here[i] == ' ' || here[i] == '\t'))
        ++i;
    const size_t textStart = i;
    while (i < available && here[i] != '\n' && here[i] != '\r')
        ++i;
    handled = true;
    // A directive with no text, or whose text runs to the end of the input without a line end,
    // ends the whole stream.
    if (i == textStart || i >= available)
    {
        ReportParseError(m_Context, warning ? "#warning not terminated" : "#error not terminated");
        token = EndOfStream();
        return false;
    }
    // The author's text is filed as it stands, without the "Parse error: " prefix, and scanning
    // continues even after "#error". This has to happen before the line end is skipped, so that
    // the message gets the directive's own line.
    if (m_Context.messages)
        AddShaderMessage(*m_Context.messages, std::string(here + textStart, i - textStart), m_Context.line, warning, false);
    m_Position += i;
    SkipLineEnd();
    return true;
}

// In the colour-material state only the two modes are tokens; everything else is skipped.
Token Scanner::ScanColorMaterial()
{
    while (m_Position < m_Length)
    {
        // Still needed though the text is being skipped, to keep the line count right.
        if (SkipLineEnd())
            continue;
        const char* here = m_Text + m_Position;
        const size_t available = m_Length - m_Position;
        const char* word = MatchesIgnoringCase(here, available, "ambientanddiffuse") ? "ambientanddiffuse"
                         : MatchesIgnoringCase(here, available, "emission")          ? "emission"
                                                                                     : nullptr;
        if (!word)
        {
            ++m_Position;
            continue;
        }
        m_Position += std::strlen(word);
        // This state lasts for a single mode word; Next goes back to normal scanning afterwards.
        m_State = kScanMain;
        Token token;
        token.kind = kTokenColorMaterialMode;
        // The first letter tells the two words apart: 2 for "ambientanddiffuse", 1 for "emission".
        token.value = word[0] == 'a' ? 2 : 1;
        return token;
    }
    return EndOfStream();
}

// Words, numbers and the keywords among them: the longest match wins, a keyword before a
// number before an identifier when they are equally long.
Token Scanner::ScanWordOrNumber()
{
    const char* here = m_Text + m_Position;
    const size_t available = m_Length - m_Position;
    Token token;

    // Measures the candidates at this position first and consumes nothing until one has won. For
    // "2D" the keyword has length 2 and the number 1, so the keyword wins; "On" ties with the
    // identifier and is a keyword; "Cull2" is looked up whole, is not found, and stays an
    // identifier.
    size_t identifierLength = 0;
    if (IsIdentifierStart(here[0]))
        while (identifierLength < available && IsIdentifierChar(here[identifierLength]))
            ++identifierLength;
    size_t numberLength = 0;
    const float number = ParseVexilNumber(here, available, numberLength);

    const Keyword* keyword = nullptr;
    size_t keywordLength = 0;
    int keywordValue = 0;
    // A whole word that is a keyword of the state.
    if (identifierLength > 0 && identifierLength <= kMaxKeywordLength)
    {
        // Filled without a terminator, which is why the lookup gets a view with an explicit
        // length. Longer words skip the lookup, so the buffer cannot overflow; a longer keyword
        // needs a larger kMaxKeywordLength.
        char lower[kMaxKeywordLength];
        for (size_t i = 0; i < identifierLength; ++i)
            lower[i] = Lower(here[i]);
        if ((keyword = Keywords().Find(std::string_view(lower, identifierLength), m_State)))
        {
            keywordLength = identifierLength;
            keywordValue = keyword->value;
        }
    }
    // "2D" and "3D" start like numbers.
    if ((m_State == kScanMain || m_State == kScanTexture) && available >= 2 && (here[0] == '2' || here[0] == '3') && Lower(here[1]) == 'd')
    {
        char lower[2] = {here[0], 'd'};
        // The result is used without a null test, so the "2d" and "3d" rows must stay known in
        // both states checked above.
        keyword = Keywords().Find(std::string_view(lower, 2), m_State);
        keywordLength = 2;
        keywordValue = keyword->value;
    }
    // The combiner sources with their alpha, one blank between the words.
    if (m_State == kScanTexture && keyword && keyword->kind == kTokenCombinerSource && identifierLength < available &&
        here[identifierLength] == ' ' && MatchesIgnoringCase(here + identifierLength + 1, available - identifierLength - 1, "alpha"))
    {
        // The 6 is the blank plus "alpha": "texture alpha" takes 7 + 6 = 13 characters and yields
        // 1 + kCombinerSourceAlpha. Being longer than the identifier, it wins below.
        keywordLength = identifierLength + 6;
        keywordValue = keyword->value + kCombinerSourceAlpha;
    }
    // A colour-mask word: 0, R, G, B and A in any order and case.
    if (m_State == kScanColorMask && IsColorMaskChar(here[0]))
    {
        size_t maskLength = 0;
        while (maskLength < available && IsColorMaskChar(here[maskLength]))
            ++maskLength;
        // A main keyword at least as long as the mask run keeps its place: in "Blend" only the 'B'
        // is a mask character, so the command wins with 5 against 1.
        if (maskLength > keywordLength)
        {
            // Not in the table, because masks are matched by their characters and not as fixed
            // words; this row only supplies the kind and the return to main.
            static const Keyword kMask = {"", kTokenColorMask, 0, kInColorMask, kScanMain};
            keyword = &kMask;
            keywordLength = maskLength;
            keywordValue = ColorMaskValue(here, maskLength);
        }
    }

    // The ">=" lets a keyword win ties. In the colour-mask state "0" is thus a mask and not a
    // number, while "RGBx" is an identifier of 4 characters that beats the mask of 3.
    if (keyword && keywordLength >= numberLength && keywordLength >= identifierLength)
    {
        m_Position += keywordLength;
        token.kind = keyword->kind;
        token.value = keywordValue;
        ApplyStateChange(keyword->nextState);
        return token;
    }
    if (numberLength > 0 && numberLength >= identifierLength)
    {
        m_Position += numberLength;
        token.kind = kTokenNumber;
        token.number = number;
        return token;
    }
    if (identifierLength > 0)
    {
        m_Position += identifierLength;
        token.kind = kTokenIdentifier;
        // Keeps the spelling of the source; only the copy used for the lookup was lower-cased.
        token.text = std::string_view(here, identifierLength);
        return token;
    }
    // Neither: the single character.
    ++m_Position;
    token.kind = kTokenChar;
    // Through unsigned char, so that bytes above 127 give 128 to 255 and not negative values.
    token.value = static_cast<unsigned char>(here[0]);
    return token;
}

// Returns the next token, or a default one at the end and on every call after it. Each test below
// either consumes something and loops, returns a token, or falls through, so an opening character
// that does not complete its form ends up in ScanWordOrNumber as a single character.
Token Scanner::Next()
{
    if (m_Ended)
        return Token();
    if (m_State == kScanColorMaterial)
        return ScanColorMaterial();
    while (m_Position < m_Length)
    {
        const char c = m_Text[m_Position];
        if (c == ' ' || c == '\t')
        {
            ++m_Position;
            continue;
        }
        if (SkipLineEnd())
            continue;
        const char next = At(m_Position + 1);
        const bool hasNext = m_Position + 1 < m_Length;
        if (c == '/' && hasNext && next == '/')
        {
            // Stops before the line end, leaving it to SkipLineEnd on the next round so that the
            // line is counted.
            while (m_Position < m_Length && m_Text[m_Position] != '\n' && m_Text[m_Position] != '\r')
                ++m_Position;
            continue;
        }
        if (c == '/' && hasNext && next == '*')
        {
            if (!SkipBlockComment())
                return EndOfStream();
            continue;
        }
        Token token;
        if (c == '#')
        {
            // Tried wherever a token may begin, not just at the start of a line.
            bool handled = false;
            if (!ScanDirective(token, handled))
                return token;
            if (handled)
                continue;
        }
        // A bracketed name such as "[_Color]" becomes one token without its brackets. Line ends
        // and other characters outside the set stop the match, and then '[' is returned alone and
        // its contents are scanned as separate tokens.
        if (c == '[')
        {
            size_t i = m_Position + 1;
            if (i < m_Length && IsIdentifierStart(m_Text[i]))
            {
                ++i;
                while (i < m_Length && (IsIdentifierChar(m_Text[i]) || m_Text[i] == ' ' || m_Text[i] == '(' || m_Text[i] == ')' ||
                                        m_Text[i] == ',' || m_Text[i] == '.'))
                    ++i;
                if (i < m_Length && m_Text[i] == ']')
                {
                    token.kind = kTokenBracketed;
                    token.text = std::string_view(m_Text + m_Position + 1, i - m_Position - 1);
                    m_Position = i + 1;
                    return token;
                }
            }
        }
        if (c == '"')
        {
            // The string runs to the next quote, across lines if need be; a backslash does not
            // escape a quote. The text is handed on raw, without the quotes.
            const void* close = std::memchr(m_Text + m_Position + 1, '"', m_Length - m_Position - 1);
            if (close)
            {
                const size_t end = static_cast<const char*>(close) - m_Text;
                token.kind = kTokenString;
                token.text = std::string_view(m_Text + m_Position + 1, end - m_Position - 1);
                // Line ends inside the string count.
                for (m_Position = m_Position + 1; m_Position < end;)
                    if (!SkipLineEnd())
                        ++m_Position;
                m_Position = end + 1;
                return token;
            }
        }
        // The brace that closes a texture, fog or stencil block also brings back the main
        // keywords. It has to be caught here, since ScanWordOrNumber would return the same
        // character but leave the state unchanged, and a following "Pass" after a stencil block
        // would still be read as a stencil word.
        if (c == '}' && (m_State == kScanTexture || m_State == kScanFog || m_State == kScanStencil))
        {
            ++m_Position;
            m_State = kScanMain;
            token.kind = kTokenChar;
            token.value = '}';
            return token;
        }
        return ScanWordOrNumber();
    }
    return EndOfStream();
}
}
