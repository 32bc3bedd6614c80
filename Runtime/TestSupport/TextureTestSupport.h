/*
 * Stands in for the GPU in tests: calls about textures and surfaces are appended to public lists
 * or kept as last-set values, which a test then reads directly. Surfaces are real objects owned by
 * the device, so handles given to the engine point at records a test can inspect. A few public
 * fields work the other way and steer the answers: refuseSurfaces, the sparse tile size and
 * onUpload2D. The fixture at the end creates the device in SetUp and frees it in TearDown, so
 * records do not outlive a test.
 */
#pragma once

// A graphics device for tests of the texture classes: it records the texture calls it gets
// (uploads with a copy of their pixels, deletions, sampler settings) and does nothing else.
// TextureTest installs one as the current device around each test, with the global
// capability record saved and restored so tests can narrow it (what llvmpipe lacks).

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One upload call of any kind, with 2D, cube and 3D sharing this layout. Fields a kind has no
// argument for get fixed values: depth is 1 for 2D and cube, skipMipLevels and usageMode are 0 for
// cube and 3D, and colorSpace is 0 for 3D.
struct RecordedUpload
{
    TextureID texture;
    int dimension;
    std::vector<uint8_t> pixels;
    // The byte count of the whole upload for 2D and 3D, but of a single face for a cube;
    // pixels.size() gives the whole in each case.
    int dataSize;
    int width, height, depth;
    int format;
    int mipCount;
    uint32_t flags;
    int skipMipLevels;
    int usageMode;
    int colorSpace;
};

// The arguments of one SetTextureParams call. Repeated calls for a texture add further entries, so
// the last one holds its current settings.
struct RecordedParams
{
    TextureID texture;
    int dimension, filter, wrap, aniso;
    bool hasMipMap;
    int colorSpace;
};

// A render surface the recording device made, with its creation arguments.
struct RecordedSurface : RenderSurfaceBase
{
    int depth = 1;        // volume depth of a colour surface
    int dimension = 2;
    int format = 0;       // colour or depth format
    bool destroyed = false;
};

class RecordingGfxDevice : public GfxDevice
{
public:
    // --- render surfaces: made as records (kept until the device goes), bound, resolved
    std::vector<std::unique_ptr<RecordedSurface>> surfaces;
    // The targets bound last, not owned. They start as the back buffer, and the getters below
    // answer them.
    RenderSurfaceHandle activeColor = nullptr, activeDepth = nullptr;
    // targetSets counts calls, also those that bind the same targets again, so a test can detect
    // redundant or missing binds.
    int activeMipLevel = 0, activeFace = 0, targetSets = 0;
    uint32_t activeFlags = 0;
    int viewport[4] = {};
    // Source first, destination second, in call order. The handles here and in the lists below
    // stay valid because a destroyed surface is only marked.
    std::vector<std::pair<RenderSurfaceHandle, RenderSurfaceHandle>> resolves;
    std::vector<RenderSurfaceHandle> discards;
    // A log of the calls only; the flags stored in the surface itself keep their creation value.
    std::vector<std::pair<RenderSurfaceHandle, uint32_t>> surfaceFlags;
    struct Grab
    {
        RenderSurfaceHandle color, depth;
        int x, y, width, height;
    };
    std::vector<Grab> grabs;
    // The back buffer's surfaces are plain members outside the surfaces list, so LiveSurfaceCount
    // does not include them.
    RecordedSurface backColor, backDepth;
    // Set by a test to make both creation calls answer null, as a device that cannot provide the
    // surface would.
    bool refuseSurfaces = false;

