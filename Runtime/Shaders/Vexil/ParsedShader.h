#pragma once

// The parsed description of one Vexil shader text: plain records owned top-down, which the
// runtime shader is built from and then discards.

#include "Shaders/ShaderKeywords.h"

#include "GfxDevice/PropertySheetLookups.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrors;

// Tag names and values share one registry; names compare ignoring ASCII case and get IDs
// 0, 1, 2, ... in order of first use.
int GetShaderTagID(const std::string& name);
// The registered text of an ID, "<unknown tag>" when none has it.
std::string GetShaderTagName(int id);

// Empties the property-name, tag and keyword registries, in that order.
void CleanupShaderNameRegistries();

namespace Vexil
{
// Adds a record to a shader's message set.
void AddShaderMessage(ShaderErrors& messages, const std::string& text, int line, bool warning, bool keep);

// Codes of render-state values, as stored in value pairs.
enum CompareFunction { kCompareOff = 0, kCompareNever, kCompareLess, kCompareEqual, kCompareLEqual, kCompareGreater, kCompareNotEqual, kCompareGEqual, kCompareAlways };
enum CullMode { kCullOff = 0, kCullFront, kCullBack };
enum BlendFactor { kBlendZero = 0, kBlendOne, kBlendDstColor, kBlendSrcColor, kBlendOneMinusDstColor, kBlendSrcAlpha, kBlendOneMinusSrcColor, kBlendDstAlpha, kBlendOneMinusDstAlpha, kBlendSrcAlphaSaturate, kBlendOneMinusSrcAlpha };
enum StencilOperation { kStencilKeep = 0, kStencilZero, kStencilReplace, kStencilIncrSat, kStencilDecrSat, kStencilInvert, kStencilIncrWrap, kStencilDecrWrap };
enum FogMode { kFogGlobal = -1, kFogOff = 0, kFogLinear, kFogExp, kFogExp2 };
enum PropertyKind { kPropertyColor = 0, kPropertyVector, kPropertyFloat, kPropertyRange, kPropertyTexture };
enum PropertyFlags { kPropertyHideInInspector = 1, kPropertyPerRendererData = 2 };
enum PassType { kPassNormal = 0, kPassUse = 1, kPassGrab = 2 };
enum ProgramType { kProgramVertex = 1, kProgramFragment, kProgramGeometry, kProgramHull, kProgramDomain, kProgramTypeCount };
enum ParameterKind { kParameterFloat = 0, kParameterInt, kParameterBool };
enum { kVertexInputCount = 29 };

// A render-state number: the literal value when the property ID is -1, else the value of
// that property at draw time; a colour is four of them and an ID of a property giving the whole
// colour (-1 none). Passes keep them as they were parsed.
typedef FloatRef ParserValue;
typedef VectorRef ParserColor;

// Which mesh channel feeds each vertex input (index 0 is never bound; -1 unbound).
struct ParserChannels
{
    int channels[kVertexInputCount];
    uint32_t boundInputs = 0;
    uint32_t usedChannels = 0;

    ParserChannels();
    // Binds a pair; with the check, an invalid pair is reported and dropped.
    void Bind(int channel, int input, bool check, ShaderErrors* messages);
    // Copies every input bound in the source.
    void Merge(const ParserChannels& source);
};

// Mesh channel of a name (after upper-casing), -1 for none.
int GetMeshChannelFromName(const std::string& name);
// Whether a channel may feed an input in a BindChannels block.
bool IsValidChannelBinding(int channel, int input);

typedef std::map<int, int> TagMap;
// Adds the tags the target lacks: a tag already there keeps its value.
void MergeTags(TagMap& target, const TagMap& block);

// The render state of one scope.
struct ParserState
{
    ParserState();

