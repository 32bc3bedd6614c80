/*
 * Supplies the behaviour a graphics device has where its subclass overrides nothing, together with
 * the global device pointer. InitializeGfxDevice asks the installed chooser for a device and
 * publishes it through SetGfxDevice; DestroyGfxDevice takes it down again. The device object keeps
 * built-in shader values, frame statistics and a list of vertex buffers, while ID counters, the
 * native texture map, plugin callbacks and reload hooks are globals that outlast a single call.
 * Many methods are empty or return a neutral value, so a backend overrides the features it has.
 */
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/VBO.h"
#include "GfxDevice/DeviceBatching.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/ScreenManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/IntPointerHashMap.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace
{
// SetGfxDevice replaces this pointer without deleting the old device; DestroyGfxDevice does the
// deleting.
GfxDevice* g_GfxDevice = nullptr;
CreateGfxDeviceForContextFunc g_DeviceChooser = nullptr;
GraphicsResourceReloadHooks g_ReloadHooks;
std::vector<RenderPluginEventFunc> g_RenderPluginCallbacks;

// The first texture ID handed out is 11.
std::atomic<int> g_TextureIDCounter{10};
std::atomic<int> g_ComputeBufferIDCounter{0};

// Shared by every device; made with the first one, freed when the current device is destroyed.
IntPointerHashMap* g_NativeTextures = nullptr;
std::mutex g_NativeTexturesMutex;

// Does nothing when the map exists, so each device reset and each registration can call it. The
// mutex keeps two callers from making it twice.
void MakeNativeTextureMap()
{
    std::lock_guard<std::mutex> lock(g_NativeTexturesMutex);
    if (g_NativeTextures == nullptr)
        g_NativeTextures = ORBEL_NEW(IntPointerHashMap, kMemGfxDevice)(-1, -2, true, IntPointerHashMap::kMinBuckets, kMemGfxDevice);
}

// Nulls the pointer under the lock, so that the next MakeNativeTextureMap starts a fresh map.
void FreeNativeTextureMap()
{
    std::lock_guard<std::mutex> lock(g_NativeTexturesMutex);
    ORBEL_DELETE(g_NativeTextures, kMemGfxDevice);
    g_NativeTextures = nullptr;
}

double SecondsNow() { return static_cast<double>(TicksToNanoseconds(GetTicks())) * 1e-9; }

// V (column-major) times (x, y, z, w).
void TransformByView(const float* v, const float* p, float w, float out[4])
{
    // Row r of a column-major matrix sits at r, r + 4, r + 8 and r + 12. With w = 0 the
    // translation in the last column drops out, which suits directions; w = 1 keeps it for
    // positions.
    for (int r = 0; r < 4; ++r)
        out[r] = v[r] * p[0] + v[4 + r] * p[1] + v[8 + r] * p[2] + v[12 + r] * w;
}
}

GfxDevice::GfxDevice()
{
    ResetBaseState();
}

GfxDevice::~GfxDevice()
{
    // The list holds plain pointers, so clearing it deletes no VBO.
    m_VBOList.clear();
    m_VBOList.shrink_to_fit();
    m_PropertyRecords.clear();
    m_PropertyValues.clear();
    for (TexEnv& texEnv : m_BuiltinValues.textures)
        texEnv = TexEnv();
    ReleaseBatchingMemory();
}

// Puts statistics and flags back to their start values and points each shader stage at the one
// shared set of built-in bindings. The matrices in m_BuiltinValues are left alone.
void GfxDevice::ResetBaseState()
{
    m_FrameStats = GfxDeviceStats();
    m_SavedStats = GfxDeviceStats();
    m_ActiveRenderTexture = nullptr;
    m_InsideFrame = false;
    m_IsThreadable = false;
    m_InvertProjection = false;
    m_BackBufferDepthFormat = 0;
    for (BuiltinShaderBindings*& stage : m_StageBuiltinBindings)
        stage = &m_BuiltinBindings;
    MakeNativeTextureMap();
}

// Code outside the device may change graphics state behind its back, so state is invalidated on
// both sides of such a call. InvokeRenderPluginEvent wraps each callback in this pair.
void GfxDevice::BeforeOutsideGL() { InvalidateState(); }
void GfxDevice::AfterOutsideGL() { InvalidateState(); }
void GfxDevice::SetMaxQueuedFrames(int frames) { m_MaxQueuedFrames = frames; }

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The flip below negates in place, so running it twice for the same value would undo it. The
    // early return keeps the matrix and the flag in step.
    if (m_InvertProjection == enable)
        return;
    m_InvertProjection = enable;
    m_BuiltinValues.vectors[kShaderVecProjectionParams][0] = enable ? -1.0f : 1.0f;
    float* projection = m_BuiltinValues.matrices[kShaderMatProj];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, float) { ErrorString("GfxDevice does not support recording"); }
