/*
 * Turns parsed pass descriptions into runtime passes, tests whether the device can run them, and
 * sets one up before a draw. A pass is built first; IsSupported then makes its texture-combiner
 * object and ComputeFlags completes its fixed-function channel binding, and ApplyShaderPass uses
 * both. Grab passes take a separate route: they copy the screen into a temporary texture obtained
 * from the registered render context and publish it under a property name. The textures taken are
 * remembered in file-level variables shared by every grab pass, until they are released or
 * forgotten.
 */
#include "Shaders/Vexil/Pass.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/PassRenderContext.h"
#include "Shaders/Vexil/Program.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/TexEnv.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace Vexil
{
namespace
{
// Indexed by light-mode code, so the order must match the LightMode enum. ComputeLightMode turns a
// tag's text into a code by its position here.
const char* const kLightModeNames[kLightModeCount] = {"ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE",
                                                      "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

// Vertex inputs of the channel bindings.
enum { kInputVertex = 1, kInputColor = 2, kInputNormal = 3, kInputTexCoord = 4, kInputTexCoord0 = 5 };

// Borrowed: nothing here deletes it. While it is null, grab passes do nothing.
IPassRenderContext* g_PassRenderContext = nullptr;

// What a texture generation mode needs of the mesh: the normal (sphere, cube reflection and
// normal maps), nothing (object-space positions) or the texture coordinate.
void BindForTexGen(VertexChannelBinding& binding, int texGen, int stage)
{
    // The normal goes to one input whatever the stage, while texture coordinates go to the stage's
    // own input: stage 2 feeds input 5 + 2 = 7. Any mode not tested here, including the -1
    // TexGenOf starts from, counts as using the coordinate.
    if (texGen == 1 || texGen == 4 || texGen == 5)
        binding.Bind(kShaderChannelNormal, kInputNormal);
    else if (texGen != 2)
        binding.Bind(kShaderChannelTexCoord0, kInputTexCoord0 + stage);
}

int TexGenOf(const PropertySheet* sheet, int textureName)
{
    FastPropertyName name;
    name.index = textureName;
    int dimension = -1, texGen = -1;
    PropertySheet::GetTexEnvDimensionAndTexGen(sheet, name, dimension, texGen);
    return texGen;
}

// --- grab passes

struct NamedGrab
{
    FastPropertyName name;
    void* texture;
};
// The latest unnamed grab, held until the next unnamed grab replaces it or the grabs are released
// or reset.
void* g_UnnamedGrab = nullptr;
// One entry per texture name since the last release or reset. A later pass with the same name
// reuses the texture instead of copying the screen again.
std::vector<NamedGrab> g_NamedGrabs;

// Returns null on every path, since a grab pass leaves no geometry to feed.
const VertexChannelBinding* ApplyGrabPass(Pass& pass)
{
    IPassRenderContext* context = g_PassRenderContext;
    PassCameraInfo camera;
    if (!context || !context->GetCurrentCamera(camera))
        return nullptr;
    int width = 0, height = 0;
    if (!context->GetActiveRenderTextureSize(width, height))
    {
        // With no active render texture to ask, the size comes from the camera's pixel rectangle,
        // rounded to whole pixels.
        width = static_cast<int>(std::lround(camera.pixelRect[2]));
        height = static_cast<int>(std::lround(camera.pixelRect[3]));
    }
    const FastPropertyName name = pass.GetGrabTextureName();
    auto take = [&]() { return context->GetTemporaryTexture(width, height, 2, camera.hdr ? 9 : 7, 0, 0, 1); };
    void* texture = nullptr;
    bool copy = true;
    if (name.index == -1)
    {
        // An unnamed grab is copied afresh each time, so the previous texture goes back before
        // another is taken and at most one is held. If taking fails, the variable becomes null and
        // the old texture cannot be released twice.
        if (g_UnnamedGrab)
            context->ReleaseTemporaryTexture(g_UnnamedGrab);
        g_UnnamedGrab = texture = take();
    }
    else
    {
        for (const NamedGrab& grab : g_NamedGrabs)
            if (grab.name == name)
            {
                texture = grab.texture;
                copy = false;
            }
        if (copy)
        {
            texture = take();
            // Only a texture that was really obtained is remembered; after a failure the next pass
            // with this name tries again.
            if (texture)
                g_NamedGrabs.push_back({name, texture});
        }
    }
    if (!texture)
        return nullptr;
    const FastPropertyName published = name.index == -1 ? FastPropertyName("_GrabTexture") : name;
    if (copy)
    {
        context->GrabScreen(texture, static_cast<int>(std::lround(camera.pixelRect[0])), static_cast<int>(std::lround(camera.pixelRect[1])),
                            static_cast<int>(std::lround(camera.pixelRect[2])), static_cast<int>(std::lround(camera.pixelRect[3])));
    }
    // Also done for a reused named grab, where only the copy is skipped.
    context->PublishGrabTexture(texture, published);

    // The global environment maps clip space to the grabbed texture: M x P.
    PropertySheet* global = GetGlobalProperties();
    TexEnv* env = global ? global->GetTexEnv(published) : nullptr;
    if (env)
    {
        GfxDevice& device = GetGfxDevice();
        // Flipped projections, and render targets kept bottom row first (OpenGL), read the
        // grab upwards; the others downwards.
        const float ys = device.GetInvertProjectionMatrix() || device.UsesOpenGLClipSpace() ? 0.5f : -0.5f;
        Matrix4x4f m, p, result;
        // Scales by half and shifts by half, taking clip coordinates from -1..1 to 0..1. With w =
        // 1, x = -1 gives 0 and x = 1 gives 1; with ys = -0.5, y = 1 gives 0 and y = -1 gives 1.
        m.SetIdentity();
        m.m_Data[0] = 0.5f;
        m.m_Data[5] = ys;
        m.m_Data[10] = 0.5f;
        m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.5f;
        std::memcpy(p.m_Data, camera.projection, sizeof(p.m_Data));
        MultiplyMatrices4x4NEON(&m, &p, &result);
        env->SetMatrix(result.m_Data);
        env->SetTexGenMode(3);
    }
    return nullptr;
}
}

IPassRenderContext::~IPassRenderContext() = default;

void SetPassRenderContext(IPassRenderContext* context)
{
    g_PassRenderContext = context;
}

IPassRenderContext* GetPassRenderContext()
{
    return g_PassRenderContext;
}

const char* GetLightModeName(int lightMode)
{
    // An out-of-range code gives an empty string, not null.
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

// --- building

Pass::Pass(int kind) : m_Kind(kind) {}

Pass::~Pass()
{
    ReleaseDeviceResources();
}

void Pass::Release()
{
    // A pass starts with a count of 1, so whoever called Build or BuildGrab owes one Release.
    if (--m_RefCount == 0)
        ORBEL_DELETE(this, kMemShader);
}

int Pass::GetTag(int tagID) const
{
    auto found = m_Tags.find(tagID);
    return found == m_Tags.end() ? -1 : found->second;
}

void Pass::AddStageName(int id, int weight, dynamic_array<FastPropertyName>& subShaderNames)
{
    // Skips "no property" (-1) and IDs with either of the top two bits set, such as 0x40000005;
    // neither list receives them.
    if (id == -1 || (static_cast<uint32_t>(id) & 0xC0000000u) != 0)
        return;
    m_PropertyNames.Add(id, weight);
    FastPropertyName name;
    name.index = id;
    if (std::find(subShaderNames.begin(), subShaderNames.end(), name) == subShaderNames.end())
        subShaderNames.push_back(name);
}

Pass* Pass::Build(const ParserPass& parsed, dynamic_array<FastPropertyName>& subShaderNames, ShaderErrors& messages, int ownerInstanceID)
{
    Pass* pass = ORBEL_NEW(Pass, kMemShader)(kKindNormal);
    pass->m_State.CopyFromParsed(parsed.state);
    pass->m_State.ownerInstanceID = ownerInstanceID;
    // Starts at 1 because input 0 is never bound; negative entries are unbound.
    for (int input = 1; input < kVertexInputCount; ++input)
        if (parsed.state.channels.channels[input] >= 0)
            pass->m_Channels.Bind(parsed.state.channels.channels[input], input);
    pass->m_Tags = parsed.state.tags;
    pass->m_Name = parsed.state.name;

    for (int slot = 1; slot < kProgramTypeCount; ++slot)
    {
        if (!parsed.programs[slot])
            continue;
        Program* program = BuildProgram(*parsed.programs[slot], slot, parsed.state.gpuProgramID, messages, &pass->m_PropertyNames);
        if (!program->IsUsable())
        {
            // The build goes on with the other slots. The flag makes IsSupported refuse the pass
            // later, and the slot stays empty, so HasVertexProgram or HasFragmentProgram reports
            // false for it.
            pass->m_State.unusableProgram = true;
            program->Release();
            continue;
        }
        pass->m_ProgramChannels |= program->GetFlags();
        // The state takes over the reference from BuildProgram, so there is no Release on this
        // path.
        pass->m_State.SetProgram(slot, program);
    }

    for (const ParserTextureStage& parsedStage : parsed.textureStages)
    {
        TextureCombinerStage stage;
        stage.texture.index = parsedStage.texture;
        stage.colorCombiner = parsedStage.colorCombiner;
        stage.alphaCombiner = parsedStage.alphaCombiner;
        if (parsedStage.hasConstantColor)
        {
            const ParserColor& color = parsedStage.constantColor;
            // Both forms are kept: the ID of a property giving the whole colour, and for each
            // component an ID with its literal value, to be resolved at draw time.
            stage.colorVector.index = color.ID;
            const FloatRef* components[4] = {&color.r, &color.g, &color.b, &color.a};
            for (int i = 0; i < 4; ++i)
            {
                stage.colorComponents[i].index = components[i]->ID;
                stage.colorConstants[i] = components[i]->val;
            }
        }
        pass->m_Stages.push_back(stage);
        // Runs parallel to m_Stages: the same index gives a stage and its matrix, so the two must
        // grow together.
        pass->m_StageMatrices.push_back(parsedStage.matrix);
        pass->AddStageName(parsedStage.texture, 80, subShaderNames);
        pass->AddStageName(parsedStage.matrix, 64, subShaderNames);
    }
    // Passes on the names BuildProgram recorded; those the stages already put in the subshader's
    // list are not repeated there.
    for (int id : pass->m_PropertyNames.names)
        pass->AddStageName(id, 0, subShaderNames);
    return pass;
}

Pass* Pass::BuildGrab(const ParserGrabPass& parsed)
{
    Pass* pass = ORBEL_NEW(Pass, kMemShader)(kKindGrab);
    pass->m_Name = parsed.name;
    pass->m_Tags = parsed.tags;
    if (!parsed.textureName.empty())
        pass->m_GrabTextureName.Init(parsed.textureName.c_str());
    return pass;
}

// --- support and flags

bool Pass::IsSupported(const PropertySheet* defaultSheet, const std::string& shaderName)
{
    if (m_Kind == kKindNeverRunnable)
        return false;
    if (m_Kind == kKindGrab)
        return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.npotRenderTextureSupport >= 1 && gGraphicsCaps.hasGrabPass;
    // Without fixed-function support both programs are required; one alone is not enough. This
    // test comes before the unusable-program one, so a pass whose vertex program was rejected is
    // reported here as having no programs.
    if (!gGraphicsCaps.hasFixedFunction && !(m_State.HasVertexProgram() && m_State.HasFragmentProgram()))
    {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n", shaderName.c_str(), m_Name.c_str());
        return false;
    }
    if (m_State.unusableProgram)
    {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Pass '%s' shader state not supported\n", shaderName.c_str(), m_Name.c_str());
        return false;
    }
    // The object is made once and kept. After ReleaseDeviceResources the pointer is null, so the
    // next call makes it again.
    if (m_Combiners)
        return true;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device)
    {
        // The stages sample textures of the dimension the shader declares.
        for (TextureCombinerStage& stage : m_Stages)
        {
            int dimension = -1, texGen = -1;
            PropertySheet::GetTexEnvDimensionAndTexGen(defaultSheet, stage.texture, dimension, texGen);
            // Must be filled in before the combiners are created from the stages; an unknown
            // dimension falls back to 2D.
            stage.textureDimension = dimension > 0 ? dimension : kTexDim2D;
        }
        // Called even with no stages, so a null result makes any normal pass unsupported, as does
        // having no device.
        m_Combiners = device->CreateTextureCombiners(static_cast<int>(m_Stages.size()), m_Stages.empty() ? nullptr : m_Stages.data());
    }
    if (!m_Combiners)
    {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Invalid texture combiner\n", shaderName.c_str());
        return false;
    }
    return true;
}

uint32_t Pass::ComputeFlags(const PropertySheet* sheet)
{
    const bool vertexProgram = m_State.HasVertexProgram();
    // No explicit bindings: derive them from what the pass uses. Once this has bound the position,
    // later calls take one of the other branches.
    if (m_Channels.targetMask == 0)
    {
        m_Channels.Bind(kShaderChannelVertex, kInputVertex);
        if (m_State.lighting)
            m_Channels.Bind(kShaderChannelNormal, kInputNormal);
        if (m_State.colorMaterialMode != 0)
            m_Channels.Bind(kShaderChannelColor, kInputColor);
        for (int i = 0; i < GetStageCount(); ++i)
            BindForTexGen(m_Channels, TexGenOf(sheet, m_Stages[i].texture.index), i);
        // With a fragment program alone, the fixed-function vertex stage must supply its
        // coordinates. The first variant's texture parameters stand for the program, and the unit
        // acts as the stage: a texture on unit 3 feeds input 8.
        if (m_State.HasFragmentProgram() && !vertexProgram)
        {
            Program* fragment = m_State.GetProgram(kProgramFragment);
            if (fragment->GetSubProgramCount() > 0)
                for (const GpuProgramParameters::TextureParameter& texture : fragment->GetSubProgram(0)->GetParams(0).GetTextureParams())
                    BindForTexGen(m_Channels, TexGenOf(sheet, texture.name), texture.unit);
        }
    }
    else if (!vertexProgram)
    {
        // The unnumbered texture coordinate is spread over the stages whose generation mode is 0,
        // then removed. With such stages 0 and 2, its channel feeds inputs 5 and 7.
        const uint8_t generic = m_Channels.sourceForTarget[kInputTexCoord];
        if (generic != VertexChannelBinding::kNone)
        {
            for (int i = 0; i < GetStageCount(); ++i)
                if (TexGenOf(sheet, m_Stages[i].texture.index) == 0)
                    m_Channels.Bind(generic, kInputTexCoord0 + i);
            m_Channels.Unbind(kInputTexCoord);
        }
        // The position is bound even when the explicit bindings leave it out.
        m_Channels.Bind(kShaderChannelVertex, kInputVertex);
    }
    else
        m_Channels.Unbind(kInputTexCoord);
    return m_ProgramChannels | m_Channels.sourceMask;
}

// The tags and the lighting state are fixed once the pass is built, so the word is worked out
// (and a bad tag reported) once; the render loops ask for it for every draw.
int Pass::ComputeLightMode()
{
    int code = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = GetTag(GetShaderTagID("LIGHTMODE"));
    if (value != -1)
    {
        const std::string text = GetShaderTagName(value);
        code = -1;
        for (int i = 0; i < kLightModeCount && code == -1; ++i)
            if (StrICmp(text.c_str(), kLightModeNames[i]) == 0)
                code = i;
        if (code == -1)
        {
            // A bad tag counts as ALWAYS even when lighting is on; the VERTEX default applies only
            // when the tag is absent.
            ErrorString(("Invalid lightMode: " + text).c_str());
            code = kLightModeAlways;
        }
    }
    int requireOptions = 0;
    const int options = GetTag(GetShaderTagID("REQUIREOPTIONS"));
    if (options != -1 && StringToUpperCopy(GetShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos)
        requireOptions |= 1;
    // FORWARDBASE (4) with the option set gives 0x40001, and GetLightMode shifts it back to 4. The
    // code is never negative here, as a failed match was replaced above.
    m_LightModeWord = requireOptions | (code << 16);
    // A separate flag is needed because 0 is a valid word: ALWAYS with no options.
    m_LightModeKnown = true;
    return code;
}

void Pass::ReleaseDeviceResources()
{
    m_State.ReleaseDeviceStates();
    if (m_Combiners)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->DeleteTextureCombiners(m_Combiners);
        // Cleared even when the device is gone, so a second call does nothing.
        m_Combiners = nullptr;
    }
}

// --- application

const VertexChannelBinding* ApplyShaderPass(Pass& pass, uint32_t stateKey, const PropertySheet* sheet)
{
    if (pass.GetKind() == Pass::kKindGrab)
        return ApplyGrabPass(pass);
    if (pass.GetKind() != Pass::kKindNormal)
        return nullptr;
    // Must come before the fragment-shader test below, which depends on the programs this call
    // sets.
    const VertexChannelBinding* programChannels = pass.GetState().Apply(stateKey, sheet);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsShaderActive(kShaderFragment) && pass.GetCombiners())
        device.SetTextureCombiners(pass.GetCombiners(), sheet);
    // The fallback points into the pass itself, so it is valid only while the pass lives.
    return programChannels ? programChannels : &pass.GetFixedFunctionChannels();
}

TexEnv* FindPassTexEnv(FastPropertyName name, const PropertySheet* sheet)
{
    PropertySource source;
    return PropertySheet::FindTexEnvProperty(sheet, name, kTexDimAny, source);
}

void ReleaseGrabTextures()
{
    if (IPassRenderContext* context = g_PassRenderContext)
    {
        if (g_UnnamedGrab)
            context->ReleaseTemporaryTexture(g_UnnamedGrab);
        for (const NamedGrab& grab : g_NamedGrabs)
            context->ReleaseTemporaryTexture(grab.texture);
    }
    // Runs with or without a context, so no record outlives this call and the next named grab
    // copies the screen again.
    ResetGrabTextures();
}

void ResetGrabTextures()
{
    g_UnnamedGrab = nullptr;
    g_NamedGrabs.clear();
}
}
