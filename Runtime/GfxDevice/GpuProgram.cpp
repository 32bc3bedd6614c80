/*
 * Turns program texts into GPU programs, and feeds those programs their parameters and vertex
 * channels. A text's prefix and the renderer kind decide whether a program is created. The
 * parameters found in a program are added by name, sorted on first use by Prepare, and written by
 * PrepareValues as one packed byte stream, from which ApplyTextureParameter can set a texture
 * entry on the device. The writer and any reader of that stream must agree on its order and entry
 * sizes. VertexChannelBinding records separately which mesh channel feeds which shader input.
 */
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/PropertySheetLookups.h"
#include "GfxDevice/TexEnv.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

// A name counts once, with the size it was first added with: adding the same name twice at 16
// bytes leaves the total at 16.
void PropertyUsage::Add(int nameID, int bytes)
{
    if (names.insert(nameID).second)
        totalBytes += bytes;
}

// The output owns these three objects, so code that takes one over has to clear the pointer here
// or it will be left with a deleted object.
GpuProgramCreateOutput::~GpuProgramCreateOutput()
{
    ORBEL_DELETE(errors, kMemShader);
    ORBEL_DELETE(params, kMemShader);
    ORBEL_DELETE(channelBinding, kMemShader);
}

// Created on first request, so merely calling this leaves an errors object behind even if no error
// is added.
ShaderErrors& GpuProgramCreateOutput::Errors()
{
    if (!errors)
        errors = ORBEL_NEW(ShaderErrors, kMemShader)();
    return *errors;
}

// --- parameters

namespace
{
// Largest size of each kind of entry in the value stream: four floats; a 4-byte count and 16
// floats (4 + 64 = 68); one TexEnvBinding; one ComputeBufferID. These must match what
// PrepareValues writes, because m_ValuesSize is summed from them.
enum { kVectorBytes = 16, kMatrixBytes = 68, kTextureBytes = 80, kBufferBytes = 4 };

// Plain and unset names are recorded in the usage set; built-ins come from the device.
void RecordUsage(PropertyUsage* usage, const FastPropertyName& name, int bytes)
{
    if (usage && !name.IsBuiltin())
        usage->Add(name.index, bytes);
}
}

// Any block number that is out of range, such as -1, means the plain list outside the uniform
// blocks.
std::vector<GpuProgramParameters::ValueParameter>& GpuProgramParameters::ListFor(int block)
{
    if (block < 0 || block >= static_cast<int>(m_UniformBlocks.size()))
        return m_ValueParams;
    return m_UniformBlocks[block].values;
}

void GpuProgramParameters::AddVectorParam(int location, int type, int columns, const char* name, int block, PropertyUsage* usage)
{
    // A name taken as a built-in object binding goes no further: it gets no room in the value
    // stream and is not recorded in the usage set.
    if (BindBuiltinObjectVector(m_BuiltinBindings, name, location, columns, block))
        return;
    FastPropertyName id(name);
    ListFor(block).push_back({id.index, location, 1, type, 1, static_cast<uint8_t>(columns)});
    // A vector takes 16 bytes whatever its column count, as PrepareValues writes four floats even
    // for a single one.
    m_ValuesSize += kVectorBytes;
    m_Status = kStatusChanged;
    RecordUsage(usage, id, kVectorBytes);
}

void GpuProgramParameters::AddMatrixParam(int location, const char* name, int rows, int columns, int block, PropertyUsage* usage)
{
    if (BindBuiltinObjectMatrix(m_BuiltinBindings, name, location, rows, columns, block))
        return;
    FastPropertyName id(name);
    // The row count is what later marks the entry as a matrix: PrepareValues takes the matrix path
    // for more than one row.
    ListFor(block).push_back({id.index, location, 1, kShaderParamFloat, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns)});
    m_ValuesSize += kMatrixBytes;
    m_Status = kStatusChanged;
    RecordUsage(usage, id, kMatrixBytes);
}

