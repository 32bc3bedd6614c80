#pragma once

#include "GfxDevice/BuiltinShaderParams.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The shader system's list of errors and warnings; an identical record is kept once.
class ShaderErrors
{
public:
    struct Record
    {
        std::string message;
        std::string messageDetails;
        std::string platform;
        int api = -1;
        int line = -1;
        bool warning = false;
        bool runtime = false;
        bool operator<(const Record& o) const;
    };
    void AddError(const std::string& message, int line, bool warning, bool runtime);
    bool HasErrors() const { return !m_Records.empty(); }
    // Whether a record is an error rather than a warning.
    bool HasErrorRecords() const;
    // Drops the records whose runtime flag is clear (what a new build reports afresh).
    void RemoveNonRuntimeRecords();
    const std::set<Record>& GetRecords() const { return m_Records; }

private:
    std::set<Record> m_Records;
};

// Property names a shader's programs read, with the byte total of their values.
struct PropertyUsage
{
    std::set<int> names;
    int totalBytes = 0;
    void Add(int nameID, int bytes);
};

enum ShaderParamType { kShaderParamFloat = 0, kShaderParamInt = 1, kShaderParamBool = 2 };

namespace Vexil { class PropertySheet; }

// The slots of a value stream whose values came from the global sheet, the built-in values or
// nowhere, so that a caller reusing the stream can write them again: (name, the value or null
// when missing, byte offset of the value in the stream), per kind.
struct GpuProgramValueRefresh
{
    struct Entry
    {
        int name;
        const void* value;
        int offset;
    };
    std::vector<Entry> floats, vectors, matrices, textures, buffers;
};

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int name;
        int index;        // GL location, or byte offset inside a uniform block
        int arraySize;    // always 1
        int type;         // ShaderParamType
        uint8_t rows;
        uint8_t columns;
    };
    struct NameIndexEntry
    {
        int name;
        int16_t block;    // -1 main list
        uint16_t position;
    };
    struct TextureParameter
    {
        int name;
        int unit;
        int samplerIndex;
        int dimension;
    };
    struct BufferParameter
    {
        int name;
        int index;
    };
    struct UniformBlock
    {
        int name;
        std::vector<ValueParameter> values;
        int size;
        int bindIndex;
    };
    enum Status { kStatusNew = 0, kStatusChanged = 1, kStatusPrepared = 2 };

    void AddVectorParam(int location, int type, int columns, const char* name, int block, PropertyUsage* usage);
    void AddMatrixParam(int location, const char* name, int rows, int columns, int block, PropertyUsage* usage);
    void AddTextureParam(int unit, int samplerIndex, const char* name, int dimension, PropertyUsage* usage);
    void AddBufferParam(int index, const char* name, PropertyUsage* usage);
    // Adds an empty uniform block and returns its number.
    int AddUniformBlock(const char* name, int size, int bindIndex);
    void ClearUniformBlocks();

    void Prepare();
    // Writes the value stream of one draw from a property sheet (through the shader system's
    // look-ups), starting at stream; answers the end of what was written. A refresh record,
    // when given, receives the slots not taken from the sheet itself; a texture that could not
    // be found sets missing.
    uint8_t* PrepareValues(const Vexil::PropertySheet* sheet, uint8_t* stream, const uint8_t* streamStart,
                           GpuProgramValueRefresh* refresh, bool* missing);
    const ValueParameter* FindValueParam(int name, int& outBlock);
    const TextureParameter* FindTextureParam(int name, int dimension);

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<UniformBlock>& GetUniformBlocks() const { return m_UniformBlocks; }
    const BuiltinShaderBindings& GetBuiltinBindings() const { return m_BuiltinBindings; }
    int GetValuesSize() const { return m_ValuesSize; }
    int GetStatus() const { return m_Status; }

private:
    std::vector<ValueParameter>& ListFor(int block);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<NameIndexEntry> m_NameIndex;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<UniformBlock> m_UniformBlocks;
    BuiltinShaderBindings m_BuiltinBindings;
    int m_ValuesSize = 0;
    int m_Status = kStatusNew;
};

// Which mesh channel feeds each shader input.
enum ShaderChannel
{
    kShaderChannelVertex = 0, kShaderChannelNormal, kShaderChannelColor,
    kShaderChannelTexCoord0, kShaderChannelTexCoord1, kShaderChannelTangent,
    kShaderChannelCount
};

class VertexChannelBinding
{
public:
    enum { kInputCount = 29, kNone = 255 };
    VertexChannelBinding();
    void Bind(int channel, int input);
    void Unbind(int input);
    bool Equals(const VertexChannelBinding& other) const;

    uint32_t targetMask;
    uint32_t sourceMask;
    uint8_t sourceForTarget[kInputCount];
    bool isDirectlyWired;
};
static_assert(sizeof(VertexChannelBinding) == 40, "binding record is 40 bytes");

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    virtual void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) = 0;
    virtual bool IsSupported() const = 0;
};

class GpuProgramGL : public GpuProgram
{
public:
    bool IsSupported() const override { return !notSupported; }

    int implType = -1;           // -1 unset, 6 GLSL
    bool notSupported = false;
    std::string fragmentText;
    uint32_t programs[4] = {};   // GL program per fog mode
};

// What program creation hands its caller. The output owns what it holds; a caller that keeps
// the parameters or the binding takes the pointer and sets it to null.
struct GpuProgramCreateOutput
{
    ~GpuProgramCreateOutput();
    bool perFogModeParams = false;
    GpuProgramParameters* params = nullptr;
    ShaderErrors* errors = nullptr;           // made on the first error
    VertexChannelBinding* channelBinding = nullptr;
    PropertyUsage* propertyUsage = nullptr;   // set by the caller

    ShaderErrors& Errors();
};

// Bytes of one texture entry of a value stream (a TexEnvBinding).
enum { kGpuProgramTextureEntrySize = 80 };

// Binds one texture entry of a value stream on the device: the texture, and for units 0 to 7
// its texture matrix and tex-gen mode.
void ApplyTextureParameter(int unit, int samplerUnit, const uint8_t* entry);

// Program creation from program text for a renderer kind; null when the text is for another
// API or cannot be read (errors go to the output).
GpuProgram* CreateGpuProgramForRenderer(int renderer, const char* text, GpuProgramCreateOutput& output);
bool IsProgramTextSupportedForRenderer(int renderer, const char* text);
// The same for the current device.
bool IsProgramTextSupported(const char* text);

// The GLSL program maker of the GLES devices (program text after its prefix).
GpuProgram* CreateGlslGpuProgramGLES(const char* text, GpuProgramCreateOutput& output);

int ChannelIndexFromName(const std::string& name);
std::string StringToUpperCopy(const std::string& text);
