#pragma once

// One rendering pass of a subshader: its render state (values literal or read from
// properties), up to six GPU programs, fixed-function texture stages, a vertex channel
// binding, a name and tags; and the application of all of it before a draw.

#include "Shaders/ShaderKeywords.h"
#include "Shaders/Vexil/ParsedShader.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/TextureCombiners.h"

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <string>

struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
class TextureCombinersHandle;
class TexEnv;

namespace Vexil
{
class PropertySheet;
class Program;
class SubProgram;

enum LightMode
{
    kLightModeAlways = 0, kLightModeVertex, kLightModeVertexLM, kLightModeVertexLMRGBM, kLightModeForwardBase,
    kLightModeForwardAdd, kLightModePrePassBase, kLightModePrePassFinal, kLightModeShadowCaster, kLightModeShadowCollector,
    kLightModeCount
};
// "ALWAYS", "VERTEX", ... "SHADOWCOLLECTOR" by code.
const char* GetLightModeName(int lightMode);

// The render state of a pass. Values stay references (literal or property) until a draw
// resolves them against the draw's property sheet.
class ShaderState
{
public:
    // The device state objects made for one combination of property values.
    struct DeviceStates
    {
        uint32_t key;
        DeviceBlendState* blend;
        DeviceDepthState* depth;
        DeviceRasterState* raster;
        DeviceStencilState* stencil;
    };

    ShaderState() = default;
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    void CopyFromParsed(const ParserState& parsed);

    // MurmurHash2 of the float values of the property IDs the device states read, as the sheet
    // resolves them; 0 when they read none.
    uint32_t ComputePropertyKey(const PropertySheet* sheet) const;
    // MurmurHash2 of this state's identity, the keywords and what the selected variants would
    // upload from the sheet: changes whenever a draw with the sheet would upload other values.
    uint32_t ComputeParameterHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet);
    // Records the ordinary property IDs the device states read, adds each once to the shader's
    // list and notes whether one is not a float the shader declares.
    void CollectPropertyReferences(const PropertySheet* defaultSheet, dynamic_array<FastPropertyName>& shaderList);
    // The device states for the key, resolved from the sheet and clamped; made once per key.
    const DeviceStates& CreateDeviceStates(uint32_t key, const PropertySheet* sheet);
    const DeviceStates* FindDeviceStates(uint32_t key) const;
    size_t GetDeviceStateCount() const { return m_DeviceStates.size(); }
    // Forgets the state records (the device owns the objects).
    void ReleaseDeviceStates() { m_DeviceStates.clear(); }

    // Fog, programs, fixed-function lighting and colours, then the device states; the
    // channels of the vertex program in use, or null.
    const VertexChannelBinding* Apply(uint32_t key, const PropertySheet* sheet);

    // Stores a program in its slot (1 vertex ... 5 domain), taking the reference.
    void SetProgram(int slot, Program* program);
    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    bool HasVertexProgram() const { return m_Programs[kProgramVertex] != nullptr; }
    bool HasFragmentProgram() const { return m_Programs[kProgramFragment] != nullptr; }

    FloatRef alphaTestReference, shininess;
    VectorRef constantColor, diffuse, ambient, specular, emission;
    FloatRef stencilReference;
    uint8_t lighting = 0;
    uint8_t separateSpecular = 0;
    FloatRef fogStart, fogEnd, fogDensity;
    VectorRef fogColor;
    int fogMode = kFogGlobal;
    int colorMaterialMode = 0;
    bool unusableProgram = false;
    dynamic_array<FastPropertyName> referencedProperties{kMemShader};
    bool readsUndeclaredProperty = false;
    FloatRef blendSource, blendDestination, blendSourceAlpha, blendDestinationAlpha, blendOperation, blendOperationAlpha;
    FloatRef colorMask, alphaTestFunction, alphaToMask;
    FloatRef depthWrite, depthTest;
    FloatRef cull, offsetFactor, offsetUnits;
    FloatRef stencilReadMask, stencilWriteMask;
    // Pass, fail, depth-fail, comparison; for both faces, the front face, the back face.
    FloatRef stencil[3][4];
    // The shader whose parse built the state (queued for the error shader when its programs
    // fail for a keyword set).
    int ownerInstanceID = 0;

private:
    // The variants for the keywords; true when the error shader's stand in for this draw.
    bool SelectPrograms(const ShaderKeywordSet& keywords, SubProgram* out[kProgramTypeCount]);