void GpuProgramParameters::AddTextureParam(int unit, int samplerIndex, const char* name, int dimension, PropertyUsage* usage)
{
    FastPropertyName id(name);
    m_TextureParams.push_back({id.index, unit, samplerIndex, dimension});
    m_ValuesSize += kTextureBytes;
    m_Status = kStatusChanged;
    RecordUsage(usage, id, kTextureBytes);
}

// Prepare neither sorts nor indexes buffers, so adding one leaves m_Status alone.
void GpuProgramParameters::AddBufferParam(int index, const char* name, PropertyUsage* usage)
{
    FastPropertyName id(name);
    m_BufferParams.push_back({id.index, index});
    m_ValuesSize += kBufferBytes;
    RecordUsage(usage, id, kBufferBytes);
}

// Returns the number to pass as block when adding the block's parameters. It holds until
// ClearUniformBlocks.
int GpuProgramParameters::AddUniformBlock(const char* name, int size, int bindIndex)
{
    FastPropertyName id(name);
    m_UniformBlocks.push_back({id.index, {}, size, bindIndex});
    m_Status = kStatusChanged;
    return static_cast<int>(m_UniformBlocks.size()) - 1;
}

void GpuProgramParameters::ClearUniformBlocks()
{
    m_UniformBlocks.clear();
    m_Status = kStatusChanged;
}

// Sorts the parameters and builds one name index over the plain list and all blocks. Index entries
// hold positions, so each list must be sorted before its entries are made. Sorting also fixes the
// order of the value stream, so adding a parameter later can change the layout and invalidates
// pointers from FindValueParam.
void GpuProgramParameters::Prepare()
{
    if (m_Status == kStatusChanged)
    {
        auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; };
        m_NameIndex.clear();
        std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
        for (size_t i = 0; i < m_ValueParams.size(); ++i)
            m_NameIndex.push_back({m_ValueParams[i].name, -1, static_cast<uint16_t>(i)});
        for (size_t b = 0; b < m_UniformBlocks.size(); ++b)
        {
            std::vector<ValueParameter>& values = m_UniformBlocks[b].values;
            std::stable_sort(values.begin(), values.end(), byName);
            for (size_t i = 0; i < values.size(); ++i)
                m_NameIndex.push_back({values[i].name, static_cast<int16_t>(b), static_cast<uint16_t>(i)});
        }
        // Being stable, the sort keeps equal names in the order they were entered: plain list
        // first, then blocks by number. FindValueParam therefore finds the plain parameter when a
        // block has one of the same name.
        std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(),
                         [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.name < b.name; });
    }
    m_Status = kStatusPrepared;
}

// outBlock is -1 for a plain parameter and is left untouched when the name is not found.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindValueParam(int name, int& outBlock)
{
    Prepare();
    auto it = std::lower_bound(m_NameIndex.begin(), m_NameIndex.end(), name,
                               [](const NameIndexEntry& e, int key) { return e.name < key; });
    if (it == m_NameIndex.end() || it->name != name)
        return nullptr;
    outBlock = it->block;
    return it->block < 0 ? &m_ValueParams[it->position] : &m_UniformBlocks[it->block].values[it->position];
}

// Name and dimension must both match, so the same name with another dimension is not found.
const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int name, int dimension)
{
    Prepare();
    for (const TextureParameter& texture : m_TextureParams)
        if (texture.name == name && texture.dimension == dimension)
            return &texture;
    return nullptr;
}

// The binding is copied into the stream as raw bytes, so its size is part of the stream's layout.
static_assert(sizeof(TexEnvBinding) == kGpuProgramTextureEntrySize, "texture entries are 80 bytes");

