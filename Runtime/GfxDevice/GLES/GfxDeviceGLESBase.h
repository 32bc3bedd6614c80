#pragma once

#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"

#include "Foundation/Math/Matrix4x4.h"

class UniformBuffersGLES30;

// The device's four maps from state description to shared state object.
struct StateObjectMapsGLES;
StateObjectMapsGLES* CreateStateObjectMaps();
void DestroyStateObjectMaps(StateObjectMapsGLES* maps);

// What the ES 2.0 and ES 3.0 devices share. Operations whose GL implementation is not built
// yet do nothing or answer null/false, as the interface allows for what a device lacks.
class GfxDeviceGLESBase : public GfxThreadableDevice
{
public:
    GfxDeviceGLESBase(int renderer, const char* creationMessage);
    ~GfxDeviceGLESBase() override;

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;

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
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    void GetWorldMatrix(Matrix4x4f& outMatrix) const override;
    void GetViewMatrix(Matrix4x4f& outMatrix) const override;
    void GetProjectionMatrix(Matrix4x4f& outMatrix) const override;
    void GetDeviceProjectionMatrix(Matrix4x4f& outMatrix) const override;
    void SetWorldTransformType(int type, bool oddNegativeScale) override;
    void SetFixedFunctionLighting(bool) override {}
    void SetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, float) override {}
    void SetColor(const ColorRGBAf&) override {}
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int outRect[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int outRect[4]) const override;

    TextureCombinersHandle* CreateTextureCombiners(int, const TextureCombinerStage*) override { return nullptr; }
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override { combiners = nullptr; }
    void SetTextureCombiners(TextureCombinersHandle*, const void*) override {}
    void SetTexture(int, int, int, TextureID, int, float) override {}
    void SetTextureParams(TextureID, int, int, int, int, bool, int) override {}
    void SetTextureTransform(int, int, int, bool, const Matrix4x4f&) override {}
    void SetTextureName(TextureID, const char*) override {}

    bool IsShaderActive(int) const override { return false; }
    void DestroySubProgram(void*) override {}
    void SetConstantBufferInfo(int id, int size) override;

    void DisableLights(int) override {}
    void SetLight(int light, const GfxLight& data) override;
    void SetAmbient(const ColorRGBAf&) override {}
    void EnableFog(int fogMode, float fogStart, float fogEnd, float fogDensity, const ColorRGBAf& fogColor) override;
    void DisableFog() override;

    VBO* CreateVBO() override { return nullptr; }
    void DeleteVBO(VBO*) override {}
    DynamicVBO* GetDynamicVBO() override { return m_DynamicVBO; }

    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}

    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, int, uint32_t) override { return nullptr; }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int, uint32_t) override { return nullptr; }
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override { surface = nullptr; }
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override { return index == 0 ? m_ActiveColor : nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
    void SetRenderSurfaceFlags(RenderSurfaceHandle, uint32_t) override {}

    void UploadTexture2D(TextureID, int, const uint8_t*, int, int, int, int, int, uint32_t, int, int, int) override {}
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t) override {}
    void DeleteTexture(TextureID) override {}

    bool PresentsAtFrameEnd() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;

    void ImmediateVertex(float, float, float) override {}
    void ImmediateNormal(float, float, float) override {}
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(int) override {}
    void ImmediateEnd() override {}

    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageBuffer&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGen(int) const override { return false; }
    bool IsNormalRequiredForTexGen(int) const override { return false; }
    bool AnyPositionRequiredForTexGen() const override { return false; }
    bool AnyNormalRequiredForTexGen() const override { return false; }

    void ReloadResources() override;

    void SetTextureCombinersThreadable(TextureCombinersHandle*, const void*, const float (*)[4]) override {}
    void SetShadersThreadable(GpuProgram* const*, const GpuProgramParameters* const*, const uint8_t* const*) override {}
    void CreateShaderParameters(void*, int) override {}

    // The GL state cache and fixed-function state of this device.
    DeviceStateGLES& GetState() { return m_State; }
    const DeviceStateGLES& GetState() const { return m_State; }
    // Null on the ES 2.0 device.
    UniformBuffersGLES30* GetUniformBuffers() { return m_UniformBuffers; }
    // A render-target change waits for the next draw, clear or read on ES 2.0.
    bool IsRenderTargetPending() const { return m_RenderTargetPending; }

protected:
    void BindFramebufferOf(const RenderSurfaceBase* surface);
    void BindPendingRenderTarget();
    // The bound target has a colour buffer: none is bound, it is the back buffer, or a colour surface.
    bool HasColorTarget() const;
    void ApplyFrontFace();

    const bool m_IsES3;
    DeviceStateGLES m_State;
    StateObjectMapsGLES* m_StateObjects = nullptr;
    UniformBuffersGLES30* m_UniformBuffers = nullptr;
    bool m_RenderTargetPending = false;

    RenderSurfaceBase m_BackBufferColorSurface;
    RenderSurfaceBase m_BackBufferDepthSurface;
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    DynamicVBO* m_DynamicVBO = nullptr;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    int m_ReloadFlags = 0;
};
