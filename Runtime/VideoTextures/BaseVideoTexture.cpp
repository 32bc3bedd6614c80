/*
 * Keeps the system-memory picture of a video and the device texture it is shown through, and
 * drives all live video textures as a group. InitVideoMemory works out the sizes, allocates the
 * pixels and creates the device texture. After that, UploadVideoImage sends the pixel buffer again
 * whenever it is called. The device texture can be dropped and recreated while the pixels stay.
 * Constructor and destructor keep a shared list, which the static update, pause and stop calls
 * walk.
 */
#include "VideoTextures/BaseVideoTexture.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/ImageBuffer.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Built on the first call, so a texture can register however early it is constructed. The pointers
// do not own their textures: the constructor adds an entry and the destructor takes it out.
std::vector<BaseVideoTexture*>& VideoTextures()
{
    static std::vector<BaseVideoTexture*> list;
    return list;
}
} // namespace

// The buffer gets one spare column and row beyond the picture, but never exceeds the texture. If a
// 640 wide video gets a 1024 wide texture, the buffer is 641 wide and uvScaleX is 0.625. With
// nonPowerOfTwo set, all three widths are 640, there is no spare column and the scale is 1.
VideoTextureLayout ComputeVideoTextureLayout(int videoWidth, int videoHeight, bool nonPowerOfTwo)
{
    VideoTextureLayout layout;
    layout.textureWidth = nonPowerOfTwo ? videoWidth : NextPowerOfTwoSide(videoWidth);
    layout.textureHeight = nonPowerOfTwo ? videoHeight : NextPowerOfTwoSide(videoHeight);
    layout.bufferWidth = std::min(videoWidth + 1, layout.textureWidth);
    layout.bufferHeight = std::min(videoHeight + 1, layout.textureHeight);
    layout.uvScaleX = float(videoWidth) / float(layout.textureWidth);
    layout.uvScaleY = float(videoHeight) / float(layout.textureHeight);
    return layout;
}

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    std::vector<BaseVideoTexture*>& list = VideoTextures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    DeleteGfxTexture();
}

// The flag makes repeated calls harmless, as when an unload is followed by destruction. It is
// cleared even if there is no device left to delete from.
void BaseVideoTexture::DeleteGfxTexture()
{
    if (!m_HasGfxTexture)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(m_TexID);
    m_HasGfxTexture = false;
}

// A refused change is silently ignored. Nothing is allocated or freed here: InitVideoMemory looks
// at the flag when it decides whether to make a pixel buffer, so it has to be set before that
// call.
void BaseVideoTexture::SetVideoReadable(bool readable)
{
    if (CanSetVideoReadable(readable))
        m_IsReadable = readable;
}

// A texture that is not readable gets no pixel buffer and still succeeds. On failure the new sizes
// are already stored, but there are no pixels.
bool BaseVideoTexture::InitVideoMemory(int width, int height)
{
    ReleaseVideoMemory();
    const VideoTextureLayout layout = ComputeVideoTextureLayout(width, height, gGraphicsCaps.npotSupport != 0);
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_TextureWidth = layout.textureWidth;
    m_TextureHeight = layout.textureHeight;
    m_BufferWidth = layout.bufferWidth;
    m_BufferHeight = layout.bufferHeight;
    if (m_IsReadable)
    {
        // One row more than the buffer: the image starts a row into the allocation.
        if (m_BufferHeight > INT32_MAX - 1)
        {
            ErrorString("integer overflow in addition");
            return false;
        }
        const int64_t pixels = int64_t(m_BufferWidth) * int64_t(m_BufferHeight + 1);
        // The byte size must stay below 2^30. A 16384 x 16383 buffer has 16384 rows with the extra
        // one, which makes exactly 2^30 bytes and is refused. Testing pixels first keeps pixels *
        // 4 from overflowing 64 bits.
        if (m_BufferWidth <= 0 || pixels >= (int64_t(1) << 30) / 4 * 4 || pixels * 4 >= (int64_t(1) << 30))
        {
            ErrorString("integer overflow in multiplication");
            return false;
        }
        m_Allocation = static_cast<uint32_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, size_t(pixels) * 4, 16));
        if (!m_Allocation)
            return false;
        m_ImageBuffer = m_Allocation + m_BufferWidth;
        std::fill(m_ImageBuffer, m_ImageBuffer + size_t(m_BufferWidth) * size_t(m_BufferHeight), 255u);
    }
    CreateVideoGfxTexture(false);
    return true;
}

