#pragma once

#include <string>

// Process-wide capability record: constructed with the start values below, filled once by
// the creation function of the chosen device, read-only afterwards.
struct GraphicsCaps
{
    GraphicsCaps();

    enum { kTextureFormatCount = 60, kRenderTextureFormatCount = 21 };

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fullVersionString;
    std::string driverVersionString;
    int vendorID = 0;
    int rendererID = 0;
    int shaderLevel = 20;
    float videoMemoryMB = 16.0f;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexUnits = 8;
    int maxTexCoords = 1;
    int maxTexImageUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendMinMax = false;
    bool supportsTextureFormat[kTextureFormatCount] = {};
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
    bool has3DTextures = false;
    int npotSupport = 0;                // 0 none, 1 restricted, 2 full
    int npotRenderTextureSupport = 0;
    bool npotCompressedExcluded = false;  // restricted support does not cover compressed formats
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasSRGBReadWrite = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderToVolume = false;
    bool supportsRuntimeDXTCompression = false;   // never on the OpenGL ES devices
    bool hasMipMappedRenderTextures = false;     // render textures may have a mip chain
    bool hasBrokenMipMappedCubeRT = false;
    bool hasBrokenMipMappedVolumeRT = false;
    bool hasSampleRenderTextureDepth = false;    // a render texture's depth can be sampled beside its colour
    bool hasBrokenDepthWithColorRT = false;
    bool hasDepthAndHalfRTFiltering = false;     // render-texture formats 1, 2, 3, 13, 15 filter linearly
    bool renderTexturesSampledUpright = false;   // render-texture images are never sampled upside down
    bool hasStencil = false;
    bool hasRenderTargetStencil = false;
    bool hasNativeDepthTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeShadowMap = false;
    bool clearOnFrameBegin = false;
    bool hasTwoSidedStencil = false;
    bool hasVertexHalfFloat = false;
    // Vertex colours must be stored in another byte order than R, G, B, A (never on these devices).
    bool needsToSwizzleVertexColors = false;
    // Passes that read tangents are never dynamically batched (no driver here needs it).
    bool noDynamicBatchingWithTangents = false;
    bool shadowsSupported = false;
    bool hasLightPrePass = false;       // see ComputeLightPrePassSupport
    bool hasFixedFunction = true;       // passes without programs run (generated programs on GLES)
    bool hasGrabPass = true;            // the screen can be copied into a texture
    int hasSparseTextures = 0;
    bool supportsSparseTextureFormat[kTextureFormatCount] = {};
    int maxVertexAttribs = 0;
    int maxVaryings = 0;
    int maxAASamples = 0;
    int maxVertexTextureUnits = 0;
    unsigned maxSamplesQuery = 0;       // GL enum
    unsigned halfFloatType = 0;         // GL enum
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool hasBinaryShaders = false;
    bool hasGLSL300 = false;
    bool hasDebugMarker = false;
    bool defaultHighpFloat = false;
    bool hasAlphaTestQCOM = false;
    bool hasKHRDebug = false;
    bool skipAlphaTestNearZero = false;
    bool preferClientArraysForDynamicData = false;
    bool clientMemoryStreamingBuffer = false;
    bool hasDepth24 = false;
    bool hasMapBufferOES = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasMultisampleBlit = false;
    bool hasMultisampleRenderToTexture = false;
    bool forceFullColorMask = false;
    bool isMaliFamily = false;
    bool isAdrenoFamily = false;
    bool hasNVDepthNonlinear = false;
    bool hasNVDrawBuffers = false;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
    bool mapBuffersByRange = false;
    bool hasTransformFeedbackSkinning = false;
    bool useUniformBlocksForSkinning = false;
    bool noMappedStreamingBuffers = false;
    bool isEmulator = false;
    // Font textures take glyphs through their CPU-side image, then an apply (never on these devices).
    bool updatesFontTexturesThroughImage = false;
};

extern GraphicsCaps gGraphicsCaps;

// True when `name` is a whole blank-separated word of the GL extension string. The string is
// read once (on the first query that answers) and kept.
bool IsGLExtensionSupported(const char* name);
// The same rule on a given list; a null list gives false.
bool IsExtensionInList(const char* list, const char* name);

// Where the extension string comes from (default: the current GL context). Setting a source
// forgets the cached string; null restores the default.
typedef const char* (*GLExtensionStringQuery)();
void SetGLExtensionStringQuery(GLExtensionStringQuery query);
// The default source: the current GL context's extension string (defined with the GL devices).
const char* QueryCurrentContextExtensions();
// The device is gone: the caps' driver texts and the cached extension string are released.
void ReleaseGraphicsCapsTexts();

// Installed memory in MB as the platform reports it, 0 when unknown (app shell hook).
typedef int (*PhysicalMemoryQuery)();
void SetPhysicalMemoryQuery(PhysicalMemoryQuery query);
int GetPhysicalMemoryMB();

// Derived flags, set right after the device exists.
void ComputeLightPrePassSupport(GraphicsCaps& caps);
void UpdateShadowSupport(GraphicsCaps& caps);

// The player's GPU check: never refuses; makes sure the device exists. Empty reason.
bool CheckGPUSupported(std::string& outReason);
