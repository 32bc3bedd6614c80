#pragma once

#include "Foundation/Math/Matrix4x4.h"

#include <cstdint>

struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
class UniformBuffersGLES30;

enum
{
    kMaxSupportedTextureUnitsGLES = 16,
    kMaxFixedFunctionLightsGLES = 4,
    kMaxFixedFunctionTextureUnitsGLES = 8,
};

// One texture unit as the fixed-function emulation and the texture binding cache see it.
struct TextureUnitStateGLES
{
    Matrix4x4f matrix;
    float color[4];
    float bias;
    int texture;          // bound GL name, -1 unknown
    int colorCombiner;    // combiner words of the unit's stage, -1 none
    int alphaCombiner;
    int dimension;        // 2 2D, 3 3D, 4 cube; 0 unknown
    int texGen;           // 0 none, 1 sphere, 2 object, 3 eye, 4 cube reflection, 5 cube normal; -1 unknown
    bool identityMatrix;
    bool projected;
    bool needsPosition;
    bool needsNormal;

    TextureUnitStateGLES() { Invalidate(); }
    void Invalidate();
};

// The GL values the device last sent (and the state it keeps for the generated programs).
// The device never reads GL state back: every set compares with these, and InvalidateState
// puts them to values that never equal a real one.
struct DeviceStateGLES
{
    // render state objects in use
    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    int stencilRef = -1;

    int blending = -1;
    int srcBlend = -1, dstBlend = -1, srcBlendAlpha = -1, dstBlendAlpha = -1;
    int blendOp = -1, blendOpAlpha = -1;
    int colorWriteMask = -1;
    uint8_t alphaFunc = 255;
    float alphaRef = -1.0f;
    int cullMode = -1;
    float polygonOffsetFactor = -1000.0f;
    float polygonOffsetUnits = -1000.0f;
    bool oddNegativeScale = false;
    bool revertBackfacing = false;
    int worldTransformType = -1;
    bool vertexColorPresent = true;
    int scissorEnabled = -1;
    int viewport[4] = {};
    int scissor[4] = {};
    // GL depth function sent, 0 while the depth test is off, -1 unknown; depth write flag.
    int depthFunc = -1;
    int depthWrite = -1;

    // program binding
    int program = -1;     // GL program last made current, -1 unknown
    int topology = 0;     // topology of the draw being issued
    UniformBuffersGLES30* uniformBuffers = nullptr;   // the ES 3.0 device's, kept by the reset

    // fixed-function state read by the generated programs (colours -1 while unknown)
    uint8_t lightingEnabled = 0;
    uint8_t separateSpecular = 0;
    uint8_t colorMaterial = 255;   // 0 off, 1 emission, 2 ambient and diffuse
    float ambient[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialAmbient[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialDiffuse[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialSpecular[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialEmission[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialShininess = -1.0f;
    float color[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    int lightCount = 0;
    int lightTypes[kMaxFixedFunctionLightsGLES] = {};
    TextureUnitStateGLES textures[kMaxSupportedTextureUnitsGLES];
    int textureCount = 0;          // units in use
    int activeTextureUnit = -1;
    uint32_t texGenPositionMask = 0;
    uint32_t texGenNormalMask = 0;

    // vertex attribute arrays enabled (bit i: location i), kept by the vertex-buffer layer
    uint32_t enabledAttributes = 0;

    // The reset of InvalidateState; the viewport and scissor rectangles are kept.
    void Invalidate();
};

// The state block of the device that owns the GL context (null while none exists).
DeviceStateGLES* GetCurrentGLESState();
void SetCurrentGLESState(DeviceStateGLES* state);

// Program-binding cache: glUseProgram only when the program differs from the last one.
void UseProgramCached(DeviceStateGLES& state, unsigned program);
// The same through the current device's state block (a plain glUseProgram without one).
void UseProgramCurrent(unsigned program);
// Deletes a program; the binding cache forgets it, as its name may come back for a new one.
void DeleteProgramCurrent(unsigned program);
// Records the topology of the draw being issued (points change the generated programs).
void SetCurrentTopology(DeviceStateGLES& state, int topology);
