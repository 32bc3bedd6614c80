/*
 * Turns the parsed variants of one program stage into device programs and later picks among them
 * by keyword. BuildProgram groups the variants by keyword set, has each suitable one compiled
 * together with its parameters and vertex channels, and hands them to a Program, which owns them
 * from then on. SelectSubProgram scores the stored keyword sets against the requested one and
 * remembers the answer. Parameter blocks for single fog modes are made only when GetParams first
 * asks for them, and that step needs the device again.
 */
#include "Shaders/Vexil/Program.h"
#include "Shaders/Vexil/ParsedShader.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <string>
#include <vector>

namespace Vexil
{
namespace
{
enum { kRendererAcceptsEverything = 4 };

// The device destroys the program as long as there is one; only when no device is left is the
// object deleted directly.
void DeleteGpuProgram(GpuProgram* program)
{
    if (!program)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DestroyGpuProgram(program);
    else
        ORBEL_DELETE(program, kMemShader);
}

// How far the parameter indices a sub-program text declares may reach on this device.
struct ParameterLimits
{
    int textureUnits;
    int registers;
    int blockBytes;
};

// A capability of zero or less counts as not reported and gives a fallback value instead. A
// register holds four components, so 1024 reported uniform components become 256 registers.
ParameterLimits CurrentParameterLimits()
{
    ParameterLimits limits;
    limits.textureUnits = std::max(gGraphicsCaps.maxTexImageUnits, 1);
    limits.registers = gGraphicsCaps.maxVertexUniformComponents > 0 ? gGraphicsCaps.maxVertexUniformComponents / 4 : 256;
    limits.blockBytes = gGraphicsCaps.maxUniformBlockSize > 0 ? gGraphicsCaps.maxUniformBlockSize : 16384;
    return limits;
}

void RefuseParameter(ShaderErrors& messages, const std::string& name, int index)
{
    AddShaderMessage(messages, "Program parameter '" + name + "' at index " + std::to_string(index) + " is outside the device's range; ignored", -1,
                     false, false);
}

// True when count registers starting at index all exist. The test subtracts because index + count
// could overflow for a huge parsed index. With 256 registers a four-row matrix fits at 252 but not
// at 253.
bool ValidRegister(int index, int count, const ParameterLimits& limits)
{
    return index >= 0 && index < limits.registers && count <= limits.registers - index;
}

// The parameters a sub-program text declares, for devices that do not find them in the
// compiled program themselves. Indices the device cannot have are refused.
void AddDeclaredParameters(const ParserSubProgram& sub, GpuProgramParameters& params, GfxDevice& device, ShaderErrors& messages, PropertyUsage* usage)
{
    const ParameterLimits limits = CurrentParameterLimits();
    auto addVector = [&](const ParserVectorParameter& p, int block, int blockSize) {
        // A block of -1 means the parameter stands outside any constant buffer. Its index is then
        // a register number, while inside a block it is a byte offset.
        const bool inBlock = block >= 0;
        // Each component takes 4 bytes in a block, so three components in a 16-byte block can
        // start at offset 4 at the latest. Outside a block the vector takes one register whatever
        // its component count.
        const bool valid = p.components >= 1 && p.components <= 4 &&
                           (inBlock ? p.index >= 0 && p.index <= blockSize - 4 * p.components : ValidRegister(p.index, 1, limits));
        if (!valid)
            return RefuseParameter(messages, p.name, p.index);
        params.AddVectorParam(p.index, p.kind, p.components, p.name.c_str(), block, usage);
    };
    auto addMatrix = [&](const ParserMatrixParameter& p, int block, int blockSize) {
        const bool inBlock = block >= 0;
        // A row takes 16 bytes in a block or one register outside it, so a four-row matrix in a
        // 64-byte block fits at offset 0 only. The row count is tested first because both range
        // tests build on it.
        const bool valid = p.rows >= 1 && p.rows <= 4 &&
                           (inBlock ? p.index >= 0 && p.index <= blockSize - 16 * p.rows : ValidRegister(p.index, p.rows, limits));
        if (!valid)
            return RefuseParameter(messages, p.name, p.index);
        params.AddMatrixParam(p.index, p.name.c_str(), p.rows, 4, block, usage);
    };

    for (const ParserVectorParameter& p : sub.vectors)
        addVector(p, -1, 0);
    for (const ParserMatrixParameter& p : sub.matrices)
        addMatrix(p, -1, 0);
    for (const ParserConstantBuffer& buffer : sub.constantBuffers)
    {
        // A refused buffer takes its vectors and matrices with it, since there is no block they
        // could be added to. The other buffers are still processed.
        if (buffer.size < 0 || buffer.size > limits.blockBytes)
        {
            RefuseParameter(messages, buffer.name, buffer.size);
            continue;
        }
        // Rounds up to whole 16-byte registers: 20 becomes 32, and 32 stays 32. The members below
        // are checked against the rounded size.
        const int size = (buffer.size + 15) & ~15;
        // Stays -1 when no binding names the buffer; if several do, the last one counts.
        int bindPoint = -1;
        for (const ParserConstantBufferBinding& binding : sub.constantBufferBindings)
            if (binding.name == buffer.name)
                bindPoint = binding.index;
        const int block = params.AddUniformBlock(buffer.name.c_str(), size, bindPoint);
        device.SetConstantBufferInfo(FastPropertyName(buffer.name.c_str()).index, size);
        for (const ParserVectorParameter& p : buffer.vectors)
            addVector(p, block, size);
        for (const ParserMatrixParameter& p : buffer.matrices)
            addMatrix(p, block, size);
    }
    for (const ParserTextureParameter& p : sub.textures)
    {
        // A sampler index of -1 is let through and passed on as it is, but the texture index has
        // to be an existing unit.
        if (p.index < 0 || p.index >= limits.textureUnits || p.samplerIndex < -1 || p.samplerIndex >= limits.textureUnits)
        {
            // The message gives the index that failed, and the texture's own if both did.
            RefuseParameter(messages, p.name, p.index < 0 || p.index >= limits.textureUnits ? p.index : p.samplerIndex);
            continue;
        }
        params.AddTextureParam(p.index, p.samplerIndex, p.name.c_str(), p.dimension, usage);
    }
    for (const ParserBufferParameter& p : sub.buffers)
    {
        // Buffers are held to the same limit as textures.
        if (p.index < 0 || p.index >= limits.textureUnits)
        {
            RefuseParameter(messages, p.name, p.index);
            continue;
        }
        params.AddBufferParam(p.index, p.name.c_str(), usage);
    }
    params.Prepare();
}

// Returns a variant even if the device gave no program or an unsupported one; the caller has to
// look at GetGpuProgram() and decide. The variant owns the program and the parameters.
SubProgram* CompileSubProgram(const ParserSubProgram& sub, GfxDevice& device, ShaderErrors& messages, PropertyUsage* usage)
{
    GpuProgramCreateOutput output;
    output.propertyUsage = usage;
    GpuProgram* program = device.CreateGpuProgram(sub.text.c_str(), output);
    if (output.errors)
        for (const ShaderErrors::Record& record : output.errors->GetRecords())
            AddShaderMessage(messages, record.message, record.line, record.warning, record.runtime);

    VertexChannelBinding channels;
    // Input 0 is left out, and a negative entry means that nothing is bound to that input.
    for (int input = 1; input < kVertexInputCount; ++input)
        if (sub.channels.channels[input] >= 0)
            channels.Bind(sub.channels.channels[input], input);
    // A text that binds nothing still reads the vertex channel through input 1, so no variant ends
    // up without channels.
    if (channels.targetMask == 0)
        channels.Bind(kShaderChannelVertex, 1);

    // A device that reads the parameters from the compiled program hands them out; otherwise
    // they are the ones the text declares.
    GpuProgramParameters* params = output.params;
    // The block now belongs to the SubProgram created below, so the output must not point to it
    // any longer.
    output.params = nullptr;
    if (!params)
    {
        params = ORBEL_NEW(GpuProgramParameters, kMemShader)();
        AddDeclaredParameters(sub, *params, device, messages, usage);
    }
    // More textures than the device has units makes the variant unsupported. The mark is set on GL
    // programs only; for another kind, or for no program, the cast gives null and nothing happens.
    if (static_cast<int>(params->GetTextureParams().size()) > gGraphicsCaps.maxTexImageUnits)
        if (GpuProgramGL* gl = dynamic_cast<GpuProgramGL*>(program))
            gl->notSupported = true;
    return ORBEL_NEW(SubProgram, kMemShader)(program, params, output.perFogModeParams, channels);
}

int CountBits(uint32_t word)
{
    return std::popcount(word);
}
}

// --- variants

SubProgram::SubProgram(GpuProgram* program, GpuProgramParameters* params, bool perFogModeParams, const VertexChannelBinding& channels)
    : m_Program(program), m_PerFogModeParams(perFogModeParams), m_Channels(channels)
{
    m_Params[0] = params;
}

SubProgram::~SubProgram()
{
    DeleteGpuProgram(m_Program);
    for (GpuProgramParameters* params : m_Params)
        ORBEL_DELETE(params, kMemShader);
}

GpuProgramParameters& SubProgram::GetParams(int fogMode)
{
    // Mode 0 and values outside 1 to 3 use the shared block in slot 0, as does a variant without a
    // device program.
    if (!m_PerFogModeParams || fogMode <= 0 || fogMode > 3 || !m_Program)
        return *m_Params[0];
    if (m_Params[fogMode])
        return *m_Params[fogMode];
    const uint8_t bit = static_cast<uint8_t>(1u << fogMode);
    if (m_FogVariantTried & bit)
        return *m_Params[0];
    // Set before the attempt, so that any failure below also counts as a try. The mode then stays
    // on the shared block, and the device is not asked again at every call. Mode 2, for example,
    // is the bit with value 4.
    m_FogVariantTried |= bit;
    GfxThreadableDevice* device = dynamic_cast<GfxThreadableDevice*>(GetGfxDeviceUnchecked());
    if (!device)
        return *m_Params[0];
    GpuProgramParameters* params = ORBEL_NEW(GpuProgramParameters, kMemShader)();
    // The device answers with the fog mode it made the block for; another answer means it has no
    // variant for this mode, and the unused block is deleted.
    if (device->CreateShaderParameters(m_Program, fogMode, *params) != fogMode)
    {
        ORBEL_DELETE(params, kMemShader);
        return *m_Params[0];
    }
    m_Params[fogMode] = params;
    return *params;
}

int SubProgram::GetImplementationKind() const
{
    const GpuProgramGL* gl = dynamic_cast<const GpuProgramGL*>(m_Program);
    return gl ? gl->implType : -1;
}

// --- programs

Program::Program(int programID, int slot) : m_ProgramID(programID), m_Slot(slot) {}

Program::~Program()
{
    for (SubProgram* sub : m_SubPrograms)
        ORBEL_DELETE(sub, kMemShader);
}

void Program::AddSubProgram(SubProgram* subProgram, const ShaderKeywordSet& keywords, int rendererKind)
{
    m_HasSubPrograms = true;
    const GpuProgram* gpu = subProgram ? subProgram->GetGpuProgram() : nullptr;
    if (rendererKind != kRendererAcceptsEverything && (!gpu || !gpu->IsSupported()))
    {
        ORBEL_DELETE(subProgram, kMemShader);
        m_HasFailedSubProgram = true;
        return;
    }
    m_SubPrograms.push_back(subProgram);
    m_KeywordSets.push_back(keywords);
    // The new variant may fit better than a remembered answer, so all of them are dropped.
    m_SelectionCache.clear();
}

SubProgram* Program::SelectSubProgram(const ShaderKeywordSet& requested, bool& outFailed)
{
    outFailed = false;
    if (m_ProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    const uint64_t key = uint64_t(requested.low) | (uint64_t(requested.high) << 32);
    auto cached = m_SelectionCache.find(key);
    if (cached != m_SelectionCache.end())
        return cached->second;
    SubProgram* best = nullptr;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < m_KeywordSets.size(); ++i)
    {
        const ShaderKeywordSet& set = m_KeywordSets[i];
        const int matching = CountBits(set.low & requested.low) + CountBits(set.high & requested.high);
        const int extra = CountBits(set.low & ~requested.low) + CountBits(set.high & ~requested.high);
        // With A and B requested, the set {A, B} scores 2, {A} scores 1, the empty set 0 and {A,
        // C} 1 - 16 = -15. A variant with a keyword nobody asked for thus loses to a plainer one,
        // but is still chosen if there is nothing better.
        const int score = matching - 16 * extra;
        if (score > bestScore)
        {
            bestScore = score;
            best = m_SubPrograms[i];
        }
    }
    // A null answer is remembered too; it arises when the program has an ID but no variants.
    m_SelectionCache.emplace(key, best);
    return best;
}

bool Program::IsUsable() const
{
    return (m_HasSubPrograms || m_ProgramID != -1) && !m_HasFailedSubProgram;
}

// The shadow flag is worked out afresh from the keyword sets here, so HasShadowVariants() is
// current only after this call. The result is the union of the channels over all variants.
uint32_t Program::GetFlags()
{
    uint32_t channels = 0;
    m_HasShadowVariants = false;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const ShaderKeywordSet& set = m_KeywordSets[i];
        if (set.IsEnabled(kKeywordShadowsDepth) || set.IsEnabled(kKeywordShadowsScreen) || set.IsEnabled(kKeywordShadowsCube))
            m_HasShadowVariants = true;
        channels |= m_SubPrograms[i]->GetChannels().sourceMask;
    }
    return channels;
}