    // Registers a 640 x 480 back buffer with the base class and makes it the active target, so
    // code that saves and restores the current target has real handles from the start.
    RecordingGfxDevice()
    {
        backColor.width = backDepth.width = 640;
        backColor.height = backDepth.height = 480;
        backColor.backBuffer = backDepth.backBuffer = true;
        backDepth.colorSurface = false;
        SetBackBufferColorSurface(&backColor);
        SetBackBufferDepthSurface(&backDepth);
        activeColor = &backColor;
        activeDepth = &backDepth;
    }
    // The common path of colour and depth creation. The returned pointer stays good as the list
    // grows, because the vector moves its unique_ptrs and not the surfaces they own.
    RecordedSurface* MakeSurface(bool color, TextureID texture, int width, int height, int samples, int depth, int dimension, int format,
                                 uint32_t flags)
    {
        if (refuseSurfaces)
            return nullptr;
        auto surface = std::make_unique<RecordedSurface>();
        surface->colorSurface = color;
        surface->textureID = texture;
        surface->width = width;
        surface->height = height;
        surface->samples = samples;
        surface->flags = flags;
        surface->depth = depth;
        surface->dimension = dimension;
        surface->format = format;
        surfaces.push_back(std::move(surface));
        return surfaces.back().get();
    }
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format,
                                                 uint32_t flags) override
    {
        return MakeSurface(true, texture, width, height, samples, depth, dimension, format, flags);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int format,
                                                 uint32_t flags) override
    {
        // Depth surfaces have no volume depth argument, so 1 is recorded.
        return MakeSurface(false, texture, width, height, samples, 1, dimension, format, flags);
    }
    // Marks the record and clears the caller's handle, but keeps the object, so that earlier
    // records naming it can still be read. A null handle is accepted.
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override
    {
        // The cast holds because the handles this device gives out, the back buffer's included,
        // are RecordedSurface objects.
        if (surface)
            static_cast<RecordedSurface*>(surface)->destroyed = true;
        surface = nullptr;
    }
    void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face,
                                   uint32_t flags) override
    {
        // Only the first colour target is kept; further ones of a multi-target bind leave no
        // trace. A count of 0 leaves no active colour surface.
        activeColor = count > 0 ? colors[0] : nullptr;
        activeDepth = depth;
        activeMipLevel = mipLevel;
        activeFace = face;
        activeFlags = flags;
        ++targetSets;
    }
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face) override
    {
        // Forwards with flags 0, so both ways of binding update the same fields and targetSets
        // rises once per call.
        SetRenderTargetsWithFlags(count, colors, depth, mipLevel, face, 0);
    }
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override { resolves.push_back({source, destination}); }
    void DiscardContents(RenderSurfaceHandle& surface) override { discards.push_back(surface); }
    // The target index is ignored: every index answers the first colour target.
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return activeColor; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return activeDepth; }
    void SetRenderSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags) override { surfaceFlags.push_back({surface, flags}); }
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override
    {
        grabs.push_back({color, depth, x, y, width, height});
    }
    void SetViewport(int x, int y, int width, int height) override
    {
        viewport[0] = x;
        viewport[1] = y;
        viewport[2] = width;
        viewport[3] = height;
    }
    // --- sparse textures: the tile size creation answers, and the tile uploads
    int sparseTileWidth = 128, sparseTileHeight = 128;
    struct TileUpload
    {
        TextureID texture;
        int tileX, tileY, mipLevel;
        // Only whether a data pointer was given is kept. Unlike the full uploads, tile bytes are
        // not copied.
        bool hasData;
        int dataSize, rowPitch;
    };
    std::vector<TileUpload> tileUploads;
    void CreateSparseTexture(TextureID, int, int, int, int, int, int& outTileWidth, int& outTileHeight) override
    {
        outTileWidth = sparseTileWidth;
        outTileHeight = sparseTileHeight;
    }
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const uint8_t* data, int dataSize, int rowPitch) override
    {
        tileUploads.push_back({texture, tileX, tileY, mipLevel, data != nullptr, dataSize, rowPitch});
    }

    // The surfaces made and not destroyed.
    int LiveSurfaceCount() const
    {
        int count = 0;
        // Three surfaces made and one destroyed give 2. A test can compare the count before and
        // after to find a surface that was not released.
        for (const auto& surface : surfaces)
            count += surface->destroyed ? 0 : 1;
        return count;
    }

    std::vector<RecordedUpload> uploads2D, uploadsCube, uploads3D;
    std::vector<TextureID> deleted;
    std::vector<RecordedParams> params;
    // Empties the texture records only. Surfaces, resolves, discards, grabs, tile uploads,
    // read-backs and the active targets stay, so tests of those must compare with an earlier count
    // or clear the lists themselves.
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
        // The bytes are copied because the caller may free or reuse its buffer after the call. The
        // data must therefore hold at least dataSize readable bytes.
        uploads2D.push_back({texture, dimension, std::vector<uint8_t>(data, data + dataSize), dataSize, width, height, 1, format,
                             mipCount, uploadFlags, skipMipLevels, usageMode, colorSpace});
        // The record is already in place here, so the callback can look at uploads2D.back(). An
        // empty callback is skipped.
        if (onUpload2D)
            onUpload2D(texture);
    }
    // Runs after each recorded 2D upload, inside the caller's upload.
    std::function<void(TextureID)> onUpload2D;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount,
                           uint32_t uploadFlags, int colorSpace) override
    {
        // The pixels take all dataSize bytes, while the record's dataSize field takes
        // faceDataSize: 384 bytes with 64-byte faces are recorded as 384 pixel bytes and a
        // dataSize of 64. The edge length serves as both width and height.
        uploadsCube.push_back({texture, kTexDimCUBE, std::vector<uint8_t>(data, data + dataSize), faceDataSize, size, size, 1, format,
                               mipCount, uploadFlags, 0, 0, colorSpace});
    }
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount,
                         uint32_t uploadFlags) override
    {
        uploads3D.push_back({texture, kTexDim3D, std::vector<uint8_t>(data, data + dataSize), dataSize, width, height, depth, format,
                             mipCount, uploadFlags, 0, 0, 0});
    }
    // Each call is logged, repeats included, so a double deletion shows as two entries.
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    // Everything else does nothing.
    void InvalidateState() override {}
    void Clear(uint32_t, const ColorRGBAf&, float, int) override {}
    // State objects are not modelled: the create calls answer null, and the matching set calls
    // ignore what they are given.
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
    // The matrix getters leave the caller's variable as it was, so it must be initialised
    // beforehand if its value is used.
    void GetWorldViewMatrix(Matrix4x4f&) const override {}
    void GetWorldMatrix(Matrix4x4f&) const override {}
    void GetViewMatrix(Matrix4x4f&) const override {}
    void GetProjectionMatrix(Matrix4x4f&) const override {}
    void GetDeviceProjectionMatrix(Matrix4x4f&) const override {}
    void SetWorldTransformType(int, bool) override {}
    void SetFixedFunctionLighting(bool, bool, int) override {}
    void SetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, float) override {}
    void SetColor(const ColorRGBAf&) override {}
    // Writes nothing to the caller's array; tests read the viewport field instead.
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
    DynamicVBO* GetDynamicVBO() override { return nullptr; }
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}
    // Partial updates leave no record, so a test sees only full uploads in uploads2D.
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int, int) override {}
    bool PresentsAtFrameEnd() const override { return false; }
    // The frame flag belongs to the base class and is kept up to date, so that code asking whether
    // a frame is open gets a true answer.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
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
    // Read-backs are recorded and write (source x, source y, 77, 255) into each pixel read.
    struct Readback
    {
        int left, bottom, width, height, destX, destY;
    };
    std::vector<Readback> readbacks;
    // Produces a pattern that encodes where each pixel came from, so a test can detect a shifted,
    // flipped or clipped read-back from the image alone.
    bool ReadbackImage(ImageBuffer& image, int left, int bottom, int width, int height, int destX, int destY) override
    {
        readbacks.push_back({left, bottom, width, height, destX, destY});
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rgba.insert(rgba.end(), {uint8_t(left + x), uint8_t(bottom + y), 77, 255});
        // The pattern is tightly packed RGBA32, width * 4 bytes per row, and goes into a
        // sub-rectangle at destX, destY, which keeps the blit off the rest of the image.
        ImageBuffer::BlitImage(ImageBuffer::SubImage(image, destX, destY, width, height),
                               ImageBuffer(width, height, width * 4, kTexFormatRGBA32, rgba.data()), 0);
        return true;
    }
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGen(int) const override { return false; }
    bool IsNormalRequiredForTexGen(int) const override { return false; }
    bool AnyPositionRequiredForTexGen() const override { return false; }
    bool AnyNormalRequiredForTexGen() const override { return false; }
    void ReloadResources() override {}};

// The object runtime with the texture classes registered and started as the player starts
// them, and its end (every live object deleted, engine-wide texture settings back to their
// defaults, the classes cleaned up).
void StartTextureClasses(void (*registerMore)() = nullptr);
void StopTextureClasses();

// The texture classes registered and started as the player starts them, a recording device
// current, and the capability record of a device with full non-power-of-two support, 3D
// textures and a maximum anisotropy of 16. Tests change gGraphicsCaps freely.
class TextureTest : public ::testing::Test
{
protected:
    // A derived fixture that overrides this must call it first, since until then there are no
    // classes, no device and no saved capabilities.
    void SetUp() override;
    void TearDown() override;
    // Owned by the fixture and valid from SetUp to TearDown; the engine's current device is this
    // same object.
    RecordingGfxDevice* m_Device = nullptr;

private:
    // A full copy taken in SetUp before any field is changed, and put back last in TearDown, so
    // one test's changes do not reach the next.
    GraphicsCaps m_SavedCaps;
};