    dynamic_array<DeviceStates> m_DeviceStates{kMemShader};
    Program* m_Programs[kProgramTypeCount] = {};
};

// While on (the start), passes set their stencil state; the light pre-pass turns it off while
// it draws with stencil settings of its own.
void SetPassStencilEnabled(bool enabled);
bool IsPassStencilEnabled();

class Pass
{
public:
    enum Kind { kKindNormal = 0, kKindNeverRunnable = 1, kKindGrab = 2 };

    explicit Pass(int kind);

    // A normal pass from its description: state, channels, tags, name, programs and stages.
    // The names its stages and programs read go to the subshader's list once.
    static Pass* Build(const ParserPass& parsed, dynamic_array<FastPropertyName>& subShaderNames, ShaderErrors& messages, int ownerInstanceID);
    static Pass* BuildGrab(const ParserGrabPass& parsed);

    void AddRef() { ++m_RefCount; }
    // The last release destroys the pass.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Whether the device can run the pass (makes the texture-combiner object on the way);
    // prints why not.
    bool IsSupported(const PropertySheet* defaultSheet, const std::string& shaderName);
    // The mesh channels the pass reads; fills the fixed-function binding the first time.
    uint32_t ComputeFlags(const PropertySheet* sheet);
    // From the "LIGHTMODE" tag (lighting on without it counts as VERTEX); also stores the
    // light-mode word (require options low, code high). Worked out on the first call.
    int GetLightMode() { return m_LightModeKnown ? m_LightModeWord >> 16 : ComputeLightMode(); }
    int GetLightModeWord() const { return m_LightModeWord; }
    // The device state records and the texture-combiner object.
    void ReleaseDeviceResources();

    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    int GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    const TagMap& GetTags() const { return m_Tags; }
    // The tag's value ID, -1 when absent.
    int GetTag(int tagID) const;
    const VertexChannelBinding& GetFixedFunctionChannels() const { return m_Channels; }
    uint32_t GetProgramChannels() const { return m_ProgramChannels; }
    TextureCombinersHandle* GetCombiners() const { return m_Combiners; }
    int GetStageCount() const { return static_cast<int>(m_Stages.size()); }
    const TextureCombinerStage& GetStage(int index) const { return m_Stages[index]; }
    int GetStageMatrix(int index) const { return m_StageMatrices[index]; }
    FastPropertyName GetGrabTextureName() const { return m_GrabTextureName; }
    const PropertyUsage& GetPropertyUsage() const { return m_PropertyNames; }

    // Through Release only.
    ~Pass();

private:
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    void AddStageName(int id, int weight, dynamic_array<FastPropertyName>& subShaderNames);
    // Works out and stores the light-mode word: GetLightMode's first call.
    int ComputeLightMode();

    ShaderState m_State;
    VertexChannelBinding m_Channels;
    uint32_t m_ProgramChannels = 0;
    std::string m_Name;
    int m_Kind;
    dynamic_array<TextureCombinerStage> m_Stages{kMemShader};
    dynamic_array<int> m_StageMatrices{kMemShader};
    TextureCombinersHandle* m_Combiners = nullptr;
    int m_RefCount = 1;
    int m_LightModeWord = 0;
    bool m_LightModeKnown = false;
    TagMap m_Tags;
    FastPropertyName m_GrabTextureName;
    PropertyUsage m_PropertyNames;
};

// Sets the pass on the device before a draw; the channel binding the draw must feed, or null
// (a grab pass, a pass that never runs).
const VertexChannelBinding* ApplyShaderPass(Pass& pass, uint32_t stateKey, const PropertySheet* sheet);

// MurmurHash2 of the float values of the names as the sheet resolves them (0 for no names):
// the key of the device state records made for those values.
uint32_t ComputePropertyValuesHash(const dynamic_array<FastPropertyName>& names, const PropertySheet* sheet);

// The environment a program binds for a texture name: any dimension.
TexEnv* FindPassTexEnv(FastPropertyName name, const PropertySheet* sheet);

// Grab textures taken since the last release: given back to the pool, or (at object clean-up,
// when the pool owns them already) forgotten.
void ReleaseGrabTextures();
void ResetGrabTextures();
}