namespace
{
enum { kSourceSheet = 0, kSourceGlobal = 1, kSourceBuiltin = 2, kSourceUnset = 3, kSourceMissing = 4 };

bool Refreshed(int source) { return source == kSourceGlobal || source == kSourceBuiltin || source == kSourceMissing; }

// Notes where in the stream a value lies, as an offset from the start, so it can be refreshed
// later. Values found in the sheet itself are not listed. The value's address is stored and not
// its content, so it must stay valid as long as the list is used; a missing value gets null.
void Record(std::vector<GpuProgramValueRefresh::Entry>* list, int name, int source, const void* value, const uint8_t* at, const uint8_t* start)
{
    if (list && Refreshed(source))
        list->push_back({name, source == kSourceMissing ? nullptr : value, static_cast<int>(at - start)});
}
}

// Writes plain values, block values, textures and buffers in that order and returns the end of
// what was written. The caller provides the room; the sizes summed while adding parameters are an
// upper bound, as matrices may take less. Names that are not found still get an entry, so the
// order of entries does not depend on what the sheet holds.
uint8_t* GpuProgramParameters::PrepareValues(const Vexil::PropertySheet* sheet, uint8_t* stream, const uint8_t* streamStart,
                                             GpuProgramValueRefresh* refresh, bool* missing)
{
    Prepare();
    IPropertySheetLookups* lookups = GetPropertySheetLookups();
    const float zeros[16] = {};
    auto writeValue = [&](const ValueParameter& param) {
        FastPropertyName name;
        name.index = param.name;
        int source = kSourceMissing;
        if (param.rows > 1)
        {
            const int room = std::max(param.rows * param.columns * param.arraySize, 16);
            int count = 0;
            const float* values = lookups ? lookups->FindMatrix(sheet, name, room, count, source) : nullptr;
            // The stream keeps room for one 4 x 4 matrix per parameter.
            count = values ? std::clamp(count, 0, 16) : 16;
            // The count goes first because the length varies: 9 floats take 4 + 36 = 40 bytes, 16
            // take 68. A reader has to step by the stored count.
            const int32_t stored = count;
            std::memcpy(stream, &stored, 4);
            stream += 4;
            // Recorded after the count was written, so the offset points at the floats: a matrix
            // entry starting at byte 32 is listed at 36.
            Record(refresh ? &refresh->matrices : nullptr, param.name, source, values, stream, streamStart);
            std::memcpy(stream, values ? values : zeros, count * sizeof(float));
            stream += count * sizeof(float);
            return;
        }
        // Starts as zeros, which is what a missing value leaves in the stream.
        float vector[4] = {};
        if (param.columns == 1)
        {
            const float* value = lookups ? lookups->FindValue(sheet, name, source) : nullptr;
            if (value)
                vector[0] = *value;
            Record(refresh ? &refresh->floats : nullptr, param.name, source, value, stream, streamStart);
        }
        else
        {
            const float* value = lookups ? lookups->FindVector(sheet, name, source) : nullptr;
            if (value)
                std::memcpy(vector, value, sizeof(vector));
            Record(refresh ? &refresh->vectors : nullptr, param.name, source, value, stream, streamStart);
        }
        std::memcpy(stream, vector, sizeof(vector));
        stream += sizeof(vector);
    };
    for (const ValueParameter& param : m_ValueParams)
        writeValue(param);
    for (const UniformBlock& block : m_UniformBlocks)
        for (const ValueParameter& param : block.values)
            writeValue(param);

    for (const TextureParameter& texture : m_TextureParams)
    {
        FastPropertyName name;
        name.index = texture.name;
        int source = kSourceMissing;
        TexEnv* texEnv = lookups ? lookups->FindTexEnv(sheet, name, texture.dimension, source) : nullptr;
        TexEnvBinding binding;
        // Clears the whole struct, including any padding, since all its bytes go into the stream.
        std::memset(&binding, 0, sizeof(binding));
        if (texEnv)
            lookups->PrepareTexEnvBinding(*texEnv, texture.unit, sheet, binding);
        else
        {
            // A texture that was not found keeps its dimension and gets an identity matrix, with
            // the texture ID left at 0.
            binding.flags = static_cast<uint16_t>((texture.dimension & TexEnvBinding::kDimensionMask) | TexEnvBinding::kIdentityMatrixFlag);
            binding.matrix[0] = binding.matrix[5] = binding.matrix[10] = binding.matrix[15] = 1.0f;
            // Only textures raise this flag, and it is never cleared here, so the caller has to
            // set it to false beforehand.
            if (missing)
                *missing = true;
        }
        Record(refresh ? &refresh->textures : nullptr, texture.name, source, texEnv, stream, streamStart);
        std::memcpy(stream, &binding, sizeof(binding));
        stream += sizeof(binding);
    }
    for (const BufferParameter& buffer : m_BufferParams)
    {
        FastPropertyName name;
        name.index = buffer.name;
        int source = kSourceMissing;
        const ComputeBufferID* handle = lookups ? lookups->FindBuffer(sheet, name, source) : nullptr;
        const ComputeBufferID value = handle ? *handle : 0;
        Record(refresh ? &refresh->buffers : nullptr, buffer.name, source, handle, stream, streamStart);
        std::memcpy(stream, &value, sizeof(value));
        stream += sizeof(value);
    }
    return stream;
}

