// A pass's render state: property keys, device state records and the application before a draw.
#include "Shaders/Vexil/Pass.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/PassRenderContext.h"
#include "Shaders/Vexil/Program.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderStates.h"
#include "Textures/PassState.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Hash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vexil
{
namespace
{
const uint32_t kPropertyHashSeed = 0x9747b28c;
// Value buffers up to this size live on the stack.
const size_t kStackBufferBytes = 2000;

// While false, Apply leaves out its stencil call and the device keeps whatever stencil state it
// had. CreateDeviceStates doesn't look at the flag, so records made meanwhile still hold a stencil
// state for when it turns true again.
bool g_PassStencilEnabled = true;

// The cast to unsigned turns a negative ID into a value of 0x80000000 or more, so one comparison
// rejects negatives as well as IDs from 0x40000000 up. 0x3fffffff is the largest ID that passes.
bool IsOrdinaryID(int id)
{
    return id != -1 && static_cast<uint32_t>(id) < 0x40000000u;
}

// Both limits are tested before the cast because converting a float outside the int range is
// undefined in C++. The cast drops the fraction: with limits 0 and 8, 2.9 gives 2, -1 gives 0 and
// 100 gives 8.
int ToClampedInt(float value, int low, int high)
{
    // NaN fails both comparisons below and would reach the cast, so it is caught first.
    if (!(value == value))   // NaN
        return low;
    if (value <= static_cast<float>(low))
        return low;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int>(value);
}

int ToInt(float value)
{
    return ToClampedInt(value, INT32_MIN / 2, INT32_MAX / 2);
}

// The values that go into device state objects, in one list.
template<class F>
void ForEachDeviceStateValue(const ShaderState& s, F&& f)
{
    // CollectPropertyReferences finds the properties behind the key through this list. A value
    // that CreateDeviceStates reads must be listed here, or two sheets that differ only in that
    // value would share one record. The alpha test and stencil references stay out because Apply
    // resolves them at each draw.
    const FloatRef* values[] = {&s.blendSource, &s.blendDestination, &s.blendSourceAlpha, &s.blendDestinationAlpha,
                                &s.blendOperation, &s.blendOperationAlpha, &s.colorMask, &s.alphaTestFunction,
                                &s.alphaToMask, &s.depthWrite, &s.depthTest, &s.cull, &s.offsetFactor, &s.offsetUnits,
                                &s.stencilReadMask, &s.stencilWriteMask};
    for (const FloatRef* value : values)
        f(*value);
    for (const auto& face : s.stencil)
        for (const FloatRef& value : face)
            f(value);
}

// A stencil group counts unless it is comparison "always" with keep operations and no property.
bool IsStencilGroupGiven(const FloatRef group[4])
{
    // What a property holds is known only once a sheet is resolved, so a group with a property
    // counts even when its literal values are the defaults.
    for (int i = 0; i < 4; ++i)
        if (group[i].ID != -1)
            return true;
    return !(group[3].val == static_cast<float>(kCompareAlways) && group[0].val == 0.0f && group[1].val == 0.0f && group[2].val == 0.0f);
}

// Points at the four fields of one side in a StencilStateDesc, so that FillStencilFace serves
// front and back alike. The description must outlive it.
struct StencilFace
{
    int32_t* func;
    int32_t* pass;
    int32_t* fail;
    int32_t* zfail;
};

// A group is ordered pass, fail, depth fail, comparison, which is why index 3 goes to the
// function. Stencil is enabled only here, so a pass whose groups are all left at their defaults
// keeps the description's initial setting.
void FillStencilFace(const FloatRef group[4], const PropertySheet* sheet, StencilFace face, StencilStateDesc& desc)
{
    *face.func = ToClampedInt(ResolveFloatRef(group[3], sheet), 0, 8);
    *face.pass = ToClampedInt(ResolveFloatRef(group[0], sheet), 0, 7);
    *face.fail = ToClampedInt(ResolveFloatRef(group[1], sheet), 0, 7);
    *face.zfail = ToClampedInt(ResolveFloatRef(group[2], sheet), 0, 7);
    desc.stencilEnable = 1;
}

// Scratch storage that lives on the stack for small sizes.
class ValueBuffer
{
public:
    // The limit is inclusive: 500 floats take 2000 bytes and stay in the array, 501 take 2004 and
    // are allocated. The bytes start uninitialized, so a user must write what it later hashes.
    explicit ValueBuffer(size_t size) : m_Data(size <= kStackBufferBytes ? m_Stack : static_cast<uint8_t*>(ORBEL_MALLOC(kMemTempAlloc, size))) {}
    ~ValueBuffer()
    {
        if (m_Data != m_Stack)
            ORBEL_FREE(kMemTempAlloc, m_Data);
    }
    // A copied m_Data would point into the other object's array, or be freed twice when it was
    // allocated.
    ValueBuffer(const ValueBuffer&) = delete;
    ValueBuffer& operator=(const ValueBuffer&) = delete;
    uint8_t* Data() { return m_Data; }

private:
    alignas(16) uint8_t m_Stack[kStackBufferBytes];
    uint8_t* m_Data;
};

// OpenGL-family devices patch fog into their programs and upload with the block of the
// device's fog mode; other devices use block 0.
bool UsesFogModeBlocks(int renderer)
{
    return renderer == 0 || renderer == 8 || renderer == 10 || renderer == 11;
}

// The upload and ComputeParameterHash both choose their block through this, so the hash covers the
// same block that a draw would send. A fog mode outside 1 to 3 gives block 0.
int ParameterFogMode(const GfxDevice& device)
{
    const int fogMode = device.GetFogMode();
    return UsesFogModeBlocks(device.GetRenderer()) && fogMode > 0 && fogMode <= 3 ? fogMode : 0;
}

// The value streams of the selected variants, one after the other in the scratch storage the
// device copies from.
dynamic_array<uint8_t>& ProgramValueScratch()
{
    // One buffer serves all draws and is never shrunk. The next SetShadersOnDevice call overwrites
    // it, so pointers into it hold only until then.
    static dynamic_array<uint8_t> s_Scratch(kMemShader);
    return s_Scratch;
}

void SetShadersOnDevice(GfxDevice& device, SubProgram* const selected[kProgramTypeCount], const PropertySheet* sheet)
{
    GpuProgram* programs[kProgramTypeCount] = {};
    const GpuProgramParameters* params[kProgramTypeCount] = {};
    const uint8_t* buffers[kProgramTypeCount] = {};
    const int fogMode = ParameterFogMode(device);

    // The sizes are added up first so that the scratch grows once, before any pointer into it is
    // taken. Growing it between programs could move the storage and leave earlier entries of
    // buffers dangling.
    size_t total = 0;
    GpuProgramParameters* blocks[kProgramTypeCount] = {};
    for (int slot = 1; slot < kProgramTypeCount; ++slot)
        if (selected[slot])
        {
            blocks[slot] = &selected[slot]->GetParams(fogMode);
            total += static_cast<size_t>(blocks[slot]->GetValuesSize());
        }
    dynamic_array<uint8_t>& scratch = ProgramValueScratch();
    if (scratch.size() < total)
        scratch.resize_uninitialized(total);
    uint8_t* start = scratch.data();
    uint8_t* at = start;
    for (int slot = 1; slot < kProgramTypeCount; ++slot)
    {
        if (!selected[slot])
            continue;
        programs[slot] = selected[slot]->GetGpuProgram();
        params[slot] = blocks[slot];
        buffers[slot] = at;
        // PrepareValues returns the end of what it wrote, which is where the next program's stream
        // begins. If the first selected program writes 64 bytes, the second one's buffer starts at
        // offset 64.
        at = blocks[slot]->PrepareValues(sheet, at, start, nullptr, nullptr);
    }
    if (GfxThreadableDevice* threadable = device.IsThreadable() ? static_cast<GfxThreadableDevice*>(&device) : nullptr)
        threadable->SetShadersThreadable(programs, params, buffers);
    else
        device.SetShadersMainThread(reinterpret_cast<void* const*>(programs), sheet);
}
}

void SetPassStencilEnabled(bool enabled)
{
    g_PassStencilEnabled = enabled;
}

bool IsPassStencilEnabled()
{
    return g_PassStencilEnabled;
}

ShaderState::~ShaderState()
{
    for (Program*& program : m_Programs)
        if (program)
        {
            program->Release();
            program = nullptr;
        }
}

// Takes over the caller's reference without adding one. Null empties the slot.
void ShaderState::SetProgram(int slot, Program* program)
{
    if (slot <= 0 || slot >= kProgramTypeCount)
    {
        // The reference is given up for a rejected slot too, so the caller never has to release
        // the program itself. Slot 0 is rejected, which is why the loops over programs start at 1.
        if (program)
            program->Release();
        return;
    }
    if (m_Programs[slot])
        m_Programs[slot]->Release();
    m_Programs[slot] = program;
}

void ShaderState::CopyFromParsed(const ParserState& parsed)
{
    alphaTestReference = parsed.alphaTestReference;
    shininess = parsed.shininess;
    constantColor = parsed.fixedFunctionColor;
    diffuse = parsed.materialDiffuse;
    ambient = parsed.materialAmbient;
    specular = parsed.materialSpecular;
    emission = parsed.materialEmission;
    stencilReference = parsed.stencilReference;
    lighting = parsed.lighting;
    separateSpecular = parsed.separateSpecular;
    fogStart = parsed.fogStart;
    fogEnd = parsed.fogEnd;
    fogDensity = parsed.fogDensity;
    fogColor = parsed.fogColor;
    fogMode = parsed.fogMode;
    colorMaterialMode = parsed.colorMaterialMode;
    blendSource = parsed.blendSource;
    blendDestination = parsed.blendDestination;
    blendSourceAlpha = parsed.alphaBlendSource;
    blendDestinationAlpha = parsed.alphaBlendDestination;
    blendOperation = parsed.blendOperationColor;
    blendOperationAlpha = parsed.blendOperationAlpha;
    colorMask = parsed.colorMask;
    alphaTestFunction = parsed.alphaTestFunction;
    alphaToMask = parsed.alphaToMask;
    depthWrite = parsed.zWrite;
    depthTest = parsed.zTest;
    cull = parsed.cull;
    offsetFactor = parsed.offsetFactor;
    offsetUnits = parsed.offsetUnits;
    stencilReadMask = parsed.stencilReadMask;
    stencilWriteMask = parsed.stencilWriteMask;
    // Group 0 applies to whichever side the cull mode leaves visible, group 1 to front faces and
    // group 2 to back faces. CreateDeviceStates chooses among them.
    for (int face = 0; face < 3; ++face)
        for (int i = 0; i < 4; ++i)
            stencil[face][i] = parsed.stencilOps[face][i];
}

// Hashes the resolved floats bit by bit in list order, so the same names in another order give
// another key, and so do 0.0 and -0.0.
uint32_t ComputePropertyValuesHash(const dynamic_array<FastPropertyName>& names, const PropertySheet* sheet)
{
    const size_t count = names.size();
    // Without names the key is 0 for any sheet, so such a state needs a single device record.
    if (count == 0)
        return 0;
    ValueBuffer buffer(count * sizeof(float));
    float* values = reinterpret_cast<float*>(buffer.Data());
    for (size_t i = 0; i < count; ++i)
        values[i] = ResolveFloatRef(FloatRef(0.0f, names[i].index), sheet);
    return MurmurHash2(values, count * sizeof(float), kPropertyHashSeed);
}

// Covers only the names that CollectPropertyReferences gathered, so that has to run first; before
// it the list adds nothing and the key is 0.
uint32_t ShaderState::ComputePropertyKey(const PropertySheet* sheet) const
{
    return ComputePropertyValuesHash(referencedProperties, sheet);
}

// Mixes this state's address, the keyword bits and the value streams of the selected variants.
// Because of the address, two states with equal values normally hash differently, and the result
// means nothing outside the running process.
uint32_t ShaderState::ComputeParameterHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet)
{
    SubProgram* selected[kProgramTypeCount] = {};
    bool failed = false;
    for (int slot = 1; slot < kProgramTypeCount; ++slot)
        if (m_Programs[slot])
            selected[slot] = m_Programs[slot]->SelectSubProgram(keywords, failed);

    GfxDevice* device = GetGfxDeviceUnchecked();
    const int fogMode = device ? ParameterFogMode(*device) : 0;
    const ShaderState* self = this;
    // With 8-byte pointers the header takes 16 bytes, so variants with blocks of 64 and 32 bytes
    // need 112 in all.
    size_t size = sizeof(self) + 2 * sizeof(uint32_t);
    for (SubProgram* sub : selected)
        if (sub)
            size += static_cast<size_t>(sub->GetParams(fogMode).GetValuesSize());
    ValueBuffer buffer(size);
    uint8_t* start = buffer.Data();
    // Bytes that PrepareValues may skip, such as padding, would otherwise hold leftovers and make
    // equal inputs hash differently.
    std::memset(start, 0, size);
    std::memcpy(start, &self, sizeof(self));
    std::memcpy(start + sizeof(self), &keywords.low, sizeof(uint32_t));
    std::memcpy(start + sizeof(self) + sizeof(uint32_t), &keywords.high, sizeof(uint32_t));
    uint8_t* at = start + sizeof(self) + 2 * sizeof(uint32_t);
    for (SubProgram* sub : selected)
        if (sub)
            at = sub->GetParams(fogMode).PrepareValues(sheet, at, start, nullptr, nullptr);
    return MurmurHash2(start, static_cast<size_t>(at - start), kPropertyHashSeed);
}

