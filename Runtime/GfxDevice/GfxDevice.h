#pragma once

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <vector>

// The one interface through which the engine draws. Exactly one device exists per process;
// drawing code reaches it through GetGfxDevice. Operations a device lacks log a message or
// do nothing; nothing here throws.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // --- state cache and GL used outside the device
    // Forgets the cached GL state (someone else changed it).
    virtual void InvalidateState() = 0;
    // Code that uses GL itself (render plugins, the full-screen movie) runs between these two:
    // before it, the device makes whatever drawing it still owes (a held clear), so that it
    // never lands on what the outside code draws; after it, the device forgets its cached state.
    virtual void BeforeOutsideGL();
    virtual void AfterOutsideGL();
    virtual void SetMaxQueuedFrames(int frames);
    virtual void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) = 0;
    // Clears every plane of the bound target, as Clear; a device may make a clear of its whole
    // back buffer later, at the back buffer's next use (what is drawn or read next is the same).
    virtual void ClearAllPlanes(const ColorRGBAf& color, float depth, int stencil) { Clear(kGfxClearAll, color, depth, stencil); }
    virtual void SetInvertProjectionMatrix(bool enable);

    // --- render states
    // The shared object of a description, made on first use; null (after an error) for a
    // description with a value outside its enumeration.
    virtual DeviceBlendState* CreateBlendState(const BlendStateDesc& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const DepthStateDesc& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const StencilStateDesc& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const RasterStateDesc& state) = 0;
    virtual void RecordSetBlendState(const DeviceBlendState* state, float alphaRef);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetRevertBackfacing(bool enable) = 0;
    virtual void SetWireframe(bool enable) = 0;
    virtual bool GetWireframe() const = 0;

    // --- transforms, fixed-function colour, viewport
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int type);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    // The world matrix the coming draws' object had in the previous frame (orbel_MatrixPrevM).
    // SetWorldMatrix and SetViewMatrix reset it to the new world matrix, so a draw that names
    // none has no motion of its own.
    virtual void SetPreviousWorldMatrix(const Matrix4x4f&) {}
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual void GetWorldMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual void GetViewMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual void GetProjectionMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual void GetDeviceProjectionMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual void SetInverseScale(float scale);
    virtual void SetWorldTransformType(int type, bool oddNegativeScale) = 0;
    // Colour material: 0 off, 1 drives emission, 2 drives ambient and diffuse.
    virtual void SetFixedFunctionLighting(bool enable, bool separateSpecular, int colorMaterial) = 0;
    virtual void RecordSetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess);
    virtual void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess) = 0;
    virtual void RecordSetColor(const ColorRGBAf& color);
    virtual void SetColor(const ColorRGBAf& color) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int outRect[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int outRect[4]) const = 0;

    // --- textures and combiners
    virtual TextureCombinersHandle* CreateTextureCombiners(int count, const TextureCombinerStage* stages) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle* combiners, const Vexil::PropertySheet* properties) = 0;
    virtual void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension, float bias) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap, int colorSpace) = 0;
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const Matrix4x4f& matrix) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;

    // --- programs
    // The per-draw property values of the next draw (a copy of a property block's records and
    // their value words).
    virtual void SetShaderProperties(const ShaderPropertyRecord* records, size_t recordCount, const float* values, size_t valueCount);
    virtual GpuProgram* CreateGpuProgram(const char* text, GpuProgramCreateOutput& output);
    virtual void SetShadersMainThread(void* const* programs, const void* properties);
    virtual bool IsShaderActive(int shaderType) const = 0;
    virtual void DestroySubProgram(void* subProgram) = 0;
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void SetConstantBufferInfo(int id, int size);

    // --- lights and fog
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxLight& data) = 0;
    virtual void SetAmbient(const ColorRGBAf& ambient) = 0;
    virtual void RecordEnableFog(int fogMode, float fogStart, float fogEnd, float fogDensity, const ColorRGBAf& fogColor);
    virtual void EnableFog(int fogMode, float fogStart, float fogEnd, float fogDensity, const ColorRGBAf& fogColor) = 0;
    virtual void DisableFog() = 0;

    // --- buffers
    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO* GetDynamicVBO() = 0;   // null while the device has no streaming buffer
    // Per-geometry cache handles asked for by the renderers: these devices keep none.
    virtual void* GetGeometryCacheHandle() { return nullptr; }
    virtual void ReleaseGeometryCacheHandle(void* handle) { (void)handle; }

    // --- skinning and batching
    // CPU skinning jobs: SkinMesh queues one mesh (its output into stream 0 of the buffer when
    // one is given); EndSkinning waits for all of them.
    virtual void BeginSkinning(int maxSkinCount);
    virtual bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo);
    virtual void EndSkinning();
    // Meshes of one vertex buffer drawn with one merged index list; the mesh calls answer the
    // meshes in the batch so far (a mesh that does not fit is left out, with an error).
    virtual void BeginStaticBatching(const VertexChannelBinding& channels, int topology);
    virtual int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType);
    // Meshes and sprites transformed on the CPU into one chunk of the streaming buffer.
    virtual bool BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int topology);
    virtual int DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte, uint32_t indexCount);
    virtual int DynamicBatchSprite(const Matrix4x4f& matrix, const void* spriteVertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, const ColorRGBA32& color);
    virtual void EndDynamicBatching(int transformType);
    virtual void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls);

    // --- GPU skinning
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertData, const void* skinData, bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const float* poses) = 0;

    // --- render surfaces
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face) = 0;
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face, uint32_t flags);
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    // Hints from the render loops: the bound target is drawn over without a clear; the surface's
    // old contents are not needed any more. Both are empty on the GLES devices.
    virtual void KeepTargetContents() {}
    virtual void DiscardSurface(RenderSurfaceHandle) {}
    virtual void IgnoreNextUnresolveOnCurrentRenderTarget();
    virtual void IgnoreNextUnresolveOnRenderSurface(RenderSurfaceHandle surface);
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface();
    virtual RenderSurfaceHandle GetBackBufferDepthSurface();
    virtual void SetBackBufferColorSurface(RenderSurfaceBase* surface);
    virtual void SetBackBufferDepthSurface(RenderSurfaceBase* surface);
    virtual bool IsRenderTextureSizeSupported(int width, int height);
    virtual void SetRenderSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags) = 0;

    // --- textures
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture);
    virtual TextureID MapExternalTextureID(TextureID texture);
    virtual void RegisterNativeTexture(TextureID texture, void* nativeHandle);
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    virtual void GetTextureSizeMultiple(int& outWidthMultiple, int& outHeightMultiple);
    virtual void UploadTextureSubData3D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int z, int width, int height, int depth, int format);
    // Textures whose storage is committed tile by tile: creation answers the tile size; a tile
    // upload without data releases the tile. Devices without sparse textures do nothing and
    // answer a 0 x 0 tile.
    virtual void CreateSparseTexture(TextureID texture, int width, int height, int format, int mipCount, int colorSpace, int& outTileWidth,
                                     int& outTileHeight);
    virtual void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const uint8_t* data, int dataSize, int rowPitch);

    // --- frames
    virtual bool PresentsAtFrameEnd() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrameForPlayer();
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState();
    virtual void ResetDynamicResources();
    virtual void FinishRendering() = 0;
    virtual int AfterBatching();
    virtual int BeforeBatching();
    virtual void ReleaseBatchedGeometry();
    virtual void OnRenderSurfaceCreated(RenderSurfaceHandle surface);
    virtual void OnRenderSurfaceDestroyed(RenderSurfaceHandle surface);

    // --- immediate mode
    virtual void ImmediateShape(float x, float y, float z, float scale, int shape);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int topology) = 0;
    virtual void ImmediateEnd() = 0;

    // --- readback and per-draw
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageBuffer& image, int left, int bottom, int width, int height, int destX, int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void AfterDrawCall();
    virtual bool IsPositionRequiredForTexGen(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int unit) const = 0;
    virtual bool AnyPositionRequiredForTexGen() const = 0;
    // Whether the pass set up last reads the previous frame's world matrix (orbel_MatrixPrevM).
    virtual bool ProgramReadsPreviousWorldMatrix() const { return false; }
    virtual bool AnyNormalRequiredForTexGen() const = 0;
    virtual void SetActiveContext(void* context);

    // --- statistics
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();
    virtual void SynchronizeStats();

    virtual void ReloadResources() = 0;
    virtual int GetDefaultRTFormat() const;
    virtual int GetDefaultHDRRTFormat() const;
    virtual void* GetNativeGfxDevice();
    virtual void* GetNativeTexturePointer(TextureID texture);
    virtual void* GetNativeRenderBufferPointer(TextureID texture);
    virtual void IssuePluginEvent(int eventID);

    // --- compute, procedural drawing and others
    virtual ComputeBufferID CreateComputeBufferID();
    virtual void FreeComputeBufferID(ComputeBufferID buffer);
    virtual void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size);
    virtual void GetComputeBufferData(ComputeBufferID buffer, void* dest, size_t destSize);
    virtual void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID dest, uint32_t destOffset);
    virtual void SetRandomWriteTargetTexture(int index, TextureID texture);
    virtual void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer);
    virtual void ClearRandomWriteTargets();
    virtual void* CreateComputeProgram(const uint8_t* code, size_t codeSize);
    virtual void DestroyComputeProgram(void*& program);
    virtual void CreateComputeConstantBuffers(unsigned count, const uint32_t* sizes, void** outBuffers);
    virtual void DestroyComputeConstantBuffers(unsigned count, void** buffers);
    virtual void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags);
    virtual void DestroyComputeBuffer(ComputeBufferID buffer);
    virtual void UpdateComputeConstantBuffers(unsigned count, void** buffers, uint32_t dirtyMask, size_t dataSize, const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints);
    virtual void UpdateComputeResources(unsigned texCount, const TextureID* textures, const int* texBindPoints, unsigned samplerCount, const unsigned* samplers, unsigned inBufferCount, const ComputeBufferID* inBuffers, const int* inBufferBindPoints, unsigned outBufferCount, const ComputeBufferID* outBuffers, const TextureID* outTextures, const uint32_t* outBindPoints);
    virtual void DispatchComputeProgram(void* program, unsigned threadsX, unsigned threadsY, unsigned threadsZ);
    virtual void DrawProcedural(int topology, int vertexCount, int instanceCount);
    virtual void DrawProceduralIndirect(int topology, ComputeBufferID buffer, uint32_t argsOffset);
    virtual void SetStereoTarget(int eye);
    virtual void* QueryGpuTime(void* query);
    virtual int SetAntiAliasFlag(bool enable);

    // --- non-virtual shared state access
    bool GetInvertProjectionMatrix() const { return m_InvertProjection; }
    int GetRenderer() const { return m_Renderer; }
    bool IsThreadable() const { return m_IsThreadable; }
    bool UsesOpenGLClipSpace() const { return m_UsesOpenGLClipSpace; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // The render texture bound as the target (the textures module's object), null for the back buffer.
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(void* renderTexture) { m_ActiveRenderTexture = renderTexture; }
    // 0 none, 1 16-bit, 2 24-bit depth with stencil.
    int GetBackBufferDepthFormat() const { return m_BackBufferDepthFormat; }
    int GetMaxQueuedFrames() const { return m_MaxQueuedFrames; }
    BuiltinShaderValues& GetBuiltinValues() { return m_BuiltinValues; }
    const BuiltinShaderValues& GetBuiltinValues() const { return m_BuiltinValues; }
    const GfxDeviceStats& GetFrameStats() const { return m_FrameStats; }
    GfxDeviceStats& GetFrameStats() { return m_FrameStats; }
    const BuiltinShaderBindings& GetBuiltinBindings() const { return m_BuiltinBindings; }
    int GetFogMode() const { return m_FogMode; }
    const float* GetFogColor() const { return m_FogColor; }
    float GetFogStart() const { return m_FogStart; }
    float GetFogEnd() const { return m_FogEnd; }
    float GetFogDensity() const { return m_FogDensity; }

    void SetupLightBuiltins(int index, const GfxLight& light);

    // Every VBO the device created (intrusive list kept by the device).
    void AddVBOToList(VBO* vbo);
    void RemoveVBOFromList(VBO* vbo);
    size_t GetVBOCount() const { return m_VBOList.size(); }
    // After a context loss: every listed VBO rebuilds its GPU buffers, or forgets them.
    void RebuildAllVBOs();
    void ForgetAllVBOBuffers();

protected:
    // Base state reset, run by the device constructors.
    void ResetBaseState();

    BuiltinShaderValues m_BuiltinValues;
    int m_FogMode = -1;
    float m_FogColor[4] = {};
    float m_FogStart = 0.0f, m_FogEnd = 0.0f, m_FogDensity = 0.0f;
    GfxDeviceStats m_FrameStats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsThreadable = false;
    void* m_ActiveRenderTexture = nullptr;
    BuiltinShaderBindings* m_StageBuiltinBindings[kShaderTypeCount];
    BuiltinShaderBindings m_BuiltinBindings;
    std::vector<ShaderPropertyRecord> m_PropertyRecords;
    std::vector<float> m_PropertyValues;
    bool m_InvertProjection = false;
    int m_Renderer = 0;
    bool m_UsesOpenGLClipSpace = false;
    bool m_UsesHalfTexelOffset = false;
    int m_MaxQueuedFrames = 0;
    int m_BackBufferDepthFormat = 0;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    std::vector<VBO*> m_VBOList;
};

