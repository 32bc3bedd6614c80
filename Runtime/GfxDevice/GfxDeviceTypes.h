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
class VertexChannelBinding;
class VertexData;
struct ColorRGBA32;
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
class GPUSkinningInfo;
struct ShaderPropertyBlock;
class ImageBuffer;
struct TextureCombinerStage;
struct TexEnvBinding;
namespace Vexil { class PropertySheet; }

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

// One property of a per-draw property block: rows x columns x array size value words from
// its offset (a texture's word is its texture ID, and its dimension is not 0).
struct ShaderPropertyRecord
{
    int name;
    uint8_t rows;
    uint8_t columns;
    uint8_t textureDimension;
    int arraySize;
    int offset;
};

enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Primitives drawn from n indices (or vertices) of a topology; 0 for an unknown topology.
int GetPrimitiveCount(int topology, int count);

// The device's statistics of one frame: the frame counters (zeroed by ResetFrameStats), the
// screen parameters and the frame timing.
struct GfxDeviceStats
{
    // --- frame counters
    int renderTargetChanges = 0;
    int vertexUploads = 0;
    int vertexUploadBytes = 0;
    int indexUploads = 0;
    int indexUploadBytes = 0;
    // The primitive and vertex counts are 64-bit: one draw may add up to 2^32 of either, so a
    // frame's sums cannot overflow.
    int drawCalls = 0;
    int64_t triangles = 0;
    int64_t primitives = 0;  // the same count as triangles, every drawing path adds both
    int64_t vertices = 0;
    int batches = 0;
    int batchedDrawCalls = 0;
    int64_t batchedTriangles = 0;
    int64_t batchedVertices = 0;
    uint64_t drawTime = 0;   // ticks in draw calls
    uint64_t batchTime = 0;  // ticks in batch building and drawing
    int shadowCasters = 0;
    uint64_t tickTotal = 0;
    uint64_t clearTime = 0;  // ticks in camera clears
    int renderTextureGrabs = 0;   // copies of the current target into render textures

    // --- resources (kept across frames)
    int64_t renderTextureBytes = 0;   // bytes of the render textures that have surfaces

    // --- screen parameters
    int screenWidth = 64;
    int screenHeight = 64;
    int frontBufferBytes = 4;
    int backBufferBytes = 4;
    int depthBufferBytes = 4;
    int antiAliasSamples = 0;
    int screenBytes = 0;

    // --- frame timing
    double frameStartTime = 0.0;   // seconds
    double frameTime = 0.0;
    bool timingActive = false;

    // One draw: a draw call, its primitives (to both triangle counters), its vertices and ticks.
    void AddDraw(int topology, int indexCount, uint32_t vertexCount, uint64_t ticks);
    // The same with the primitive count already known.
    void AddDrawPrimitives(int primitiveCount, uint32_t vertexCount, uint64_t ticks);
    void ResetFrameCounters();
    // Negative byte and sample values keep the old ones.
    void SetScreenParams(int width, int height, int backBytes, int frontBytes, int depthBytes, int samples);
};

// Record handed to the app shell's present hook: what the frame report copies of the frame's
// statistics.
struct GfxFrameRecord
{
    int drawCalls = 0;
    int64_t triangles = 0;
    int64_t vertices = 0;
    uint64_t drawTime = 0;
    uint64_t batchTime = 0;
    int batchedDrawCalls = 0;
    int64_t batchedTriangles = 0;
    int64_t batchedVertices = 0;
    uint64_t tickTotal = 0;
    uint64_t clearTime = 0;

    static GfxFrameRecord FromStats(const GfxDeviceStats& stats);
};