void ShaderState::CollectPropertyReferences(const PropertySheet* defaultSheet, dynamic_array<FastPropertyName>& shaderList)
{
    ForEachDeviceStateValue(*this, [&](const FloatRef& value) {
        if (!IsOrdinaryID(value.ID))
            return;
        FastPropertyName name;
        name.index = value.ID;
        // The pass list and the shader list are checked separately: a property that an earlier
        // pass already put in the shader list must still enter this pass's own list, since the key
        // is made from that one.
        if (std::find(referencedProperties.begin(), referencedProperties.end(), name) == referencedProperties.end())
            referencedProperties.push_back(name);
        if (std::find(shaderList.begin(), shaderList.end(), name) == shaderList.end())
            shaderList.push_back(name);
        // Once set, this makes Apply compute the key from the draw's sheet instead of using the
        // one it is handed.
        if (!defaultSheet || defaultSheet->GetFloatsMap().count(name) == 0)
            readsUndeclaredProperty = true;
    });
}

const ShaderState::DeviceStates* ShaderState::FindDeviceStates(uint32_t key) const
{
    for (const DeviceStates& states : m_DeviceStates)
        if (states.key == key)
            return &states;
    return nullptr;
}

// The key must come from the same sheet. An existing record is returned by key alone, without
// comparing its values.
const ShaderState::DeviceStates& ShaderState::CreateDeviceStates(uint32_t key, const PropertySheet* sheet)
{
    if (const DeviceStates* existing = FindDeviceStates(key))
        return *existing;
    GfxDevice& device = GetGfxDevice();
    auto value = [&](const FloatRef& ref) { return ResolveFloatRef(ref, sheet); };

    BlendStateDesc blend;
    blend.srcBlend = ToClampedInt(value(blendSource), 0, 10);
    blend.dstBlend = ToClampedInt(value(blendDestination), 0, 10);
    blend.srcBlendAlpha = ToClampedInt(value(blendSourceAlpha), 0, 10);
    blend.dstBlendAlpha = ToClampedInt(value(blendDestinationAlpha), 0, 10);
    blend.blendOp = ToClampedInt(value(blendOperation), 0, 20);
    blend.blendOpAlpha = ToClampedInt(value(blendOperationAlpha), 0, 20);
    blend.writeMask = ToClampedInt(value(colorMask), 0, 15);
    blend.alphaTest = ToClampedInt(value(alphaTestFunction), 0, 8);
    blend.deviceFlag = value(alphaToMask) != 0.0f ? 1 : 0;

    DepthStateDesc depth;
    depth.depthWrite = value(depthWrite) != 0.0f ? 1 : 0;
    depth.depthFunc = ToClampedInt(value(depthTest), 0, 8);

    // "Offset factor, units": the factor scales with the slope, the units are whole steps.
    RasterStateDesc raster;
    raster.cullMode = ToClampedInt(value(cull), 0, 2);
    raster.depthBias = ToInt(value(offsetUnits));
    raster.slopeScaledDepthBias = value(offsetFactor);

    StencilStateDesc stencilDesc;
    // Clamping comes before the narrowing cast, which would wrap: 256 becomes 255 here, not 0.
    stencilDesc.readMask = static_cast<uint8_t>(ToClampedInt(value(stencilReadMask), 0, 255));
    stencilDesc.writeMask = static_cast<uint8_t>(ToClampedInt(value(stencilWriteMask), 0, 255));
    const StencilFace front = {&stencilDesc.stencilFuncFront, &stencilDesc.stencilPassOpFront, &stencilDesc.stencilFailOpFront, &stencilDesc.stencilZFailOpFront};
    const StencilFace back = {&stencilDesc.stencilFuncBack, &stencilDesc.stencilPassOpBack, &stencilDesc.stencilFailOpBack, &stencilDesc.stencilZFailOpBack};
    const FloatRef* frontGroup = stencil[1];
    const FloatRef* backGroup = stencil[2];
    // The general group replaces the group of the side that stays visible: both with culling off,
    // back when front faces are culled, front otherwise. The other side keeps its own group. With
    // back faces culled, stencil[0] is used for the front, stencil[1] is ignored and stencil[2]
    // still fills the back.
    if (IsStencilGroupGiven(stencil[0]))
    {
        if (raster.cullMode == kCullOff)
            frontGroup = backGroup = stencil[0];
        else if (raster.cullMode == kCullFront)
            backGroup = stencil[0];
        else
            frontGroup = stencil[0];
    }
    if (IsStencilGroupGiven(frontGroup))
        FillStencilFace(frontGroup, sheet, front, stencilDesc);
    if (IsStencilGroupGiven(backGroup))
        FillStencilFace(backGroup, sheet, back, stencilDesc);

    DeviceStates states;
    states.key = key;
    states.blend = device.CreateBlendState(blend);
    states.depth = device.CreateDepthState(depth);
    states.raster = device.CreateRasterState(raster);
    states.stencil = device.CreateStencilState(stencilDesc);
    m_DeviceStates.push_back(states);
    return m_DeviceStates.back();
}

