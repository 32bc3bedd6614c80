#pragma once

// The Vexil scanner: longest-match tokens over one text, with nine states switched by the
// tokens themselves (most enumerated settings are keywords only right after the command that
// takes them). Used by the parser; one parse at a time.

#include <cstddef>
#include <string_view>

class ShaderErrors;

namespace Vexil
{
enum ScannerState
{
    kScanMain, kScanTexture, kScanFog, kScanColorMaterial, kScanStencil, kScanTexGen, kScanChannel, kScanCompare, kScanColorMask,
    kScannerStateCount
};

enum TokenKind
{
    kTokenEnd = 0,
    kTokenChar,          // a single character the grammar may use ("{", "}", ",", ...)
    kTokenIdentifier,
    kTokenString,        // text between the quotes
    kTokenBracketed,     // text between "[" and "]"
    kTokenNumber,
    kTokenOn,
    kTokenOff,
    // enumerated values (the value carries the code)
    kTokenCompareFunction, kTokenCullMode, kTokenBlendFactor, kTokenBlendOperation, kTokenStencilOperation,
    kTokenFogMode, kTokenTextureDimension, kTokenTexGenMode, kTokenColorMask, kTokenColorMaterialMode,
    kTokenCombinerSource, kTokenVertexInput,
    // structure
    kTokenShader, kTokenProperties, kTokenSubShader, kTokenCategory, kTokenPass, kTokenUsePass, kTokenGrabPass,
    kTokenFallback, kTokenDependency, kTokenCustomEditor, kTokenName, kTokenTags, kTokenLOD, kTokenProgram,
    kTokenSubProgram, kTokenGpuProgramID,
    // state commands
    kTokenCull, kTokenZTest, kTokenZWrite, kTokenAlphaTest, kTokenAlphaToMask, kTokenOffset, kTokenBlend, kTokenBlendOp,
    kTokenColorMaskCommand, kTokenLighting, kTokenSeparateSpecular, kTokenMaterial, kTokenAmbient, kTokenDiffuse,
    kTokenSpecular, kTokenEmission, kTokenShininess, kTokenColor, kTokenColorMaterial, kTokenFog, kTokenStencil,
    kTokenBindChannels, kTokenBind, kTokenSetTexture, kTokenRange,
    // sub-program contents
    kTokenFloat, kTokenVector, kTokenMatrix, kTokenKeywords, kTokenConstBuffer, kTokenBindCB, kTokenSetBuffer,
    kTokenVectorInt, kTokenScalarInt, kTokenVectorBool, kTokenScalarBool,
    // texture stages
    kTokenConstantColor, kTokenCombine, kTokenOne, kTokenQuad, kTokenDouble, kTokenLerp, kTokenDot3, kTokenDot3RGBA,
    kTokenLightmapMode, kTokenTexGen,
    // fog block
    kTokenFogColor, kTokenMode, kTokenDensity, kTokenFogRange,
    // stencil block
    kTokenRef, kTokenReadMask, kTokenWriteMask, kTokenComp, kTokenCompFront, kTokenCompBack,
    kTokenStencilPass, kTokenFail, kTokenZFail, kTokenPassFront, kTokenFailFront, kTokenZFailFront,
    kTokenPassBack, kTokenFailBack, kTokenZFailBack,
};

struct Token
{
    TokenKind kind = kTokenEnd;
    int value = 0;            // code of an enumerated value, the character of kTokenChar
    float number = 0.0f;
    std::string_view text;    // identifier, string or bracketed name (a view into the source)
};

// What the scanner and the grammar share during one parse.
struct ParseContext
{
    int line = 1;
    int rendererKind = 0;
    ShaderErrors* messages = nullptr;
};

// Adds "Parse error: <message>" at the context's current line.
void ReportParseError(ParseContext& context, const char* message);

class Scanner
{
public:
    Scanner(const char* text, size_t length, ParseContext& context);

    Token Next();
    ScannerState GetState() const { return m_State; }

private:
    bool AtEnd() const { return m_Position >= m_Length; }
    char At(size_t position) const { return position < m_Length ? m_Text[position] : '\0'; }
    // Consumes a line end at the position when there is one (CR LF, LF CR, CR or LF).
    bool SkipLineEnd();
    void CountLine();
    Token EndOfStream();
    bool SkipBlockComment();
    bool ScanDirective(Token& token, bool& handled);
    Token ScanColorMaterial();
    Token ScanWordOrNumber();
    void ApplyStateChange(int nextState);

    const char* m_Text;
    size_t m_Length;
    size_t m_Position = 0;
    ParseContext& m_Context;
    ScannerState m_State = kScanMain;
    bool m_Ended = false;
};

// Accumulates an optional "-", digits and an optional fraction in double precision, as the
// scanner reads numbers; outLength is the number of characters used (0: not a number).
float ParseVexilNumber(const char* text, size_t length, size_t& outLength);
}
