/*
 * Asks the GL driver for its strings, limits and extensions and turns the answers into the
 * capability fields of GraphicsCaps. A GL context must be current. The common set-up has to run
 * before the ES 2.0 or ES 3.0 one, because these read the vendor flags and renderer string it
 * stores. ES 2.0 support is pieced together from extensions and, for several render-texture
 * formats, from test framebuffers, while the ES 3.0 path takes core features as given and checks
 * only what the standard leaves optional.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"

#include <cctype>
#include <algorithm>
#include <vector>

namespace
{
// Stays as it is until SetGLESPlatformQueries replaces it, which must happen before InitGLES20Caps
// to have an effect there.
GLESPlatformQueries g_PlatformQueries;

std::string GetGLStringOrEmpty(GLenum name)
{
    // glGetString returns null on an error, and building a std::string from null is undefined, so
    // null becomes an empty string.
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

int GetGLInteger(GLenum name, int preset = 0)
{
    // A failed query leaves the variable untouched, so the caller gets the preset back. The GL
    // error it raises stays pending for a later glGetError.
    GLint value = preset;
    glGetIntegerv(name, &value);
    return value;
}

bool Has(const char* extension) { return IsGLExtensionSupported(extension); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The render-texture probe: one framebuffer with an 8 x 8 depth renderbuffer; each format is
// supported when a texture of it completes the framebuffer.
class RenderTextureProbe
{
public:
    // Remembers the framebuffer and renderbuffer bindings, because the probe has to bind its own
    // objects in their place. The destructor puts them back, so the object's scope decides how
    // long the probe's framebuffer stays bound.
    RenderTextureProbe()
    {
        m_OldFramebuffer = GetGLInteger(GL_FRAMEBUFFER_BINDING);
        m_OldRenderbuffer = GetGLInteger(GL_RENDERBUFFER_BINDING);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glGenRenderbuffers(1, &m_Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
        glGenTextures(1, &m_Texture);
    }
    ~RenderTextureProbe()
    {
        // The attachments are released while the probe's framebuffer is still bound, since these
        // calls act on the bound one. The old bindings are restored before the deletes, as
        // deleting a bound object would reset its binding to 0.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_OldFramebuffer);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_OldRenderbuffer);
        glDeleteRenderbuffers(1, &m_Depth);
        glDeleteTextures(1, &m_Texture);
        // Formats the driver refuses leave errors behind; they belong to the probe.
        while (glGetError() != GL_NO_ERROR) {}
    }
    bool Probe(GLenum internalFormat, GLenum format, GLenum type)
    {
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        // The texture has a single level, and the default minification filter would need a full
        // mip chain for it to count as complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 8, 8, 0, format, type, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
        // The depth buffer has the same 8 x 8 size as the texture because ES 2.0 requires
        // attachments of equal size. A format therefore counts only if it works together with
        // 16-bit depth.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindTexture(GL_TEXTURE_2D, 0);
        return complete;
    }

private:
    GLint m_OldFramebuffer = 0;
    GLint m_OldRenderbuffer = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Depth = 0;
    GLuint m_Texture = 0;
};

void InitAnisotropyAndUnits(GraphicsCaps& caps)
{
    caps.shaderLevel = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    // The enum is valid only with the extension, so it is not queried without it, and a level of 1
    // means no anisotropy.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetGLInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    // A driver that reports 96 combined units ends up with 16, and a failed query also gives 16
    // through the preset.
    const int units = ClampTextureUnitCount(GetGLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 16));
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
}

void InitSizeLimits(GraphicsCaps& caps)
{
    caps.maxTextureSize = GetGLInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetGLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetGLInteger(GL_MAX_RENDERBUFFER_SIZE);
}

void InitCompressedFormats(GraphicsCaps& caps, bool es3)
{
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    caps.supportsTextureFormat[10] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[11] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3");
    caps.supportsTextureFormat[12] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5");
    caps.supportsTextureFormat[14] = Has("GL_APPLE_texture_format_BGRA8888") || (!es3 && Has("GL_EXT_texture_format_BGRA8888"));
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int f = 30; f <= 33; ++f)
        caps.supportsTextureFormat[f] = pvrtc;
    // ES 3.0 requires ETC2, whose decoder also reads ETC1 data, so no extension is needed there.
    caps.supportsTextureFormat[34] = es3 || Has("GL_OES_compressed_ETC1_RGB8_texture");
    const bool atc = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    caps.supportsTextureFormat[35] = caps.supportsTextureFormat[36] = atc;
}
}

// Returns what follows the version number: OpenGL ES 2.0 build 1.9 gives build 1.9, and a text
// that ends at the number gives an empty string. Anything that does not open with OpenGL, ES and a
// digit, an empty string included, gives n/a.
std::string ParseDriverVersionString(const std::string& version)
{
    // Three blank-separated words, then the driver's own text.
    size_t position = 0;
    std::string words[3];
    for (std::string& word : words)
    {
        while (position < version.size() && version[position] == ' ')
            ++position;
        // For the last word find() returns npos, which the minimum turns into the length of the
        // text. Position thus never passes the end, where substr() would throw.
        const size_t end = std::min(version.find(' ', position), version.size());
        word = version.substr(position, end - position);
        position = end;
    }
    if (!StartsWith(words[0], "OpenGL") || !StartsWith(words[1], "ES") || words[2].empty() ||
        !std::isdigit(static_cast<unsigned char>(words[2][0])))
        return "n/a";
    while (position < version.size() && version[position] == ' ')
        ++position;
    return version.substr(position);
}

int ClampTextureUnitCount(int reported)
{
    return reported < 1 ? 1 : (reported > 16 ? 16 : reported);
}

int ClampMaxMRTsGLES2(int reportedDrawBuffers)
{
    return reportedDrawBuffers < 1 ? 1 : (reportedDrawBuffers > 4 ? 4 : reportedDrawBuffers);
}

int ClampMaxMRTsGLES3(int reportedColorAttachments)
{
    // Anything above 3 becomes 4, so 8 gives 4, while smaller values pass through unchanged.
    return reportedColorAttachments > 3 ? 4 : reportedColorAttachments;
}

void SetVendorFlags(GraphicsCaps& caps, const std::string& renderer)
{
    caps.isPowerVR = renderer.find("PowerVR") != std::string::npos;
    caps.isMali = renderer.find("Mali") != std::string::npos;
    caps.isAdreno = renderer.find("Adreno") != std::string::npos;
    caps.isTegra = renderer.find("Tegra") != std::string::npos;
    caps.isPowerVR = true;
}

float VideoMemoryFromSystemMemory(int systemMemoryMB)
{
    if (systemMemoryMB <= 0)
        return 16.0f;   // unknown: keep the start value
    // Rounds up to a power of two and takes a quarter: 3000 MB becomes 4096 and gives 1024, and
    // exactly 4096 gives 1024 as well. The 64-bit type lets the doubling pass the largest int
    // without overflow.
    long long power = 1;
    while (power < systemMemoryMB)
        power *= 2;
    return static_cast<float>(power) / 4.0f;
}

void SetGLESPlatformQueries(const GLESPlatformQueries& queries) { g_PlatformQueries = queries; }

void InitGLESCommonCaps(GraphicsCaps& caps)
{
    caps.vendorID = 0;
    caps.rendererID = 0;
    caps.rendererString = GetGLStringOrEmpty(GL_RENDERER);
    caps.vendorString = GetGLStringOrEmpty(GL_VENDOR);
    caps.versionString = GetGLStringOrEmpty(GL_VERSION);
    caps.fullVersionString = caps.versionString;
    caps.driverVersionString = ParseDriverVersionString(caps.versionString);
    caps.videoMemoryMB = VideoMemoryFromSystemMemory(GetPhysicalMemoryMB());

    caps.maxVertexAttribs = GetGLInteger(GL_MAX_VERTEX_ATTRIBS);
    caps.maxVaryings = GetGLInteger(GL_MAX_VARYING_VECTORS);
    caps.maxVertexTextureUnits = GetGLInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    if (caps.maxSamplesQuery == 0)
        caps.maxSamplesQuery = GL_MAX_SAMPLES_APPLE;
    if (caps.hasMultiSample)
        caps.maxAASamples = GetGLInteger(caps.maxSamplesQuery);

    SetVendorFlags(caps, caps.rendererString);
    caps.clearOnFrameBegin = true;

    // The extension string alone is not enough: the entry points must have been loaded too, since
    // later code would otherwise call through a null pointer. The two flags below follow the same
    // rule.
    caps.hasDebugMarker = Has("GL_EXT_debug_marker") && gGL.glPushGroupMarkerEXT && gGL.glPopGroupMarkerEXT;
    caps.hasAlphaTestQCOM = Has("GL_QCOM_alpha_test") && gGL.glAlphaFuncQCOM;
    caps.hasKHRDebug = Has("GL_KHR_debug") && gGL.glDebugMessageControl && gGL.glDebugMessageCallback;

    ConsolePrintf("Renderer: %s\n", caps.rendererString.c_str());
    ConsolePrintf("Vendor:   %s\n", caps.vendorString.c_str());
    ConsolePrintf("Version:  %s\n", caps.versionString.c_str());
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    if (extensions)
        ConsolePrintLongText(reinterpret_cast<const char*>(extensions), -1);
    else
        ErrorString("glGetString(GL_EXTENSIONS) - failure");
    // A failed query of an enum the driver does not know must not reach the device's checks.
    while (glGetError() != GL_NO_ERROR) {}
}

void InitGLES20Caps(GraphicsCaps& caps)
{
    SetupExtensionCapabilitiesGLES2(caps);
    InitAnisotropyAndUnits(caps);
    InitSizeLimits(caps);

    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    caps.has3DTextures = false;
    // Core ES 2.0 allows sizes that are not powers of two only with clamped wrapping and no
    // mipmaps, which is level 1. The extensions lift these limits and give level 2.
    caps.npotSupport = (Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two")) ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasSRGBReadWrite = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    // GL stores render-texture images bottom row first like every other texture.
    caps.hasMipMappedRenderTextures = true;
    caps.renderTexturesSampledUpright = true;
    caps.hasNVDrawBuffers = Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") && gGLES2.glDrawBuffersNV;
    // Without the extensions maxMRTs is not written here and keeps the value it came in with.
    if (caps.hasNVDrawBuffers)
        caps.maxMRTs = ClampMaxMRTsGLES2(GetGLInteger(GL_MAX_DRAW_BUFFERS_NV));

    caps.supportsTextureFormat[5] = caps.supportsTextureFormat[8] = caps.supportsTextureFormat[9] = false;
    InitCompressedFormats(caps, false);

    const bool packedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasNativeShadowMap = Has("GL_EXT_shadow_samplers");
    // Has to be set before the probes below, which pass it as the pixel type. The ES 2.0 extension
    // uses another value than the half-float enum of ES 3.0.
    caps.halfFloatType = GL_HALF_FLOAT_OES;
    {
        bool* rt = caps.supportsRenderTextureFormat;
        rt[0] = true;
        rt[1] = caps.hasNativeDepthTexture;
        rt[3] = caps.hasNativeShadowMap;
        rt[8] = false;
        rt[10] = false;
        rt[16] = Has("GL_EXT_texture_rg");
        const bool rg = Has("GL_EXT_texture_rg");
        const bool floatRT = Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float");
        const bool halfRT = Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float");
        // Lives only to the end of this block, where its destructor restores the bindings and
        // clears the GL errors. The probes guarded by floatRT or halfRT are skipped when the
        // extensions are absent.
        RenderTextureProbe probe;
        // In ES 2.0 the internal format must equal the format, so the type alone selects the bit
        // layout; the next two calls differ in nothing else.
        rt[4] = probe.Probe(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        rt[5] = probe.Probe(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rt[6] = probe.Probe(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
        rt[11] = floatRT && probe.Probe(GL_RGBA, GL_RGBA, GL_FLOAT);
        rt[14] = floatRT && rg && probe.Probe(GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
        rt[12] = floatRT && rg && probe.Probe(GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
        rt[2] = halfRT && probe.Probe(GL_RGBA, GL_RGBA, caps.halfFloatType);
        rt[15] = halfRT && rg && probe.Probe(GL_RED_EXT, GL_RED_EXT, caps.halfFloatType);
        rt[13] = halfRT && rg && probe.Probe(GL_RG_EXT, GL_RG_EXT, caps.halfFloatType);
    }

    caps.hasStencil = packedDepthStencil;
    // An Adreno without the cube-map depth extension loses stencil in render targets but keeps
    // hasStencil. The next line then also reports no stencil in depth textures, whatever
    // hasNativeDepthTexture says.
    caps.hasRenderTargetStencil = packedDepthStencil && !(caps.isAdreno && !Has("GL_OES_depth_texture_cube_map"));
    caps.hasStencilInDepthTexture = caps.hasRenderTargetStencil ? caps.hasNativeDepthTexture : false;
    caps.hasTwoSidedStencil = packedDepthStencil;
    caps.hasVertexHalfFloat = Has("GL_OES_vertex_half_float");

    caps.skipAlphaTestNearZero = caps.isAdreno || caps.isPowerVR;
    caps.preferClientArraysForDynamicData = (caps.isPowerVR || caps.isAdreno) ? true : caps.isMali;
    caps.clientMemoryStreamingBuffer = true;
    caps.hasDepth24 = Has("GL_OES_depth24");
    caps.hasMapBufferOES = Has("GL_OES_mapbuffer") && gGLES2.glMapBufferOES && gGL.glUnmapBuffer;
    caps.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && gGL.glMapBufferRange && gGL.glUnmapBuffer;
    caps.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && gGLES2.glDiscardFramebufferEXT;
    caps.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    // Both callbacks are tested before either is called, so the flag is simply false when the
    // platform supplies none. It is set only for device generation 10 with a system version in the
    // given range.
    caps.forceFullColorMask = g_PlatformQueries.deviceGeneration && g_PlatformQueries.systemVersionInRange &&
                              g_PlatformQueries.deviceGeneration() == 10 && g_PlatformQueries.systemVersionInRange("4.3", "5.0");
    caps.isMaliFamily = caps.isMali;
    caps.isAdrenoFamily = caps.isAdreno;
    caps.hasNVDepthNonlinear = Has("GL_NV_depth_nonlinear");
}

void InitGLES30Caps(GraphicsCaps& caps)
{
    SetupExtensionCapabilitiesGLES3(caps);
    InitAnisotropyAndUnits(caps);
    caps.maxMRTs = ClampMaxMRTsGLES3(GetGLInteger(GL_MAX_COLOR_ATTACHMENTS));
    InitSizeLimits(caps);

    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.has3DTextures = true;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
    caps.hasSRGBReadWrite = false;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    // GL stores render-texture images bottom row first like every other texture.
    caps.hasMipMappedRenderTextures = true;
    caps.renderTexturesSampledUpright = true;

    InitCompressedFormats(caps, true);
    for (int f = 41; f <= 47; ++f)
        caps.supportsTextureFormat[f] = true;
    const bool astc = Has("GL_KHR_texture_compression_astc_ldr");
    for (int f = 48; f <= 59; ++f)
        caps.supportsTextureFormat[f] = astc;

    {
        bool* rt = caps.supportsRenderTextureFormat;
        // Core ES 3.0 can sample float textures but does not promise rendering to them. This one
        // extension therefore decides the whole group of formats two lines down, with no test
        // framebuffer.
        const bool colorBufferFloat = Has("GL_EXT_color_buffer_float");
        rt[0] = rt[1] = rt[3] = rt[4] = rt[5] = rt[6] = rt[7] = rt[8] = true;
        rt[2] = rt[9] = rt[11] = rt[12] = rt[13] = rt[14] = rt[15] = colorBufferFloat;
        rt[10] = false;
        rt[16] = rt[17] = rt[18] = rt[19] = true;
    }

    caps.hasNativeDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.hasStencil = true;
    caps.hasRenderTargetStencil = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasTwoSidedStencil = true;
    caps.hasVertexHalfFloat = true;

    caps.maxUniformBlockSize = GetGLInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
    caps.maxVertexUniformComponents = GetGLInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    // Adreno is kept off range mapping here, off uniform blocks for skinning and off mapped
    // streaming buffers below. The three settings rest on the flag that InitGLESCommonCaps derives
    // from the renderer string.
    caps.mapBuffersByRange = !caps.isAdreno;
    caps.hasTransformFeedbackSkinning = true;
    caps.useUniformBlocksForSkinning = !caps.isAdreno;
    caps.noMappedStreamingBuffers = caps.isAdreno;
    // The emulator's name also contains Mali, so isMali is set for it as well, and this flag is
    // what tells it from real hardware.
    caps.isEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;
}