// Devices whose shader binding takes already resolved values.
class GfxThreadableDevice : public GfxDevice
{
public:
    virtual void AcquireThreadOwnership();
    virtual bool IsThreadableDevice() const { return true; }
    virtual void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const TexEnvBinding* bindings, const float (*colors)[4]) = 0;
    virtual void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* params, const uint8_t* const* paramsBuffer) = 0;
    // Builds the program's variant for the fog mode into the parameter block of that mode;
    // answers the fog mode made, 0 when none.
    virtual int CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters& params) = 0;
    virtual void ReleaseThreadOwnership();
};

// The app shell's chooser: the device for the current GL context, or null.
typedef GfxDevice* (*CreateGfxDeviceForContextFunc)();
void SetCreateGfxDeviceForContext(CreateGfxDeviceForContextFunc chooser);

// Makes the device through the chooser, stores it and completes the capability record.
bool InitializeGfxDevice();
// Destroys the global device (process end, tests).
void DestroyGfxDevice();

GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDeviceUnchecked();
// The current device's built-in shader values; null while there is no device.
BuiltinShaderValues* GetBuiltinShaderValuesUnchecked();
GfxDevice& GetRealGfxDevice();
GfxDevice* GetRealGfxDeviceUnchecked();
bool IsGfxDeviceCreated();   // defined with the module interface slots
void SetGfxDevice(GfxDevice* device);

