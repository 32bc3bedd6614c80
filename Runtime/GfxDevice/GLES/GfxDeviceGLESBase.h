#pragma once

#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"

#include <vector>

class UniformBuffersGLES30;
class GlslGpuProgramGLES;
struct GeneratedProgramCachesGLES;
struct ImmediateModeGLES;
struct TextureIDMapGLES;
GeneratedProgramCachesGLES* CreateGeneratedProgramCaches();
void DestroyGeneratedProgramCaches(GeneratedProgramCachesGLES* caches);

// The device's four maps from state description to shared state object.
struct StateObjectMapsGLES;
struct UniformCache;
StateObjectMapsGLES* CreateStateObjectMaps();
void DestroyStateObjectMaps(StateObjectMapsGLES* maps);

// What the ES 2.0 and ES 3.0 devices share (their differences are few, so one class serves
// both). Operations whose GL implementation is not built yet do nothing or answer
// null/false, as the interface allows for what a device lacks.
class GfxDeviceGLESBase : public GfxThreadableDevice
{
public:
    GfxDeviceGLESBase(int renderer, const char* creationMessage);
    ~GfxDeviceGLESBase() override;

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    void ClearAllPlanes(const ColorRGBAf& color, float depth, int stencil) override;

    DeviceBlendState* CreateBlendState(const BlendStateDesc& state) override;
    DeviceDepthState* CreateDepthState(const DepthStateDesc& state) override;
    DeviceStencilState* CreateStencilState(const StencilStateDesc& state) override;
    DeviceRasterState* CreateRasterState(const RasterStateDesc& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetPreviousWorldMatrix(const Matrix4x4f& matrix) override { m_PreviousWorld = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    void GetWorldMatrix(Matrix4x4f& outMatrix) const override;
    void GetViewMatrix(Matrix4x4f& outMatrix) const override;
    void GetProjectionMatrix(Matrix4x4f& outMatrix) const override;
    void GetDeviceProjectionMatrix(Matrix4x4f& outMatrix) const override;
    void SetWorldTransformType(int type, bool oddNegativeScale) override;
    void SetFixedFunctionLighting(bool enable, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess) override;
    void SetColor(const ColorRGBAf& color) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int outRect[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int outRect[4]) const override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const TextureCombinerStage* stages) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Vexil::PropertySheet* properties) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension, float bias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap, int colorSpace) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const Matrix4x4f& matrix) override;
    void SetTextureName(TextureID, const char*) override {}
    void* GetNativeTexturePointer(TextureID texture) override;

    bool IsShaderActive(int) const override { return m_GlslProgram != nullptr; }
    void DestroySubProgram(void*) override {}
    void SetConstantBufferInfo(int id, int size) override;

    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxLight& data) override;
    void SetAmbient(const ColorRGBAf& ambient) override;
    void EnableFog(int fogMode, float fogStart, float fogEnd, float fogDensity, const ColorRGBAf& fogColor) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    // Made on first use, for the capabilities of that moment.
    DynamicVBO* GetDynamicVBO() override;
    // Deletes the streaming buffer; the next GetDynamicVBO makes a new one.
    void DestroyDynamicVBO();

    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}

    void SetRenderSurfaceFlags(RenderSurfaceHandle, uint32_t) override {}

    // Deletes the ID's GL texture (nothing when it has none); units that held it are reset.
    void DeleteTexture(TextureID texture) override;

    bool PresentsAtFrameEnd() const override { return true; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int topology) override;
    void ImmediateEnd() override;

    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool AnyPositionRequiredForTexGen() const override;
    bool ProgramReadsPreviousWorldMatrix() const override;
    bool AnyNormalRequiredForTexGen() const override;

    // Outside code may draw into or read the back buffer, so a held clear of it is made first;
    // it may leave any GL state behind, so the caches forget everything after it.
    void BeforeOutsideGL() override { IssueHeldBackBufferClear(); }
    void AfterOutsideGL() override { InvalidateState(); }

    void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const TexEnvBinding* bindings, const float (*colors)[4]) override;
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* params, const uint8_t* const* paramsBuffer) override;
    int CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters& params) override;

    // Whether the coming draw has per-vertex colours (the vertex-buffer layer says before each draw).
    void SetVertexColorPresent(bool present) { m_State.vertexColorPresent = present; }
    // Deletes every generated shader and program.
    void PurgeGeneratedPrograms();
    size_t GetGeneratedProgramCount() const;
    size_t GetGeneratedShaderCount() const;
    // Engine texture ID to GL texture name: 0 when the ID has none yet; the get-or-create
    // form makes one.
    unsigned GetGLTextureName(TextureID texture) const;
    unsigned GetOrCreateGLTextureName(TextureID texture);
    // Points the ID at a GL texture someone else owns (0 forgets it); the device never deletes it.
    void SetGLTextureName(TextureID texture, unsigned name);

    // The GL state cache and fixed-function state of this device.
    DeviceStateGLES& GetState() { return m_State; }
    const DeviceStateGLES& GetState() const { return m_State; }
    // Null on the ES 2.0 device.
    UniformBuffersGLES30* GetUniformBuffers() { return m_UniformBuffers; }
    // The built-in matrices and vector the last draw's program reads (null before a draw).
    const BuiltinShaderBindings* GetActiveBuiltinBindings() const { return m_ActiveBuiltinBindings; }
    // A render-target change waits for the next draw, clear or read on ES 2.0.
    bool IsRenderTargetPending() const { return m_RenderTargetPending; }

