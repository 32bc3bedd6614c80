#pragma once

#include "GfxDevice/GpuProgram.h"

#include <string>

struct BuiltinShaderValues;
struct DeviceStateGLES;
class UniformBuffersGLES30;

// The last value sent to each uniform location: four floats per location, all bits set
// until the first upload.
struct UniformCache
{
    float* values = nullptr;
    int count = 0;

    void Free();
};

// A GLSL program of the OpenGL ES devices, made from the text of a "!!GLES" or "!!GLES3"
// program. Variant 0 is the text as written; variants 1 to 3 are made on first use from a
// copy of the text with linear, exponential or exponential-squared fog patched in.
class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    GlslGpuProgramGLES(const char* text, GpuProgramCreateOutput& output);
    ~GlslGpuProgramGLES() override;

    // The device applies these programs itself (Apply below).
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}

    // The fog mode when its variant exists or was just built (filling `params` from it),
    // else 0.
    int CreateFogVariant(int fogMode, GpuProgramParameters& params);
    // Binds the variant of the device's fog mode and uploads the draw's values, textures and
    // the fog values. Returns the fog mode used; 0 as well when there is no program.
    int Apply(const GpuProgramParameters& params, const uint8_t* valueStream);

    const std::string& GetVertexText() const { return m_VertexText; }
    const std::string& GetFragmentText() const { return fragmentText; }
    UniformCache& GetUniformCache(int fogMode) { return m_UniformCaches[fogMode]; }
    int GetFogColorLocation(int fogMode) const { return m_FogColorLocations[fogMode]; }
    int GetFogParamsLocation(int fogMode) const { return m_FogParamsLocations[fogMode]; }
    bool HasFogVariantFailed(int fogMode) const { return m_FogFailed[fogMode]; }

private:
    void Create(const char* text, GpuProgramCreateOutput& output);
    bool CompileAndLinkGLSL(unsigned program, int variant, const std::string& vertexText, const std::string& fragmentText, VertexChannelBinding* binding);
    void DeleteVariant(int variant);

    UniformCache m_UniformCaches[4];
    std::string m_VertexText;
    unsigned m_VertexShaders[4] = {};
    unsigned m_FragmentShaders[4] = {};
    int m_FogColorLocations[4] = {-1, -1, -1, -1};
    int m_FogParamsLocations[4] = {-1, -1, -1, -1};
    bool m_FogFailed[4] = {};
};

// --- the routines every GLSL program of the devices uses

// Cuts the section opened by "#ifdef <name>" (and closed by its matching "#endif") out of a
// program text. Without the directive, or without its "#endif", the section is empty and
// the remainder is the whole text.
void ExtractShaderSection(std::string& section, const char* name, const std::string& text, std::string& remainder);

// The fragment text with the default float precision statement inserted after the leading
// white space and "#" lines.
std::string AddDefaultPrecision(const std::string& fragmentText, bool highp);

enum { kGLSLLogVertex = 0, kGLSLLogFragment = 1, kGLSLLogProgram = 2 };
bool CompileShaderGLES(unsigned shader, int kind, const std::string& source);
// Attaches both shaders and links; prints the program log on failure.
bool LinkProgramGLES(unsigned program, unsigned vertexShader, unsigned fragmentShader);
void PrintGLSLLog(unsigned object, int kind, const char* source);

// Binds the attribute names the vertex text uses to their fixed locations and records their
// mesh channels in the binding (which may be null). False after an error.
bool BindAttributesFromSource(const std::string& vertexText, VertexChannelBinding* binding, unsigned program);
void CopyAttributeLocations(unsigned toProgram, unsigned fromProgram);
// Binds every fixed attribute name to its location (generated programs).
void BindFixedAttributeLocations(unsigned program);

// Enumerates the program's uniform blocks and uniforms into `params` (the program must be
// current when texture units are assigned). False when the program has more uniform blocks
// than the device can bind.
bool FillParametersFromProgram(unsigned program, GpuProgramParameters& params, PropertyUsage* usage, bool assignTextureUnits);
// Hands each uniform block of the parameters to the device.
void ReportUniformBlocks(const GpuProgramParameters& params);

void SizeUniformCache(UniformCache& cache, const GpuProgramParameters& params, int extraLocation1, int extraLocation2);
// Uploads the main list's values from the value stream, or with no stream from the built-in
// values; with uniform buffers, the blocks' values from the stream go into them. Returns the
// stream position after every value parameter (null without a stream).
const uint8_t* UploadUniformValues(UniformCache& cache, const GpuProgramParameters& params, const BuiltinShaderValues& builtins,
                                   const uint8_t* valueStream, UniformBuffersGLES30* uniformBuffers);

void SetUniform1(UniformCache& cache, bool isInteger, int location, const float* value);
void SetUniform2(UniformCache& cache, bool isInteger, int location, const float* value);
void SetUniform3(UniformCache& cache, bool isInteger, int location, const float* value);
void SetUniform4(UniformCache& cache, bool isInteger, int location, const float* value);
void SetUniformByComponents(UniformCache& cache, bool isInteger, int location, const float* value, int count);
void SetUniformMatrix4(int location, const float* matrix);

// The fog uniform of the programs: (density x 1.2011224, density x 1.442695, z, w) with, for
// linear fog, z = -1 / (end - start) and w = end / (end - start) (both 0 for a range of at
// most 0.0001), else z = w = 0. The shaders use base-2 exponentials.
void CalculateFogParams(int fogMode, float start, float end, float density, float out[4]);

// --- slots filled by the shader system

// The name of the shader whose programs are being made, for the creation warnings; empty
// while the shader parser has set none.
void SetCurrentShaderName(const char* name);
const char* GetCurrentShaderName();

// The fog patcher of the fog variants: patches linear (1), exponential (2) or exponential
// squared (3) fog into copies of a program's texts, in the premultiplied form when the
// vertex text has room for two more varyings. The GLSL fog patcher by default; null restores it.
typedef bool (*PatchShaderFogFunc)(std::string& vertexText, std::string& fragmentText, int fogMode, bool premultiplied);
typedef bool (*FogVaryingsFitFunc)(const std::string& vertexText);
void SetShaderFogPatcher(PatchShaderFogFunc patch, FogVaryingsFitFunc varyingsFit);