// Returns true when the error shader was substituted. Slot 0 of out is not written, so the caller
// must clear the array beforehand, as Apply does.
bool ShaderState::SelectPrograms(const ShaderKeywordSet& keywords, SubProgram* out[kProgramTypeCount])
{
    bool failed = false;
    for (int slot = 1; slot < kProgramTypeCount; ++slot)
        out[slot] = m_Programs[slot] ? m_Programs[slot]->SelectSubProgram(keywords, failed) : nullptr;
    if (out[kProgramVertex] || !out[kProgramFragment] || out[kProgramFragment]->GetImplementationKind() != 6)
        return false;

    // A GLSL fragment variant needs its vertex half: this draw uses the error shader's
    // programs, and the shader becomes the error shader at the next safe point.
    for (int slot = 1; slot < kProgramTypeCount; ++slot)
        out[slot] = nullptr;
    RuntimeShader* errorShader = Shader::GetErrorRuntimeShader();
    if (errorShader && errorShader->GetSubShaderCount() > 0)
    {
        SubShader& active = errorShader->GetSubShader(errorShader->GetActiveSubShaderIndex());
        if (active.GetPassCount() > 0)
        {
            const ShaderState& errorState = active.GetPass(0).GetState();
            for (int slot = 1; slot < kProgramTypeCount; ++slot)
            {
                Program* program = errorState.GetProgram(slot);
                // Takes the first variant whatever the keywords are.
                out[slot] = program && program->GetSubProgramCount() > 0 ? program->GetSubProgram(0) : nullptr;
            }
        }
    }
    Shader::QueueErrorShaderReplacement(ownerInstanceID);
    return true;
}