Program* BuildProgram(const ParserProgram& parsed, int slot, int programID, ShaderErrors& messages, PropertyUsage* passUsage)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    const int renderer = device ? device->GetRenderer() : 0;
    const bool keepNativeShadows = renderer == kRendererAcceptsEverything || gGraphicsCaps.hasNativeShadowMap;

    // Variants by keyword set, in order of first appearance; each split into those the device
    // supports and the others.
    struct Group
    {
        ShaderKeywordSet keywords;
        std::vector<SubProgram*> supported, unsupported;
    };
    std::vector<Group> groups;
    for (const std::unique_ptr<ParserSubProgram>& sub : parsed.subPrograms)
    {
        // The group is created before the variant is tested, so a keyword set whose variants are
        // all skipped leaves an empty group, which adds nothing to the program.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.keywords == sub->keywords; });
        if (group == groups.end())
        {
            groups.push_back({sub->keywords, {}, {}});
            group = groups.end() - 1;
        }
        // Texts meant for another renderer are passed over before compiling and do not count as
        // failures.
        if (!device || !IsProgramTextSupportedForRenderer(renderer, sub->text.c_str()))
            continue;
        if (!keepNativeShadows && sub->keywords.IsEnabled(kKeywordShadowsNative))
            continue;
        SubProgram* compiled = CompileSubProgram(*sub, *device, messages, passUsage);
        const GpuProgram* gpu = compiled->GetGpuProgram();
        (gpu && gpu->IsSupported() ? group->supported : group->unsupported).push_back(compiled);
    }

    Program* program = new Program(programID, slot);
    for (Group& group : groups)
    {
        // One supported variant is enough for a keyword set: the unsupported ones are then deleted
        // here and cannot mark the program as failed. Only if a set has none are they passed to
        // AddSubProgram, which deletes them and sets the failure flag, unless the renderer accepts
        // everything.
        std::vector<SubProgram*>& chosen = group.supported.empty() ? group.unsupported : group.supported;
        std::vector<SubProgram*>& dropped = group.supported.empty() ? group.supported : group.unsupported;
        for (SubProgram* sub : chosen)
            program->AddSubProgram(sub, group.keywords, renderer);
        for (SubProgram* sub : dropped)
            ORBEL_DELETE(sub, kMemShader);
    }
    return program;
}
}
