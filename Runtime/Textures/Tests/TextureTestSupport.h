/*
 * Turns device calls into data that tests can compare. RecordingGfxDevice appends a
 * RecordedUpload, a RecordedParams or a texture ID to its public lists as calls arrive, and its
 * other overrides answer with null, false or nothing. Tests reach the device through m_Device in
 * the TextureTest fixture: they call ClearRecords, run the code under test, and read the lists.
 * The lists only grow between clears, so a count includes calls made during preparation unless
 * they are cleared first.
 */
#pragma once

// A graphics device for tests of the texture classes: it records the texture calls it gets
// (uploads with a copy of their pixels, deletions, sampler settings) and does nothing else.
// TextureTest installs one as the current device around each test, with the global
// capability record saved and restored so tests can narrow it (what llvmpipe lacks).

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// One record serves 2D, cube and 3D uploads. The upload methods fill it by position, so a field
// added or moved here must be changed in all three lists of values; neighbouring ints would
// otherwise swap without an error.
struct RecordedUpload
{
    TextureID texture;
    int dimension;
    // A copy, because the caller may free or change its buffer after the upload, as a texture does
    // when it is made unreadable.
    std::vector<uint8_t> pixels;
    // For a cube this is the size of one face, while pixels holds all the bytes passed; for 2D and
    // 3D it equals pixels.size().
    int dataSize;
    int width, height, depth;
    int format;
    int mipCount;
    uint32_t flags;
    // Stays 0 for cubes and 3D, whose upload calls have no such argument; the same goes for
    // usageMode.
    int skipMipLevels;
    int usageMode;
    int colorSpace;
};

// The fields follow the argument order of SetTextureParams, which fills them by position.
struct RecordedParams
{
    TextureID texture;
    int dimension, filter, wrap, aniso;
    bool hasMipMap;
    int colorSpace;
};

