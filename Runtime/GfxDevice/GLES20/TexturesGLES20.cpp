/*
 * Turns texture data into glTexImage2D, glCompressedTexImage2D and glTexSubImage2D calls in a
 * format the GPU takes. An upload first settles its format, then plans the mip chain and passes
 * the planned levels through one uploader, which decodes or converts a level when the chosen
 * format calls for it. Full uploads also replace the memory record kept under the texture's key,
 * while the sub-image path leaves that record alone and takes uncompressed formats only.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES20/TexturesGLES20.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/TextureUploadGLES.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Images/TextureFormat.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/MemoryManager.h"

#include <algorithm>
#include <utility>

// There are three outcomes: the format itself, a fallback reached by conversion, or a fallback
// reached by decoding. A compressed format without support whose row names no fallback yields
// {kTexFormatRGBA32, false, true} and a warning.
UploadFormatChoiceGLES20 ChooseUploadFormatGLES20(int format)
{
    const TextureUploadFormatGLES2& row = GetTextureUploadFormatGLES2(format);
    // The range tests come first so that an out-of-range code never indexes the caps array.
    const bool supported = format >= 0 && format < GraphicsCaps::kTextureFormatCount && gGraphicsCaps.supportsTextureFormat[format];
    if (row.format != 0 && supported)
        return {format, row.compressed, false};
    // A zero in the row's fallback column means RGBA32.
    const int fallback = row.fallback != 0 ? row.fallback : kTexFormatRGBA32;
    if (!IsCompressedTextureFormat(format))
        return {fallback, false, false};
    const char* family = format >= 30 && format <= 33 ? "PVRTC" : format >= 10 && format <= 12 ? "DXT"
                       : format == kTexFormatETC1_RGB4 ? "ETC" : format == 35 || format == 36 ? "ATC"
                       : GetCompressedFormatFamilyName(format);
    ConsolePrintf("WARNING: %s texture format is not supported, decompressing texture\n", family);
    return {fallback, false, true};
}

namespace
{
bool HasSRGBTextures()
{
    // Looked up at the first call and then kept for the life of the process.
    static const bool has = IsGLExtensionSupported("GL_EXT_sRGB");
    return has;
}

// One instance serves one texture. The scratch blocks are members, so the pixels they hold stay
// alive until the GL call of the level has read them.
struct LevelUploaderGLES20
{
    int sourceFormat;
    UploadFormatChoiceGLES20 choice;
    bool srgb;
    bool swapDXT;   // 2D uploads of decoded DXT3 and DXT5 have their pixel bytes reversed
    TextureUploadScratch converted;
    TextureUploadScratch decoded;
    TextureUploadScratch padded;

    // False when the upload format has no GL form: the upload stops there.
    bool Upload(GLenum target, int glLevel, int w, int h, const uint8_t* source)
    {
        const TextureUploadFormatGLES2& row = GetTextureUploadFormatGLES2(choice.uploadFormat);
        if (row.format == 0)
        {
            ErrorStringMsg("Format not supported: %u!", unsigned(choice.uploadFormat));
            return false;
        }
        // A level without data makes no GL call and still counts as done, so the caller goes on to
        // the next level.
        if (!source)
            return true;
        const uint8_t* pixels = source;
        if (choice.decompress)
        {
            // Small levels get room for a full 4x4 block: a 2x1 level takes 4 * 4 * 4 = 64 bytes,
            // not 8.
            uint8_t* rgba = decoded.Get(size_t(std::max(w, 4)) * size_t(std::max(h, 4)) * 4);
            DecompressLevelToRGBA(sourceFormat, w, h, source, rgba);
            if (swapDXT && (sourceFormat == kTexFormatDXT3 || sourceFormat == kTexFormatDXT5))
            {
                ConsolePrintf("swapping DXT channels\n");
                // Pixel bytes 10, 20, 30, 40 become 40, 30, 20, 10.
                for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
                {
                    std::swap(rgba[i * 4 + 0], rgba[i * 4 + 3]);
                    std::swap(rgba[i * 4 + 1], rgba[i * 4 + 2]);
                }
            }
            pixels = rgba;
        }
        else if (choice.uploadFormat != sourceFormat || row.halfFloatPixels)
        {
            // Rows are sized for the larger of the target format and 8 bytes a pixel, which is
            // what four half floats take. A row of 16 RGBA32 pixels needs 64 bytes but gets 128.
            uint8_t* buffer = converted.Get(size_t(std::max(GetRowBytes(w, choice.uploadFormat), w * 8)) * size_t(h));
            ConvertLevel(sourceFormat, choice.uploadFormat, row.halfFloatPixels, w, h, source, buffer);
            pixels = buffer;
        }
        const GLenum format = srgb ? row.srgbFormat : row.format;
        if (choice.nativeCompressed)
        {
            int size = 0;
            // Writes the byte count that GL is given into size. The width and height passed to GL
            // stay those of the level itself.
            const uint8_t* whole = WholeBlockLevel(sourceFormat, w, h, pixels, padded, size);
            GLES_CHK(glCompressedTexImage2D(target, glLevel, format, w, h, 0, size, whole));
        }
        else
        {
            // ES 2.0 wants internal and external format to be equal. BGRA32 is the exception here:
            // it is stored as GL_RGBA and only its external format comes from the row.
            const GLenum internal = choice.uploadFormat == kTexFormatBGRA32 ? GL_RGBA : format;
            GLES_CHK(glTexImage2D(target, glLevel, internal, w, h, 0, format, row.type, pixels));
        }
        return true;
    }
};

void FlushIfAsked()
{
    if (gGraphicsCaps.isAdreno)
        GLES_CHK(glFlush());
}

bool CheckFormat(int format)
{
    if (IsValidTextureFormat(format))
        return true;
    ErrorStringMsg("Format not supported: %u!", unsigned(format));
    return false;
}
}

void UploadTexture2DGLES20(GfxDeviceGLESBase& device, TextureID texture, int dimension, const uint8_t* data, int dataSize,
                           int width, int height, int format, int mipCount, int skipMipLevels, int colorSpace)
{
    if (dimension != kTexDim2D)
    {
        ErrorStringMsg("Incorrect texture dimension! (dimension = %d)", dimension);
        return;
    }
    // All checks run before the old record is dropped, so a rejected call leaves the texture and
    // its record as they were.
    if (!CheckFormat(format) || !CheckTextureSize(width, height))
        return;
    // The format is chosen once per texture, so the decompression warning appears once and not for
    // each level.
    LevelUploaderGLES20 uploader{format, ChooseUploadFormatGLES20(format), WantsSRGB(colorSpace) && HasSRGBTextures(), true, {}, {}, {}};
    UnregisterTrackedAllocation(TrackedTextureKey(texture));
    BindTextureForUpload(device, texture, kTexDim2D);

    MipChainPlan plan;
    PlanMipChain(data, dataSize, width, height, format, mipCount, skipMipLevels, gGraphicsCaps.maxTextureSize, plan);
    // The last level GL may sample is the last one uploaded: 3 levels give 2, and none gives 0.
    // Without this limit a chain that stops early would be incomplete for mipmapped sampling.
    if (plan.count > 0 && gGraphicsCaps.hasMipMaxLevel)
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, std::max(plan.uploadCount - 1, 0)));
    for (int i = 0; i < plan.count; ++i)
    {
        const PlannedMipLevel& level = plan.levels[i];
        // A negative glLevel marks a planned level that is not uploaded. A failed upload ends the
        // loop, since the later levels share the same format.
        if (level.glLevel >= 0 && !uploader.Upload(GL_TEXTURE_2D, level.glLevel, level.width, level.height, level.data))
            break;
        FlushIfAsked();
    }
    // The size comes from the plan, so it is recorded even when the loop stopped early.
    RegisterTrackedAllocation(TrackedTextureKey(texture), size_t(plan.walkedBytes), TrackedTextureKey(texture), __FILE__, __LINE__);
}

void UploadTextureSubData2DGLES20(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                                  int mipLevel, int x, int y, int width, int height, int format, int colorSpace)
{
    if (device.GetGLTextureName(texture) == 0 || !data || !CheckFormat(format) || !CheckTextureSize(width, height))
        return;
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringMsg("Texture sub-image uploads take uncompressed formats only (format %d)", format);
        return;
    }
    // The product is formed in 64 bits so that large sizes can't wrap. A 64x64 RGBA32 rectangle
    // needs 256 * 64 = 16384 bytes.
    if (int64_t(GetRowBytes(width, format)) * height > dataSize)
    {
        ErrorStringMsg("Texture sub-image data of %d bytes is too short for %dx%d pixels", dataSize, width, height);
        return;
    }
    const UploadFormatChoiceGLES20 choice = ChooseUploadFormatGLES20(format);
    const TextureUploadFormatGLES2& row = GetTextureUploadFormatGLES2(choice.uploadFormat);
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    // glTexSubImage2D writes to the texture of the active unit, so unit 0, where the texture was
    // just set, has to be the active one.
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    // Rows are tightly packed. With GL's default alignment of 4, a 9-byte row would be read as if
    // it took 12.
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    TextureUploadScratch converted;
    const uint8_t* pixels = data;
    if (choice.uploadFormat != format || row.halfFloatPixels)
    {
        uint8_t* buffer = converted.Get(size_t(std::max(GetRowBytes(width, choice.uploadFormat), width * 8)) * size_t(height));
        ConvertLevel(format, choice.uploadFormat, row.halfFloatPixels, width, height, data, buffer);
        pixels = buffer;
    }
    // ES 2.0 wants the format the storage was created with, so colorSpace has to match that of the
    // full upload.
    const GLenum glFormat = WantsSRGB(colorSpace) && HasSRGBTextures() ? row.srgbFormat : row.format;
    GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, glFormat, row.type, pixels));
    FlushIfAsked();
}

void UploadTextureCubeGLES20(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                             int faceDataSize, int size, int format, int mipCount, int colorSpace)
{
    if (!CheckFormat(format) || !CheckTextureSize(size, size) || !CheckCubeFaceData(data, dataSize, faceDataSize))
        return;
    LevelUploaderGLES20 uploader{format, ChooseUploadFormatGLES20(format), WantsSRGB(colorSpace) && HasSRGBTextures(), false, {}, {}, {}};
    UnregisterTrackedAllocation(TrackedTextureKey(texture));
    BindTextureForUpload(device, texture, kTexDimCUBE);
    int64_t total = 0;
    for (int face = 0; face < 6; ++face)
    {
        MipChainPlan plan;
        // Faces lie back to back: with a faceDataSize of 1000, face 2 starts at byte 2000. Null
        // data stays null for each face instead of becoming a small bogus address.
        PlanMipChain(data ? data + int64_t(face) * faceDataSize : nullptr, faceDataSize, size, size, format, mipCount, 0, INT32_MAX, plan);
        for (int i = 0; i < plan.count; ++i)
        {
            const PlannedMipLevel& level = plan.levels[i];
            // The cube face targets are consecutive, so the data must hold its faces in GL's
            // order: +X, -X, +Y, -Y, +Z, -Z.
            uploader.Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level.glLevel, level.width, level.height, level.data);
            FlushIfAsked();
        }
        total += plan.walkedBytes;
    }
    // One record covers all six faces.
    RegisterTrackedAllocation(TrackedTextureKey(texture), size_t(total), TrackedTextureKey(texture), __FILE__, __LINE__);
}