// Projection for the GPU: unchanged in GL clip space, else depth mapped from -1..1 to 0..1
// (with the y row negated first when inverted).
void GetGPUProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLClipSpace, bool invert, Matrix4x4f& outMatrix);

// After the GL context was lost or replaced: bit 2 reloads textures, bit 1 shaders, bit 0
// releases render textures. Each step goes through a hook of the owning subsystem.
enum { kReloadRenderTextures = 1, kReloadShaders = 2, kReloadTextures = 4 };
struct GraphicsResourceReloadHooks
{
    void (*reloadAllTextures)(bool unload, bool upload) = nullptr;
    void (*reloadAllShaders)() = nullptr;
    void (*releaseAllRenderTextures)() = nullptr;
};
void SetGraphicsResourceReloadHooks(const GraphicsResourceReloadHooks& hooks);
// The hooks as set (each subsystem fills its own and keeps the others').
const GraphicsResourceReloadHooks& GetGraphicsResourceReloadHooks();
void ReloadGraphicsResources(int flags);

// Render plugins with an event callback, called by IssuePluginEvent in registration order.
typedef void (*RenderPluginEventFunc)(int eventID);
void RegisterRenderPluginEventCallback(RenderPluginEventFunc callback);
void UnregisterRenderPluginEventCallback(RenderPluginEventFunc callback);
void InvokeRenderPluginEvent(int eventID);

// Light record handed to SetLight.
struct GfxLight
{
    float position[3] = {};     // position, or direction of a directional light
    float spotDirection[3] = {};
    float color[4] = {};
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = 0.0f;     // degrees
    int type = 0;               // 1 directional
};
enum { kLightDirectional = 1 };
