/*
 * Uploads whole 2D, cube and 3D textures, and rectangles of 2D ones, to OpenGL ES 3.
 * ChooseUploadMode sorts a format code into a route: native, compressed, decoded to RGBA8 or
 * converted to another format. The 2D and cube paths get their levels from PlanMipChain and pass
 * them to one LevelUploaderGLES30, while the sub-data and 3D paths follow their routes inline.
 * Whole-texture uploads settle size and route before they bind, then set GL_TEXTURE_MAX_LEVEL and
 * replace the tracked size of the texture with the bytes they summed.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/TexturesGLES30.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/TextureUploadGLES.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Images/TextureFormat.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryManager.h"

#include <algorithm>

namespace
{
enum UploadModeGLES30
{
    kModeInvalid,
    kModeNative,
    kModeCompressed,
    kModeDecompress,
    kModeConvert,
};

// How a code goes up, with the warning of its fallback.
UploadModeGLES30 ChooseUploadMode(int format)
{
    const TextureUploadFormatGLES3& row = GetTextureUploadFormatGLES3(format);
    const bool compressed = IsCompressedTextureFormat(format);
    // Decoding covers two cases: the table has a compressed upload the GPU lacks, or it has no
    // upload at all for a compressed code. The capability array is indexed only for rows of the
    // first kind, since the && stops before it otherwise.
    if ((row.kind == kUploadCompressed && !gGraphicsCaps.supportsTextureFormat[format]) || (row.kind == kUploadNone && compressed))
    {
        ConsolePrintf("WARNING: %s compressed texture format not supported, decompressing!\n", GetCompressedFormatFamilyName(format));
        return kModeDecompress;
    }
    switch (row.kind)
    {
        case kUploadCompressed: return kModeCompressed;
        case kUploadNative: return kModeNative;
        case kUploadConverted:
            ConsolePrintf("WARNING: no native support for texture format %d, converting to %d!\n", format, row.convertTo);
            return kModeConvert;
        default:
            ErrorStringMsg("Format not supported: %u!", unsigned(format));
            return kModeInvalid;
    }
}

// Adds 3 and clears the two low bits: 5 becomes 8, 4 stays 4 and 0 stays 0.
int RoundUp4(int value) { return (value + 3) & ~3; }

// Holds what stays the same for the levels of one texture, so its scratch buffers can serve level
// after level. The upload functions fill it by position, so the order of the fields matters.
struct LevelUploaderGLES30
{
    int format;
    UploadModeGLES30 mode;
    bool srgb;
    TextureUploadScratch scratch;
    TextureUploadScratch padded;

    // Uploads one level (no data: nothing) and answers its bytes on the GPU.
    int64_t Upload(GLenum target, int glLevel, int w, int h, const uint8_t* source)
    {
        const TextureUploadFormatGLES3& row = GetTextureUploadFormatGLES3(format);
        switch (mode)
        {
            case kModeDecompress:
            {
                // Counts whole 4x4 blocks, so a 5x3 level gives 8 * 4 * 4 = 128 bytes. The first
                // cast keeps the product in 64 bits.
                const int64_t bytes = int64_t(RoundUp4(w)) * RoundUp4(h) * 4;
                if (!source)
                    return bytes;
                uint8_t* rgba = scratch.Get(size_t(bytes));
                if (!DecompressLevelToRGBA(format, w, h, source, rgba))
                    ErrorStringMsg("Decompressing level %d failed!", glLevel);
                GLES_CHK(glTexImage2D(target, glLevel, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
                return bytes;
            }
            case kModeCompressed:
            {
                int size = 0;
                const uint8_t* whole = WholeBlockLevel(format, w, h, source, padded, size);
                if (whole)
                    GLES_CHK(glCompressedTexImage2D(target, glLevel, srgb ? row.srgbInternalFormat : row.internalFormat, w, h, 0, size, whole));
                return CalculateImageSize(w, h, format);
            }
            case kModeConvert:
            {
                // From here the GL formats and the byte count are those of the fallback row; the
                // format's own row only names that fallback.
                const TextureUploadFormatGLES3& to = GetTextureUploadFormatGLES3(row.convertTo);
                const int64_t bytes = int64_t(GetRowBytes(w, row.convertTo)) * h;
                if (!source)
                    return bytes;
                uint8_t* buffer = scratch.Get(size_t(bytes));
                ConvertLevel(format, row.convertTo, false, w, h, source, buffer);
                GLES_CHK(glTexImage2D(target, glLevel, srgb ? to.srgbInternalFormat : to.internalFormat, w, h, 0, to.format, to.type, buffer));
                return bytes;
            }
            case kModeNative:
            {
                const uint8_t* pixels = source;
                // These pixels go through ConvertLevel with the same format on both sides and the
                // flag set, into 8 bytes per pixel, the room of four 16-bit channels.
                if (source && row.halfFloatPixels)
                {
                    uint8_t* buffer = scratch.Get(size_t(w) * size_t(h) * 8);
                    ConvertLevel(format, format, true, w, h, source, buffer);
                    pixels = buffer;
                }
                if (source)
                    GLES_CHK(glTexImage2D(target, glLevel, srgb ? row.srgbInternalFormat : row.internalFormat, w, h, 0, row.format, row.type, pixels));
                return CalculateImageSize(w, h, format);
            }
            default:
                return 0;
        }
    }
};

// Drops the old entry before adding the new one under the same key, so uploading a texture again
// replaces its size instead of adding to it.
void Retrack(TextureID texture, int64_t bytes)
{
    UnregisterTrackedAllocation(TrackedTextureKey(texture));
    RegisterTrackedAllocation(TrackedTextureKey(texture), size_t(bytes), TrackedTextureKey(texture), __FILE__, __LINE__);
}
}

void UploadTexture2DGLES30(GfxDeviceGLESBase& device, TextureID texture, int dimension, const uint8_t* data, int dataSize,
                           int width, int height, int format, int mipCount, int skipMipLevels, int colorSpace)
{
    // Only 2D data goes to GL_TEXTURE_2D: another dimension would bind one target and fill another.
    if (dimension != kTexDim2D)
    {
        ErrorStringMsg("Incorrect texture dimension! (dimension = %d)", dimension);
        return;
    }
    if (!CheckTextureSize(width, height))
        return;
    // The mode is settled before the bind, so a format with no route leaves the texture and its
    // tracked size as they were.
    LevelUploaderGLES30 uploader{format, ChooseUploadMode(format), WantsSRGB(colorSpace), {}, {}};
    if (uploader.mode == kModeInvalid)
        return;
    BindTextureForUpload(device, texture, kTexDim2D);
    MipChainPlan plan;
    PlanMipChain(data, dataSize, width, height, format, mipCount, skipMipLevels, gGraphicsCaps.maxTextureSize, plan);
    int64_t uploaded = 0;
    for (int i = 0; i < plan.count; ++i)
    {
        const PlannedMipLevel& level = plan.levels[i];
        // A planned level with a negative glLevel is not uploaded. The GL level comes from the
        // plan and not from i, because the two can differ once levels are left out.
        if (level.glLevel >= 0)
            uploaded += uploader.Upload(GL_TEXTURE_2D, level.glLevel, level.width, level.height, level.data);
    }
    // GL's default maximum level is 1000, so a mipmapped filter would find a short chain
    // incomplete. Five uploaded levels give 4; with none the std::max gives 0, because GL rejects
    // a negative level.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(plan.uploadCount - 1, 0)));
    Retrack(texture, uploaded);
}

// Overwrites a rectangle of an existing level. The sub-image calls allocate nothing, so the level
// needs storage from an earlier upload, and the tracked size stays unchanged.
void UploadTextureSubData2DGLES30(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                                  int mipLevel, int x, int y, int width, int height, int format)
{
    if (device.GetGLTextureName(texture) == 0 || !data || !CheckTextureSize(width, height))
        return;
    if (CalculateImageSize(width, height, format) > dataSize)
    {
        ErrorStringMsg("Texture sub-image data of %d bytes is too short for %dx%d pixels", dataSize, width, height);
        return;
    }
    const UploadModeGLES30 mode = ChooseUploadMode(format);
    const TextureUploadFormatGLES3& row = GetTextureUploadFormatGLES3(format);
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    // Rows are tightly packed. With GL's default alignment of 4, a row of three RGB8 pixels, 9
    // bytes, would be read as 12 and the later rows would shift.
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    TextureUploadScratch scratch;
    switch (mode)
    {
        case kModeCompressed:
        {
            TextureUploadScratch padded;
            int size = 0;
            const uint8_t* whole = WholeBlockLevel(format, width, height, data, padded, size);
            GLES_CHK(glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.internalFormat, size, whole));
            break;
        }
        case kModeDecompress:
        {
            uint8_t* rgba = scratch.Get(size_t(RoundUp4(width)) * size_t(RoundUp4(height)) * 4);
            if (!DecompressLevelToRGBA(format, width, height, data, rgba))
                ErrorString("Decompressing texture data failed!");
            GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
            break;
        }
        case kModeConvert:
        {
            const TextureUploadFormatGLES3& to = GetTextureUploadFormatGLES3(row.convertTo);
            uint8_t* buffer = scratch.Get(size_t(GetRowBytes(width, row.convertTo)) * size_t(height));
            ConvertLevel(format, row.convertTo, false, width, height, data, buffer);
            GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, to.format, to.type, buffer));
            break;
        }
        case kModeNative:
        {
            const uint8_t* pixels = data;
            if (row.halfFloatPixels)
            {
                uint8_t* buffer = scratch.Get(size_t(width) * size_t(height) * 8);
                ConvertLevel(format, format, true, width, height, data, buffer);
                pixels = buffer;
            }
            GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format, row.type, pixels));
            break;
        }
        default:
            break;
    }
}

// Faces lie one after another in data, faceDataSize bytes each, and each holds its own mip chain.
void UploadTextureCubeGLES30(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                             int faceDataSize, int size, int format, int mipCount, int colorSpace)
{
    if (!CheckTextureSize(size, size) || !CheckCubeFaceData(data, dataSize, faceDataSize))
        return;
    LevelUploaderGLES30 uploader{format, ChooseUploadMode(format), WantsSRGB(colorSpace), {}, {}};
    if (uploader.mode == kModeInvalid)
        return;
    BindTextureForUpload(device, texture, kTexDimCUBE);
    int64_t total = 0;
    int levels = 0;
    for (int face = 0; face < 6; ++face)
    {
        MipChainPlan plan;
        // The cast widens the face offset to 64 bits, and null data stays null instead of becoming
        // an offset from null. Skipping 0 levels with a limit of INT32_MAX asks for no level to be
        // left out.
        PlanMipChain(data ? data + int64_t(face) * faceDataSize : nullptr, faceDataSize, size, size, format, mipCount, 0, INT32_MAX, plan);
        for (int i = 0; i < plan.count; ++i)
        {
            const PlannedMipLevel& level = plan.levels[i];
            // The six face targets are consecutive GL values from +X to -Z, so face 0 to 5 can be
            // added to the first.
            total += uploader.Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level.glLevel, level.width, level.height, level.data);
        }
        // The maximum level belongs to the whole cube map, so the longest face chain decides it.
        levels = std::max(levels, plan.count);
    }
    GLES_CHK(glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, std::max(levels - 1, 0)));
    Retrack(texture, total);
}

void UploadTexture3DGLES30(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize, int width,
                           int height, int depth, int format, int mipCount)
{
    if (!CheckTextureSize(width, height, depth))
        return;
    // Refused ahead of ChooseUploadMode, which could pick a block or decode route that this path
    // does not have.
    if (IsCompressedTextureFormat(format))
    {
        ErrorString("Compressed 3D textures are not supported!");
        return;
    }
    const UploadModeGLES30 mode = ChooseUploadMode(format);
    if (mode != kModeNative && mode != kModeConvert)
        return;
    const TextureUploadFormatGLES3& row = GetTextureUploadFormatGLES3(format);
    // For native uploads this is the format's own row, so one glTexImage3D call serves both
    // routes.
    const TextureUploadFormatGLES3& to = GetTextureUploadFormatGLES3(mode == kModeConvert ? row.convertTo : format);
    const int uploadFormat = mode == kModeConvert ? row.convertTo : format;
    BindTextureForUpload(device, texture, kTexDim3D);
    mipCount = std::min(mipCount, CalculateMipMapCount(width, height, depth));
    TextureUploadScratch scratch;
    int64_t offset = 0, total = 0;
    int level = 0;
    for (int w = width, h = height, d = depth; level < mipCount; ++level)
    {
        const int slice = CalculateImageSize(w, h, format);
        const int64_t bytes = int64_t(slice) * d;
        // Checked per level, before its data is read. On a break, level still equals the count of
        // levels done: a shortage at level 3 keeps 0 to 2 and sets the maximum level to 2.
        if (data && offset + bytes > dataSize)
        {
            ErrorStringMsg("Texture data of %d bytes is too short for its mip chain: level %d (%dx%dx%d) needs %lld bytes from offset %lld",
                           dataSize, level, w, h, d, static_cast<long long>(bytes), static_cast<long long>(offset));
            break;
        }
        const uint8_t* pixels = data ? data + offset : nullptr;
        // Bytes of one depth slice as GL receives it: converted, half-float at 8 bytes per pixel,
        // or unchanged. The source offset below moves by the source size instead, because the two
        // can differ.
        const int64_t uploadSlice = int64_t(mode == kModeConvert ? GetRowBytes(w, uploadFormat) * h : (row.halfFloatPixels ? w * h * 8 : slice));
        if (pixels && (mode == kModeConvert || row.halfFloatPixels))
        {
            uint8_t* buffer = scratch.Get(size_t(uploadSlice * d));
            // Slices are converted one by one, read at the source slice stride and written at the
            // upload one.
            for (int z = 0; z < d; ++z)
                ConvertLevel(format, uploadFormat, row.halfFloatPixels, w, h, pixels + int64_t(z) * slice, buffer + z * uploadSlice);
            pixels = buffer;
        }
        if (pixels)
            GLES_CHK(glTexImage3D(GL_TEXTURE_3D, level, to.internalFormat, w, h, d, 0, to.format, to.type, pixels));
        total += uploadSlice * d;
        offset += bytes;
        // Sides halve on their own and stop at 1: 8x4x2, 4x2x1, 2x1x1, 1x1x1.
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        d = std::max(d / 2, 1);
    }
    GLES_CHK(glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, std::max(level - 1, 0)));
    Retrack(texture, total);
}
