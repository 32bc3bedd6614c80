#include "Images/TextureFormat.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

// Upload forms of each code for the two devices. Differences from the plain native forms:
// ARGB4444 goes up converted to RGBA4444 (the GL 4444 type reads red from the top nibble, where
// ARGB4444 keeps alpha); BGRA32 has no ES 3.0 form and goes up as RGBA32; ARGBFloat goes up as
// half floats in R, G, B, A order, with no sRGB form (the sRGB extension takes bytes only).
namespace
{
TextureUploadFormatGLES2 Native2(uint32_t format, uint32_t srgb, uint32_t type)
{
    return {format, srgb, type, 0, false, false};
}
TextureUploadFormatGLES2 Converted2(int fallback) { return {0, 0, 0, fallback, false, false}; }
TextureUploadFormatGLES2 Compressed2(uint32_t format, uint32_t srgb) { return {format, srgb, 0, 0, true, false}; }

TextureUploadFormatGLES3 Native3(uint32_t internal, uint32_t srgb, uint32_t format, uint32_t type)
{
    return {kUploadNative, internal, srgb, format, type, 0, false};
}
TextureUploadFormatGLES3 Converted3(int target) { return {kUploadConverted, 0, 0, 0, 0, target, false}; }
TextureUploadFormatGLES3 Compressed3(uint32_t internal, uint32_t srgb)
{
    return {kUploadCompressed, internal, srgb, 0, 0, 0, false};
}

struct UploadTables
{
    TextureUploadFormatGLES2 gles2[kTexFormatCount] = {};
    TextureUploadFormatGLES3 gles3[kTexFormatCount] = {};

    UploadTables()
    {
        gles2[kTexFormatAlpha8] = Native2(GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE);
        gles2[kTexFormatARGB4444] = Converted2(kTexFormatRGBA4444);
        gles2[kTexFormatRGB24] = Native2(GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE);
        gles2[kTexFormatRGBA32] = Native2(GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE);
        gles2[kTexFormatARGB32] = Converted2(kTexFormatRGBA32);
        gles2[kTexFormatARGBFloat] = {GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES, kTexFormatRGBA32, false, true};
        gles2[kTexFormatRGB565] = Native2(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        gles2[kTexFormatBGR24] = Converted2(kTexFormatRGB24);
        gles2[kTexFormatAlpha16] = Converted2(kTexFormatAlpha8);
        gles2[kTexFormatDXT1] = Compressed2(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT);
        gles2[kTexFormatDXT3] = Compressed2(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
        gles2[kTexFormatDXT5] = Compressed2(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
        gles2[kTexFormatRGBA4444] = Native2(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        gles2[kTexFormatBGRA32] = Native2(GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
        gles2[kTexFormatPVRTC_RGB2] = Compressed2(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
        gles2[kTexFormatPVRTC_RGBA2] = Compressed2(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
        gles2[kTexFormatPVRTC_RGB4] = Compressed2(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
        gles2[kTexFormatPVRTC_RGBA4] = Compressed2(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
        gles2[kTexFormatETC1_RGB4] = Compressed2(GL_ETC1_RGB8_OES, GL_ETC1_RGB8_OES);
        gles2[kTexFormatATC_RGB4] = Compressed2(GL_ATC_RGB_AMD, GL_ATC_RGB_AMD);
        gles2[kTexFormatATC_RGBA8] = Compressed2(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD);

        gles3[kTexFormatAlpha8] = Native3(GL_ALPHA, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE);
        gles3[kTexFormatARGB4444] = Converted3(kTexFormatRGBA4444);
        gles3[kTexFormatRGB24] = Native3(GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
        gles3[kTexFormatRGBA32] = Native3(GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
        gles3[kTexFormatARGB32] = Converted3(kTexFormatRGBA32);
        gles3[kTexFormatARGBFloat] = {kUploadNative, GL_RGBA16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 0, true};
        gles3[kTexFormatRGB565] = Native3(GL_RGB565, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        gles3[kTexFormatBGR24] = Converted3(kTexFormatRGB24);
        gles3[kTexFormatAlpha16] = Native3(GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
        for (int f = kTexFormatDXT1; f <= kTexFormatDXT5; ++f)
            gles3[f] = Compressed3(gles2[f].format, gles2[f].srgbFormat);
        gles3[kTexFormatRGBA4444] = Native3(GL_RGBA4, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        gles3[kTexFormatBGRA32] = Converted3(kTexFormatRGBA32);
        for (int f = kTexFormatPVRTC_RGB2; f <= kTexFormatATC_RGBA8; ++f)
            gles3[f] = Compressed3(gles2[f].format, gles2[f].srgbFormat);
        gles3[kTexFormatETC1_RGB4] = Compressed3(GL_COMPRESSED_RGB8_ETC2, GL_COMPRESSED_RGB8_ETC2);
        const uint32_t etc[7] = {GL_COMPRESSED_R11_EAC, GL_COMPRESSED_SIGNED_R11_EAC, GL_COMPRESSED_RG11_EAC,
                                 GL_COMPRESSED_SIGNED_RG11_EAC, GL_COMPRESSED_RGB8_ETC2,
                                 GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, GL_COMPRESSED_RGBA8_ETC2_EAC};
        for (int i = 0; i < 7; ++i)
            gles3[kTexFormatEAC_R + i] = Compressed3(etc[i], etc[i]);
        const uint32_t astc[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                  GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                  GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
        for (int i = 0; i < 6; ++i)
            gles3[kTexFormatASTC_4x4 + i] = gles3[kTexFormatASTC_4x4_Alt + i] = Compressed3(astc[i], astc[i]);
    }
};

const UploadTables& Tables()
{
    static const UploadTables tables;
    return tables;
}
}

const TextureUploadFormatGLES2& GetTextureUploadFormatGLES2(int format)
{
    static const TextureUploadFormatGLES2 none = {};
    return format >= 0 && format < kTexFormatCount ? Tables().gles2[format] : none;
}

const TextureUploadFormatGLES3& GetTextureUploadFormatGLES3(int format)
{
    static const TextureUploadFormatGLES3 none = {};
    return format >= 0 && format < kTexFormatCount ? Tables().gles3[format] : none;
}
