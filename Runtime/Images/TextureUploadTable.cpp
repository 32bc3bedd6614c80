#include "Images/TextureFormat.h"

#include <cstdint>

// The OpenGL ES enumerants the tables name, by their values, so that the tables build without
// the GL headers (which belong to the GL devices alone).
namespace glenum
{
constexpr uint32_t ALPHA = 0x1906;
constexpr uint32_t ATC_RGBA_INTERPOLATED_ALPHA_AMD = 0x87EE;
constexpr uint32_t ATC_RGB_AMD = 0x8C92;
constexpr uint32_t BGRA_EXT = 0x80E1;
constexpr uint32_t COMPRESSED_R11_EAC = 0x9270;
constexpr uint32_t COMPRESSED_RG11_EAC = 0x9272;
constexpr uint32_t COMPRESSED_RGB8_ETC2 = 0x9274;
constexpr uint32_t COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2 = 0x9276;
constexpr uint32_t COMPRESSED_RGBA8_ETC2_EAC = 0x9278;
constexpr uint32_t COMPRESSED_RGBA_ASTC_10x10_KHR = 0x93BB;
constexpr uint32_t COMPRESSED_RGBA_ASTC_12x12_KHR = 0x93BD;
constexpr uint32_t COMPRESSED_RGBA_ASTC_4x4_KHR = 0x93B0;
constexpr uint32_t COMPRESSED_RGBA_ASTC_5x5_KHR = 0x93B2;
constexpr uint32_t COMPRESSED_RGBA_ASTC_6x6_KHR = 0x93B4;
constexpr uint32_t COMPRESSED_RGBA_ASTC_8x8_KHR = 0x93B7;
constexpr uint32_t COMPRESSED_RGBA_PVRTC_2BPPV1_IMG = 0x8C03;
constexpr uint32_t COMPRESSED_RGBA_PVRTC_4BPPV1_IMG = 0x8C02;
constexpr uint32_t COMPRESSED_RGBA_S3TC_DXT3_EXT = 0x83F2;
constexpr uint32_t COMPRESSED_RGBA_S3TC_DXT5_EXT = 0x83F3;
constexpr uint32_t COMPRESSED_RGB_PVRTC_2BPPV1_IMG = 0x8C01;
constexpr uint32_t COMPRESSED_RGB_PVRTC_4BPPV1_IMG = 0x8C00;
constexpr uint32_t COMPRESSED_RGB_S3TC_DXT1_EXT = 0x83F0;
constexpr uint32_t COMPRESSED_SIGNED_R11_EAC = 0x9271;
constexpr uint32_t COMPRESSED_SIGNED_RG11_EAC = 0x9273;
constexpr uint32_t COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT = 0x8C4E;
constexpr uint32_t COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT = 0x8C4F;
constexpr uint32_t COMPRESSED_SRGB_S3TC_DXT1_EXT = 0x8C4C;
constexpr uint32_t ETC1_RGB8_OES = 0x8D64;
constexpr uint32_t HALF_FLOAT = 0x140B;
constexpr uint32_t HALF_FLOAT_OES = 0x8D61;
constexpr uint32_t LUMINANCE_ALPHA = 0x190A;
constexpr uint32_t RGB = 0x1907;
constexpr uint32_t RGB565 = 0x8D62;
constexpr uint32_t RGB8 = 0x8051;
constexpr uint32_t RGBA = 0x1908;
constexpr uint32_t RGBA16F = 0x881A;
constexpr uint32_t RGBA4 = 0x8056;
constexpr uint32_t RGBA8 = 0x8058;
constexpr uint32_t SRGB8 = 0x8C41;
constexpr uint32_t SRGB8_ALPHA8 = 0x8C43;
constexpr uint32_t SRGB_ALPHA_EXT = 0x8C42;
constexpr uint32_t SRGB_EXT = 0x8C40;
constexpr uint32_t UNSIGNED_BYTE = 0x1401;
constexpr uint32_t UNSIGNED_SHORT_4_4_4_4 = 0x8033;
constexpr uint32_t UNSIGNED_SHORT_5_6_5 = 0x8363;
} // namespace glenum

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
        gles2[kTexFormatAlpha8] = Native2(glenum::ALPHA, glenum::ALPHA, glenum::UNSIGNED_BYTE);
        gles2[kTexFormatARGB4444] = Converted2(kTexFormatRGBA4444);
        gles2[kTexFormatRGB24] = Native2(glenum::RGB, glenum::SRGB_EXT, glenum::UNSIGNED_BYTE);
        gles2[kTexFormatRGBA32] = Native2(glenum::RGBA, glenum::SRGB_ALPHA_EXT, glenum::UNSIGNED_BYTE);
        gles2[kTexFormatARGB32] = Converted2(kTexFormatRGBA32);
        gles2[kTexFormatARGBFloat] = {glenum::RGBA, glenum::RGBA, glenum::HALF_FLOAT_OES, kTexFormatRGBA32, false, true};
        gles2[kTexFormatRGB565] = Native2(glenum::RGB, glenum::RGB, glenum::UNSIGNED_SHORT_5_6_5);
        gles2[kTexFormatBGR24] = Converted2(kTexFormatRGB24);
        gles2[kTexFormatAlpha16] = Converted2(kTexFormatAlpha8);
        gles2[kTexFormatDXT1] = Compressed2(glenum::COMPRESSED_RGB_S3TC_DXT1_EXT, glenum::COMPRESSED_SRGB_S3TC_DXT1_EXT);
        gles2[kTexFormatDXT3] = Compressed2(glenum::COMPRESSED_RGBA_S3TC_DXT3_EXT, glenum::COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
        gles2[kTexFormatDXT5] = Compressed2(glenum::COMPRESSED_RGBA_S3TC_DXT5_EXT, glenum::COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
        gles2[kTexFormatRGBA4444] = Native2(glenum::RGBA, glenum::RGBA, glenum::UNSIGNED_SHORT_4_4_4_4);
        gles2[kTexFormatBGRA32] = Native2(glenum::BGRA_EXT, glenum::BGRA_EXT, glenum::UNSIGNED_BYTE);
        gles2[kTexFormatPVRTC_RGB2] = Compressed2(glenum::COMPRESSED_RGB_PVRTC_2BPPV1_IMG, glenum::COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
        gles2[kTexFormatPVRTC_RGBA2] = Compressed2(glenum::COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, glenum::COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
        gles2[kTexFormatPVRTC_RGB4] = Compressed2(glenum::COMPRESSED_RGB_PVRTC_4BPPV1_IMG, glenum::COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
        gles2[kTexFormatPVRTC_RGBA4] = Compressed2(glenum::COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, glenum::COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
        gles2[kTexFormatETC1_RGB4] = Compressed2(glenum::ETC1_RGB8_OES, glenum::ETC1_RGB8_OES);
        gles2[kTexFormatATC_RGB4] = Compressed2(glenum::ATC_RGB_AMD, glenum::ATC_RGB_AMD);
        gles2[kTexFormatATC_RGBA8] = Compressed2(glenum::ATC_RGBA_INTERPOLATED_ALPHA_AMD, glenum::ATC_RGBA_INTERPOLATED_ALPHA_AMD);

        gles3[kTexFormatAlpha8] = Native3(glenum::ALPHA, glenum::ALPHA, glenum::ALPHA, glenum::UNSIGNED_BYTE);
        gles3[kTexFormatARGB4444] = Converted3(kTexFormatRGBA4444);
        gles3[kTexFormatRGB24] = Native3(glenum::RGB8, glenum::SRGB8, glenum::RGB, glenum::UNSIGNED_BYTE);
        gles3[kTexFormatRGBA32] = Native3(glenum::RGBA8, glenum::SRGB8_ALPHA8, glenum::RGBA, glenum::UNSIGNED_BYTE);
        gles3[kTexFormatARGB32] = Converted3(kTexFormatRGBA32);
        gles3[kTexFormatARGBFloat] = {kUploadNative, glenum::RGBA16F, glenum::RGBA16F, glenum::RGBA, glenum::HALF_FLOAT, 0, true};
        gles3[kTexFormatRGB565] = Native3(glenum::RGB565, glenum::RGB565, glenum::RGB, glenum::UNSIGNED_SHORT_5_6_5);
        gles3[kTexFormatBGR24] = Converted3(kTexFormatRGB24);
        gles3[kTexFormatAlpha16] = Native3(glenum::LUMINANCE_ALPHA, glenum::LUMINANCE_ALPHA, glenum::LUMINANCE_ALPHA, glenum::UNSIGNED_BYTE);
        for (int f = kTexFormatDXT1; f <= kTexFormatDXT5; ++f)
            gles3[f] = Compressed3(gles2[f].format, gles2[f].srgbFormat);
        gles3[kTexFormatRGBA4444] = Native3(glenum::RGBA4, glenum::RGBA4, glenum::RGBA, glenum::UNSIGNED_SHORT_4_4_4_4);
        gles3[kTexFormatBGRA32] = Converted3(kTexFormatRGBA32);
        for (int f = kTexFormatPVRTC_RGB2; f <= kTexFormatATC_RGBA8; ++f)
            gles3[f] = Compressed3(gles2[f].format, gles2[f].srgbFormat);
        gles3[kTexFormatETC1_RGB4] = Compressed3(glenum::COMPRESSED_RGB8_ETC2, glenum::COMPRESSED_RGB8_ETC2);
        const uint32_t etc[7] = {glenum::COMPRESSED_R11_EAC, glenum::COMPRESSED_SIGNED_R11_EAC, glenum::COMPRESSED_RG11_EAC,
                                 glenum::COMPRESSED_SIGNED_RG11_EAC, glenum::COMPRESSED_RGB8_ETC2,
                                 glenum::COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, glenum::COMPRESSED_RGBA8_ETC2_EAC};
        for (int i = 0; i < 7; ++i)
            gles3[kTexFormatEAC_R + i] = Compressed3(etc[i], etc[i]);
        const uint32_t astc[6] = {glenum::COMPRESSED_RGBA_ASTC_4x4_KHR, glenum::COMPRESSED_RGBA_ASTC_5x5_KHR,
                                  glenum::COMPRESSED_RGBA_ASTC_6x6_KHR, glenum::COMPRESSED_RGBA_ASTC_8x8_KHR,
                                  glenum::COMPRESSED_RGBA_ASTC_10x10_KHR, glenum::COMPRESSED_RGBA_ASTC_12x12_KHR};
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
