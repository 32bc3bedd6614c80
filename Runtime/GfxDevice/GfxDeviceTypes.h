#pragma once

#include <cstdint>

// Small types shared by the device interface and its callers; everything heavier is only
// forward-declared here.

struct Matrix4x4f;
struct ColorRGBAf;
class VBO;
class DynamicVBO;
class GpuProgram;
class GpuProgramParameters;
class ChannelAssigns;
class TextureCombinersHandle;
struct RenderSurfaceBase;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
struct BlendStateDesc;
struct DepthStateDesc;
struct StencilStateDesc;
struct RasterStateDesc;
struct GpuProgramCreateOutput;
struct GfxLight;
struct SkinMeshInfo;
struct GPUSkinningInfo;
struct ShaderPropertyBlock;
class ImageBuffer;
struct TextureCombinerStage;

typedef int TextureID;
typedef int ComputeBufferID;
typedef RenderSurfaceBase* RenderSurfaceHandle;

// Renderer kinds: which GPU program texts a device accepts.
enum GfxDeviceRenderer
{
    kGfxRendererOpenGLES20Mobile = 8,
    kGfxRendererOpenGLES20Desktop = 10,
    kGfxRendererOpenGLES30 = 11,
};

enum GfxClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum TextureDimension
{
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
};

enum ShaderType
{
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderTypeCount = 6,
};

// Live counters of one frame.
struct GfxDeviceStats
{
    int drawCalls = 0;
    int batchedDrawCalls = 0;
    int triangles = 0;
    int batchedTriangles = 0;
    int vertices = 0;
    int batches = 0;
    int setPassCalls = 0;
    int renderTextureChanges = 0;
    double gpuTime = 0.0;

    void Reset() { *this = GfxDeviceStats(); }
};

// Record handed to the app shell's present hook: the frame's statistics.
struct GfxFrameRecord
{
    GfxDeviceStats stats;
};