protected:
    // Binds the render targets set since the last use (ES 2.0 binds lazily).
    void BindPendingRenderTarget()
    {
        if (m_RenderTargetPending)
            BindRequestedTargets();
    }
    virtual void BindRequestedTargets() { m_RenderTargetPending = false; }
    // A clear of every plane of the whole back buffer (the frame's first clears: the device's at
    // the frame's start, the player's before the cameras) is held until the back buffer is next
    // used: drawn into, cleared otherwise, bound again after another target, read, copied,
    // resolved, discarded, presented, its framebuffers or surfaces changed, or GL used by code
    // outside the device. A later whole clear replaces it. The software rasteriser runs a
    // framebuffer's queued work when another one is bound, so a clear made at once and followed
    // by a shadow map's drawing clears every tile of the back buffer one time more than needed
    // (the first camera clears it again); held, it is made when the camera binds the back buffer
    // again and joins that camera's own clear. Whatever reads or draws into the back buffer sees
    // the same contents either way.
    // True when this clear was held instead of made: only a clear of every plane, unscissored.
    // ClearAllPlanes asks first.
    bool HoldsBackBufferClear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
    {
        return clearFlags == kGfxClearAll && m_State.scissorEnabled == 0 && HoldWholeClear(color, depth, stencil);
    }
    // Holds a clear of every plane when the back buffer's own framebuffer is bound.
    bool HoldWholeClear(const ColorRGBAf& color, float depth, int stencil);
    // A clear made or a draw while a target with the back buffer's colour or depth is bound
    // makes a held clear first.
    void IssueHeldClearIfBackBufferBound()
    {
        if (m_HeldClear.held && BoundTargetUsesBackBuffer())
            IssueHeldBackBufferClear();
    }
    // Makes a held clear of the back buffer now, whichever target is bound.
    void IssueHeldBackBufferClear();
    // The devices' part of the held clear. Whether the bound framebuffer is the back buffer's
    // own, which a held clear is then made on (the device remembers it); whether the bound
    // target draws into the back buffer's colour or depth.
    virtual bool HoldOnBoundFramebuffer() { return false; }
    virtual bool BoundTargetUsesBackBuffer() const { return false; }
    // Binds the framebuffer the held clear is made on (with its surfaces as the active ones) and
    // answers whether another was bound; that one is bound again after the clear.
    virtual bool BindHeldClearFramebuffer() { return false; }
    virtual void RebindAfterHeldClear() {}
    // The clear itself (Clear without the holding).
    void ClearNow(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
    // The bound target has a colour buffer: none is bound, it is the back buffer, or a colour surface.
    bool HasColorTarget() const;
    void ApplyFrontFace();
    void UpdateTexGenMasks(int unit);
    // The lazy world-view product.
    const Matrix4x4f& WorldView() const;
    // The generated program of the current fixed-function state, made on first use.
    class FixedFunctionProgramGLES* GetFixedFunctionProgram();
    void UploadBuiltinMatrices(const GpuProgramParameters& params, UniformCache& cache);
    void UploadShaderProperties(UniformCache& cache);
    // Draws the immediate-mode vertices gathered since ImmediateBegin.
    void DrawImmediate();

    const bool m_IsES3;
    DeviceStateGLES m_State;
    StateObjectMapsGLES* m_StateObjects = nullptr;
    UniformBuffersGLES30* m_UniformBuffers = nullptr;
    bool m_RenderTargetPending = false;
    struct HeldClear
    {
        bool held = false;
        ColorRGBAf color;
        float depth = 1.0f;
        int stencil = 0;
    };
    HeldClear m_HeldClear;

    // The colour and depth surfaces drawn into (ES 2.0: the requested ones).
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    DynamicVBO* m_DynamicVBO = nullptr;
    Matrix4x4f m_World;
    Matrix4x4f m_PreviousWorld;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    Matrix4x4f m_ViewProjection;
    mutable Matrix4x4f m_WorldView;
    mutable int m_TransformDirty = 7;   // bits 0, 1 world-view stale; bit 2 projection changed

    // The program of the coming draws: a GLSL program with its parameters and values, or
    // none (the generated fixed-function programs).
    GlslGpuProgramGLES* m_GlslProgram = nullptr;
    const GpuProgramParameters* m_GlslParams = nullptr;
    std::vector<uint8_t> m_GlslValues;
    GeneratedProgramCachesGLES* m_GeneratedPrograms = nullptr;
    ImmediateModeGLES* m_Immediate = nullptr;
    TextureIDMapGLES* m_TextureIDs = nullptr;
    // The built-in binding table of the program of the last draw.
    const BuiltinShaderBindings* m_ActiveBuiltinBindings = nullptr;
    int m_ReloadFlags = 0;
};