void GfxDevice::RecordSetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, float) { ErrorString("GfxDevice does not support recording"); }
void GfxDevice::RecordSetColor(const ColorRGBAf&) { ErrorString("GfxDevice does not support recording"); }
void GfxDevice::RecordEnableFog(int, float, float, float, const ColorRGBAf&) { ErrorString("GfxDevice does not support recording"); }

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int type)
{
    SetWorldMatrix(matrix);
    // The low two bits are the transform type and bit 2 is a separate flag: 6 becomes type 2 with
    // the flag set.
    SetWorldTransformType(type & 3, (type & 4) != 0);
}

void GfxDevice::SetInverseScale(float scale)
{
    float* v = m_BuiltinValues.objectVector;
    v[0] = v[1] = v[2] = 0.0f;
    v[3] = scale;
}

void GfxDevice::SetShaderProperties(const ShaderPropertyRecord* records, size_t recordCount, const float* values, size_t valueCount)
{
    // Both arrays are copied and replace the previous set entirely; nothing is merged. Counts are
    // in elements, not bytes.
    m_PropertyRecords.assign(records, records + recordCount);
    m_PropertyValues.assign(values, values + valueCount);
}

GpuProgram* GfxDevice::CreateGpuProgram(const char* text, GpuProgramCreateOutput& output)
{
    return CreateGpuProgramForRenderer(m_Renderer, text, output);
}

void GfxDevice::SetShadersMainThread(void* const*, const void*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    if (program)
        ORBEL_DELETE(program, kMemShader);
}

void GfxDevice::SetConstantBufferInfo(int, int) {}

void GfxDevice::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls)
{
    // One call stands for one batch, however many draws it joined: 5 merged calls add 1 to batches
    // and 5 to batchedDrawCalls.
    ++m_FrameStats.batches;
    m_FrameStats.batchedDrawCalls += batchedCalls;
    m_FrameStats.batchedTriangles += batchedTris;
    m_FrameStats.batchedVertices += batchedVerts;
}

void GfxDevice::SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face, uint32_t)
{
    // The flags argument is dropped here; a device that can use it has to override this method.
    SetRenderTargets(count, colors, depth, mipLevel, face);
}
void GfxDevice::IgnoreNextUnresolveOnCurrentRenderTarget() {}
void GfxDevice::IgnoreNextUnresolveOnRenderSurface(RenderSurfaceHandle) {}
void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
RenderSurfaceHandle GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurfaceHandle GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }
void GfxDevice::SetBackBufferColorSurface(RenderSurfaceBase* surface) { m_BackBufferColor = surface; }
void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceBase* surface) { m_BackBufferDepth = surface; }

bool GfxDevice::IsRenderTextureSizeSupported(int width, int height)
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