// The free must take m_Allocation, because m_ImageBuffer points one row into the block. Clearing
// both makes a second call do nothing and lets the other methods see that no pixels exist.
void BaseVideoTexture::ReleaseVideoMemory()
{
    if (m_Allocation)
        ORBEL_FREE(kMemTexture, m_Allocation);
    m_Allocation = nullptr;
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::CreateVideoGfxTexture(bool upload)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    const int colorSpace = GetActiveColorSpace() == 1 ? 1 : 0;
    if (device && m_IsReadable && m_ImageBuffer)
    {
        EnsureTextureID();
        const int format = GetVideoFormat();
        // Also true for a padded picture whose spare column and row just fill the texture, such as
        // 1023 x 511 in 1024 x 512.
        if (m_TextureWidth == m_BufferWidth && m_TextureHeight == m_BufferHeight)
        {
            device->UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                    m_BufferWidth * m_BufferHeight * 4, m_BufferWidth, m_BufferHeight, format, 1, 0, 0, 0,
                                    colorSpace);
            RegisterTextureID(m_TexID, this);
        }
        else
        {
            // The buffer covers only part of this texture, and later uploads write just that part,
            // so the full size is created first with a uniform fill.
            std::vector<uint32_t> blank(size_t(m_TextureWidth) * size_t(m_TextureHeight), 255u);
            device->UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(blank.data()), int(blank.size() * 4),
                                    m_TextureWidth, m_TextureHeight, format, 1, 0, 0, 0, colorSpace);
            RegisterTextureID(m_TexID, this);
            if (upload)
                UploadVideoImage();
        }
        m_HasGfxTexture = true;
        m_DidUpdateThisFrame = true;
    }
    if (device && m_HasGfxTexture)
        device->SetTextureParams(m_TexID, kTexDim2D, 1, 1, 1, false, colorSpace);
    SetUVScale(float(m_VideoWidth) / float(m_TextureWidth), float(m_VideoHeight) / float(m_TextureHeight));
}

void BaseVideoTexture::UploadVideoImage()
{
    if (!m_ImageBuffer)
    {
        // With no pixels to send, a texture that is not readable still counts as updated, while a
        // readable one keeps its flag as it was.
        if (!m_IsReadable)
            m_DidUpdateThisFrame = true;
        return;
    }
    // The spare row and column repeat the picture's edge, so filtering at the edge of the shown
    // part does not blend in what lies beyond it.
    if (m_VideoHeight < m_BufferHeight && m_BufferHeight > 1)
        std::memcpy(m_ImageBuffer + size_t(m_VideoHeight) * m_BufferWidth, m_ImageBuffer + size_t(m_VideoHeight - 1) * m_BufferWidth,
                    size_t(m_BufferWidth) * 4);
    // The loop includes the spare row, so the corner is filled too: for 640 x 480 in a 641 x 481
    // buffer, pixel (640, 480) ends up equal to (639, 479).
    if (m_VideoWidth < m_BufferWidth && m_BufferWidth > 1)
        for (int y = 0; y < m_BufferHeight; ++y)
            m_ImageBuffer[size_t(y) * m_BufferWidth + m_VideoWidth] = m_ImageBuffer[size_t(y) * m_BufferWidth + m_VideoWidth - 1];
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        if (m_HasGfxTexture)
            device->UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_ImageBuffer), m_BufferWidth * m_BufferHeight * 4,
                                           0, 0, 0, m_BufferWidth, m_BufferHeight, GetVideoFormat(),
                                           GetActiveColorSpace() == 1 ? 1 : 0);
    m_DidUpdateThisFrame = true;
}

bool BaseVideoTexture::CopyToImage(const ImageBuffer& destination, int) const
{
    if (!m_ImageBuffer)
        return false;
    // Picture size combined with the buffer's row length leaves the spare column and row out of
    // the copy. A 640 wide picture in a 641 wide buffer steps 2564 bytes per row.
    const ImageBuffer source(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, GetVideoFormat(), m_ImageBuffer);
    ImageBuffer::BlitImage(destination, source, 0);
    return true;
}

// The pixel buffer stays, since UploadToGfxDevice does nothing without it.
void BaseVideoTexture::UnloadFromGfxDevice(bool)
{
    DeleteGfxTexture();
}

void BaseVideoTexture::UploadToGfxDevice()
{
    if (m_ImageBuffer)
        CreateVideoGfxTexture(true);
}

void BaseVideoTexture::UpdateVideoTextures()
{
    // A texture's update may not add or remove textures; a copy keeps the walk safe anyway.
    const std::vector<BaseVideoTexture*> list = VideoTextures();
    for (BaseVideoTexture* texture : list)
    {
        // Cleared before Update so that an upload made during it leaves the flag set for this
        // frame. Textures that are not playing are cleared as well.
        texture->m_DidUpdateThisFrame = false;
        if (texture->IsPlaying())
            texture->Update();
    }
}

// Unlike the update walk, this does not ask IsPlaying, so Pause must cope with a texture that is
// already idle.
void BaseVideoTexture::PauseVideoTextures()
{
    const std::vector<BaseVideoTexture*> list = VideoTextures();
    for (BaseVideoTexture* texture : list)
        texture->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    const std::vector<BaseVideoTexture*> list = VideoTextures();
    for (BaseVideoTexture* texture : list)
        texture->Stop();
}