void ApplyTextureParameter(int unit, int samplerUnit, const uint8_t* entryBytes)
{
    GfxDevice* device = GetRealGfxDeviceUnchecked();
    if (!device || !entryBytes)
        return;
    TexEnvBinding entry;
    // Copied out because an entry may start at any byte position the values before it led to,
    // which need not suit the struct's alignment.
    std::memcpy(&entry, entryBytes, sizeof(entry));
    const int dimension = entry.flags & TexEnvBinding::kDimensionMask;
    const int texGenBits = (entry.flags & TexEnvBinding::kTexGenMask) >> TexEnvBinding::kTexGenShift;
    // Values from 8 up stand for negatives: 15 becomes -1 and 8 becomes -8, while 7 stays 7.
    const int texGen = texGenBits >= 8 ? texGenBits - 16 : texGenBits;   // a signed 4-bit value
    device->SetTexture(kShaderFragment, unit, samplerUnit, entry.textureID, dimension, entry.mipBias);
    // Only units 0 to 7 are given a texture transform; higher ones get just the texture.
    if (unit >= 0 && unit < 8)
    {
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, entry.matrix, sizeof(matrix.m_Data));
        device->SetTextureTransform(unit, dimension, texGen, (entry.flags & TexEnvBinding::kIdentityMatrixFlag) != 0, matrix);
    }
}

// --- vertex channel binding

