#pragma once

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <cstdint>
#include <string>

struct BuiltinShaderValues;
struct DeviceStateGLES;
class UniformBuffersGLES30;

// The fixed-function state a generated program reproduces, condensed into a key. It starts
// as all 0xFF bytes; the tex-gen modes, unit flags, cube-map mask and flag byte are zeroed
// and filled.
struct FixedFunctionStateGLES
{
    uint32_t colorCombiners[8];   // combiner word per unit (0xFFFFFFFF for unused units)
    uint32_t alphaCombiners[8];
    int32_t texGenModes[8];       // 0 none, 2 object, 4 cube reflection; other modes only mark the matrix
    uint32_t lightTypes;          // 4 bits per light: 0 spot, 1 directional, 2 point; all set when unlit
    uint32_t texUnitFlags;        // bit 2j: unit j uses its matrix; bit 2j+1: unit j is projected
    uint8_t cubeMapUnits;         // bit j: unit j samples a cube map
    uint8_t texUnitCount;
    uint8_t lightCount;
    int8_t fogMode;
    uint8_t alphaTest;            // compare function; 0 no alpha test in the program
    uint8_t flags;                // FixedFunctionFlags
    uint8_t padding[2];
};
static_assert(sizeof(FixedFunctionStateGLES) == 112, "fixed-function key is 112 bytes");

enum FixedFunctionFlags
{
    kFFLighting = 1 << 0,
    kFFSeparateSpecular = 1 << 1,
    kFFAllLightsDirectional = 1 << 2,
    kFFPoints = 1 << 3,
    kFFNoVertexColor = 1 << 4,
    kFFColorMaterialAmbientDiffuse = 1 << 5,
    kFFColorMaterialEmission = 1 << 6,
};

// Combiner word layout (built by the texture-stage set-up of a shader pass).
enum CombinerWordBits
{
    kCombinerSourceB = 0,        // 2 bits: 0 previous, 1 texture, 2 constant colour, 3 vertex colour
    kCombinerOperandB = 2,       // 6 bits: 0 colour, 1 alpha, 2 one minus colour, 3 one minus alpha
    kCombinerOperation = 8,      // 8 bits, two-argument form
    kCombinerSourceC = 8,        // 2 bits, three-argument form
    kCombinerOperandC = 11,      // 2 bits: operand = 2 x value + 1
    kCombinerOperation3 = 13,    // 2 bits: 0 interpolate, 1 multiply-add, 3 multiply-subtract
    kCombinerThreeArgs = 15,
    kCombinerSourceA = 16,
    kCombinerOperandA = 18,
    kCombinerScale = 24,
};

// Fills the key from the device's fixed-function state and the fog mode (-1 counts as off).
void BuildFixedFunctionState(const DeviceStateGLES& state, int fogMode, FixedFunctionStateGLES& key);

// The generated GLSL texts; version 200 writes OpenGL ES 2.0 syntax, 300 or above ES 3.0.
void GenerateFixedFunctionVertexShader(std::string& text, const FixedFunctionStateGLES& key, int glslVersion);
void GenerateFixedFunctionFragmentShader(std::string& text, const FixedFunctionStateGLES& key, int glslVersion);

// A program linked from two generated shaders (which it does not own). The GL program name
// is 0 when linking failed.
class FixedFunctionProgramGLES
{
public:
    FixedFunctionProgramGLES(unsigned vertexShader, unsigned fragmentShader);
    ~FixedFunctionProgramGLES();
    FixedFunctionProgramGLES(const FixedFunctionProgramGLES&) = delete;
    FixedFunctionProgramGLES& operator=(const FixedFunctionProgramGLES&) = delete;

    // Makes the program current and uploads its uniforms from the built-in values.
    void Apply(const BuiltinShaderValues& values, UniformBuffersGLES30* uniformBuffers);

    unsigned GetProgram() const { return m_Program; }
    unsigned GetVertexShader() const { return m_VertexShader; }
    unsigned GetFragmentShader() const { return m_FragmentShader; }
    const GpuProgramParameters& GetParams() const { return m_Params; }
    UniformCache& GetUniformCache() { return m_UniformCache; }

private:
    UniformCache m_UniformCache;
    unsigned m_Program = 0;
    unsigned m_VertexShader = 0;
    unsigned m_FragmentShader = 0;
    GpuProgramParameters m_Params;
};
