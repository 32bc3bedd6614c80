// The Vexil grammar, parsed by recursive descent with one token of look-ahead (two for "+" "-"
// in combiners). Each construct records into the parsed description where the grammar says:
// the shader name as soon as it is read, the platform test at a sub-program's "{", passes and
// subshaders when they close. The first syntax error stops the parse.
#include "Shaders/Vexil/VexilParser.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilScanner.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GpuProgram.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace Vexil
{
namespace
{
// These three globals are shared by parses and by the name functions below, with no locking, so
// calls that touch them must not overlap on different threads.
std::string g_ParsedShaderName;
ParsedShaderNameListener g_ParsedShaderNameListener = nullptr;
// Points at the context on the stack of the running ParseShaderSource call and is null when no
// parse is active. It lets code without a context at hand report an error through the one-argument
// ReportParseError.
ParseContext* g_RunningParse = nullptr;

// The one place that assigns g_ParsedShaderName, so the listener hears of each change, clearing
// and restoring included. The listener gets a pointer into the global string, which holds good
// only until the name changes again; it must copy what it wants to keep.
void SetParsedShaderName(const std::string& name)
{
    g_ParsedShaderName = name;
    if (g_ParsedShaderNameListener)
        g_ParsedShaderNameListener(g_ParsedShaderName.c_str());
}

// The grammar's stack may hold 10000 entries; every open block holds three of them (its
// keyword, its brace and its contents), so nesting is bounded long before the C++ stack is.
const int kMaxStackEntries = 10000;
const int kEntriesPerBlock = 3;

// Converts as a cast does, towards zero (2.9 gives 2, -2.9 gives -2), but gives a defined result
// for each input.
int TruncateToInt(float value)
{
    // Casting NaN or an out-of-range float to int is undefined, so these cases go first. As a
    // float, 2147483647 rounds up to 2147483648; the next float below is 2147483520, which still
    // fits, so no value reaching the cast can overflow.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

// Changes ASCII letters only and ignores the locale, so the bytes of a UTF-8 name outside a-z pass
// through untouched.
std::string UpperCopy(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

int PropertyID(std::string_view name)
{
    // A string_view need not end in a null character, so the name is copied into a std::string
    // before c_str() is taken.
    return FastPropertyName(std::string(name).c_str()).index;
}

// Maps a program's type string to its slot in m_ProgramSlots and ParserPass::programs. "vp" gives
// 1 and "dp" gives 5; 0 means unknown, which is why the loop starts at 1 and slot 0 stays unused.
// The match is exact and case-sensitive.
int ProgramTypeOf(std::string_view type)
{
    static const char* const kTypes[kProgramTypeCount] = {"", "vp", "fp", "gp", "hp", "dp"};
    for (int i = 1; i < kProgramTypeCount; ++i)
        if (type == kTypes[i])
            return i;
    return 0;
}

// Parses one shader per instance. The Parse methods share a contract: true means the construct was
// consumed completely, false means the error has been reported and the caller must return false at
// once. Nothing recovers after a failure, so scopes and m_StackEntries may be left unbalanced
// then. Is, IsChar, Accept and AcceptChar differ: their false only means that the token did not
// match, and it is still waiting.
class Parser
{
public:
    Parser(Scanner& scanner, ParseContext& context, ParserShader& shader) : m_Scanner(scanner), m_Context(context), m_Shader(shader)
    {
        // The bottom scope holds the default state. PopScope is called only to undo a PushScope,
        // so this entry is never removed and Top() is valid at any time.
        m_States.emplace_back();
    }

    bool ParseShader();

private:
    // --- tokens
    const Token& Peek()
    {
        // The scanner is asked for a token only when one is needed, so it never runs ahead of the
        // parser by more than this one. The reference returned is to m_Token and changes with the
        // next token scanned; copy what must outlast a Take.
        if (!m_HasToken)
        {
            m_Token = m_Scanner.Next();
            m_HasToken = true;
        }
        return m_Token;
    }
    // Returns a copy, because m_Token is overwritten by the next Peek. Only the flag is cleared
    // here; the following token is not scanned yet.
    Token Take()
    {
        Peek();
        m_HasToken = false;
        return m_Token;
    }
    bool Is(TokenKind kind) { return Peek().kind == kind; }
    // Punctuation arrives as kTokenChar with its code in value. The cast to unsigned char keeps
    // the comparison right on platforms where char is signed.
    bool IsChar(char c) { return Peek().kind == kTokenChar && Peek().value == static_cast<unsigned char>(c); }
    bool Accept(TokenKind kind)
    {
        if (!Is(kind))
            return false;
        Take();
        return true;
    }
    bool AcceptChar(char c)
    {
        if (!IsChar(c))
            return false;
        Take();
        return true;
    }
    // Takes a token of the given kind or fails with a syntax error. On failure out is not written.
    bool Expect(TokenKind kind, Token* out = nullptr)
    {
        if (!Is(kind))
            return SyntaxError();
        Token token = Take();
        if (out)
            *out = token;
        return true;
    }
    bool ExpectChar(char c) { return AcceptChar(c) || SyntaxError(); }
    bool SyntaxError()
    {
        Fail("syntax error");
        return false;
    }
    // Only the first failure is reported, so a caller that fails again while unwinding adds no
    // second message. Stopping is not done here; it comes from the false that travels up through
    // the Parse methods.
    void Fail(const char* message)
    {
        if (!m_Failed)
            ReportParseError(m_Context, message);
        m_Failed = true;
    }

    // --- scopes
    ParserState& Top() { return m_States.back(); }
    // Counts a block against the stack limit. With 3 entries a block, 3333 nested blocks use 9999
    // and pass, while the next makes 10002 and fails. Tags, BindChannels, SetTexture and texture
    // option blocks are not counted, as they cannot hold further nested blocks.
    bool OpenBlock()
    {
        m_StackEntries += kEntriesPerBlock;
        if (m_StackEntries > kMaxStackEntries)
        {
            Fail("memory exhausted");
            return false;
        }
        return true;
    }
    void CloseBlock() { m_StackEntries -= kEntriesPerBlock; }
    bool PushScope()
    {
        if (!OpenBlock())
            return false;
        // The new scope starts as a copy of the enclosing one, which is how state set in a
        // category reaches its subshaders and their passes. Growing the vector may move its
        // elements, so a ParserState reference taken before a push must not be used after it.
        m_States.push_back(Top());
        return true;
    }
    void PopScope()
    {
        m_States.pop_back();
        CloseBlock();
    }
    // The Material, Fog and Stencil blocks change a copy of the scope and write it back at
    // their closing brace.
    bool OpenStateBlock()
    {
        Take();
        return ExpectChar('{') && PushScope();
    }
    bool CloseStateBlock()
    {
        // The state is moved out first because PopScope destroys the top entry; after the pop,
        // Top() is the enclosing scope that receives it. The result is constantly true so that
        // callers can return it directly.
        ParserState done = std::move(Top());
        PopScope();
        Top() = std::move(done);
        return true;
    }

    // --- operands
    bool ParseNumber(float& out)
    {
        Token token;
        if (!Expect(kTokenNumber, &token))
            return false;
        out = token.number;
        return true;
    }
    bool ParseInteger(int& out)
    {
        float value;
        if (!ParseNumber(value))
            return false;
        out = TruncateToInt(value);
        return true;
    }
    bool ParseString(std::string& out)
    {
        Token token;
        if (!Expect(kTokenString, &token))
            return false;
        out = token.text;
        return true;
    }
    bool ParseBracketedID(int& out)
    {
        Token token;
        if (!Expect(kTokenBracketed, &token))
            return false;
        out = PropertyID(token.text);
        return true;
    }
    // A number, or a bracketed property name.
    bool ParseOperand(ParserValue& out)
    {
        if (Is(kTokenNumber))
        {
            out = ParserValue(Take().number);
            return true;
        }
        if (Is(kTokenBracketed))
        {
            // A property reference carries its ID beside a literal value of 0.
            out = ParserValue(0.0f, PropertyID(Take().text));
            return true;
        }
        return SyntaxError();
    }
    // An enumerated value of the kind, or a bracketed property name.
    bool ParseCodeOrProperty(TokenKind kind, ParserValue& out)
    {
        if (Is(kind))
        {
            // The enumerated code is stored as a float, so that a ParserValue can hold a literal,
            // a code or a property in the same form.
            out = ParserValue(static_cast<float>(Take().value));
            return true;
        }
        if (Is(kTokenBracketed))
        {
            out = ParserValue(0.0f, PropertyID(Take().text));
            return true;
        }
        return SyntaxError();
    }
    bool ParseSwitch(ParserValue& out)
    {
        if (Accept(kTokenOn))
            out = ParserValue(1.0f);
        else if (Accept(kTokenOff))
            out = ParserValue(0.0f);
        else if (Is(kTokenBracketed))
            out = ParserValue(0.0f, PropertyID(Take().text));
        else
            return SyntaxError();
        return true;
    }
    bool ParseOnOff(uint8_t& out)
    {
        if (Accept(kTokenOn))
            out = 1;
        else if (Accept(kTokenOff))
            out = 0;
        else
            return SyntaxError();
        return true;
    }
    // Accepts one bracketed property for the whole colour, or three or four components in
    // parentheses. Each component may itself be a number or a property, so (1, [_G], 0) is valid.
    // When the fourth is left out, alpha is 1.
    bool ParseColorValue(ParserColor& out)
    {
        if (Is(kTokenBracketed))
        {
            out = ParserColor(0, 0, 0, 0);
            out.ID = PropertyID(Take().text);
            return true;
        }
        // Built in a local, so out keeps its former value unless the whole literal parses.
        ParserColor color(0, 0, 0, 1);
        if (!ExpectChar('(') || !ParseOperand(color.r) || !ExpectChar(',') || !ParseOperand(color.g) || !ExpectChar(',') ||
            !ParseOperand(color.b))
            return false;
        if (AcceptChar(',') && !ParseOperand(color.a))
            return false;
        if (!ExpectChar(')'))
            return false;
        out = color;
        return true;
    }
    // (x, y, z) or (x, y, z, w); the fourth component of three is 1.
    bool ParseVectorLiteral(float out[4])
    {
        out[3] = 1.0f;
        if (!ExpectChar('(') || !ParseNumber(out[0]) || !ExpectChar(',') || !ParseNumber(out[1]) || !ExpectChar(',') || !ParseNumber(out[2]))
            return false;
        if (AcceptChar(',') && !ParseNumber(out[3]))
            return false;
        return ExpectChar(')');
    }

    // --- structure
    bool ParseProperties();
    bool ParseProperty();
    bool ParseTextureOptions(ParserTextureDefault& texture);
    bool ParseBody();
    bool ParseSubShader();
    bool ParsePass(ParserSubShader& subShader);
    bool ParseGrabPass(ParserSubShader& subShader);
    bool ParseTags(TagMap& target);
    static bool IsStateCommand(TokenKind kind);
    bool ParseStateCommand();
    // The blending commands of a state block: AlphaTest, Blend, BlendOp and ColorMask.
    bool ParseBlendStateCommand(ParserState& state);
    bool ParseMaterialBlock();
    bool ParseFogBlock();
    bool ParseStencilBlock();
    bool ParseBindChannels();
    bool ParseTextureStage(ParserTextureStage& stage);
    bool ParseCombinerTerm(int& source);
    bool ParseCombiner(uint32_t& word);
    bool ParseProgram();
    bool ParseSubProgram(ParserProgram* program);
    bool ParseSubProgramItem(ParserSubProgram* target);

    // The scanner, context and shader belong to ParseShaderSource and must outlive the parser.
    Scanner& m_Scanner;
    ParseContext& m_Context;
    ParserShader& m_Shader;
    Token m_Token;
    // True while m_Token holds a token that was peeked but not taken yet.
    bool m_HasToken = false;
    bool m_Failed = false;
    // The entries in use by blocks that are open now; OpenBlock adds to it and CloseBlock
    // subtracts.
    int m_StackEntries = 0;
    // The scope stack. The last element is the state that commands change.
    std::vector<ParserState> m_States;
    // ParseProgram leaves finished programs here, indexed by ProgramTypeOf, and ParsePass moves
    // them into the pass when it closes.
    std::unique_ptr<ParserProgram> m_ProgramSlots[kProgramTypeCount];
    // Set from a sub-program's name for the length of its block. It is false whenever a new
    // sub-program begins.
    bool m_SkipSubProgram = false;
};

bool Parser::ParseShader()
{
    if (!Expect(kTokenShader))
        return false;
    if (!ParseString(m_Shader.name))
        return false;
    SetParsedShaderName(m_Shader.name);
    if (!ExpectChar('{'))
        return false;
    // Properties are optional but can stand only here, right after the brace; ParseBody treats the
    // keyword as a syntax error anywhere later.
    if (Is(kTokenProperties) && !ParseProperties())
        return false;
    if (!ParseBody())
        return false;
    // Nothing but blanks and comments may follow.
    return Is(kTokenEnd) || SyntaxError();
}

bool Parser::ParseProperties()
{
    Take();
    if (!ExpectChar('{') || !OpenBlock())
        return false;
    // The end of the input cannot make this loop run forever: the end token is no valid item, so
    // the item's parser fails on it. The other loops that run to a closing brace rely on the same
    // thing.
    while (!IsChar('}'))
        if (!ParseProperty())
            return false;
    Take();
    CloseBlock();
    return true;
}

// Reads: attributes in brackets, an identifier, then ("description", type) = default. The type
// token decides the form of the default and which Add function records the property. Nothing is
// added to the list until the whole property has been read.
bool Parser::ParseProperty()
{
    std::vector<std::string> attributes;
    while (Is(kTokenBracketed))
        attributes.emplace_back(Take().text);
    Token name;
    std::string description;
    if (!Expect(kTokenIdentifier, &name) || !ExpectChar('(') || !ParseString(description) || !ExpectChar(','))
        return false;
    const std::string propertyName(name.text);
    ParserPropertyList& list = m_Shader.properties;
    float value[4] = {};
    switch (Peek().kind)
    {
    case kTokenColor:
    case kTokenVector:
    {
        // Both types share one syntax. With three components, ParseVectorLiteral sets the fourth
        // to 1, so a colour written (1, 0, 0) is opaque red.
        const bool color = Take().kind == kTokenColor;
        if (!ExpectChar(')') || !ExpectChar('=') || !ParseVectorLiteral(value))
            return false;
        if (color)
            AddColorProperty(list, propertyName, description, attributes, value);
        else
            AddVectorProperty(list, propertyName, description, attributes, value);
        return true;
    }
    case kTokenFloat:
        Take();
        if (!ExpectChar(')') || !ExpectChar('='))
            return false;
        // A Float whose default is in parentheses is recorded as a vector property: "= 0.5" gives
        // a float and "= (1, 2, 3)" gives the vector 1, 2, 3, 1.
        if (Is(kTokenNumber))
        {
            AddFloatProperty(list, propertyName, description, attributes, Take().number);
            return true;
        }
        if (!ParseVectorLiteral(value))
            return false;
        AddVectorProperty(list, propertyName, description, attributes, value);
        return true;
    case kTokenRange:
    {
        Take();
        float minimum, maximum, initial;
        // Two closing parentheses follow each other, the first ending the limits and the second
        // the declaration, as in ("Gloss", Range(0, 1)) = 0.5. The initial value is passed on
        // without being compared with the limits.
        if (!ExpectChar('(') || !ParseNumber(minimum) || !ExpectChar(',') || !ParseNumber(maximum) || !ExpectChar(')') ||
            !ExpectChar(')') || !ExpectChar('=') || !ParseNumber(initial))
            return false;
        AddRangeProperty(list, propertyName, description, attributes, initial, minimum, maximum);
        return true;
    }
    case kTokenTextureDimension:
    {
        ParserTextureDefault texture;
        texture.dimension = Take().value;
        if (!ExpectChar(')') || !ExpectChar('=') || !ParseString(texture.textureName))
            return false;
        // The option block after the texture name may be left out altogether.
        if (IsChar('{') && !ParseTextureOptions(texture))
            return false;
        AddTextureProperty(list, propertyName, description, attributes, texture);
        return true;
    }
    default:
        return SyntaxError();
    }
}

bool Parser::ParseTextureOptions(ParserTextureDefault& texture)
{
    // This takes the opening brace, which the caller has only peeked at.
    Take();
    while (!IsChar('}'))
    {
        if (Accept(kTokenTexGen))
        {
            Token mode;
            if (!Expect(kTokenTexGenMode, &mode))
                return false;
            texture.texGenMode = mode.value;
        }
        else if (Accept(kTokenMatrix))
        {
            Token matrix;
            if (!Expect(kTokenBracketed, &matrix))
                return false;
            texture.matrixName = matrix.text;
        }
        else if (!Accept(kTokenLightmapMode) && !Accept(kTokenTextureDimension))
            return SyntaxError();
    }
    Take();
    return true;
}

// Subshaders, categories and the shader-wide items, up to the shader's closing brace.
// Categories nest without recursion: each pushes a scope that its closing brace pops.
bool Parser::ParseBody()
{
    // The number of categories whose brace is still open. At 0, a closing brace ends the shader;
    // otherwise it pops one category scope.
    int openCategories = 0;
    for (;;)
    {
        const Token& token = Peek();
        if (token.kind == kTokenChar && token.value == '}')
        {
            Take();
            // This can be reached with no subshader read, so a shader with an empty body parses
            // successfully.
            if (openCategories == 0)
                return true;
            PopScope();
            --openCategories;
            continue;
        }
        switch (token.kind)
        {
        case kTokenSubShader:
            if (!ParseSubShader())
                return false;
            break;
        case kTokenCategory:
            Take();
            if (!ExpectChar('{') || !PushScope())
                return false;
            ++openCategories;
            // A category's state commands must come straight after its opening brace. Once a
            // subshader, a nested category or another item has followed, the outer loop accepts no
            // more of them.
            while (IsStateCommand(Peek().kind))
                if (!ParseStateCommand())
                    return false;
            break;
        case kTokenFallback:
            Take();
            if (Accept(kTokenOff))
            {
                m_Shader.fallbackOff = 1;
                break;
            }
            if (!ParseString(m_Shader.fallbackName))
                return false;
            if (AcceptChar(','))
            {
                // A number after the fallback name is still valid syntax, but its value is not
                // kept.
                float ignored;
                if (!ParseNumber(ignored))
                    return false;
            }
            break;
        case kTokenDependency:
        {
            Take();
            std::pair<std::string, std::string> dependency;
            if (!ParseString(dependency.first) || !ExpectChar('=') || !ParseString(dependency.second))
                return false;
            m_Shader.dependencies.push_back(std::move(dependency));
            break;
        }
        case kTokenCustomEditor:
            Take();
            if (!ParseString(m_Shader.customEditorName))
                return false;
            break;
        default:
            return SyntaxError();
        }
    }
}

bool Parser::ParseSubShader()
{
    Take();
    if (!ExpectChar('{') || !PushScope())
        return false;
    auto subShader = std::make_unique<ParserSubShader>();
    // One or more passes, each after its state commands; nothing may follow the last pass.
    for (;;)
    {
        // Starts again at false for each pass, so at the closing brace it tells whether commands
        // were read with no pass after them. "Pass { } }" closes the subshader, while "Pass { }
        // Cull Off }" and an empty "{ }" are syntax errors.
        bool commands = false;
        while (IsStateCommand(Peek().kind))
        {
            // These commands change the subshader's own scope, so they stay in force for the later
            // passes too, not just for the next one.
            if (!ParseStateCommand())
                return false;
            commands = true;
        }
        if (Is(kTokenPass) || Is(kTokenUsePass) || Is(kTokenGrabPass))
        {
            if (!ParsePass(*subShader))
                return false;
            continue;
        }
        if (IsChar('}') && !commands && !subShader->passes.empty())
            break;
        return SyntaxError();
    }
    Take();
    // Tags and LOD are read at the end because commands between the passes may still have changed
    // them. They must be copied before PopScope removes the scope.
    subShader->tags = Top().tags;
    subShader->lod = Top().lod;
    m_Shader.subShaders.push_back(std::move(subShader));
    PopScope();
    return true;
}

// Handles the three kinds of pass. An ordinary one has a fixed order: state commands, programs
// among them, then SetTexture stages, then the brace. A state command after a SetTexture is a
// syntax error.
bool Parser::ParsePass(ParserSubShader& subShader)
{
    const TokenKind kind = Take().kind;
    if (kind == kTokenUsePass)
    {
        std::string name;
        if (!ParseString(name))
            return false;
        subShader.passes.push_back(std::make_unique<ParserUsePass>(name));
        return true;
    }
    if (kind == kTokenGrabPass)
        return ParseGrabPass(subShader);

    if (!ExpectChar('{') || !PushScope())
        return false;
    // Empties the slots so that a pass receives only the programs written in its own block, and
    // nothing from a Program read earlier in an enclosing block.
    for (auto& slot : m_ProgramSlots)
        slot.reset();
    while (IsStateCommand(Peek().kind))
        if (!ParseStateCommand())
            return false;
    std::vector<ParserTextureStage> stages;
    while (Is(kTokenSetTexture))
    {
        ParserTextureStage& stage = stages.emplace_back();
        if (!ParseTextureStage(stage))
            return false;
    }
    if (!ExpectChar('}'))
        return false;
    // The pass takes its state from the top scope, with everything inherited from the subshader
    // and categories, so it must be built before PopScope.
    auto pass = std::make_unique<ParserPass>(Top());
    pass->textureStages = std::move(stages);
    // Moving leaves the slots null. A type with no program in this pass gives the pass a null
    // entry.
    for (int type = 1; type < kProgramTypeCount; ++type)
        pass->programs[type] = std::move(m_ProgramSlots[type]);
    subShader.passes.push_back(std::move(pass));
    PopScope();
    return true;
}

bool Parser::ParseGrabPass(ParserSubShader& subShader)
{
    // A grab pass accepts no state commands, so it counts as a block but pushes no scope.
    if (!ExpectChar('{') || !OpenBlock())
        return false;
    auto grab = std::make_unique<ParserGrabPass>();
    while (!IsChar('}'))
    {
        if (Is(kTokenTags))
        {
            if (!ParseTags(grab->tags))
                return false;
        }
        else if (Accept(kTokenName))
        {
            Token name;
            if (!Expect(kTokenString, &name))
                return false;
            // The name is stored in upper case, as for the Name command. A string without the Name
            // keyword is the texture name instead, and the last one given is kept.
            grab->name = UpperCopy(name.text);
        }
        else if (Is(kTokenString))
            grab->textureName = Take().text;
        else
            return SyntaxError();
    }
    Take();
    CloseBlock();
    subShader.passes.push_back(std::move(grab));
    return true;
}

// A Tags block: a repeated tag takes its last value in the block, and the block adds only the
// tags the target does not have yet.
bool Parser::ParseTags(TagMap& target)
{
    Take();
    if (!ExpectChar('{'))
        return false;
    TagMap block;
    while (!IsChar('}'))
    {
        const TokenKind side = Peek().kind;
        if (side != kTokenString && side != kTokenIdentifier)
            return SyntaxError();
        const std::string tag(Take().text);
        Token value;
        // The value must be the same kind of token as the tag: "Queue" = "Geometry" and Queue =
        // Geometry are both accepted, but a quoted tag with an unquoted value is a syntax error.
        if (!ExpectChar('=') || !Expect(side, &value))
            return false;
        block[GetShaderTagID(tag)] = GetShaderTagID(std::string(value.text));
    }
    Take();
    // The block is merged only when complete, so repeats are settled inside it before the target's
    // existing tags are considered.
    MergeTags(target, block);
    return true;
}

// Must list the same kinds as the switch in ParseStateCommand. A kind missing here never reaches
// that switch, and one listed only here ends in its syntax error.
bool Parser::IsStateCommand(TokenKind kind)
{
    switch (kind)
    {
    case kTokenName: case kTokenLOD: case kTokenGpuProgramID: case kTokenTags: case kTokenCull: case kTokenZTest:
    case kTokenZWrite: case kTokenAlphaTest: case kTokenAlphaToMask: case kTokenBlend: case kTokenBlendOp:
    case kTokenColorMaskCommand: case kTokenOffset: case kTokenLighting: case kTokenSeparateSpecular: case kTokenColor:
    case kTokenColorMaterial: case kTokenMaterial: case kTokenFog: case kTokenStencil: case kTokenBindChannels:
    case kTokenProgram:
        return true;
    default:
        return false;
    }
}

bool Parser::ParseStateCommand()
{
    // The Material, Fog and Stencil cases push a scope, which can leave this reference dangling,
    // so they return directly without touching it again.
    ParserState& state = Top();
    // Simple commands take their keyword here. Cases that call a block or blend parser leave it in
    // place, because those methods begin by taking it themselves; taking it twice would swallow
    // the next token.
    switch (Peek().kind)
    {
    case kTokenName:
    {
        Take();
        Token name;
        if (!Expect(kTokenString, &name))
            return false;
        state.name = UpperCopy(name.text);
        return true;
    }
    case kTokenLOD:
        Take();
        return ParseInteger(state.lod);
    case kTokenGpuProgramID:
        Take();
        return ParseInteger(state.gpuProgramID);
    case kTokenTags:
        return ParseTags(state.tags);
    case kTokenCull:
        Take();
        // Off has a token kind of its own, shared by many commands, so it is tested before the
        // cull modes.
        if (Accept(kTokenOff))
        {
            state.cull = ParserValue(kCullOff);
            return true;
        }
        return ParseCodeOrProperty(kTokenCullMode, state.cull);
    case kTokenZTest:
        Take();
        // On means the less-or-equal comparison and Off means kCompareOff. Other operands must be
        // a named comparison or a property.
        if (Accept(kTokenOn))
            state.zTest = ParserValue(kCompareLEqual);
        else if (Accept(kTokenOff))
            state.zTest = ParserValue(kCompareOff);
        else
            return ParseCodeOrProperty(kTokenCompareFunction, state.zTest);
        return true;
    case kTokenZWrite:
        Take();
        return ParseSwitch(state.zWrite);
    case kTokenAlphaToMask:
        Take();
        return ParseSwitch(state.alphaToMask);
    case kTokenAlphaTest:
    case kTokenBlend:
    case kTokenBlendOp:
    case kTokenColorMaskCommand:
        return ParseBlendStateCommand(state);
    case kTokenOffset:
        Take();
        return ParseOperand(state.offsetFactor) && ExpectChar(',') && ParseOperand(state.offsetUnits);
    case kTokenLighting:
        Take();
        return ParseOnOff(state.lighting);
    case kTokenSeparateSpecular:
        Take();
        return ParseOnOff(state.separateSpecular);
    case kTokenColor:
        Take();
        return ParseColorValue(state.fixedFunctionColor);
    case kTokenColorMaterial:
    {
        Take();
        Token mode;
        if (!Expect(kTokenColorMaterialMode, &mode))
            return false;
        state.colorMaterialMode = mode.value;
        return true;
    }
    case kTokenMaterial:
        return ParseMaterialBlock();
    case kTokenFog:
        return ParseFogBlock();
    case kTokenStencil:
        return ParseStencilBlock();
    case kTokenBindChannels:
        return ParseBindChannels();
    case kTokenProgram:
        return ParseProgram();
    default:
        return SyntaxError();
    }
}

// Each blend command fills both the colour and the alpha side. When the part after the comma is
// missing, alpha takes the colour settings, so that no alpha value inherited from an outer scope
// remains.
bool Parser::ParseBlendStateCommand(ParserState& state)
{
    switch (Peek().kind)
    {
    case kTokenAlphaTest:
        Take();
        if (Accept(kTokenOff))
        {
            state.alphaTestFunction = ParserValue(kCompareOff);
            return true;
        }
        if (Accept(kTokenOn))
            state.alphaTestFunction = ParserValue(kCompareLEqual);
        else if (!ParseCodeOrProperty(kTokenCompareFunction, state.alphaTestFunction))
            return false;
        // A reference value is required after each form except Off, so "AlphaTest On" must also be
        // followed by an operand.
        return ParseOperand(state.alphaTestReference);
    case kTokenBlend:
        Take();
        if (Accept(kTokenOff))
        {
            // Off is stored as factors One and Zero for colour and alpha, which yields the source
            // unchanged: source * 1 + destination * 0.
            state.blendSource = state.alphaBlendSource = ParserValue(kBlendOne);
            state.blendDestination = state.alphaBlendDestination = ParserValue(kBlendZero);
            return true;
        }
        if (!ParseCodeOrProperty(kTokenBlendFactor, state.blendSource) || !ParseCodeOrProperty(kTokenBlendFactor, state.blendDestination))
            return false;
        if (AcceptChar(','))
            return ParseCodeOrProperty(kTokenBlendFactor, state.alphaBlendSource) &&
                   ParseCodeOrProperty(kTokenBlendFactor, state.alphaBlendDestination);
        // "Blend SrcAlpha One" gives alpha the same two factors, while "Blend SrcAlpha One, Zero
        // One" sets alpha separately.
        state.alphaBlendSource = state.blendSource;
        state.alphaBlendDestination = state.blendDestination;
        return true;
    case kTokenBlendOp:
        Take();
        if (!ParseCodeOrProperty(kTokenBlendOperation, state.blendOperationColor))
            return false;
        if (AcceptChar(','))
            return ParseCodeOrProperty(kTokenBlendOperation, state.blendOperationAlpha);
        state.blendOperationAlpha = state.blendOperationColor;
        return true;
    case kTokenColorMaskCommand:
        Take();
        if (Accept(kTokenOff))
        {
            state.colorMask = ParserValue(0.0f);
            return true;
        }
        return ParseCodeOrProperty(kTokenColorMask, state.colorMask);
    default:
        return SyntaxError();
    }
}

bool Parser::ParseMaterialBlock()
{
    if (!OpenStateBlock())
        return false;
    // This reference is taken after the push and stays valid, since nothing in the loop pushes
    // another scope.
    ParserState& block = Top();
    while (!IsChar('}'))
    {
        ParserColor* color = nullptr;
        switch (Peek().kind)
        {
        case kTokenDiffuse: color = &block.materialDiffuse; break;
        case kTokenAmbient: color = &block.materialAmbient; break;
        case kTokenSpecular: color = &block.materialSpecular; break;
        case kTokenEmission: color = &block.materialEmission; break;
        case kTokenShininess:
            Take();
            if (!ParseOperand(block.shininess))
                return false;
            // Shininess is a single operand that is already read, so it skips the colour parsing
            // below the switch.
            continue;
        default:
            return SyntaxError();
        }
        Take();
        if (!ParseColorValue(*color))
            return false;
    }
    Take();
    return CloseStateBlock();
}

bool Parser::ParseFogBlock()
{
    if (!OpenStateBlock())
        return false;
    ParserState& block = Top();
    while (!IsChar('}'))
    {
        // The keyword is taken by the switch itself, so each case begins at its operand.
        switch (Take().kind)
        {
        case kTokenFogColor:
            if (!ParseColorValue(block.fogColor))
                return false;
            break;
        case kTokenMode:
        {
            Token mode;
            if (!Expect(kTokenFogMode, &mode))
                return false;
            block.fogMode = mode.value;
            break;
        }
        case kTokenDensity:
            if (!ParseOperand(block.fogDensity))
                return false;
            break;
        case kTokenFogRange:
            if (!ParseOperand(block.fogStart) || !ExpectChar(',') || !ParseOperand(block.fogEnd))
                return false;
            break;
        default:
            return SyntaxError();
        }
    }
    Take();
    return CloseStateBlock();
}

bool Parser::ParseStencilBlock()
{
    if (!OpenStateBlock())
        return false;
    ParserState& block = Top();
    // Indexes for stencilOps: the first is the side, the second the operation. The forms without a
    // side fill row kBoth only and leave the front and back rows alone, so CompFront writes [1][3]
    // and Comp writes [0][3].
    enum { kBoth = 0, kFront = 1, kBack = 2, kPassOp = 0, kFailOp = 1, kZFailOp = 2, kCompareOp = 3 };
    while (!IsChar('}'))
    {
        ParserValue* operand = nullptr;
        ParserValue* code = nullptr;
        // Most keywords take a stencil operation; the three Comp forms change this to a comparison
        // function.
        TokenKind codeKind = kTokenStencilOperation;
        switch (Take().kind)
        {
        case kTokenRef: operand = &block.stencilReference; break;
        case kTokenReadMask: operand = &block.stencilReadMask; break;
        case kTokenWriteMask: operand = &block.stencilWriteMask; break;
        case kTokenComp: code = &block.stencilOps[kBoth][kCompareOp]; codeKind = kTokenCompareFunction; break;
        case kTokenCompFront: code = &block.stencilOps[kFront][kCompareOp]; codeKind = kTokenCompareFunction; break;
        case kTokenCompBack: code = &block.stencilOps[kBack][kCompareOp]; codeKind = kTokenCompareFunction; break;
        case kTokenStencilPass: code = &block.stencilOps[kBoth][kPassOp]; break;
        case kTokenFail: code = &block.stencilOps[kBoth][kFailOp]; break;
        case kTokenZFail: code = &block.stencilOps[kBoth][kZFailOp]; break;
        case kTokenPassFront: code = &block.stencilOps[kFront][kPassOp]; break;
        case kTokenFailFront: code = &block.stencilOps[kFront][kFailOp]; break;
        case kTokenZFailFront: code = &block.stencilOps[kFront][kZFailOp]; break;
        case kTokenPassBack: code = &block.stencilOps[kBack][kPassOp]; break;
        case kTokenFailBack: code = &block.stencilOps[kBack][kFailOp]; break;
        case kTokenZFailBack: code = &block.stencilOps[kBack][kZFailOp]; break;
        default: return SyntaxError();
        }
        // Each case above sets exactly one of operand and code, so the pointer that is
        // dereferenced here is never null.
        if (operand ? !ParseOperand(*operand) : !ParseCodeOrProperty(codeKind, *code))
            return false;
    }
    Take();
    return CloseStateBlock();
}

bool Parser::ParseBindChannels()
{
    Take();
    if (!ExpectChar('{'))
        return false;
    ParserChannels block;
    // The body runs before the brace is tested, so an empty BindChannels block is a syntax error.
    do
    {
        std::string channel;
        Token input;
        if (!Expect(kTokenBind) || !ParseString(channel) || !ExpectChar(',') || !Expect(kTokenVertexInput, &input))
            return false;
        block.Bind(GetMeshChannelFromName(channel), input.value, true, m_Context.messages);
    } while (!IsChar('}'));
    Take();
    // Bindings are gathered in a local and merged into the current scope once the block is
    // complete.
    Top().channels.Merge(block);
    return true;
}

bool Parser::ParseTextureStage(ParserTextureStage& stage)
{
    Take();
    if (!ParseBracketedID(stage.texture))
        return false;
    // The block is optional; a stage may consist of just its texture, with the other fields at
    // their defaults.
    if (!AcceptChar('{'))
        return true;
    while (!IsChar('}'))
    {
        if (Accept(kTokenConstantColor))
        {
            if (!ParseColorValue(stage.constantColor))
                return false;
            stage.hasConstantColor = 1;
        }
        else if (Accept(kTokenCombine))
        {
            if (!ParseCombiner(stage.colorCombiner))
                return false;
            // One combiner serves both colour and alpha unless a second follows the comma. Only an
            // alpha combiner that was written out gets kCombinerAlphaFlags.
            stage.alphaCombiner = stage.colorCombiner;
            if (AcceptChar(','))
            {
                if (!ParseCombiner(stage.alphaCombiner))
                    return false;
                stage.alphaCombiner |= kCombinerAlphaFlags;
            }
        }
        else if (Accept(kTokenMatrix))
        {
            if (!ParseBracketedID(stage.matrix))
                return false;
        }
        else
            return SyntaxError();
    }
    Take();
    return true;
}

// A combiner source, or One - source.
bool Parser::ParseCombinerTerm(int& source)
{
    if (Is(kTokenCombinerSource))
    {
        source = Take().value;
        return true;
    }
    if (!Expect(kTokenOne) || !ExpectChar('-'))
        return false;
    Token term;
    if (!Expect(kTokenCombinerSource, &term))
        return false;
    // The inversion is encoded by adding an offset to the source code, so a term still fits in one
    // integer.
    source = term.value + kCombinerOneMinus;
    return true;
}

// Reads one term, an optional operator with its operands, and an optional Double or Quad, then
// packs them into a word. A lone term stays kCombinerReplace with a zero second source and scale
// 1.
bool Parser::ParseCombiner(uint32_t& word)
{
    int a = 0, b = 0, c = 0, operation = kCombinerReplace;
    if (!ParseCombinerTerm(a))
        return false;
    if (AcceptChar('*'))
    {
        operation = kCombinerModulate;
        if (!ParseCombinerTerm(b))
            return false;
        // a * b + c, a * b +- c, a * b - c: the second-source byte holds c.
        if (AcceptChar('+'))
            operation = AcceptChar('-') ? kCombinerMultiplyAddSigned : kCombinerMultiplyAdd;
        else if (AcceptChar('-'))
            operation = kCombinerMultiplySubtract;
        if (operation != kCombinerModulate)
        {
            if (!ParseCombinerTerm(c))
                return false;
            // Three sources share two fields: b is added to the operation code and c takes its
            // place as second source. For "texture * previous + primary" the operation is
            // kCombinerMultiplyAdd plus the code of previous, and b ends as primary.
            operation += b;
            b = c;
        }
    }
    else if (AcceptChar('+'))
    {
        operation = AcceptChar('-') ? kCombinerAddSigned : kCombinerAdd;
        if (!ParseCombinerTerm(b))
            return false;
    }
    else if (IsChar('-') || Is(kTokenDot3) || Is(kTokenDot3RGBA))
    {
        const Token op = Take();
        operation = op.kind == kTokenDot3 ? kCombinerDot3 : op.kind == kTokenDot3RGBA ? kCombinerDot3RGBA : kCombinerSubtract;
        if (!ParseCombinerTerm(b))
            return false;
    }
    else if (Accept(kTokenLerp))
    {
        Token source;
        // The source in parentheses must be a plain one, without "One -". It is added to the
        // operation code, which leaves b free for the term after it.
        if (!ExpectChar('(') || !Expect(kTokenCombinerSource, &source) || !ExpectChar(')') || !ParseCombinerTerm(b))
            return false;
        operation = kCombinerLerp + source.value;
    }
    int scale = 1;
    if (Accept(kTokenDouble))
        scale = 2;
    else if (Accept(kTokenQuad))
        scale = 4;
    word = MakeCombinerWord(a, operation, b, scale);
    return true;
}

// Reads the type and the sub-programs, then stores the program in its slot for the enclosing pass
// to collect. Problems with the type add a message but do not stop the parse; syntax errors inside
// the block do, even when the type is unknown.
bool Parser::ParseProgram()
{
    Take();
    Token type;
    if (!Expect(kTokenString, &type) || !ExpectChar('{') || !OpenBlock())
        return false;
    const std::string typeName(type.text);
    auto program = std::make_unique<ParserProgram>();
    while (Is(kTokenSubProgram))
        if (!ParseSubProgram(program.get()))
            return false;
    if (!ExpectChar('}'))
        return false;
    CloseBlock();
    const int slot = ProgramTypeOf(typeName);
    // The program is dropped here, after its block has been consumed, so parsing can go on at the
    // next command.
    if (slot == 0)
    {
        AddShaderMessage(*m_Context.messages, "Shader program had errors", m_Context.line, false, false);
        return true;
    }
    if (m_ProgramSlots[slot])
        AddShaderMessage(*m_Context.messages, "Shader program of type '" + typeName + "' already exists", m_Context.line, false, false);
    // With two programs of the same type, the later one replaces the earlier, and the message
    // above tells of it.
    m_ProgramSlots[slot] = std::move(program);
    return true;
}

// A sub-program meant for another platform is still parsed token by token, so its syntax must be
// valid, but nothing is built or stored for it.
bool Parser::ParseSubProgram(ParserProgram* program)
{
    Take();
    std::string name;
    const bool named = Is(kTokenString);
    if (named)
        name = Take().text;
    if (!ExpectChar('{') || !OpenBlock())
        return false;
    // A sub-program without a name keeps the flag at false and is therefore built for any
    // renderer.
    if (named)
        m_SkipSubProgram = IsSubProgramForOtherPlatform(m_Context.rendererKind, name.c_str());
    std::unique_ptr<ParserSubProgram> subProgram;
    if (!m_SkipSubProgram)
        subProgram = std::make_unique<ParserSubProgram>();
    while (!IsChar('}'))
        if (!ParseSubProgramItem(subProgram.get()))
            return false;
    Take();
    CloseBlock();
    if (subProgram)
        program->subPrograms.push_back(std::move(subProgram));
    m_SkipSubProgram = false;
    return true;
}

// One line of a sub-program; target is null while the sub-program is skipped.
bool Parser::ParseSubProgramItem(ParserSubProgram* target)
{
    const TokenKind kind = Peek().kind;
    if (kind == kTokenString)
    {
        // The program text is a bare string with no keyword. If several appear, the last one is
        // kept.
        const Token text = Take();
        if (target)
            target->text = text.text;
        return true;
    }
    Take();
    int index = 0, count = 0;
    Token name;
    switch (kind)
    {
    case kTokenBind:
    {
        std::string channel;
        Token input;
        if (!ParseString(channel) || !Expect(kTokenVertexInput, &input))
            return false;
        if (target)
            target->channels.Bind(GetMeshChannelFromName(channel), input.value, false, nullptr);
        return true;
    }
    case kTokenFloat:
    case kTokenScalarInt:
    case kTokenScalarBool:
    case kTokenVector:
    case kTokenVectorInt:
    case kTokenVectorBool:
    {
        if (!ParseInteger(index) || !Expect(kTokenBracketed, &name))
            return false;
        // No item begins with a number, so a number after the name can only be the count. "Vector
        // 3 [_Color]" has 4 components and "Vector 3 [_Color] 2" has 2. Integer and boolean
        // vectors must state the count; the scalar kinds have 1.
        count = (kind == kTokenVector) ? 4 : 1;
        if (kind == kTokenVectorInt || kind == kTokenVectorBool || (kind == kTokenVector && Is(kTokenNumber)))
            if (!ParseInteger(count))
                return false;
        const int valueKind = (kind == kTokenScalarInt || kind == kTokenVectorInt) ? kParameterInt
                            : (kind == kTokenScalarBool || kind == kTokenVectorBool) ? kParameterBool
                                                                                       : kParameterFloat;
        if (target)
            target->AddVectorParameter(valueKind, index, count, std::string(name.text));
        return true;
    }
    case kTokenMatrix:
        if (!ParseInteger(index) || !Expect(kTokenBracketed, &name))
            return false;
        // The optional number after the name replaces the default count of 4.
        count = 4;
        if (Is(kTokenNumber) && !ParseInteger(count))
            return false;
        if (target)
            target->AddMatrixParameter(index, std::string(name.text), count);
        return true;
    case kTokenSetTexture:
    {
        const bool numbered = Is(kTokenNumber);
        if (numbered && !ParseInteger(index))
            return false;
        Token dimension;
        if (!Expect(kTokenBracketed, &name) || !Expect(kTokenTextureDimension, &dimension))
            return false;
        int sampler = index;
        // Without a number, index and sampler both become the count of textures so far, so a
        // sub-program that already has two gives the next one 2. A skipped sub-program has no list
        // to count, and its 0 is not used.
        if (!numbered)
            index = sampler = target ? static_cast<int>(target->textures.size()) : 0;
        else if (Is(kTokenNumber) && !ParseInteger(sampler))
            return false;
        if (target)
            target->AddTextureParameter(index, std::string(name.text), dimension.value, sampler);
        return true;
    }
    case kTokenKeywords:
    {
        if (!ExpectChar('{'))
            return false;
        std::vector<std::string> keywords;
        while (Is(kTokenString))
            keywords.emplace_back(Take().text);
        if (!ExpectChar('}'))
            return false;
        if (target)
            target->SetKeywords(keywords);
        return true;
    }
    case kTokenConstBuffer:
    case kTokenBindCB:
    {
        std::string bufferName;
        if (!ParseString(bufferName) || !ParseInteger(count))
            return false;
        // Both items have the form "name" number. The number goes to AddConstantBuffer for one
        // keyword and to AddConstantBufferBinding for the other.
        if (target && kind == kTokenConstBuffer)
            target->AddConstantBuffer(bufferName, count);
        else if (target)
            target->AddConstantBufferBinding(bufferName, count);
        return true;
    }
    case kTokenSetBuffer:
        if (!ParseInteger(index) || !Expect(kTokenBracketed, &name))
            return false;
        if (target)
            target->AddBufferParameter(index, std::string(name.text));
        return true;
    default:
        return SyntaxError();
    }
}
}

// Parses a whole source text and returns the description, or null after a syntax error. Messages
// gathered up to that point stay in messages, and a shader name already read stays in
// GetParsedShaderName.
std::unique_ptr<ParserShader> ParseShaderSource(const char* text, size_t length, int rendererKind, ShaderErrors& messages)
{
    // With a null text the length is forced to 0, so the byte tests below are not reached and the
    // scanner sees an empty source.
    if (!text)
        length = 0;
    // Skips a UTF-8 byte order mark. The length test comes first, so text shorter than three bytes
    // is not read past its end.
    if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    // Clears the name of the last shader, so a parse that fails before reading a name does not
    // appear under the old one.
    SetParsedShaderName(std::string());

    ParseContext context;
    context.rendererKind = rendererKind;
    context.messages = &messages;
    // The former pointer is saved and put back, so a parse started during another one returns
    // error reporting to the outer parse. It must be restored before this function returns,
    // because context lives on its stack.
    ParseContext* previous = g_RunningParse;
    g_RunningParse = &context;

    auto shader = std::make_unique<ParserShader>();
    Scanner scanner(text ? text : "", length, context);
    Parser parser(scanner, context, *shader);
    const bool parsed = parser.ParseShader();

    g_RunningParse = previous;
    // A partly filled description is discarded, so callers never see one.
    if (!parsed)
        shader.reset();
    return shader;
}

// Returns a reference to the global itself, which the next parse changes. To keep the name for
// RestoreParsedShaderName, copy it first.
const std::string& GetParsedShaderName()
{
    return g_ParsedShaderName;
}

void ClearParsedShaderName()
{
    SetParsedShaderName(std::string());
}

void RestoreParsedShaderName(const std::string& name)
{
    SetParsedShaderName(name);
}

// Replaces the current listener; null removes it. The new listener is not called for the name
// already set, only for later changes.
void SetParsedShaderNameListener(ParsedShaderNameListener listener)
{
    g_ParsedShaderNameListener = listener;
}

// True when the name does not contain the renderer's pattern. The search is case-sensitive and
// finds the pattern anywhere in the name. A null name, or a renderer kind not in the list, gives
// false, so the sub-program is kept.
bool IsSubProgramForOtherPlatform(int rendererKind, const char* name)
{
    if (!name)
        return false;
    const char* pattern = nullptr;
    switch (rendererKind)
    {
    case 0: pattern = "opengl"; break;
    case 1: pattern = "d3d9"; break;
    case 2: pattern = "d3d11"; break;
    case 3: pattern = "ps3"; break;
    case 6: pattern = "xbox360"; break;
    // The trailing space is part of the pattern: it keeps "glesdesktop " from matching this kind,
    // and a name that ends in "gles" without a space does not match either.
    case 8: pattern = "gles "; break;
    case 9: pattern = "flash"; break;
    case 10: pattern = "glesdesktop "; break;
    case 12: pattern = "psp2"; break;
    case 13: pattern = "ps4"; break;
    case 14: pattern = "xboxone"; break;
    default: return false;
    }
    return std::strstr(name, pattern) == nullptr;
}

// Forwards to the running parse's context and does nothing when no parse is active. It does not
// mark the parser as failed, so the parse goes on unless its own code fails.
void ReportParseError(const char* message)
{
    if (g_RunningParse)
        ReportParseError(*g_RunningParse, message);
}
}
