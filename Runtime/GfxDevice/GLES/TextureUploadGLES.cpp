/*
 * Prepares caller-supplied texture bytes for GL upload calls. PlanMipChain walks a MipChainCursor
 * along the chain and records which levels lie in the data and which GL level each one gets.
 * DecompressLevelToRGBA, ConvertLevel and WholeBlockLevel work on one level at a time, and the
 * Check functions log an error and answer false for unusable sizes. Null data means levels without
 * contents, not an error.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/TextureUploadGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/TextureDecompression.h"

#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cstring>

uint8_t* TextureUploadScratch::Get(size_t size)
{
    // The buffer only grows, and growing may move it, so a pointer from an earlier call must not
    // be used after a larger request.
    if (bytes.size() < size)
        bytes.resize(size);
    return bytes.data();
}

MipChainCursor::MipChainCursor(const uint8_t* data, int dataSize, int width, int height, int format)
    : m_Data(data), m_DataSize(std::max(dataSize, 0)), m_Format(format), m_Width(width), m_Height(height)
{
    m_Bytes = CalculateImageSize(m_Width, m_Height, m_Format);
}

bool MipChainCursor::Fits()
{
    // Null data fits at every level, so a chain can be planned without contents. The 64-bit offset
    // keeps the sum from overflowing int.
    if (!m_Data || m_Offset + m_Bytes <= m_DataSize)
        return true;
    if (!m_Reported)
    {
        m_Reported = true;
        ErrorStringMsg("Texture data of %d bytes is too short for its mip chain: level %d (%dx%d) needs %d bytes from offset %lld",
                       m_DataSize, m_Level, m_Width, m_Height, m_Bytes, static_cast<long long>(m_Offset));
    }
    return false;
}

void MipChainCursor::Advance()
{
    // The offset moves by the old level's byte count, so this comes before m_Bytes is recomputed.
    // A 5x3 level is followed by 2x1, then 1x1.
    m_Offset += m_Bytes;
    m_Width = std::max(m_Width / 2, 1);
    m_Height = std::max(m_Height / 2, 1);
    ++m_Level;
    m_Bytes = CalculateImageSize(m_Width, m_Height, m_Format);
}

bool DecompressLevelToRGBA(int format, int width, int height, const uint8_t* source, uint8_t* rgba)
{
    if (source && DecompressNativeTextureFormat(format, width, height, source, width, height, rgba))
        return true;
    // No decoder (or no data): a cleared image instead of whatever the buffer held.
    std::memset(rgba, 0, size_t(width) * size_t(height) * 4);
    return false;
}

void ConvertLevel(int format, int target, bool halfFloat, int width, int height, const uint8_t* source, uint8_t* destination)
{
    if (halfFloat)
    {
        ConvertARGBFloatToRGBAHalf(reinterpret_cast<const float*>(source), reinterpret_cast<uint16_t*>(destination), size_t(width) * size_t(height));
        return;
    }
    const ImageBuffer from(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(source));
    const ImageBuffer to(width, height, GetRowBytes(width, target), target, destination);
    // Conversions a blit cannot make leave a cleared level, never stale memory.
    if (from.IsEmpty() || to.IsEmpty())
        std::memset(destination, 0, size_t(GetRowBytes(width, target)) * size_t(height));
    else
        ImageBuffer::BlitImage(to, from, 0);
}

const uint8_t* WholeBlockLevel(int format, int width, int height, const uint8_t* source, TextureUploadScratch& scratch, int& size)
{
    const int imageSize = CalculateImageSize(width, height, format);
    size = CalculateWholeBlockImageSize(width, height, format);
    // Without a source the larger size is still reported while the returned pointer stays null.
    if (!source || size <= imageSize)
    {
        size = std::max(size, imageSize);
        return source;
    }
    uint8_t* padded = scratch.Get(size_t(size));
    return GetWholeBlockImage(width, height, format, source, size_t(imageSize), padded, size_t(size));
}

bool CheckTextureSize(int width, int height, int depth)
{
    if (width > 0 && height > 0 && depth > 0)
        return true;
    ErrorStringMsg("Texture size %dx%dx%d is not valid; nothing is uploaded", width, height, depth);
    return false;
}

void PlanMipChain(const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, int skip,
                  int maxSize, MipChainPlan& plan)
{
    plan = MipChainPlan();
    // The kMaxLevels cap keeps the writes to plan.levels in bounds.
    mipCount = std::min({mipCount, CalculateMipMapCount(width, height, 1), int(MipChainPlan::kMaxLevels)});
    if (mipCount <= 0)
        return;
    skip = std::clamp(skip, 0, mipCount - 1);
    int oversize = 0;
    MipChainCursor cursor(data, dataSize, width, height, format);
    for (int i = 0; i < mipCount && cursor.Fits(); ++i, cursor.Advance())
    {
        PlannedMipLevel& level = plan.levels[plan.count++];
        level = {cursor.Data(), cursor.Width(), cursor.Height(), cursor.Bytes(), -1};
        plan.walkedBytes += cursor.Bytes();
        if (i < skip)
            continue;
        if (cursor.Width() > maxSize || cursor.Height() > maxSize)
        {
            ++oversize;
            continue;
        }
        // Sizes never grow along the chain, so passed-over levels come first and GL levels run
        // from 0 without gaps. With width 8192, skip 1 and maxSize 2048, level 1 (4096) is
        // oversize and level 2 gets 2 - 1 - 1 = 0.
        level.glLevel = i - skip - oversize;
        ++plan.uploadCount;
    }
}

void BindTextureForUpload(GfxDeviceGLESBase& device, TextureID texture, int dimension)
{
    device.GetOrCreateGLTextureName(texture);
    device.SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    // GL's default alignment of 4 would read a 9-byte row of three RGB24 pixels as 12 bytes and
    // shear the image.
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
}

bool CheckCubeFaceData(const uint8_t* data, int dataSize, int faceDataSize)
{
    // Widened before multiplying: six faces of 400,000,000 bytes exceed the int range.
    if (!data || (faceDataSize >= 0 && int64_t(faceDataSize) * 6 <= dataSize))
        return true;
    ErrorStringMsg("Cube map data of %d bytes is too short for six faces of %d bytes", dataSize, faceDataSize);
    return false;
}