    std::string name;
    ParserValue zTest{kCompareLEqual};
    ParserValue zWrite{1.0f};
    ParserValue alphaTestFunction{kCompareOff};
    ParserValue alphaTestReference{0.0f};
    ParserValue shininess{0.0f};
    ParserValue cull{kCullBack};
    ParserValue offsetFactor{0.0f};
    ParserValue offsetUnits{0.0f};
    uint8_t lighting = 0;
    ParserValue alphaToMask{0.0f};
    ParserValue blendSource{kBlendOne}, blendDestination{kBlendZero};
    ParserValue alphaBlendSource{kBlendOne}, alphaBlendDestination{kBlendZero};
    ParserValue blendOperationColor{0.0f}, blendOperationAlpha{0.0f};
    ParserValue colorMask{15.0f};
    ParserColor fixedFunctionColor{0, 0, 0, 1};
    ParserColor materialDiffuse{0, 0, 0, 1}, materialAmbient{0, 0, 0, 1}, materialSpecular{0, 0, 0, 1}, materialEmission{0, 0, 0, 1};
    uint8_t separateSpecular = 0;
    // Stencil operations: pass, fail, depth-fail, compare; for both faces, front, back.
    ParserValue stencilOps[3][4];
    ParserValue stencilReadMask{255.0f}, stencilWriteMask{255.0f}, stencilReference{0.0f};
    ParserValue fogStart, fogEnd, fogDensity;
    ParserColor fogColor{0, 0, 0, 0};
    int fogMode = kFogGlobal;
    int gpuProgramID = -1;
    int colorMaterialMode = 0;
    ParserChannels channels;
    TagMap tags;
    int lod = 0;
};

// A fixed-function SetTexture stage.
struct ParserTextureStage
{
    int texture = -1;
    int matrix = -1;
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    ParserColor constantColor{0, 0, 0, 0};
    uint8_t hasConstantColor = 0;
};

// One entry of the Properties block.
struct ParserProperty
{
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int kind = kPropertyFloat;
    int flags = 0;
    float defaultValue[4] = {};   // Range: default, minimum, maximum
    std::string textureMatrixName;
    std::string defaultTextureName;
    int textureDimension = 5;
    int texGenMode = 0;
};

// Declared default data of a texture property.
struct ParserTextureDefault
{
    std::string matrixName;
    std::string textureName;
    int dimension = 5;
    int texGenMode = 0;
};

typedef std::vector<ParserProperty> ParserPropertyList;
// One operation per kind; the two flag attributes become flags, the others stay in order.
void AddColorProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4]);
void AddVectorProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4]);
void AddFloatProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float value);
void AddRangeProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float value, float minimum, float maximum);
void AddTextureProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const ParserTextureDefault& texture);

struct ParserVectorParameter
{
    std::string name;
    int kind;
    int index;
    int components;
};
struct ParserMatrixParameter
{
    std::string name;
    int index;
    int rows;
};
struct ParserTextureParameter
{
    std::string name;
    int index;
    int samplerIndex;
    int dimension;
};
struct ParserBufferParameter
{
    std::string name;
    int index;
};
struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParameter> matrices;
    std::vector<ParserVectorParameter> vectors;
    int size;
};
struct ParserConstantBufferBinding
{
    std::string name;
    int index;
};

struct ParserSubProgram
{
    ParserSubProgram();

    std::string text;
    ParserChannels channels;
    ShaderKeywordSet keywords;
    std::vector<ParserVectorParameter> vectors;
    std::vector<ParserMatrixParameter> matrices;
    std::vector<ParserTextureParameter> textures;
    std::vector<ParserBufferParameter> buffers;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;

    void SetKeywords(const std::vector<std::string>& names);
    // Vector and matrix parameters go into the latest constant buffer when there is one.
    void AddVectorParameter(int kind, int index, int components, const std::string& name);
    void AddMatrixParameter(int index, const std::string& name, int rows);
    void AddTextureParameter(int index, const std::string& name, int dimension, int samplerIndex);
    void AddBufferParameter(int index, const std::string& name);
    void AddConstantBuffer(const std::string& name, int size);
    void AddConstantBufferBinding(const std::string& name, int index);
};

struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

struct ParserBasePass
{
    explicit ParserBasePass(int passType) : type(passType) {}
    virtual ~ParserBasePass();
    int type;
};

struct ParserPass : ParserBasePass
{
    // A copy of the scope's state, no stages and empty program slots.
    explicit ParserPass(const ParserState& scope) : ParserBasePass(kPassNormal), state(scope) {}
    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    std::unique_ptr<ParserProgram> programs[kProgramTypeCount];   // slot 0 stays empty
};

struct ParserUsePass : ParserBasePass
{
    explicit ParserUsePass(const std::string& passName) : ParserBasePass(kPassUse), name(passName) {}
    std::string name;   // "<shader name>/<pass name>" as written
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kPassGrab) {}
    std::string name;          // upper-cased
    std::string textureName;   // empty for the default
    TagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    TagMap tags;
    int lod = 0;
};

struct ParserShader
{
    ParserPropertyList properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    uint8_t fallbackOff = 0;
};

// The combiner word of a fixed-function stage: second source, operation, first source, scale.
enum
{
    kCombinerPrevious = 0, kCombinerTexture, kCombinerConstant, kCombinerPrimary,
    kCombinerSourceAlpha = 4, kCombinerOneMinus = 8,
    kCombinerReplace = 0, kCombinerModulate = 1, kCombinerAdd = 2, kCombinerAddSigned = 3, kCombinerSubtract = 4,
    kCombinerDot3 = 6, kCombinerDot3RGBA = 7, kCombinerLerp = 0x80, kCombinerMultiplyAdd = 0xA0,
    kCombinerMultiplyAddSigned = 0xC0, kCombinerMultiplySubtract = 0xE0,
    kCombinerAlphaFlags = 0x40004,
};
inline uint32_t MakeCombinerWord(int first, int operation, int second, int scale)
{
    return (uint32_t(scale & 0xFF) << 24) | (uint32_t(first & 0xFF) << 16) | (uint32_t(operation & 0xFF) << 8) | uint32_t(second & 0xFF);
}
}