namespace
{
// Shader input each mesh channel feeds when wired the usual way.
const int kCanonicalInput[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

bool IsCanonicalPair(int channel, int input)
{
    return channel >= 0 && channel < kShaderChannelCount && kCanonicalInput[channel] == input;
}
}

// An empty binding counts as directly wired, since no pair departs from the usual wiring yet.
VertexChannelBinding::VertexChannelBinding()
    : targetMask(0), sourceMask(0), isDirectlyWired(true)
{
    std::memset(sourceForTarget, kNone, sizeof(sourceForTarget));
}

// Input 0 only marks the channel as a source and feeds no target. Otherwise the pair is stored,
// and one unusual pair is enough to clear isDirectlyWired: channel 2 to input 2 keeps it, channel
// 2 to input 5 does not. Numbers out of range are ignored.
void VertexChannelBinding::Bind(int channel, int input)
{
    if (channel < 0 || channel >= kShaderChannelCount || input < 0 || input >= kInputCount)
        return;
    if (input != 0)
    {
        sourceForTarget[input] = static_cast<uint8_t>(channel);
        targetMask |= 1u << input;
    }
    sourceMask |= 1u << channel;
    if (isDirectlyWired && input != 0)
        isDirectlyWired = IsCanonicalPair(channel, input);
}

void VertexChannelBinding::Unbind(int input)
{
    if (input < 0 || input >= kInputCount)
        return;
    targetMask &= ~(1u << input);
    sourceForTarget[input] = kNone;
    // Worked out again from all remaining pairs, because the one removed may have been the only
    // unusual one.
    isDirectlyWired = true;
    for (int t = 0; t < kInputCount; ++t)
        if (sourceForTarget[t] != kNone && !IsCanonicalPair(sourceForTarget[t], t))
            isDirectlyWired = false;
}

bool VertexChannelBinding::Equals(const VertexChannelBinding& other) const
{
    return targetMask == other.targetMask && sourceMask == other.sourceMask &&
           std::memcmp(sourceForTarget, other.sourceForTarget, sizeof(sourceForTarget)) == 0;
}

// Changes only a to z, independent of the locale; other bytes pass through as they are.
std::string StringToUpperCopy(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// The position in the name table is the channel number. Case is ignored, but the whole name has to
// match; unknown names give -1, which Bind ignores.
int ChannelIndexFromName(const std::string& name)
{
    static const char* const kNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    const std::string upper = StringToUpperCopy(name);
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}

// --- program texts

namespace
{
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Texts for other graphics APIs: never a program here, never a message.
bool IsOtherAPIText(const char* text)
{
    static const char* const kPrefixes[] = {
        "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL",
        "vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9",
        "vs_dx11", "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0",
        "vs_360", "ps_360", "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2", "sce_fp_psp2",
        "sce_vs", "sce_ps", "sce_hs", "sce_ds", "sce_gs"};
    for (const char* prefix : kPrefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

bool IsGLES2Renderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES20Mobile || renderer == kGfxRendererOpenGLES20Desktop;
}

void ReportATIfs()
{
    ConsolePrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}
}

// Returns null without an error for texts meant for another renderer or API, and adds an error
// only for empty or unrecognized ones. A null text is treated as empty.
GpuProgram* CreateGpuProgramForRenderer(int renderer, const char* text, GpuProgramCreateOutput& output)
{
    if (!text)
        text = "";
    // Has to be tested before the shorter prefix, which also matches these texts and would pass
    // them on with a stray 3 in front. The 7 and 6 skip the prefix itself.
    if (StartsWith(text, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES30 ? CreateGlslGpuProgramGLES(text + 7, output) : nullptr;
    if (StartsWith(text, "!!GLES"))
        return IsGLES2Renderer(renderer) ? CreateGlslGpuProgramGLES(text + 6, output) : nullptr;
    if (StartsWith(text, "!!ATIfs1.0"))
    {
        ReportATIfs();
        return nullptr;
    }
    if (IsOtherAPIText(text))
        return nullptr;
    // Compared as a whole, not as a prefix, so a longer text starting this way is reported as
    // unrecognized.
    if (std::strcmp(text, "!!error") == 0)
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
    else if (*text == '\0')
        output.Errors().AddError("Empty program string", -1, false, false);
    else
        output.Errors().AddError("Unrecognized program string: " + std::string(text, strnlen(text, 10)) + " ...", -1, false, false);
    return nullptr;
}

// Answers by prefix alone, without compiling. Null, empty and unrecognized texts count as
// supported, so for those the error comes from CreateGpuProgramForRenderer. The prefix order
// matters here as it does there.
bool IsProgramTextSupportedForRenderer(int renderer, const char* text)
{
    if (renderer == 4)
        return true;
    if (!text)
        return true;
    if (StartsWith(text, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES30;
    if (StartsWith(text, "!!GLES"))
        return IsGLES2Renderer(renderer);
    if (StartsWith(text, "!!ATIfs1.0"))
    {
        ReportATIfs();
        return false;
    }
    return !IsOtherAPIText(text);
}

bool IsProgramTextSupported(const char* text)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device the renderer is 0, which matches none of the GLES kinds, so GLES texts are
    // then unsupported.
    return IsProgramTextSupportedForRenderer(device ? device->GetRenderer() : 0, text);
}