class RecordingGfxDevice : public GfxDevice
{
public:
    // Call order is kept within a list but not between lists, such as a deletion against an
    // upload.
    std::vector<RecordedUpload> uploads2D, uploadsCube, uploads3D;
    std::vector<TextureID> deleted;
    std::vector<RecordedParams> params;
    // Clears all five lists at once; references taken into their elements are invalid afterwards.
    void ClearRecords()
    {
        uploads2D.clear();
        uploadsCube.clear();
        uploads3D.clear();
        deleted.clear();
        params.clear();
    }

    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap, int colorSpace) override
    {
        params.push_back({texture, dimension, filter, wrap, anisoLevel, hasMipMap, colorSpace});
    }
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format,
                         int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) override
    {
        uploads2D.push_back({texture, dimension, std::vector<uint8_t>(data, data + dataSize), dataSize, width, height, 1, format,
                             mipCount, uploadFlags, skipMipLevels, usageMode, colorSpace});
    }
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount,
                           uint32_t uploadFlags, int colorSpace) override
    {
        // Copies dataSize bytes but records faceDataSize: with faces of 64 bytes and 384 in all,
        // pixels has 384 entries and the dataSize field is 64.
        uploadsCube.push_back({texture, kTexDimCUBE, std::vector<uint8_t>(data, data + dataSize), faceDataSize, size, size, 1, format,
                               mipCount, uploadFlags, 0, 0, colorSpace});
    }
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount,
                         uint32_t uploadFlags) override
    {
        // The closing zeros are skipMipLevels, usageMode and colorSpace, so a colour space of 0
        // here says nothing about the texture.
        uploads3D.push_back({texture, kTexDim3D, std::vector<uint8_t>(data, data + dataSize), dataSize, width, height, depth, format,
                             mipCount, uploadFlags, 0, 0, 0});
    }
    // The earlier upload records of the texture stay, so a test can check both after a reload.
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    // Everything else does nothing.
    void InvalidateState() override {}
    void Clear(uint32_t, const ColorRGBAf&, float, int) override {}
    // The create calls for states hand out null, and the matching set calls ignore what they get,
    // so null states can pass through.
    DeviceBlendState* CreateBlendState(const BlendStateDesc&) override { return nullptr; }
    DeviceDepthState* CreateDepthState(const DepthStateDesc&) override { return nullptr; }
    DeviceStencilState* CreateStencilState(const StencilStateDesc&) override { return nullptr; }
    DeviceRasterState* CreateRasterState(const RasterStateDesc&) override { return nullptr; }
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool) override {}
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f&) override {}
    void SetViewMatrix(const Matrix4x4f&) override {}
    void SetProjectionMatrix(const Matrix4x4f&) override {}
    // The getters with an output argument write nothing: the caller's matrix, viewport or scissor
    // keeps what it held before.
    void GetWorldViewMatrix(Matrix4x4f&) const override {}
    void GetWorldMatrix(Matrix4x4f&) const override {}
    void GetViewMatrix(Matrix4x4f&) const override {}
    void GetProjectionMatrix(Matrix4x4f&) const override {}
    void GetDeviceProjectionMatrix(Matrix4x4f&) const override {}
    void SetWorldTransformType(int, bool) override {}
    void SetFixedFunctionLighting(bool, bool, int) override {}
    void SetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, float) override {}
    void SetColor(const ColorRGBAf&) override {}
    void SetViewport(int, int, int, int) override {}
    void GetViewport(int*) const override {}
    void SetScissorRect(int, int, int, int) override {}
    void DisableScissor() override {}
    bool IsScissorEnabled() const override { return false; }
    void GetScissorRect(int*) const override {}
    TextureCombinersHandle* CreateTextureCombiners(int, const TextureCombinerStage*) override { return nullptr; }
    void DeleteTextureCombiners(TextureCombinersHandle*&) override {}
    void SetTextureCombiners(TextureCombinersHandle*, const Vexil::PropertySheet*) override {}
    void SetTexture(int, int, int, TextureID, int, float) override {}
    void SetTextureTransform(int, int, int, bool, const Matrix4x4f&) override {}
    void SetTextureName(TextureID, const char*) override {}
    bool IsShaderActive(int) const override { return false; }
    void DestroySubProgram(void*) override {}
    void DisableLights(int) override {}
    void SetLight(int, const GfxLight&) override {}
    void SetAmbient(const ColorRGBAf&) override {}
    void EnableFog(int, float, float, float, const ColorRGBAf&) override {}
    void DisableFog() override {}
    VBO* CreateVBO() override { return nullptr; }
    void DeleteVBO(VBO*) override {}
    // Null, so code under test must not draw through it.
    DynamicVBO* GetDynamicVBO() override { return nullptr; }
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, int, uint32_t) override { return nullptr; }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int, uint32_t) override { return nullptr; }
    void DestroyRenderSurface(RenderSurfaceHandle&) override {}
    void SetRenderTargets(int, RenderSurfaceHandle*, RenderSurfaceHandle, int, int) override {}
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return nullptr; }
    void SetRenderSurfaceFlags(RenderSurfaceHandle, uint32_t) override {}
    // Partial updates are not recorded and do not show up in uploads2D.
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int, int) override {}
    bool PresentsAtFrameEnd() const override { return false; }
    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    bool IsValidState() override { return false; }
    void FinishRendering() override {}
    void ImmediateVertex(float, float, float) override {}
    void ImmediateNormal(float, float, float) override {}
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(int) override {}
    void ImmediateEnd() override {}
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    bool ReadbackImage(ImageBuffer&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGen(int) const override { return false; }
    bool IsNormalRequiredForTexGen(int) const override { return false; }
    bool AnyPositionRequiredForTexGen() const override { return false; }
    bool AnyNormalRequiredForTexGen() const override { return false; }
    void ReloadResources() override {}};

// The texture classes registered and started as the player starts them, a recording device
// current, and the capability record of a device with full non-power-of-two support, 3D
// textures and a maximum anisotropy of 16. Tests change gGraphicsCaps freely.
class TextureTest : public ::testing::Test
{
protected:
    // A fixture that overrides this has to call it first, as TexturePackingTest does, or the
    // device and the capability record are not in place.
    void SetUp() override;
    // GoogleTest runs this even after a failed ASSERT in the test body, so the saved state is
    // restored then too.
    void TearDown() override;
    RecordingGfxDevice* m_Device = nullptr;

private:
    // GoogleTest builds a new fixture object for each test, so this copy belongs to one test.
    GraphicsCaps m_SavedCaps;
};