// fetch_add returns the value before the addition, so adding 1 gives each caller a new ID, also
// when several threads ask at once. FreeTextureID is empty, so freed IDs are not handed out again
// here.
TextureID GfxDevice::CreateTextureID() { return g_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
void GfxDevice::FreeTextureID(TextureID) {}
TextureID GfxDevice::MapExternalTextureID(TextureID texture) { return texture; }
void GfxDevice::CreateSparseTexture(TextureID, int, int, int, int, int, int& outTileWidth, int& outTileHeight)
{
    outTileWidth = outTileHeight = 0;
}
void GfxDevice::UploadSparseTextureTile(TextureID, int, int, int, const uint8_t*, int, int) {}
void GfxDevice::RegisterNativeTexture(TextureID texture, void* nativeHandle)
{
    if (texture == -1 || texture == -2)
        return;   // the map's reserved keys
    MakeNativeTextureMap();
    // Room for one more entry is made first, because the insert that follows does not grow the
    // table.
    g_NativeTextures->ResizeDelta(1);
    // An existing entry is kept by the insert, so the handle is stored either way.
    g_NativeTextures->InsertNoResize(texture, nativeHandle, nullptr)->value = nativeHandle;
}
void GfxDevice::GetTextureSizeMultiple(int& outWidthMultiple, int& outHeightMultiple)
{
    outWidthMultiple = 1;
    outHeightMultiple = 1;
}
void GfxDevice::UploadTextureSubData3D(TextureID, const uint8_t*, int, int, int, int, int, int, int, int, int) {}

void GfxDevice::PresentFrameForPlayer() { PresentFrame(); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::ResetDynamicResources() {}
int GfxDevice::AfterBatching() { return 0; }
int GfxDevice::BeforeBatching() { return 0; }
void GfxDevice::ReleaseBatchedGeometry() {}
void GfxDevice::OnRenderSurfaceCreated(RenderSurfaceHandle) {}
void GfxDevice::OnRenderSurfaceDestroyed(RenderSurfaceHandle) {}
namespace
{
// Corner signs of the cube's six faces, four corners each.
const signed char kCubeCorners[24][3] = {
    {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
    {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
    {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},
    {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1},
    {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},
    {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}};

// The sphere is a dodecahedron around it: corner directions and the twelve pentagons.
const float kDodecahedronCorners[20][3] = {
    {0.607f, 0.0f, 0.795f}, {0.188f, 0.577f, 0.795f}, {-0.491f, 0.357f, 0.795f}, {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f}, {0.982f, 0.0f, 0.188f}, {0.795f, 0.577f, -0.188f}, {0.304f, 0.934f, 0.188f},
    {-0.304f, 0.934f, -0.188f}, {-0.795f, 0.577f, 0.188f}, {-0.982f, 0.0f, -0.188f}, {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f}, {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f}};
// Corner indices go round each pentagon in order, which the triangle fan in ImmediateShape depends
// on.
const unsigned char kDodecahedronFaces[12][5] = {
    {0, 1, 2, 3, 4}, {0, 5, 6, 7, 1}, {1, 7, 8, 9, 2}, {2, 9, 10, 11, 3}, {3, 11, 12, 13, 4}, {4, 13, 14, 5, 0},
    {15, 16, 8, 7, 6}, {16, 17, 10, 9, 8}, {17, 18, 12, 11, 10}, {18, 19, 14, 13, 12}, {19, 15, 6, 5, 14}, {15, 19, 18, 17, 16}};
// Circumradius of a dodecahedron whose inscribed sphere has radius 1.
const float kDodecahedronCircumradius = 1.258408f;
}

// Draws shape 0 as a cube and shape 1 as the dodecahedron, both centred on x, y, z. The cube
// reaches scale to each side, so a scale of 0.5 gives an edge of 1. Other values draw nothing and
// log an error.
void GfxDevice::ImmediateShape(float x, float y, float z, float scale, int shape)
{
    if (shape == 0)
    {
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const signed char* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * scale, y + corner[1] * scale, z + corner[2] * scale);
        ImmediateEnd();
    }
    else if (shape == 1)
    {
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        // The corners lie outside the sphere so that the faces touch it: for scale 2 the corners
        // are about 2.517 from the centre and the middles of the faces 2.
        const float radius = scale * kDodecahedronCircumradius;
        auto corner = [&](int n) {
            const float* d = kDodecahedronCorners[n];
            ImmediateVertex(x + radius * d[0], y + radius * d[1], z + radius * d[2]);
        };
        // A pentagon becomes the triangles 0-1-2, 0-2-3 and 0-3-4, so the twelve faces give 36
        // triangles from 108 vertices.
        for (const unsigned char* face : kDodecahedronFaces)
            for (int fan = 1; fan <= 3; ++fan)
            {
                corner(face[0]);
                corner(face[fan]);
                corner(face[fan + 1]);
            }
        ImmediateEnd();
    }
    else
        ErrorString("Unknown ImmediateShape");
}
void GfxDevice::AfterDrawCall() {}
void GfxDevice::SetActiveContext(void*) {}

void GfxDevice::ResetFrameStats() { m_FrameStats.ResetFrameCounters(); }

void GfxDevice::BeginFrameStats()
{
    m_FrameStats.timingActive = true;
    m_FrameStats.frameStartTime = SecondsNow();
}

void GfxDevice::EndFrameStats()
{
    m_FrameStats.timingActive = false;
    // Adds to the frame time instead of setting it, so two begin and end pairs of 4 ms and 6 ms
    // add 10 ms. BeginFrameStats must have run first, as its start time is the base.
    m_FrameStats.frameTime += SecondsNow() - m_FrameStats.frameStartTime;
}

namespace
{
// The frame counters with the frame start time and the frame time.
void CopyDrawStats(const GfxDeviceStats& from, GfxDeviceStats& to)
{
    // Everything is copied, then the fields that describe the screen and the running timing are
    // put back. A counter added to GfxDeviceStats is thus carried along by itself, while a new
    // screen field needs a line here.
    const GfxDeviceStats keep = to;
    to = from;
    to.screenWidth = keep.screenWidth;
    to.screenHeight = keep.screenHeight;
    to.frontBufferBytes = keep.frontBufferBytes;
    to.backBufferBytes = keep.backBufferBytes;
    to.depthBufferBytes = keep.depthBufferBytes;
    to.antiAliasSamples = keep.antiAliasSamples;
    to.screenBytes = keep.screenBytes;
    to.timingActive = keep.timingActive;
}
}

// There is one saved set, so a second SaveDrawStats overwrites the first and pairs cannot be
// nested.
void GfxDevice::SaveDrawStats() { CopyDrawStats(m_FrameStats, m_SavedStats); }
void GfxDevice::RestoreDrawStats() { CopyDrawStats(m_SavedStats, m_FrameStats); }
void GfxDevice::SynchronizeStats() {}

int GfxDevice::GetDefaultRTFormat() const { return 0; }
int GfxDevice::GetDefaultHDRRTFormat() const { return 2; }
void* GfxDevice::GetNativeGfxDevice() { return nullptr; }
void* GfxDevice::GetNativeTexturePointer(TextureID) { return nullptr; }
void* GfxDevice::GetNativeRenderBufferPointer(TextureID texture)
{
    // Finds what RegisterNativeTexture stored; without a map the result is null.
    return g_NativeTextures != nullptr ? g_NativeTextures->Lookup(texture) : nullptr;
}
void GfxDevice::IssuePluginEvent(int eventID) { InvokeRenderPluginEvent(eventID); }

ComputeBufferID GfxDevice::CreateComputeBufferID() { return g_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int, TextureID) {}
void GfxDevice::SetRandomWriteTargetBuffer(int, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}
void* GfxDevice::CreateComputeProgram(const uint8_t*, size_t) { return nullptr; }
void GfxDevice::DestroyComputeProgram(void*&) {}
void GfxDevice::CreateComputeConstantBuffers(unsigned, const uint32_t*, void**) {}
void GfxDevice::DestroyComputeConstantBuffers(unsigned, void**) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::UpdateComputeConstantBuffers(unsigned, void**, uint32_t, size_t, const uint8_t*, const uint32_t*, const uint32_t*, const int*) {}
void GfxDevice::UpdateComputeResources(unsigned, const TextureID*, const int*, unsigned, const unsigned*, unsigned, const ComputeBufferID*, const int*, unsigned, const ComputeBufferID*, const TextureID*, const uint32_t*) {}
void GfxDevice::DispatchComputeProgram(void*, unsigned, unsigned, unsigned) {}
void GfxDevice::DrawProcedural(int, int, int) {}
void GfxDevice::DrawProceduralIndirect(int, ComputeBufferID, uint32_t) {}
void GfxDevice::SetStereoTarget(int) {}
void* GfxDevice::QueryGpuTime(void*) { return nullptr; }
int GfxDevice::SetAntiAliasFlag(bool) { return 0; }

// Fills the colour, position, spot direction and attenuation vectors of one light slot. Positions
// and directions are turned into view space, so the view matrix has to be set before the lights.
// The index is added to the constants of slot 0, so the caller must keep it within the light
// slots.
void GfxDevice::SetupLightBuiltins(int index, const GfxLight& light)
{
    float (*vectors)[4] = m_BuiltinValues.vectors;
    const float* view = m_BuiltinValues.matrices[kShaderMatView];
    std::memcpy(vectors[kShaderVecLightColor0 + index], light.color, sizeof(float) * 4);

    float* position = vectors[kShaderVecLightPosition0 + index];
    if (light.type == kLightDirectional)
    {
        // For a directional light, light.position holds a direction: w = 0 keeps the view
        // translation out, and the result is then reversed.
        TransformByView(view, light.position, 0.0f, position);
        position[0] = -position[0];
        position[1] = -position[1];
        position[2] = -position[2];
        position[3] = 0.0f;
    }
    else
    {
        TransformByView(view, light.position, 1.0f, position);
        position[3] = 1.0f;
    }

    float* spot = vectors[kShaderVecSpotDirection0 + index];
    float* atten = vectors[kShaderVecLightAtten0 + index];
    const float rangeSquared = light.range * light.range;
    if (light.spotAngle <= 0.0f)
    {
        // Without a cone the cosine limit is -1, the lowest a cosine can be, so no direction lies
        // outside it.
        spot[0] = 0.0f; spot[1] = 0.0f; spot[2] = 1.0f; spot[3] = 0.0f;
        atten[0] = -1.0f; atten[1] = 1.0f;
    }
    else
    {
        TransformByView(view, light.spotDirection, 0.0f, spot);
        spot[0] = -spot[0]; spot[1] = -spot[1]; spot[2] = -spot[2]; spot[3] = 0.0f;
        const float radians = light.spotAngle * 3.14159265358979f / 180.0f;
        // Cosines of the half and the quarter angle. For 60 degrees they are 0.866 and 0.966, so
        // atten[1] becomes 1 / 0.0999, about 10.01: the factor that stretches the span between
        // them to 0..1.
        const float c1 = std::cos(radians * 0.5f);
        const float c2 = std::cos(radians * 0.25f);
        atten[0] = c1;
        // Very small angles can round both cosines to 1; the test avoids a division by zero.
        atten[1] = c2 != c1 ? 1.0f / (c2 - c1) : 1.0f;
    }
    atten[2] = light.quadAtten;
    atten[3] = rangeSquared;
}

// The list keeps a plain pointer, so a VBO has to be removed before it is destroyed, or the
// rebuild and forget loops would call into freed memory.
void GfxDevice::AddVBOToList(VBO* vbo) { m_VBOList.push_back(vbo); }
void GfxDevice::RemoveVBOFromList(VBO* vbo)
{
    // Takes out every entry equal to vbo, so a buffer added twice is gone after one call; an
    // unknown pointer changes nothing.
    m_VBOList.erase(std::remove(m_VBOList.begin(), m_VBOList.end(), vbo), m_VBOList.end());
}

void GfxDevice::RebuildAllVBOs()
{
    // The list must not change during this loop: adding or removing a VBO from inside
    // RebuildGpuBuffers would invalidate the iteration.
    for (VBO* vbo : m_VBOList)
        vbo->RebuildGpuBuffers();
}

void GfxDevice::ForgetAllVBOBuffers()
{
    for (VBO* vbo : m_VBOList)
        vbo->ForgetGpuBuffers();
}

void GfxThreadableDevice::AcquireThreadOwnership() {}
void GfxThreadableDevice::ReleaseThreadOwnership() {}

// --- the global device

void SetCreateGfxDeviceForContext(CreateGfxDeviceForContextFunc chooser) { g_DeviceChooser = chooser; }

// SetGfxDevice runs even for a null result, so after a failure the global pointer and the services
// are cleared. A device already present is replaced, not deleted, so DestroyGfxDevice has to come
// first.
bool InitializeGfxDevice()
{
    GfxDevice* device = g_DeviceChooser ? g_DeviceChooser() : nullptr;
    SetGfxDevice(device);
    if (!device)
        return false;
    UpdateShadowSupport(gGraphicsCaps);
    ComputeLightPrePassSupport(gGraphicsCaps);
    return true;
}

void DestroyGfxDevice()
{
    if (!g_GfxDevice)
        return;
    GfxDevice* device = g_GfxDevice;
    // The global is cleared before the delete, so code reached from the destructor finds no
    // current device through GetGfxDeviceUnchecked. The texture map is freed after the device that
    // used it.
    SetGfxDevice(nullptr);
    ORBEL_DELETE(device, kMemGfxDevice);
    FreeNativeTextureMap();
    ReleaseGraphicsCapsTexts();
}

// Dereferences the global directly, so a device must exist. Callers that cannot be sure use
// GetGfxDeviceUnchecked and handle null.
GfxDevice& GetGfxDevice() { return *g_GfxDevice; }
GfxDevice* GetGfxDeviceUnchecked() { return g_GfxDevice; }
BuiltinShaderValues* GetBuiltinShaderValuesUnchecked() { return g_GfxDevice ? &g_GfxDevice->GetBuiltinValues() : nullptr; }
GfxDevice& GetRealGfxDevice() { return *g_GfxDevice; }
GfxDevice* GetRealGfxDeviceUnchecked() { return g_GfxDevice; }
namespace
{
// What the settings managers below this module ask of the device; installed while one exists.
class GfxDeviceServices : public IGfxDeviceServices
{
public:
    bool IsGfxDeviceCreated() override { return g_GfxDevice != nullptr; }
    bool HasSRGBFormats() override { return gGraphicsCaps.hasSRGBReadWrite; }
    // The screen manager's pending resolution again, each value it lacks taken from the screen as
    // it is, so that the next frame rebuilds the display surface.
    void ReapplyScreenResolution() override
    {
        ScreenManager* screen = GetScreenManagerUnchecked();
        if (screen == nullptr)
            return;
        // A value of -1 means that nothing is pending. With a width of 1280 pending alone on a
        // 1920 x 1080 screen, the new request is 1280 x 1080.
        const int width = screen->GetRequestedWidth() != -1 ? screen->GetRequestedWidth() : screen->GetWidth();
        const int height = screen->GetRequestedHeight() != -1 ? screen->GetRequestedHeight() : screen->GetHeight();
        const bool fullscreen = screen->GetRequestedFullscreen() != -1 ? screen->GetRequestedFullscreen() == 1 : screen->IsFullScreen();
        const int refreshRate =
            screen->GetRequestedRefreshRate() != -1 ? screen->GetRequestedRefreshRate() : screen->GetCurrentResolution().refreshRate;
        // A screen without a size has no surface to rebuild yet.
        if (width < 1 || height < 1)
            return;
        screen->RequestResolution(width, height, fullscreen, refreshRate);
    }
};
GfxDeviceServices g_GfxDeviceServices;
}

// Changes the pointer and the services together, so the managers below lose their services as soon
// as there is no device. Ownership stays with the caller.
void SetGfxDevice(GfxDevice* device)
{
    g_GfxDevice = device;
    SetGfxDeviceServices(device ? &g_GfxDeviceServices : nullptr);
}

// Adapts an OpenGL-style projection to a device whose clip depth runs from 0 to w. For OpenGL clip
// space the matrix is returned as given, and invert then has no effect.
void GetGPUProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLClipSpace, bool invert, Matrix4x4f& outMatrix)
{
    outMatrix = matrix;
    if (usesOpenGLClipSpace)
        return;
    // Rows are elements r, r+4, r+8, r+12 of a column-major matrix.
    if (invert)
        for (int c = 0; c < 4; ++c)
            outMatrix[1 + 4 * c] = -outMatrix[1 + 4 * c];
    // Depth becomes 0.5 z + 0.5 w: a clip depth of -w maps to 0, 0 to half of w, and w stays w.
    for (int c = 0; c < 4; ++c)
        outMatrix[2 + 4 * c] = 0.5f * outMatrix[2 + 4 * c] + 0.5f * outMatrix[3 + 4 * c];
}

void SetGraphicsResourceReloadHooks(const GraphicsResourceReloadHooks& hooks) { g_ReloadHooks = hooks; }
const GraphicsResourceReloadHooks& GetGraphicsResourceReloadHooks() { return g_ReloadHooks; }

void ReloadGraphicsResources(int flags)
{
    // The flags are tested separately, so one call can reload several kinds, and a hook left null
    // is skipped.
    if ((flags & kReloadTextures) && g_ReloadHooks.reloadAllTextures)
        g_ReloadHooks.reloadAllTextures(true, true);
    if ((flags & kReloadShaders) && g_ReloadHooks.reloadAllShaders)
        g_ReloadHooks.reloadAllShaders();
    if ((flags & kReloadRenderTextures) && g_ReloadHooks.releaseAllRenderTextures)
        g_ReloadHooks.releaseAllRenderTextures();
}

// A null callback is ignored. One registered twice runs twice per event, and a single unregister
// removes both entries.
void RegisterRenderPluginEventCallback(RenderPluginEventFunc callback)
{
    if (callback)
        g_RenderPluginCallbacks.push_back(callback);
}

void UnregisterRenderPluginEventCallback(RenderPluginEventFunc callback)
{
    auto& list = g_RenderPluginCallbacks;
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
}

void InvokeRenderPluginEvent(int eventID)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    // Callbacks must not register or unregister others while this loop runs, since that changes
    // the vector being walked.
    for (RenderPluginEventFunc callback : g_RenderPluginCallbacks)
    {
        // Each callback gets its own pair of calls, so state that one plugin leaves behind is
        // invalidated before the next one runs.
        device->BeforeOutsideGL();
        callback(eventID);
        device->AfterOutsideGL();
    }
}
