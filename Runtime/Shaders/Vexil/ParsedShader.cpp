/*
 * Builds up the data a parsed shader consists of: channel bindings, tags, render state defaults,
 * properties and sub-program parameters. The functions mostly append to or merge into structures
 * owned by the caller, and some depend on call order, above all the parameters of constant
 * buffers. Tag names are the exception: they go into one process-wide registry that hands out
 * integer IDs, is created on first use and lasts until CleanupShaderNameRegistries.
 */
#include "Shaders/Vexil/ParsedShader.h"

#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GpuProgram.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Utilities/Word.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Folds only A to Z, independent of the locale; bytes above 127 pass through unchanged.
char FoldASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders tag names so that spellings differing only in ASCII case are the same key. Bytes are
// compared as unsigned, which puts those from 0x80 up after ASCII whether or not char is signed,
// and a name that is a prefix of another sorts first.
struct LessIgnoringCase
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t length = std::min(a.size(), b.size());
        for (size_t i = 0; i < length; ++i)
        {
            const unsigned char x = static_cast<unsigned char>(FoldASCII(a[i])), y = static_cast<unsigned char>(FoldASCII(b[i]));
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};

typedef std::map<std::string, int, LessIgnoringCase, LabelledAllocator<std::pair<const std::string, int>, kMemShader>> TagRegistry;

TagRegistry* g_Tags = nullptr;

TagRegistry& Tags()
{
    if (!g_Tags)
        g_Tags = ORBEL_NEW(TagRegistry, kMemShader)();
    return *g_Tags;
}
}

// Returns the existing ID or registers the name. IDs count up from 0 in order of first use, and
// lookups ignore case, so "Queue" and "QUEUE" share one ID.
int GetShaderTagID(const std::string& name)
{
    TagRegistry& tags = Tags();
    auto found = tags.find(name);
    if (found != tags.end())
        return found->second;
    // The size before insertion is the next free ID; this stays unique because entries are not
    // removed one by one.
    const int id = static_cast<int>(tags.size());
    tags.emplace(name, id);
    return id;
}

// The map is keyed by name, so this walks all entries. It returns the spelling that was registered
// first.
std::string GetShaderTagName(int id)
{
    for (const auto& entry : Tags())
        if (entry.second == id)
            return entry.first;
    return "<unknown tag>";
}

void CleanupShaderNameRegistries()
{
    CleanupPropertyNames();
    // The registry itself goes too: the engine's memory report at exit counts it otherwise.
    ORBEL_DELETE(g_Tags, kMemShader);
    // Null makes the next Tags() call build an empty registry. Its IDs start at 0 again, so IDs
    // obtained before the cleanup must not be used afterwards.
    g_Tags = nullptr;
    CleanupShaderKeywordRegistry();
}

namespace Vexil
{
void AddShaderMessage(ShaderErrors& messages, const std::string& text, int line, bool warning, bool keep)
{
    messages.AddError(text, line, warning, keep);
}

// --- channel bindings

ParserChannels::ParserChannels()
{
    // -1 marks an input without a channel; 0 would not do, as it is the VERTEX channel.
    for (int& channel : channels)
        channel = -1;
}

int GetMeshChannelFromName(const std::string& name)
{
    // The position in this array is the channel number, so the order matters: TEXCOORD is 3 and
    // TANGENT is 5. IsValidChannelBinding relies on the same numbers.
    static const char* const kChannels[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    for (int channel = 0; channel < 6; ++channel)
        if (StrICmp(name.c_str(), kChannels[channel]) == 0)
            return channel;
    return -1;
}

bool IsValidChannelBinding(int channel, int input)
{
    enum { kVertex = 1, kColor = 2, kNormal = 3, kFirstTexCoord = 4, kLastTexCoord = 12, kFirstAttribute = 13, kLastAttribute = 28 };
    // Input 0 and the generic attributes accept a channel of any number, so this comes before the
    // channel is examined.
    if (input == 0 || (input >= kFirstAttribute && input <= kLastAttribute))
        return true;
    switch (channel)
    {
    case 0: return input == kVertex;
    case 1: return input == kNormal;
    case 2: return input == kColor;
    case 3:
    case 4:
    // Both texture coordinate sets and the tangent may feed any input from 4 to 12.
    case 5: return input >= kFirstTexCoord && input <= kLastTexCoord;
    default: return false;
    }
}

// Records which channel feeds an input. Bind(3, 4, ...) sets channels[4] to 3, bit 4 of
// boundInputs and bit 3 of usedChannels. A binding that fails the check changes nothing, and is
// reported only if messages is given.
void ParserChannels::Bind(int channel, int input, bool check, ShaderErrors* messages)
{
    if (check && !IsValidChannelBinding(channel, input))
    {
        if (messages)
        {
            char text[96];
            std::snprintf(text, sizeof(text), "Invalid channel binding (%d to %d)", channel, input);
            AddShaderMessage(*messages, text, 0, false, false);
        }
        return;
    }
    // Applies without the check as well, since input serves as an array index and a shift count
    // below.
    if (input < 0 || input >= kVertexInputCount)
        return;
    // Input 0 has no entry of its own; such a binding only marks the channel as used.
    if (input != 0)
    {
        channels[input] = channel;
        boundInputs |= 1u << input;
    }
    if (channel >= 0 && channel < 32)
        usedChannels |= 1u << channel;
}

// Bindings in source replace those here, input by input, and inputs that source leaves unbound
// keep theirs. Channels already marked as used stay marked, even if their input now reads another
// one.
void ParserChannels::Merge(const ParserChannels& source)
{
    for (int input = 1; input < kVertexInputCount; ++input)
        if (source.boundInputs & (1u << input))
        {
            channels[input] = source.channels[input];
            boundInputs |= 1u << input;
            if (source.channels[input] >= 0 && source.channels[input] < 32)
                usedChannels |= 1u << source.channels[input];
        }
}

void MergeTags(TagMap& target, const TagMap& block)
{
    // emplace leaves an existing key alone, so the target's own tags win over the block's, the
    // reverse of ParserChannels::Merge.
    for (const auto& tag : block)
        target.emplace(tag.first, tag.second);
}

// --- state

ParserState::ParserState()
{
    for (auto& face : stencilOps)
    {
        // Entries 0 to 2 are operations and entry 3 is the comparison. Together the defaults pass
        // each stencil test and leave the buffer unchanged.
        face[0] = face[1] = face[2] = ParserValue(kStencilKeep);
        face[3] = ParserValue(kCompareAlways);
    }
    // Fog follows the global fog values unless a Fog block says otherwise.
    fogStart = ParserValue(0.0f, FastPropertyName("orbel_FogStart").index);
    fogEnd = ParserValue(0.0f, FastPropertyName("orbel_FogEnd").index);
    fogDensity = ParserValue(0.0f, FastPropertyName("orbel_FogDensity").index);
    fogColor.ID = FastPropertyName("orbel_FogColor").index;
}

// --- properties

namespace
{
// Appends a property with the fields shared by all kinds and returns a reference into the list,
// which callers fill in before adding another. The two attributes recognised here, in any case,
// become flags; the rest are kept as text in their order.
ParserProperty& AddProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                            const std::vector<std::string>& attributes, int kind)
{
    ParserProperty& property = list.emplace_back();
    property.name = name;
    property.description = description;
    property.kind = kind;
    for (const std::string& attribute : attributes)
    {
        if (StrICmp(attribute.c_str(), "HideInInspector") == 0)
            property.flags |= kPropertyHideInInspector;
        else if (StrICmp(attribute.c_str(), "PerRendererData") == 0)
            property.flags |= kPropertyPerRendererData;
        else
            property.attributes.push_back(attribute);
    }
    return property;
}
}

void AddColorProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4])
{
    std::memcpy(AddProperty(list, name, description, attributes, kPropertyColor).defaultValue, value, 4 * sizeof(float));
}

void AddVectorProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const float value[4])
{
    std::memcpy(AddProperty(list, name, description, attributes, kPropertyVector).defaultValue, value, 4 * sizeof(float));
}

void AddFloatProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float value)
{
    AddProperty(list, name, description, attributes, kPropertyFloat).defaultValue[0] = value;
}

// The default value comes first, then the limits: value 0.5 in a range from 0 to 1 is stored as
// 0.5, 0, 1. The value is not clamped here.
void AddRangeProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, float value, float minimum, float maximum)
{
    ParserProperty& property = AddProperty(list, name, description, attributes, kPropertyRange);
    property.defaultValue[0] = value;
    property.defaultValue[1] = minimum;
    property.defaultValue[2] = maximum;
}

void AddTextureProperty(ParserPropertyList& list, const std::string& name, const std::string& description, const std::vector<std::string>& attributes, const ParserTextureDefault& texture)
{
    ParserProperty& property = AddProperty(list, name, description, attributes, kPropertyTexture);
    // Either name may be empty, which the TexEnv constructor takes as no matrix name or no default
    // texture.
    property.textureMatrixName = texture.matrixName;
    property.defaultTextureName = texture.textureName;
    property.textureDimension = texture.dimension;
    property.texGenMode = texture.texGenMode;
}

// --- sub-programs

ParserSubProgram::ParserSubProgram()
{
    vectors.reserve(8);
    matrices.reserve(4);
    textures.reserve(4);
}

void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
{
    // Clearing first makes the names replace the earlier set instead of adding to it.
    keywords.Reset();
    for (const std::string& name : names)
        keywords.Enable(GetShaderKeywordIndex(name));
}

// Once a constant buffer has been added, vectors and matrices go into the latest one. Parameters
// outside any buffer must therefore be added before the first AddConstantBuffer, and members right
// after their own buffer.
void ParserSubProgram::AddVectorParameter(int kind, int index, int components, const std::string& name)
{
    auto& list = constantBuffers.empty() ? vectors : constantBuffers.back().vectors;
    list.push_back({name, kind, index, components});
}

void ParserSubProgram::AddMatrixParameter(int index, const std::string& name, int rows)
{
    auto& list = constantBuffers.empty() ? matrices : constantBuffers.back().matrices;
    list.push_back({name, index, rows});
}

void ParserSubProgram::AddTextureParameter(int index, const std::string& name, int dimension, int samplerIndex)
{
    // The sampler index precedes the dimension in the record, unlike in the parameter list; both
    // are ints, so the compiler would not catch a swap.
    textures.push_back({name, index, samplerIndex, dimension});
}

void ParserSubProgram::AddBufferParameter(int index, const std::string& name)
{
    buffers.push_back({name, index});
}

void ParserSubProgram::AddConstantBuffer(const std::string& name, int size)
{
    // The empty braces are the vector and matrix lists that later calls fill.
    constantBuffers.push_back({name, {}, {}, size});
}

void ParserSubProgram::AddConstantBufferBinding(const std::string& name, int index)
{
    // Bindings are matched by name only and do not change which buffer receives the next
    // parameters.
    constantBufferBindings.push_back({name, index});
}

ParserBasePass::~ParserBasePass() = default;
}
