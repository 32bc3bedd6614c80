/*
 * Turns one GLSL text into a linked program, lists its uniforms as parameters and uploads their
 * values before draws. A program object keeps up to four variants: number 0 is the plain text, 1
 * to 3 are the same text patched for a fog mode and built on request. Each variant has its own
 * shaders, program and cache of uniform values, so a cache is only right while its program is
 * current. Attribute locations are bound before linking and copied from variant 0 to the fog
 * variants, which lets them share one vertex layout. Values arrive as a byte stream whose order
 * must match the parameter lists: plain values, then uniform-block members, then textures.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GLES/GLSLFogPatch.h"
#include "GfxDevice/GLES/ProgramBinaryCache.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Used for log messages only. It is set from outside, so it must be set before a program is
// created for the messages to carry the right name.
std::string g_CurrentShaderName;

bool HasRoomForFogVaryings(const std::string& vertexText) { return GLSLHasRoomForFogVaryings(vertexText.c_str()); }
// The defaults hold until SetShaderFogPatcher replaces them; CreateFogVariant calls both through
// these pointers.
PatchShaderFogFunc g_PatchShaderFog = PatchGLSLFog;
FogVaryingsFitFunc g_FogVaryingsFit = HasRoomForFogVaryings;

// The fixed attribute table: name, GL location, shader input, mesh channel name.
struct AttributeEntry
{
    const char* name;
    int location;
    int input;
    const char* channel;
};
// Texture coordinate n sits at location 3 + n and input 5 + n, the offset of 2 that the tangent
// search relies on. The row with location -1 is never bound. The same locations are hard-coded in
// DrawImmediate.
const AttributeEntry kAttributes[] = {
    {"_glesVertex", 0, 1, "Vertex"}, {"_glesColor", 1, 2, "Color"}, {"_glesNormal", 2, 3, "Normal"},
    {"_gles_unused__", -1, 4, nullptr},
    {"_glesMultiTexCoord0", 3, 5, "TexCoord"}, {"_glesMultiTexCoord1", 4, 6, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, 7, "TexCoord2"}, {"_glesMultiTexCoord3", 6, 8, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, 9, "TexCoord4"}, {"_glesMultiTexCoord5", 8, 10, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, 11, "TexCoord6"}, {"_glesMultiTexCoord7", 10, 12, "TexCoord7"}};

const char* const kTangentAttribute = "_glesTANGENT";

// Names under which the fixed-function light and light-model uniforms are registered.
struct UniformAlias
{
    std::string from;
    std::string to;
};
const std::vector<UniformAlias>& UniformAliases()
{
    // Built once: four lights with four fields each plus the ambient entry, 17 in all.
    // "_glesLightSource[2].diffuse" becomes "orbel_LightColor2". The table never changes
    // afterwards, so the pointers AliasFor returns stay valid.
    static const std::vector<UniformAlias> aliases = [] {
        std::vector<UniformAlias> table;
        static const char* const kFields[4][2] = {
            {".diffuse", "orbel_LightColor"}, {".position", "orbel_LightPosition"},
            {".spotDirection", "orbel_SpotDirection"}, {".atten", "orbel_LightAtten"}};
        for (int j = 0; j < 4; ++j)
            for (const auto& field : kFields)
                table.push_back({"_glesLightSource[" + std::to_string(j) + "]" + field[0], field[1] + std::to_string(j)});
        table.push_back({"_glesLightModel.ambient", "glstate_lightmodel_ambient"});
        return table;
    }();
    return aliases;
}

const char* AliasFor(const char* name)
{
    for (const UniformAlias& alias : UniformAliases())
        if (alias.from == name)
            return alias.to.c_str();
    return nullptr;
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Occurrences do not overlap, since the search moves on by the length of the word. The word must
// not be empty, or the search would not advance.
int CountOccurrences(const std::string& text, const char* word)
{
    int count = 0;
    const size_t length = std::strlen(word);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length))
        ++count;
    return count;
}

// Float to integer by truncation, with values outside the integer range held at its ends.
GLint TruncateToInt(float value)
{
    // Only a NaN differs from itself; it becomes 0.
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2^31. From 2^31 on the cast would be undefined, so
    // everything from here up becomes the maximum.
    if (value >= 2147483520.0f)
        return std::numeric_limits<GLint>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<GLint>::min();
    return static_cast<GLint>(value);
}

template <int N>
bool UniformUnchanged(UniformCache& cache, int location, const float* value)
{
    // A location beyond the cache counts as changed every time and is sent on each call. Negative
    // locations must be filtered out by the caller, as SetUniformN does.
    if (location >= cache.count)
        return false;
    float* entry = cache.values + location * 4;
    // Bytes are compared, not numbers: the NaN pattern a new cache is filled with compares
    // reliably, and 0.0 after -0.0 counts as a change. Each location owns four floats, of which
    // the first N are used.
    if (std::memcmp(entry, value, N * sizeof(float)) == 0)
        return true;
    std::memcpy(entry, value, N * sizeof(float));
    return false;
}

template <int N>
void SetUniformN(UniformCache& cache, bool isInteger, int location, const float* value)
{
    // Location -1 is a uniform the program does not have. glUniform acts on the current program,
    // so the cache passed in has to belong to that program; otherwise a needed upload is skipped.
    if (location < 0 || UniformUnchanged<N>(cache, location, value))
        return;
    if (isInteger)
    {
        // The cache holds the floats as given, so 1.2 followed by 1.4 is sent again although both
        // become 1.
        GLint ints[4];
        for (int i = 0; i < N; ++i)
            ints[i] = TruncateToInt(value[i]);
        switch (N)
        {
            case 1: GLES_CHK(glUniform1iv(location, 1, ints)); break;
            case 2: GLES_CHK(glUniform2iv(location, 1, ints)); break;
            case 3: GLES_CHK(glUniform3iv(location, 1, ints)); break;
            default: GLES_CHK(glUniform4iv(location, 1, ints)); break;
        }
        return;
    }
    switch (N)
    {
        case 1: GLES_CHK(glUniform1fv(location, 1, value)); break;
        case 2: GLES_CHK(glUniform2fv(location, 1, value)); break;
        case 3: GLES_CHK(glUniform3fv(location, 1, value)); break;
        default: GLES_CHK(glUniform4fv(location, 1, value)); break;
    }
}

// Reads one value of a parameter from the stream: a vector is 16 bytes, a matrix a count
// and that many floats (at most 16 are kept; missing ones stay identity).
const uint8_t* ReadStreamValue(const GpuProgramParameters::ValueParameter& param, const uint8_t* stream, float out[16])
{
    if (param.rows == 1)
    {
        // A vector always takes 16 bytes of the stream, even when the parameter uses fewer
        // components.
        std::memcpy(out, stream, 16);
        return stream + 16;
    }
    int32_t count = 0;
    // Copied rather than read through a cast pointer, since the stream need not be aligned for an
    // int.
    std::memcpy(&count, stream, 4);
    stream += 4;
    if (count < 0)
        count = 0;
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(out, kIdentity, sizeof(kIdentity));
    // With a count of 12 the last four floats keep 0, 0, 0, 1 from the identity.
    std::memcpy(out, stream, std::min<int32_t>(count, 16) * sizeof(float));
    // All floats of the count are skipped, including those not kept: a count of 20 stores 16 and
    // moves on 80 bytes. Skipping less would misread every value after this one.
    return stream + count * sizeof(float);
}

// The value of a parameter in the built-in block (by the built-in index of its name); false
// for a name that is not a built-in of the parameter's kind.
bool ReadBuiltinValue(const GpuProgramParameters::ValueParameter& param, const BuiltinShaderValues& builtins, float out[16])
{
    // The top two bits of a name tell the kind of built-in and the lower 30 its index, so the
    // index cannot be negative and needs only the upper check.
    const unsigned bits = static_cast<unsigned>(param.name) & 0xC0000000u;
    const int index = param.name & 0x3FFFFFFF;
    if (param.rows == 1)
    {
        if (bits != kBuiltinVectorNameBit || index >= kBuiltinVectorCount)
            return false;
        std::memcpy(out, builtins.vectors[index], 16);
        return true;
    }
    if (bits != kBuiltinMatrixNameBit || index >= kBuiltinMatrixCount)
        return false;
    std::memcpy(out, builtins.matrices[index], 64);
    return true;
}

void UploadMatrix(const GpuProgramParameters::ValueParameter& param, const float* value)
{
    if (param.rows == 3 && param.columns == 3)
    {
        // Values are kept as 4 x 4 with four floats to a column, so a 3 x 3 takes the first three
        // of each of the first three columns and leaves out elements 3, 7 and 11.
        const float m3[9] = {value[0], value[1], value[2], value[4], value[5], value[6], value[8], value[9], value[10]};
        GLES_CHK(glUniformMatrix3fv(param.index, 1, GL_FALSE, m3));
    }
    else
        GLES_CHK(glUniformMatrix4fv(param.index, 1, GL_FALSE, value));
}

// A value of a uniform-block member written into the block's buffer: vectors as their
// components, matrices as columns of four floats (three of them for a 3 x 3).
void WriteBlockValue(UniformBuffersGLES30& buffers, int bufferIndex, const GpuProgramParameters::ValueParameter& param, const float* value)
{
    if (param.rows == 1)
    {
        buffers.SetData(bufferIndex, param.index, value, param.columns * 4);
        return;
    }
    const int columns = param.columns < 4 ? param.columns : 4;
    const int rows = param.rows < 4 ? param.rows : 4;
    // For block members param.index is a byte offset. Columns lie 16 bytes apart: a 3 x 3 at
    // offset 64 writes 12 bytes each at 64, 80 and 96 and leaves the padding untouched.
    for (int c = 0; c < columns; ++c)
        buffers.SetData(bufferIndex, param.index + c * 16, value + c * 4, rows * 4);
}

// Shapes of the uniform types a parameter list takes.
struct UniformShape
{
    // kNone marks a type the parameter list does not take. Vectors keep rows at 1, the value the
    // upload code uses to tell them from matrices.
    enum Kind { kNone, kVector, kMatrix, kSampler } kind = kNone;
    int type = kShaderParamFloat;
    int rows = 1;
    int columns = 1;
    int dimension = 0;
};

UniformShape ShapeOfUniform(GLenum type)
{
    UniformShape shape;
    auto vector = [&](int paramType, int columns) {
        shape.kind = UniformShape::kVector;
        shape.type = paramType;
        shape.columns = columns;
    };
    auto sampler = [&](int dimension) {
        shape.kind = UniformShape::kSampler;
        shape.dimension = dimension;
    };
    switch (type)
    {
        case GL_FLOAT: vector(kShaderParamFloat, 1); break;
        case GL_FLOAT_VEC2: vector(kShaderParamFloat, 2); break;
        case GL_FLOAT_VEC3: vector(kShaderParamFloat, 3); break;
        case GL_FLOAT_VEC4: vector(kShaderParamFloat, 4); break;
        case GL_INT: vector(kShaderParamInt, 1); break;
        case GL_INT_VEC2: vector(kShaderParamInt, 2); break;
        case GL_INT_VEC3: vector(kShaderParamInt, 3); break;
        case GL_INT_VEC4: vector(kShaderParamInt, 4); break;
        case GL_BOOL: vector(kShaderParamBool, 1); break;
        case GL_BOOL_VEC2: vector(kShaderParamBool, 2); break;
        case GL_BOOL_VEC3: vector(kShaderParamBool, 3); break;
        case GL_BOOL_VEC4: vector(kShaderParamBool, 4); break;
        // Only square matrices of 3 and 4 are taken; the others fall to the default and are left
        // out of the parameters.
        case GL_FLOAT_MAT3: shape.kind = UniformShape::kMatrix; shape.rows = shape.columns = 3; break;
        case GL_FLOAT_MAT4: shape.kind = UniformShape::kMatrix; shape.rows = shape.columns = 4; break;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW: sampler(kTexDim2D); break;
        case GL_SAMPLER_3D: sampler(kTexDim3D); break;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW: sampler(kTexDimCUBE); break;
        default: break;
    }
    return shape;
}

int GetActiveUniformValue(unsigned program, GLuint index, GLenum what)
{
    // The start value remains if the query fails, and the caller treats a negative offset or block
    // index as "not a block member".
    GLint value = -1;
    GLES_CHK(glGetActiveUniformsiv(program, 1, &index, what, &value));
    return value;
}
}

// --- slots

void SetCurrentShaderName(const char* name) { g_CurrentShaderName = name ? name : ""; }
// The pointer holds only until the next SetCurrentShaderName.
const char* GetCurrentShaderName() { return g_CurrentShaderName.c_str(); }

void SetShaderFogPatcher(PatchShaderFogFunc patch, FogVaryingsFitFunc varyingsFit)
{
    // Null brings back the built-in function, so neither pointer becomes null through this call.
    g_PatchShaderFog = patch ? patch : PatchGLSLFog;
    g_FogVaryingsFit = varyingsFit ? varyingsFit : HasRoomForFogVaryings;
}

// --- shared routines

void UniformCache::Free()
{
    ORBEL_FREE(kMemGfxDevice, values);
    values = nullptr;
    // With a count of 0, UniformUnchanged returns before it touches the values, so a freed cache
    // can still be passed to the setters; every value is then simply sent.
    count = 0;
}

void ExtractShaderSection(std::string& section, const char* name, const std::string& text, std::string& remainder)
{
    // Both outputs are written before the text is read, so neither may be the same string as text.
    // Create therefore uses a separate string for each step.
    section.clear();
    remainder = text;
    const std::string opening = std::string("#ifdef ") + name;
    const size_t start = text.find(opening);
    if (start == std::string::npos)
        return;
    const size_t sectionStart = start + opening.size();
    size_t position = sectionStart;
    size_t closing = std::string::npos;
    // Walks to the #endif that matches, counting nested conditionals; "#if" also finds #ifdef and
    // #ifndef. If the text ends first, the section stays empty and the remainder is the whole
    // text.
    for (int depth = 1; depth > 0;)
    {
        const size_t nextEndif = text.find("#endif", position);
        if (nextEndif == std::string::npos)
            return;
        const size_t nextIf = text.find("#if", position);
        // When no further "#if" exists, nextIf is npos, the largest value, so the #endif branch is
        // taken.
        if (nextIf < nextEndif)
        {
            ++depth;
            position = nextIf + 3;
        }
        else
        {
            --depth;
            closing = nextEndif;
            position = nextEndif + 6;
        }
    }
    section = text.substr(sectionStart, closing - sectionStart);
    // Skips the six characters of "#endif" and the line break after it. Lines A, #ifdef VERTEX, V,
    // #endif, B give the section V and the remainder A, B.
    const size_t after = closing + 6 + 1;
    remainder = text.substr(0, start) + (after < text.size() ? text.substr(after) : std::string());
}

std::string AddDefaultPrecision(const std::string& fragmentText, bool highp)
{
    // GLSL ES has no default float precision in fragment shaders. The statement goes after leading
    // blank space and directives, because #version must stay first and #extension must precede
    // other code. The scan stops at the first other character, a comment included.
    size_t at = 0;
    while (at < fragmentText.size())
    {
        const char c = fragmentText[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            ++at;
        else if (c == '#')
        {
            while (at < fragmentText.size() && fragmentText[at] != '\n' && fragmentText[at] != '\r')
                ++at;
        }
        else
            break;
    }
    std::string result = fragmentText;
    result.insert(at, highp ? "precision highp float;\n" : "precision mediump float;\n");
    return result;
}

void PrintGLSLLog(unsigned object, int kind, const char* source)
{
    GLchar log[4096];
    GLsizei length = 0;
    if (kind == kGLSLLogProgram)
        GLES_CHK(glGetProgramInfoLog(object, sizeof(log), &length, log));
    else
        GLES_CHK(glGetShaderInfoLog(object, sizeof(log), &length, log));
    if (length <= 0)
        return;
    // An array of 4096 leaves room for 4095 characters and the terminator, so the index is held to
    // that.
    log[std::min<GLsizei>(length, sizeof(log) - 1)] = '\0';
    // A link error has no single source text, so LinkProgramGLES passes null and only the log is
    // printed.
    if (source)
    {
        ErrorStringMsg("-------- %s\n", GetCurrentShaderName());
        ErrorStringMsg("-------- failed compiling %s:\n", kind == kGLSLLogVertex ? "vertex program" : "fragment shader");
        ConsolePrintLongText(source, 1023);
    }
    ErrorStringMsg("-------- GLSL error: %s\n\n", log);
}

bool CompileShaderGLES(unsigned shader, int kind, const std::string& source)
{
    const GLchar* text = source.c_str();
    GLES_CHK(glShaderSource(shader, 1, &text, nullptr));
    GLES_CHK(glCompileShader(shader));
    GLint compiled = GL_FALSE;
    GLES_CHK(glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled));
    // The failed shader object is not deleted here; its id is already stored in the program
    // object, whose DeleteVariant frees it.
    if (compiled != GL_TRUE)
    {
        PrintGLSLLog(shader, kind, source.c_str());
        return false;
    }
    return true;
}

// Attribute locations take effect only at a link, so they must have been bound to the program
// before this call.
bool LinkProgramGLES(unsigned program, unsigned vertexShader, unsigned fragmentShader)
{
    GLES_CHK(glAttachShader(program, vertexShader));
    GLES_CHK(glAttachShader(program, fragmentShader));
    GLES_CHK(glLinkProgram(program));
    GLint linked = GL_FALSE;
    GLES_CHK(glGetProgramiv(program, GL_LINK_STATUS, &linked));
    if (linked != GL_TRUE)
    {
        PrintGLSLLog(program, kGLSLLogProgram, nullptr);
        return false;
    }
    return true;
}

// Binds a location for each table attribute whose name occurs in the vertex text and records which
// mesh channel feeds it. The binding may be null, in which case only GL is told. False means the
// device has too few attributes.
bool BindAttributesFromSource(const std::string& vertexText, VertexChannelBinding* binding, unsigned program)
{
    uint32_t usedLocations = 0;
    for (const AttributeEntry& attribute : kAttributes)
    {
        if (!Contains(vertexText, attribute.name) || attribute.location < 0)
            continue;
        if (attribute.location >= gGraphicsCaps.maxVertexAttribs)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        GLES_CHK(glBindAttribLocation(program, attribute.location, attribute.name));
        // Remembered so that the tangent search below passes over locations already taken, which
        // it needs when there is no binding to ask.
        usedLocations |= 1u << attribute.location;
        const int channel = attribute.channel ? ChannelIndexFromName(attribute.channel) : -1;
        if (binding && channel >= 0)
            binding->Bind(channel, attribute.input);
    }

    // A single mention, such as a declaration that nothing uses, gets no input.
    if (CountOccurrences(vertexText, "TANGENT") < 2)
        return true;
    // Tangents take the first free input from 7 on, at location input - 2, skipping
    // locations the text's texture coordinates already hold.
    for (int input = 7; input <= 11; ++input)
    {
        const int location = input - 2;
        if (binding && binding->sourceForTarget[input] != VertexChannelBinding::kNone)
            continue;
        if (usedLocations & (1u << location))
            continue;
        // Locations only grow from here, so no later input could fit either.
        if (location >= gGraphicsCaps.maxVertexAttribs)
            break;
        if (binding)
            binding->Bind(kShaderChannelTangent, input);
        GLES_CHK(glBindAttribLocation(program, location, kTangentAttribute));
        return true;
    }
    ErrorString("Shader uses too many vertex attributes for this platform");
    return false;
}

void BindFixedAttributeLocations(unsigned program)
{
    // Binds every table name without looking at a source text; GL ignores names the program does
    // not use.
    for (const AttributeEntry& attribute : kAttributes)
        if (attribute.location >= 0 && attribute.location < gGraphicsCaps.maxVertexAttribs)
            GLES_CHK(glBindAttribLocation(program, attribute.location, attribute.name));
}

// fromProgram must be linked already, and toProgram must be linked after this call for the
// locations to count.
void CopyAttributeLocations(unsigned toProgram, unsigned fromProgram)
{
    GLint count = 0;
    GLES_CHK(glGetProgramiv(fromProgram, GL_ACTIVE_ATTRIBUTES, &count));
    for (GLint i = 0; i < count; ++i)
    {
        GLchar name[257];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        GLES_CHK(glGetActiveAttrib(fromProgram, i, 256, &length, &size, &type, name));
        name[std::min<GLsizei>(length, 256)] = '\0';
        GLint location = -1;
        GLES_CHK(location = glGetAttribLocation(fromProgram, name));
        // Built-in inputs such as gl_VertexID are listed as active but have no location to bind.
        if (location != -1)
            GLES_CHK(glBindAttribLocation(toProgram, location, name));
    }
}

// Lists the active uniforms of a linked program in params. The program must also be the current
// one, because sampler units are set with glUniform1i on the way. False means too many uniform
// blocks; other uniforms that cannot be used are just left out.
bool FillParametersFromProgram(unsigned program, GpuProgramParameters& params, PropertyUsage* usage, bool assignTextureUnits)
{
    const bool blocks = gGraphicsCaps.hasGLSL300;
    if (blocks)
    {
        GLint blockCount = 0;
        GLES_CHK(glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount));
        if (blockCount > UniformBuffersGLES30::kMaxBindings)
        {
            ErrorStringMsg("GLSL: programs with more than %d uniform blocks not supported", int(UniformBuffersGLES30::kMaxBindings));
            return false;
        }
        params.ClearUniformBlocks();
        for (GLint i = 0; i < blockCount; ++i)
        {
            GLchar name[1025];
            GLsizei length = 0;
            GLES_CHK(glGetActiveUniformBlockName(program, i, 1024, &length, name));
            name[std::min<GLsizei>(length, 1024)] = '\0';
            GLint size = 0;
            GLES_CHK(glGetActiveUniformBlockiv(program, i, GL_UNIFORM_BLOCK_DATA_SIZE, &size));
            params.AddUniformBlock(name, size, i);
            // Block i gets binding point i, which is also the index stored with the block and
            // later passed to SetBinding.
            GLES_CHK(glUniformBlockBinding(program, i, i));
        }
    }

    GLint uniformCount = 0;
    GLES_CHK(glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount));
    for (GLint i = 0; i < uniformCount; ++i)
    {
        GLchar rawName[1025];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        GLES_CHK(glGetActiveUniform(program, i, 1024, &length, &size, &type, rawName));
        rawName[std::min<GLsizei>(length, 1024)] = '\0';
        // The fog uniforms are no parameters: CreateFogVariant looks up their locations and Apply
        // fills them from the device's fog settings.
        if (std::strcmp(rawName, "_orbel_FogParams") == 0 || std::strcmp(rawName, "_orbel_FogColor") == 0)
            continue;
        const char* alias = AliasFor(rawName);
        if (std::strncmp(rawName, "gl_", 3) == 0)
            continue;
        const UniformShape shape = ShapeOfUniform(type);
        if (shape.kind == UniformShape::kNone || (shape.kind == UniformShape::kSampler && !assignTextureUnits))
            continue;

        GLint location = -1;
        GLES_CHK(location = glGetUniformLocation(program, rawName));
        int block = -1;
        int arrayStride = 0;
        // A member of a uniform block has no location. Its byte offset takes that place, and a
        // block index of 0 or more tells later code how to read the number.
        if (location == -1)
        {
            if (!blocks || shape.kind == UniformShape::kSampler)
                continue;
            location = GetActiveUniformValue(program, i, GL_UNIFORM_OFFSET);
            block = GetActiveUniformValue(program, i, GL_UNIFORM_BLOCK_INDEX);
            arrayStride = GetActiveUniformValue(program, i, GL_UNIFORM_ARRAY_STRIDE);
            if (block < 0 || location < 0)
                continue;
        }

        std::string rawBase = rawName;
        std::string name = alias ? alias : rawName;
        bool endsWithZeroIndex = false;
        const bool isArray = IsGLSLArrayUniformName(rawName, static_cast<int>(rawBase.size()), size, endsWithZeroIndex);
        int elements = 1;
        if (isArray)
        {
            if (endsWithZeroIndex)
            {
                // Removes the "[0]" of an array from the raw name, and from the registered name
                // unless an alias without it was used.
                rawBase.resize(rawBase.size() - 3);
                if (EndsWith(name, "[0]"))
                    name.resize(name.size() - 3);
            }
            elements = size < 1 ? 1 : size;
            if (elements > 99)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                elements = 99;
            }
        }

        // Each array element becomes a parameter of its own with its index added: an array
        // _Weights of size 3 registers _Weights0, _Weights1 and _Weights2.
        for (int k = 0; k < elements; ++k)
        {
            const std::string elementName = isArray ? name + std::to_string(k) : name;
            int elementLocation = location;
            if (k > 0)
            {
                if (block >= 0)
                    elementLocation = location + k * arrayStride;
                else
                {
                    const std::string elementRaw = rawBase + "[" + std::to_string(k) + "]";
                    GLES_CHK(elementLocation = glGetUniformLocation(program, elementRaw.c_str()));
                }
                // An element the linker dropped has no location; the remaining ones are still
                // tried.
                if (elementLocation < 0)
                    continue;
            }
            switch (shape.kind)
            {
                case UniformShape::kVector:
                    params.AddVectorParam(elementLocation, shape.type, shape.columns, elementName.c_str(), block, usage);
                    break;
                case UniformShape::kMatrix:
                    params.AddMatrixParam(elementLocation, elementName.c_str(), shape.rows, shape.columns, block, usage);
                    break;
                case UniformShape::kSampler:
                {
                    // Units follow from the number of textures registered so far, so samplers get
                    // 0, 1, 2 in the order GL lists them. The unit is stored in the program once
                    // and does not have to be set at a draw.
                    const int unit = static_cast<int>(params.GetTextureParams().size());
                    GLES_CHK(glUniform1i(elementLocation, unit));
                    params.AddTextureParam(unit, -1, elementName.c_str(), shape.dimension, usage);
                    break;
                }
                default:
                    break;
            }
        }
    }
    return true;
}

void ReportUniformBlocks(const GpuProgramParameters& params)
{
    GfxDevice* device = GetRealGfxDeviceUnchecked();
    if (!device)
        return;
    for (const GpuProgramParameters::UniformBlock& block : params.GetUniformBlocks())
        device->SetConstantBufferInfo(block.name, block.size);
}

void SizeUniformCache(UniformCache& cache, const GpuProgramParameters& params, int extraLocation1, int extraLocation2)
{
    // The extra locations are the two fog uniforms, or -1 where there are none. The cache must
    // reach the highest location that should be remembered.
    int largest = std::max(extraLocation1, extraLocation2);
    const BuiltinVectorBinding& scale = params.GetBuiltinBindings().vector;
    if (scale.block < 0)
        largest = std::max(largest, scale.location);
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        if (param.rows == 1 && param.arraySize == 1)
            largest = std::max(largest, param.index);
    cache.Free();
    // Four floats for each location from 0 to the largest: with 5 as the largest, 6 entries or 96
    // bytes. If all are -1 the count is 0 and nothing is allocated.
    cache.count = largest + 1;
    if (cache.count <= 0)
    {
        cache.count = 0;
        return;
    }
    cache.values = static_cast<float*>(ORBEL_MALLOC(kMemGfxDevice, cache.count * 16));
    // All bits set is a NaN in each float, which no ordinary value equals, so the first upload of
    // every uniform goes through.
    std::memset(cache.values, 0xFF, cache.count * 16);
}

// Uploads to the current program, either from the stream or, when that is null, from the built-in
// values. Returns the position after the block members, where the texture entries begin, or null
// when there was no stream.
const uint8_t* UploadUniformValues(UniformCache& cache, const GpuProgramParameters& params, const BuiltinShaderValues& builtins,
                                   const uint8_t* valueStream, UniformBuffersGLES30* uniformBuffers)
{
    float value[16];
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        if (valueStream)
            valueStream = ReadStreamValue(param, valueStream, value);
        else if (!ReadBuiltinValue(param, builtins, value))
            continue;
        if (param.rows == 1)
            SetUniformByComponents(cache, param.type != kShaderParamFloat, param.index, value, param.columns);
        else
            UploadMatrix(param, value);
    }
    if (!valueStream)
        return nullptr;
    // Uniform-block members follow the main list in the stream.
    for (const GpuProgramParameters::UniformBlock& block : params.GetUniformBlocks())
    {
        const int bufferIndex = uniformBuffers ? uniformBuffers->SetBinding(block.name, block.bindIndex, block.size) : -1;
        for (const GpuProgramParameters::ValueParameter& param : block.values)
        {
            // The value is read even when there is no buffer to write to, because the stream must
            // move past it to reach the next member.
            valueStream = ReadStreamValue(param, valueStream, value);
            if (bufferIndex >= 0)
                WriteBlockValue(*uniformBuffers, bufferIndex, param, value);
        }
    }
    return valueStream;
}

void SetUniform1(UniformCache& cache, bool isInteger, int location, const float* value) { SetUniformN<1>(cache, isInteger, location, value); }
void SetUniform2(UniformCache& cache, bool isInteger, int location, const float* value) { SetUniformN<2>(cache, isInteger, location, value); }
void SetUniform3(UniformCache& cache, bool isInteger, int location, const float* value) { SetUniformN<3>(cache, isInteger, location, value); }
void SetUniform4(UniformCache& cache, bool isInteger, int location, const float* value) { SetUniformN<4>(cache, isInteger, location, value); }

// Chooses the template size at run time. Any count other than 1 to 3 is sent as four components.
void SetUniformByComponents(UniformCache& cache, bool isInteger, int location, const float* value, int count)
{
    switch (count)
    {
        case 1: SetUniform1(cache, isInteger, location, value); break;
        case 2: SetUniform2(cache, isInteger, location, value); break;
        case 3: SetUniform3(cache, isInteger, location, value); break;
        default: SetUniform4(cache, isInteger, location, value); break;
    }
}

void SetUniformMatrix4(int location, const float* matrix)
{
    // Not cached: a matrix is sent on every call.
    GLES_CHK(glUniformMatrix4fv(location, 1, GL_FALSE, matrix));
}

// Components 0 and 1 scale with the density in every mode; 2 and 3 are filled for mode 1 only, as
// slope and offset of a line over distance. Start 10 and end 30 give -0.05 and 1.5, so distance 10
// yields 1 and distance 30 yields 0.
void CalculateFogParams(int fogMode, float start, float end, float density, float out[4])
{
    out[0] = density * 1.2011224f;
    out[1] = density * 1.4426950f;
    out[2] = 0.0f;
    out[3] = 0.0f;
    const float range = end - start;
    // A range close to zero would make the division blow up, so both linear values then stay 0. A
    // start beyond the end is accepted.
    if (fogMode == 1 && std::fabs(range) > 0.0001f)
    {
        out[2] = -1.0f / range;
        out[3] = end / range;
    }
}

// --- the program object

GlslGpuProgramGLES::GlslGpuProgramGLES(const char* text, GpuProgramCreateOutput& output)
{
    implType = 6;
    Create(text, output);
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    for (int variant = 0; variant < 4; ++variant)
        DeleteVariant(variant);
}

void GlslGpuProgramGLES::DeleteVariant(int variant)
{
    if (m_VertexShaders[variant])
        GLES_CHK(glDeleteShader(m_VertexShaders[variant]));
    if (m_FragmentShaders[variant])
        GLES_CHK(glDeleteShader(m_FragmentShaders[variant]));
    // Ids are set to 0 afterwards, so deleting the same variant twice does not free anything
    // twice, and the variant reads as not built.
    DeleteProgramCurrent(programs[variant]);
    m_VertexShaders[variant] = m_FragmentShaders[variant] = programs[variant] = 0;
    m_UniformCaches[variant].Free();
}

void GlslGpuProgramGLES::Create(const char* text, GpuProgramCreateOutput& output)
{
    output.perFogModeParams = true;
    // An empty text makes an object without a program; Apply then returns 0 without touching GL.
    if (!text || !*text)
        return;
    // Held true until the last line, so every early return below leaves the program marked as
    // unsupported.
    notSupported = true;
    ORBEL_DELETE(output.channelBinding, kMemShader);
    output.channelBinding = ORBEL_NEW(VertexChannelBinding, kMemShader)();

    GLuint program = 0;
    GLES_CHK(program = glCreateProgram());
    // Stored before compiling, so that DeleteVariant(0) can free the program if that fails.
    programs[0] = program;
    const std::string source(text);
    std::string vertexSection, fragmentSection, remainder, common;
    // The fragment section is cut from what the vertex cut left over, so "common" is the text
    // outside both sections. It goes in front of each stage.
    ExtractShaderSection(vertexSection, "VERTEX", source, remainder);
    ExtractShaderSection(fragmentSection, "FRAGMENT", remainder, common);
    const std::string vertexText = common + vertexSection;
    const std::string fragment = common + fragmentSection;
    if (!CompileAndLinkGLSL(program, 0, vertexText, fragment, output.channelBinding))
    {
        ConsolePrintf("Warning: Creation of shader '%s' failed.\n", GetCurrentShaderName());
        DeleteVariant(0);
        return;
    }
    // Kept as the source for the fog variants, and only after a successful build: an empty
    // fragment text makes CreateFogVariant return 0.
    m_VertexText = vertexText;
    fragmentText = fragment;

    ORBEL_DELETE(output.params, kMemShader);
    output.params = ORBEL_NEW(GpuProgramParameters, kMemShader)();
    GpuProgramParameters& params = *output.params;
    // FillParametersFromProgram assigns sampler units, which needs this program to be current.
    UseProgramCurrent(program);
    if (!FillParametersFromProgram(program, params, output.propertyUsage, true))
        return;
    params.Prepare();
    ReportUniformBlocks(params);
    SizeUniformCache(m_UniformCaches[0], params, -1, -1);
    // The program stays built but is marked as unsupported, since its samplers were given units
    // the device does not have.
    if (static_cast<int>(params.GetTextureParams().size()) > gGraphicsCaps.maxTexImageUnits)
    {
        ConsolePrintf("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n", GetCurrentShaderName());
        return;
    }
    notSupported = false;
}

// Builds one variant: attribute locations first, then the binary cache, then a compile and link.
// On failure the caller has to clean up with DeleteVariant.
bool GlslGpuProgramGLES::CompileAndLinkGLSL(unsigned program, int variant, const std::string& vertexText, const std::string& fragmentText,
                                            VertexChannelBinding* binding)
{
    if (gGraphicsCaps.maxVertexTextureUnits == 0 && (Contains(vertexText, "texture2D") || Contains(vertexText, "tex2D")))
    {
        ErrorStringMsg("GLES20: %s:\n", GetCurrentShaderName());
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    // Attribute locations hold for a binary from the cache as for a fresh link.
    if (variant == 0)
    {
        if (!BindAttributesFromSource(vertexText, binding, program))
            return false;
    }
    else
        CopyAttributeLocations(program, programs[0]);
    // A cache hit leaves both shader ids of the variant at 0. The cache is given the texts without
    // the added precision line, and SaveProgramBinary below must be given the same ones to match.
    if (gGraphicsCaps.hasBinaryShaders && LoadProgramBinary(program, vertexText, fragmentText))
        return true;

    GLuint vertexShader = 0, fragmentShader = 0;
    GLES_CHK(vertexShader = glCreateShader(GL_VERTEX_SHADER));
    // Stored as soon as it exists, so that DeleteVariant also frees it when a later step fails.
    m_VertexShaders[variant] = vertexShader;
    const bool vertexCompiled = CompileShaderGLES(vertexShader, kGLSLLogVertex, vertexText);
    GLES_CHK(fragmentShader = glCreateShader(GL_FRAGMENT_SHADER));
    m_FragmentShaders[variant] = fragmentShader;
    const bool fragmentCompiled = CompileShaderGLES(fragmentShader, kGLSLLogFragment, AddDefaultPrecision(fragmentText, gGraphicsCaps.defaultHighpFloat));
    // Both stages are compiled before either result is tested, so the errors of both reach the log
    // in one go.
    if (!vertexCompiled || !fragmentCompiled || !LinkProgramGLES(program, vertexShader, fragmentShader))
        return false;
    if (gGraphicsCaps.hasBinaryShaders)
        SaveProgramBinary(program, vertexText, fragmentText);
    return true;
}

// Returns the fog mode if its variant is ready, or 0, meaning the plain variant is to be used. A
// variant that already exists is returned without filling params again.
int GlslGpuProgramGLES::CreateFogVariant(int fogMode, GpuProgramParameters& params)
{
    // A mode that failed once is remembered and not tried again, which avoids a compile and an
    // error message on each later request.
    if (fogMode <= 0 || fogMode > 3 || m_FogFailed[fogMode] || fragmentText.empty() || !programs[0])
        return 0;
    if (programs[fogMode])
        return fogMode;

    std::string vertexText = m_VertexText;
    std::string fragment = fragmentText;
    // Whether the vertex text has room for the fog varyings decides which form the patcher is
    // asked for.
    const bool premultiplied = g_FogVaryingsFit && g_FogVaryingsFit(vertexText);
    // The patcher changes the local copies; the stored texts stay unpatched for the other fog
    // modes.
    if (!g_PatchShaderFog || !g_PatchShaderFog(vertexText, fragment, fogMode, premultiplied))
    {
        ConsolePrintf("failed to patch fog code into shader\n");
        m_FogFailed[fogMode] = true;
        return 0;
    }
    GLuint program = 0;
    GLES_CHK(program = glCreateProgram());
    programs[fogMode] = program;
    if (!CompileAndLinkGLSL(program, fogMode, vertexText, fragment, nullptr))
    {
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    UseProgramCurrent(program);
    if (!FillParametersFromProgram(program, params, nullptr, true))
    {
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    ReportUniformBlocks(params);
    // Either location may be -1 when the linker dropped the uniform; Apply tests for that.
    GLES_CHK(m_FogParamsLocations[fogMode] = glGetUniformLocation(program, "_orbel_FogParams"));
    GLES_CHK(m_FogColorLocations[fogMode] = glGetUniformLocation(program, "_orbel_FogColor"));
    params.Prepare();
    // The fog locations are passed in because they are not among the parameters, yet Apply sets
    // them through the cache.
    SizeUniformCache(m_UniformCaches[fogMode], params, m_FogParamsLocations[fogMode], m_FogColorLocations[fogMode]);
    return fogMode;
}

// Makes the right variant current and uploads its values. Returns the variant in use, and params
// and the stream must match that one, since locations differ between the programs.
int GlslGpuProgramGLES::Apply(const GpuProgramParameters& params, const uint8_t* valueStream)
{
    if (!programs[0])
        return 0;
    GfxDevice& device = GetRealGfxDevice();
    int fogMode = device.GetFogMode();
    // An unknown fog mode, or one whose variant has not been built, draws with the plain program.
    if (fogMode < 0 || fogMode > 3 || !programs[fogMode])
        fogMode = 0;
    UseProgramCurrent(programs[fogMode]);
    UniformCache& cache = m_UniformCaches[fogMode];
    // Binding indices are per program: another program's blocks must not keep theirs.
    DeviceStateGLES* state = GetCurrentGLESState();
    UniformBuffersGLES30* uniformBuffers = state ? state->uniformBuffers : nullptr;
    if (uniformBuffers)
        uniformBuffers->ResetBindings();
    const uint8_t* stream = UploadUniformValues(cache, params, device.GetBuiltinValues(), valueStream, uniformBuffers);
    if (stream)
    {
        // The stream now stands at the texture entries, one of fixed size for each texture
        // parameter in list order.
        for (const GpuProgramParameters::TextureParameter& texture : params.GetTextureParams())
        {
            ApplyTextureParameter(texture.unit, texture.samplerIndex, stream);
            stream += kGpuProgramTextureEntrySize;
        }
    }
    if (fogMode > 0)
    {
        float fogParams[4];
        // The fog values come from the device at every call; the cache drops the upload when they
        // have not changed.
        CalculateFogParams(fogMode, device.GetFogStart(), device.GetFogEnd(), device.GetFogDensity(), fogParams);
        if (m_FogColorLocations[fogMode] >= 0)
            SetUniform4(cache, false, m_FogColorLocations[fogMode], device.GetFogColor());
        if (m_FogParamsLocations[fogMode] >= 0)
            SetUniform4(cache, false, m_FogParamsLocations[fogMode], fogParams);
    }
    return fogMode;
}

GpuProgram* CreateGlslGpuProgramGLES(const char* text, GpuProgramCreateOutput& output)
{
    // An object comes back even when compiling failed; its notSupported flag tells the caller.
    return ORBEL_NEW(GlslGpuProgramGLES, kMemShader)(text, output);
}