// Returns the vertex channels of the program actually selected, which may be the error shader's,
// or null without a vertex program.
const VertexChannelBinding* ShaderState::Apply(uint32_t key, const PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();

    // Fog is settled before the programs because SetShadersOnDevice picks the parameter block by
    // the device's fog mode. A global mode without a render context means no fog.
    int mode = fogMode;
    if (mode == kFogGlobal)
    {
        IPassRenderContext* context = GetPassRenderContext();
        mode = context ? context->GetSceneFogMode() : kFogOff;
    }
    if (mode == kFogOff)
        device.DisableFog();
    else
        ApplyFog(mode, fogStart, fogEnd, fogDensity, fogColor, sheet);

    SubProgram* selected[kProgramTypeCount] = {};
    SelectPrograms(GlobalShaderKeywords, selected);
    SetShadersOnDevice(device, selected, sheet);

    device.SetFixedFunctionLighting(lighting != 0, separateSpecular != 0, colorMaterialMode);
    if (lighting || selected[kProgramVertex])
        ApplyMaterialColors(ambient, diffuse, specular, emission, shininess, sheet);
    ApplyConstantColor(constantColor, sheet);

    if (readsUndeclaredProperty)
        key = ComputePropertyKey(sheet);
    const DeviceStates* states = FindDeviceStates(key);
    // A record is made during a draw only for undeclared properties or when there is none yet.
    // Otherwise an unknown key falls back to the first record, which this condition guarantees to
    // exist.
    if (!states && (readsUndeclaredProperty || m_DeviceStates.empty()))
        states = &CreateDeviceStates(key, sheet);
    if (!states)
        states = &m_DeviceStates[0];
    ApplyBlendState(states->blend, alphaTestReference, sheet);
    device.SetDepthState(states->depth);
    device.SetRasterState(states->raster);
    if (g_PassStencilEnabled)
        device.SetStencilState(states->stencil, ToInt(ResolveFloatRef(stencilReference, sheet)));

    return selected[kProgramVertex] ? &selected[kProgramVertex]->GetChannels() : nullptr;
}
}
