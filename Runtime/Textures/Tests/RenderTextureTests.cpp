/*
 * Exercises render textures and the pool of temporary ones against a recording device, which keeps
 * the surfaces, viewports, resolves and discards it was asked for. Each test starts from generous
 * global capabilities and narrows them where a refusal is wanted. Parameters are set first,
 * surfaces are made by Create or on the first bind, and Release must come before most parameters
 * can change again. The pool tests build on the same fixture and follow textures between the used
 * and free lists, up to ageing out. Log captures tell a refusal with an error from a silent one.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/PlayerLoopSteps.h"

#include "ObjectModel/ClassRegistry.h"

#include <string>

namespace
{
// The capabilities of a device like the ES 3.0 one on llvmpipe, before a test narrows them.
class RenderTextureTest : public TextureTest
{
protected:
    // The capabilities are global, so they are filled in again for each test, after the base has
    // set up.
    void SetUp() override
    {
        TextureTest::SetUp();
        GraphicsCaps& caps = gGraphicsCaps;
        caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
        caps.maxRenderTextureSize = 4096;
        caps.npotRenderTextureSupport = 2;
        caps.hasMultiSample = true;
        // Without automatic resolve a multisampled texture needs a second, single-sampled colour
        // surface, which the resolve tests rely on.
        caps.hasMultiSampleAutoResolve = false;
        caps.hasMipMappedRenderTextures = true;
        caps.hasNativeDepthTexture = caps.hasNativeShadowMap = true;
        caps.hasStencil = true;
        caps.renderTexturesSampledUpright = true;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
    }
    void TearDown() override
    {
        // Camera contexts are locals of the test bodies and already destroyed here, so the pointer
        // is dropped before the base teardown runs.
        SetRenderTextureCameraContext(nullptr);
        TextureTest::TearDown();
    }
    // Gives a texture without surfaces. What is not set here keeps its default, and the tests
    // count on those: colour format 0, depth format 2, one sample, two-dimensional and no mips.
    static RenderTexture& NewTexture(int width, int height)
    {
        RenderTexture& texture = *CreateObjectFromCode<RenderTexture>();
        texture.SetWidth(width);
        texture.SetHeight(height);
        return texture;
    }
    // An unchecked cast, valid only for surfaces that the recording device made.
    RecordedSurface* Surface(RenderSurfaceHandle handle) { return static_cast<RecordedSurface*>(handle); }
};

// Looks for a substring, so a message may carry more text around the expected part.
bool Logged(const LogCapture& log, const char* text) { return log.AllText().find(text) != std::string::npos; }

// The camera size and the window rectangle differ on purpose: 1024 x 768 drives the sizes of
// temporary textures, while 300 x 200 at (10, 20) is the viewport of the back buffer.
class FixedCameraContext : public IRenderTextureCameraContext
{
    void GetCurrentViewportOrigin(int& outX, int& outY) override { outX = outY = 0; }
public:
    bool GetCurrentCameraPixelSize(int& outWidth, int& outHeight) override
    {
        outWidth = 1024;
        outHeight = 768;
        return true;
    }
    void GetCurrentWindowRect(int outRect[4]) override
    {
        outRect[0] = 10;
        outRect[1] = 20;
        outRect[2] = 300;
        outRect[3] = 200;
    }
};
} // namespace

TEST_F(RenderTextureTest, CreateRefusesWhatTheDeviceCannotMake)
{
    // Each row breaks one condition. A null narrow leaves the capabilities at the fixture's
    // values. The "too large" row uses 3000 because it is not a power of two: a power of two above
    // the maximum would be halved and succeed, as the next test shows.
    struct Case
    {
        const char* name;
        int width, height, dimension, colorFormat;
        void (*narrow)(GraphicsCaps&);
        const char* error;
    } cases[] = {
        {"zero width", 0, 64, kTexDim2D, 0, nullptr, "RenderTexture.Create failed: width & height must be larger than 0"},
        {"flat cube", 256, 128, kTexDimCUBE, 0, nullptr, "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {"depth cube", 64, 64, kTexDimCUBE, 1, nullptr, "RenderTexture.Create failed: cubemap not supported."},
        {"no cube targets", 64, 64, kTexDimCUBE, 0, [](GraphicsCaps& c) { c.hasRenderToCubemap = false; },
         "RenderTexture.Create failed: cubemap not supported."},
        {"too large", 3000, 3000, kTexDim2D, 0, [](GraphicsCaps& c) { c.maxRenderTextureSize = 2048; },
         "RenderTexture.Create failed: requested size is too large."},
        {"tiny maximum", 64, 64, kTexDim2D, 0, [](GraphicsCaps& c) { c.maxRenderTextureSize = 2; },
         "RenderTexture.Create failed: maxRenderTextureSize is too small"},
        {"format", 64, 64, kTexDim2D, 11, [](GraphicsCaps& c) { c.supportsRenderTextureFormat[11] = false; },
         "RenderTexture.Create failed: format unsupported."},
        {"format outside the table", 64, 64, kTexDim2D, 40, nullptr, "RenderTexture.Create failed: format unsupported."},
        {"npot", 100, 60, kTexDim2D, 0, [](GraphicsCaps& c) { c.npotRenderTextureSupport = 0; },
         "RenderTexture.Create failed: non-power-of-two sizes not supported."},
        {"volume", 64, 64, kTexDim3D, 0, nullptr, "RenderTexture.Create failed: volume texture not supported."},
        {"no surfaces", 64, 64, kTexDim2D, 0, nullptr, "RenderTexture.Create failed"},
    };
    const GraphicsCaps saved = gGraphicsCaps;
    for (const Case& c : cases)
    {
        // Restored on every pass, so that what one row narrows does not make a later row fail for
        // the wrong reason.
        gGraphicsCaps = saved;
        if (c.narrow)
            c.narrow(gGraphicsCaps);
        // Only the last row makes the device refuse surfaces. All its parameters are valid, so the
        // failure comes from surface creation itself.
        m_Device->refuseSurfaces = std::string(c.name) == "no surfaces";
        RenderTexture& texture = NewTexture(c.width, c.height);
        texture.SetDimension(c.dimension);
        texture.SetColorFormat(c.colorFormat);
        LogCapture log;
        EXPECT_FALSE(texture.Create()) << c.name;
        EXPECT_TRUE(Logged(log, c.error)) << c.name << ": " << log.AllText();
        EXPECT_FALSE(texture.IsCreated()) << c.name;
        // A failed Create must leave neither surfaces nor counted memory behind, even when it
        // fails as late as surface creation.
        EXPECT_EQ(m_Device->LiveSurfaceCount(), 0) << c.name;
        EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 0) << c.name;
        DeleteObjectNow(&texture);
    }
}

TEST_F(RenderTextureTest, OversizedPowerOfTwoHalvesToTheDeviceMaximumSilently)
{
    gGraphicsCaps.maxRenderTextureSize = 2048;
    // One halving takes 4096 to 2048, which fits. The texture's own size changes too, so the texel
    // size becomes 1 / 2048 and not 1 / 4096.
    RenderTexture& texture = NewTexture(4096, 4096);
    LogCapture log;
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(log.AllText(), "");
    EXPECT_EQ(texture.GetWidth(), 2048);
    EXPECT_EQ(texture.GetHeight(), 2048);
    EXPECT_EQ(texture.GetColorSurfaceHandle()->width, 2048);
    EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / 2048.0f);
    // Disabled render textures make nothing and say nothing.
    texture.Release();
    // The same capture is still running, so the empty text below covers both the halving and this
    // refusal.
    gGraphicsCaps.hasRenderToTexture = false;
    EXPECT_FALSE(texture.Create());
    EXPECT_EQ(log.AllText(), "");
}

TEST_F(RenderTextureTest, SurfacesCarryTheTextureIDsAndFlags)
{
    // Plain colour with 24-bit depth, mip-mapped: the colour surface holds the texture.
    RenderTexture& plain = NewTexture(128, 64);
    // Set before Create, since a texture with surfaces refuses the change.
    plain.SetMipMap(true);
    ASSERT_TRUE(plain.Create());
    RecordedSurface* color = Surface(plain.GetColorSurfaceHandle());
    RecordedSurface* depth = Surface(plain.GetDepthSurfaceHandle());
    EXPECT_EQ(color->textureID, plain.GetTextureID());
    EXPECT_EQ(color->flags, uint32_t(kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips));
    EXPECT_EQ(color->samples, 1);
    EXPECT_EQ(depth->textureID, 0);
    EXPECT_EQ(depth->format, 2);
    EXPECT_EQ(plain.GetResolvedColorSurfaceHandle(), nullptr);
    // (128 * 64 * 4 colour + a third for the mips) + 128 * 64 * 4 depth.
    EXPECT_EQ(plain.GetRegisteredSize(), 32768 + 10922 + 32768);

    // Four samples without automatic resolve: a plain multisampled colour surface, and the
    // resolved one holds the texture.
    RenderTexture& msaa = NewTexture(64, 64);
    msaa.SetAntiAliasing(4);
    // Depth format 1 has 16 bits, hence the 2 bytes per sample in the size below.
    msaa.SetDepthFormat(1);
    ASSERT_TRUE(msaa.Create());
    EXPECT_EQ(Surface(msaa.GetColorSurfaceHandle())->textureID, 0);
    EXPECT_EQ(Surface(msaa.GetColorSurfaceHandle())->samples, 4);
    EXPECT_EQ(Surface(msaa.GetColorSurfaceHandle())->flags & kSurfaceCreateNeverUsed, 0u);
    ASSERT_NE(msaa.GetResolvedColorSurfaceHandle(), nullptr);
    EXPECT_EQ(Surface(msaa.GetResolvedColorSurfaceHandle())->textureID, msaa.GetTextureID());
    EXPECT_EQ(Surface(msaa.GetResolvedColorSurfaceHandle())->samples, 1);
    EXPECT_EQ(Surface(msaa.GetDepthSurfaceHandle())->samples, 4);
    // (16384 + 8192) * 4 samples is 98304 bytes. The resolved surface is not part of this figure.
    EXPECT_EQ(msaa.GetRegisteredSize(), (64 * 64 * 4 + 64 * 64 * 2) * 4);

    // A shadow map on a device that samples them natively: the depth surface holds the texture.
    RenderTexture& shadow = NewTexture(256, 256);
    shadow.SetColorFormat(3);
    ASSERT_TRUE(shadow.Create());
    EXPECT_EQ(Surface(shadow.GetColorSurfaceHandle())->textureID, 0);
    // The shadow map keeps a colour surface to pair with its depth, but it is flagged as never
    // used because only the depth is sampled.
    EXPECT_NE(Surface(shadow.GetColorSurfaceHandle())->flags & kSurfaceCreateNeverUsed, 0u);
    EXPECT_EQ(Surface(shadow.GetDepthSurfaceHandle())->textureID, shadow.GetTextureID());
    EXPECT_EQ(Surface(shadow.GetDepthSurfaceHandle())->flags, uint32_t(kSurfaceCreateShadowMap));
    EXPECT_EQ(shadow.GetAnisoLevel(), 0);

    // Held by reference, so the check after the releases reads the current count and not a copy
    // from here.
    GfxDeviceStats& stats = m_Device->GetFrameStats();
    EXPECT_EQ(stats.renderTextureBytes, plain.GetRegisteredSize() + msaa.GetRegisteredSize() + shadow.GetRegisteredSize());
    plain.Release();
    msaa.Release();
    shadow.Release();
    EXPECT_EQ(stats.renderTextureBytes, 0);
    EXPECT_EQ(m_Device->LiveSurfaceCount(), 0);
}

// Runs each change twice: with surfaces it must log its error and leave the value alone, and after
// Release it must be silent and take effect.
TEST_F(RenderTextureTest, ParametersChangeOnlyWithoutSurfaces)
{
    // The unchanged functions compare with the defaults of a fresh 64 x 64 texture, so every
    // change has to ask for a value other than the default.
    struct Case
    {
        const char* error;
        void (*change)(RenderTexture&);
        bool (*unchanged)(const RenderTexture&);
    } cases[] = {
        {"Resizing of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetWidth(32); },
         [](const RenderTexture& t) { return t.GetWidth() == 64; }},
        {"Resizing of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetHeight(32); },
         [](const RenderTexture& t) { return t.GetHeight() == 64; }},
        {"Setting depth of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetDepthFormat(0); },
         [](const RenderTexture& t) { return t.GetDepthFormat() == 2; }},
        {"Changing format of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetColorFormat(4); },
         [](const RenderTexture& t) { return t.GetColorFormat() == 0; }},
        {"Setting dimension of already created render texture is not supported!", [](RenderTexture& t) { t.SetDimension(kTexDimCUBE); },
         [](const RenderTexture& t) { return t.GetDimension() == kTexDim2D; }},
        {"Setting volume depth of already created render texture is not supported!", [](RenderTexture& t) { t.SetVolumeDepth(4); },
         [](const RenderTexture& t) { return t.GetVolumeDepth() == 1; }},
        {"Setting anti-aliasing of already created render texture is not supported!", [](RenderTexture& t) { t.SetAntiAliasing(2); },
         [](const RenderTexture& t) { return t.GetAntiAliasing() == 1; }},
        {"Setting mipmap mode of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetMipMap(true); },
         [](const RenderTexture& t) { return !t.HasMipMap(); }},
        {"Can't change mipmap generation of already created RenderTexture", [](RenderTexture& t) { t.SetGenerateMips(false); },
         [](const RenderTexture& t) { return t.GetGenerateMips(); }},
        {"Changing srgb mode of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetSRGBReadWrite(true); },
         [](const RenderTexture& t) { return !t.GetSRGBReadWrite(); }},
        {"Can't change random write mode of already created render texture!", [](RenderTexture& t) { t.SetEnableRandomWrite(true); },
         [](const RenderTexture& t) { return !t.GetEnableRandomWrite(); }},
    };
    for (const Case& c : cases)
    {
        RenderTexture& texture = NewTexture(64, 64);
        ASSERT_TRUE(texture.Create());
        {
            // The inner block ends this capture, so the one after Release starts without the
            // refusal's message.
            LogCapture log;
            c.change(texture);
            EXPECT_TRUE(Logged(log, c.error)) << c.error;
            EXPECT_TRUE(c.unchanged(texture)) << c.error;
        }
        texture.Release();
        LogCapture log;
        c.change(texture);
        EXPECT_EQ(log.AllText(), "") << c.error;
        // The sRGB row is told apart by its message text. Turning mip generation off does take
        // effect here despite the depth buffer, because the texture has no mips.
        if (std::string(c.error).find("srgb") == std::string::npos)
        {
            EXPECT_FALSE(c.unchanged(texture)) << c.error;   // sRGB also needs linear colour space
        }
        DeleteObjectNow(&texture);
    }
}

TEST_F(RenderTextureTest, SetterRules)
{
    RenderTexture& texture = NewTexture(64, 64);
    LogCapture log;
    // Refused although there are no surfaces yet: the check on the value itself does not depend on
    // the texture's state.
    texture.SetAntiAliasing(3);
    EXPECT_TRUE(Logged(log, "Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(texture.GetAntiAliasing(), 1);
    ASSERT_TRUE(texture.Create());
    // Removes the antiAliasing error, which would otherwise spoil the check for silence below.
    log.s_Entries.clear();
    log.s_Printed.clear();
    // Unchanged values are never refused.
    texture.SetAntiAliasing(1);
    texture.SetWidth(64);
    texture.SetDimension(kTexDim2D);
    EXPECT_EQ(log.AllText(), "");
    texture.Release();

    // Manual mip generation with a depth buffer stays automatic, with a warning.
    texture.SetMipMap(true);
    texture.SetGenerateMips(false);
    EXPECT_TRUE(Logged(log, "Mipmapped RenderTextures with manual mip generation can't have depth buffer"));
    EXPECT_TRUE(texture.GetGenerateMips());
    texture.SetDepthFormat(RenderTexture::DepthFormatFromBits(0));
    texture.SetGenerateMips(false);
    EXPECT_FALSE(texture.GetGenerateMips());

    // Mips only where the device has them; depth bits map to formats and back.
    texture.SetMipMap(false);
    // Mips were switched off just before, so HasMipMap starts at false and shows whether the
    // request was ignored.
    gGraphicsCaps.hasMipMappedRenderTextures = false;
    texture.SetMipMap(true);
    EXPECT_FALSE(texture.HasMipMap());
    // Zero or fewer bits mean no depth, 1 to 16 give format 1, and anything above gives format 2.
    // The way back is not exact: 17 becomes format 2, which reads as 24 bits.
    const int bits[][2] = {{-8, 0}, {0, 0}, {1, 1}, {16, 1}, {17, 2}, {32, 2}};
    for (const auto& b : bits)
    {
        EXPECT_EQ(RenderTexture::DepthFormatFromBits(b[0]), b[1]) << b[0];
        EXPECT_EQ(RenderTexture::DepthBitsFromFormat(b[1]), b[1] == 0 ? 0 : (b[1] == 1 ? 16 : 24));
    }
}

// Fills in values as loaded data might hold them, then runs the load step by hand and looks at
// what it corrected.
TEST_F(RenderTextureTest, AwakeRepairsLoadedParameters)
{
    struct Case
    {
        int width, height, wrap, format;
        int wantWidth, wantHeight, wantWrap, wantFilter;
    } cases[] = {
        {300, 200, 0, 0, 300, 200, 1, 1},   // non-power-of-two repeats become clamp
        {256, 256, 0, 0, 256, 256, 0, 1},   // a power of two keeps repeat
        {0, -5, 0, 0, 1, 1, 0, 1},          // sizes below 1 become 1
        {64, 64, 0, 1, 64, 64, 1, 0},       // depth: clamp, nearest without the filtering capability
    };
    for (const Case& c : cases)
    {
        // Made by class id and reset, so that the odd values are in place before OnLoadedOrCreated
        // sees them.
        RenderTexture& texture = *static_cast<RenderTexture*>(Object::CreateObjectOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture.Reset();
        texture.SetWidth(c.width);
        texture.SetHeight(c.height);
        texture.SetColorFormat(c.format);
        texture.SetMipMap(true);
        // Written straight into the settings, as loading would leave it, and not through
        // SetWrapMode.
        texture.GetSettingsForWrite().m_WrapMode = c.wrap;
        // In the third row 0 and -5 become 1 and 1. As 1 is a power of two, repeat is kept, so the
        // wrap rule has to look at the corrected sizes.
        texture.OnLoadedOrCreated(kDidLoadFromMainThread);
        EXPECT_EQ(texture.GetWidth(), c.wantWidth) << c.width;
        EXPECT_EQ(texture.GetHeight(), c.wantHeight) << c.width;
        EXPECT_EQ(texture.GetWrapMode(), c.wantWrap) << c.width;
        EXPECT_EQ(texture.GetFilterMode(), c.wantFilter) << c.width;
        // A depth texture loses the mips requested above, while a colour texture keeps them.
        EXPECT_EQ(texture.HasMipMap(), c.format == 0) << c.width;
        DeleteObjectNow(&texture);
    }
    // Deleting a texture must also take it off the count, so nothing is left after the loop.
    EXPECT_EQ(RenderTexture::GetRenderTextureCount(), 0);
}

TEST_F(RenderTextureTest, SetActiveBindsTheTextureAndRestoresTheWindow)
{
    FixedCameraContext camera;
    SetRenderTextureCameraContext(&camera);
    RenderTexture& texture = NewTexture(128, 64);
    texture.SetMipMap(true);
    // Created on demand, bound at the asked level with a viewport of that level's size.
    EXPECT_TRUE(RenderTexture::SetActive(&texture, 1));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), &texture);
    EXPECT_EQ(m_Device->activeColor, texture.GetColorSurfaceHandle());
    EXPECT_EQ(m_Device->activeDepth, texture.GetDepthSurfaceHandle());
    EXPECT_EQ(m_Device->activeMipLevel, 1);
    // Level 1 of 128 x 64 is 64 x 32. The viewport holds x, y, width and height in that order.
    EXPECT_EQ(m_Device->viewport[2], 64);
    EXPECT_EQ(m_Device->viewport[3], 32);
    EXPECT_FALSE(m_Device->GetInvertProjectionMatrix()); // GL samples render textures upright
    // The same target again changes nothing; levels clamp to the surface's chain.
    EXPECT_FALSE(RenderTexture::SetActive(&texture, 1));
    // 128 x 64 has eight levels, 0 to 7, down to 1 x 1, so level 30 is cut to 7. The flag must
    // arrive at the device unchanged.
    RenderTexture::SetActive(&texture, 30, 0, RenderTexture::kFlagForceResolve);
    EXPECT_EQ(m_Device->activeMipLevel, 7);
    EXPECT_EQ(m_Device->activeFlags, 8u);

    // The back buffer: the camera's window rectangle, no flip.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->activeColor, m_Device->GetBackBufferColorSurface());
    const int window[4] = {10, 20, 300, 200};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_Device->viewport[i], window[i]);

    // Where render-texture images are sampled upside down the projection flips while bound.
    gGraphicsCaps.renderTexturesSampledUpright = false;
    // The capability is read at bind time: changing it affects a texture that already has its
    // surfaces.
    RenderTexture::SetActive(&texture);
    EXPECT_TRUE(m_Device->GetInvertProjectionMatrix());
    RenderTexture::SetActive(nullptr);
    EXPECT_FALSE(m_Device->GetInvertProjectionMatrix());
    // Without a camera the window is the whole back buffer.
    SetRenderTextureCameraContext(nullptr);
    // With kFlagNoViewport the old viewport stays, so its width is still the 300 of the camera
    // window and not the texture's 128, although the camera is gone by now.
    RenderTexture::SetActive(&texture, 0, 0, RenderTexture::kFlagNoViewport);
    EXPECT_EQ(m_Device->viewport[2], 300);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(m_Device->viewport[2], 640);
    EXPECT_EQ(m_Device->viewport[3], 480);
}

// A resolve happens when a multisampled target is left, not when it is bound, and copies from its
// colour surface to its resolved one.
TEST_F(RenderTextureTest, LeavingAMultisampledTargetResolvesIt)
{
    RenderTexture& msaa = NewTexture(64, 64);
    msaa.SetAntiAliasing(4);
    RenderTexture& plain = NewTexture(64, 64);
    // Leaves the back buffer for the multisampled texture, so there is nothing to resolve yet.
    RenderTexture::SetActive(&msaa);
    EXPECT_TRUE(m_Device->resolves.empty());
    RenderTexture::SetActive(&plain);
    ASSERT_EQ(m_Device->resolves.size(), 1u);
    EXPECT_EQ(m_Device->resolves[0].first, msaa.GetColorSurfaceHandle());
    EXPECT_EQ(m_Device->resolves[0].second, msaa.GetResolvedColorSurfaceHandle());
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(m_Device->resolves.size(), 1u); // the plain one needs none
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureLogsAndClearsIt)
{
    RenderTexture& texture = NewTexture(64, 64);
    RenderTexture::SetActive(&texture);
    // Starts after the bind, so the message can only come from the release.
    LogCapture log;
    texture.Release();
    EXPECT_TRUE(Logged(log, "Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTextureTest, DisablingReleasesEveryTextureAndBindsTheBackBuffer)
{
    RenderTexture& a = NewTexture(64, 64);
    RenderTexture& b = NewTexture(32, 32);
    ASSERT_TRUE(a.Create());
    // Binding creates the surfaces of b, so one idle and one active texture are released below.
    RenderTexture::SetActive(&b);
    LogCapture log;
    RenderTexture::SetEnabled(false);
    // Releasing an active texture directly logs an error. Disabling must unbind it first, and so
    // stays silent.
    EXPECT_EQ(log.AllText(), "");
    EXPECT_FALSE(a.IsCreated());
    EXPECT_FALSE(b.IsCreated());
    EXPECT_EQ(m_Device->activeColor, m_Device->GetBackBufferColorSurface());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(RenderTexture::IsEnabled());
    // While disabled, binding a texture binds the back buffer.
    RenderTexture::SetActive(&a);
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(m_Device->activeColor, m_Device->GetBackBufferColorSurface());
    RenderTexture::SetEnabled(true);
    // Enabling alone does not bring surfaces back; a gets new ones through this bind and is then
    // active when the reload comes.
    EXPECT_TRUE(RenderTexture::SetActive(&a));
    // The device's resource rebuild releases them too.
    ReloadGraphicsResources(kReloadRenderTextures);
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(m_Device->activeColor, m_Device->GetBackBufferColorSurface());
}

TEST_F(RenderTextureTest, GrabDiscardAndStencil)
{
    RenderTexture& texture = NewTexture(64, 32);
    // Starting 10 pixels left of the edge leaves 90 of the 100 columns, which is still more than
    // the texture's 64. The 100 rows are cut to 32.
    texture.GrabPixels(-10, 5, 100, 100);
    ASSERT_EQ(m_Device->grabs.size(), 1u);
    const RecordingGfxDevice::Grab& grab = m_Device->grabs[0];
    EXPECT_EQ(grab.color, texture.GetColorSurfaceHandle());
    EXPECT_EQ(grab.x, 0);
    EXPECT_EQ(grab.y, 5);
    EXPECT_EQ(grab.width, 64);  // 100 - 10, cut to the width
    EXPECT_EQ(grab.height, 32);
    EXPECT_EQ(m_Device->GetFrameStats().renderTextureGrabs, 1);

    // The arguments select colour and then depth, so only the depth surface is discarded here.
    texture.DiscardContents(false, true);
    ASSERT_EQ(m_Device->discards.size(), 1u);
    EXPECT_EQ(m_Device->discards[0], texture.GetDepthSurfaceHandle());
    // Null stands for the back buffer. Both of its surfaces are discarded, which raises the count
    // from 1 to 3.
    RenderTexture::DiscardContents(nullptr, true, true);
    ASSERT_EQ(m_Device->discards.size(), 3u);
    EXPECT_EQ(m_Device->discards[1], m_Device->GetBackBufferColorSurface());

    EXPECT_TRUE(RenderTexture::SupportsStencil(&texture));
    // The depth format cannot change while surfaces exist. The new format, 16 bits, has no room
    // for stencil, although the device supports it.
    texture.Release();
    texture.SetDepthFormat(1);
    EXPECT_FALSE(RenderTexture::SupportsStencil(&texture));
}

namespace
{
class TemporaryPoolTest : public RenderTextureTest
{
protected:
    static TemporaryRenderTexturePool& Pool() { return GetTemporaryRenderTexturePool(); }
    // Fills in depth format 2 and colour format 0. The third and fourth arguments are flags and
    // sample count, not depth and colour as in the pool's own Get.
    static RenderTexture* Get(int width, int height, uint32_t flags = 0, int antiAliasing = 1)
    {
        return Pool().Get(width, height, 2, 0, flags, TemporaryRenderTexturePool::kReadWriteDefault, antiAliasing);
    }
};
} // namespace

TEST_F(TemporaryPoolTest, HandsOutNamedTexturesAndReusesReleasedOnes)
{
    // Both are in use at the same time, so the second request cannot be met with the first
    // texture. The number in the name counts the textures made.
    RenderTexture* first = Get(64, 64);
    RenderTexture* second = Get(64, 64);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), 4);
    EXPECT_EQ(Pool().GetUsedCount(), 2);

    // A released texture comes back for the same request, with default sampling, clamped and
    // without anisotropy; its surfaces stay.
    ASSERT_TRUE(first->Create());
    // Remembered to show that a trip through the free list does not rebuild the surfaces.
    RenderSurfaceHandle surface = first->GetColorSurfaceHandle();
    // Changed from the default so that the reset on the next hand-out can be seen.
    first->SetFilterMode(0);
    Pool().Release(first);
    EXPECT_EQ(Pool().GetFreeCount(), 1);
    RenderTexture* again = Get(64, 64, TemporaryRenderTexturePool::kFlagFromScript);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetColorSurfaceHandle(), surface);
    EXPECT_EQ(again->GetFilterMode(), 1);
    EXPECT_EQ(again->GetWrapMode(), 1);
    EXPECT_EQ(again->GetAnisoLevel(), 0);
    EXPECT_TRUE(again->GetCreatedFromScript());
    // Script requests discard what the texture held.
    EXPECT_EQ(m_Device->discards.size(), 2u);
}

TEST_F(TemporaryPoolTest, RequestsMatchEveryParameter)
{
    RenderTexture* texture = Get(64, 64);
    Pool().Release(texture);
    // Each row differs from the free texture's request in a single value. A comparison that
    // skipped this value would hand that texture out again.
    struct Case
    {
        const char* name;
        int width, height, depth, color;
        uint32_t flags;
        int readWrite, antiAliasing;
    } others[] = {
        {"width", 32, 64, 2, 0, 0, 0, 1},
        {"depth", 64, 64, 1, 0, 0, 0, 1},
        {"format", 64, 64, 2, 4, 0, 0, 1},
        {"cube", 64, 64, 2, 0, TemporaryRenderTexturePool::kFlagCube, 0, 1},
        {"depth surface", 64, 64, 2, 0, TemporaryRenderTexturePool::kFlagDepthSurface, 0, 1},
        {"samples", 64, 64, 2, 0, 0, 0, 2},
    };
    for (const Case& c : others)
    {
        RenderTexture* other = Pool().Get(c.width, c.height, c.depth, c.color, c.flags, c.readWrite, c.antiAliasing);
        ASSERT_NE(other, nullptr) << c.name;
        EXPECT_NE(other, texture) << c.name;
        Pool().Release(other);
    }
    // Colour format 7 is the device's default render-texture format.
    EXPECT_EQ(Pool().Get(64, 64, 2, 7, 0, 0, 1), texture);
    // It has to be free again before the next request, which would otherwise make a new texture.
    Pool().Release(texture);
    // Outside linear colour space an sRGB request reuses the texture too (none can hold the flag).
    EXPECT_EQ(Pool().Get(64, 64, 2, 0, 0, TemporaryRenderTexturePool::kReadWriteSRGB, 1), texture);
}

TEST_F(TemporaryPoolTest, InvalidRequestsAnswerNullSilently)
{
    LogCapture log;
    // The three cube requests fail for different reasons: 100 is not a power of two, 128 x 64 is
    // not square, and a cube cannot take its size from a camera.
    EXPECT_EQ(Pool().Get(100, 100, 2, 0, TemporaryRenderTexturePool::kFlagCube, 0, 1), nullptr);
    EXPECT_EQ(Pool().Get(128, 64, 2, 0, TemporaryRenderTexturePool::kFlagCube, 0, 1), nullptr);
    EXPECT_EQ(Pool().Get(0, 0, 2, 0, TemporaryRenderTexturePool::kFlagCube, 0, 1), nullptr);
    // The 3 is the sample count, which must be 1, 2, 4 or 8.
    EXPECT_EQ(Get(64, 64, 0, 3), nullptr);
    EXPECT_EQ(Get(0, 100), nullptr);   // no camera
    EXPECT_EQ(log.AllText(), "");
    EXPECT_EQ(Pool().GetUsedCount(), 0);
}

TEST_F(TemporaryPoolTest, SizesBelowOneFollowTheCurrentCamera)
{
    // The camera renders at 1024 x 768; once one side is below 1 both follow it.
    FixedCameraContext camera;
    SetRenderTextureCameraContext(&camera);
    // A side of -n is the camera's side divided by n, and 0 is the full side: -2 gives 1024 / 2 =
    // 512, -3 gives 341 with the fraction dropped. A positive side next to one below 1 is ignored,
    // so 100 becomes 768.
    const int cases[][4] = {{-2, -2, 512, 384}, {0, 100, 1024, 768}, {-3, 0, 341, 768}, {-1, 50, 1024, 768}};
    for (const auto& c : cases)
    {
        RenderTexture* texture = Get(c[0], c[1]);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c[2]) << c[0];
        EXPECT_EQ(texture->GetHeight(), c[3]) << c[1];
    }
}

TEST_F(TemporaryPoolTest, FreeTexturesAgeOutInThePlayerLoop)
{
    RenderTexture* texture = Get(64, 64);
    // Taken while the texture is alive, since only the id can be asked about later.
    const int id = texture->GetInstanceID();
    Pool().Release(texture);
    // A free texture survives fifteen collect steps and is destroyed by the sixteenth.
    for (int frame = 0; frame < 15; ++frame)
        RunPlayerLoopStep(kStepRenderTextureCollect);
    EXPECT_TRUE(IsObjectAvailable(id));
    RunPlayerLoopStep(kStepRenderTextureCollect);
    EXPECT_FALSE(IsObjectAvailable(id));
    EXPECT_EQ(Pool().GetFreeCount(), 0);

    // A finished level load destroys every free texture at once; used ones stay.
    RenderTexture* used = Get(64, 64);
    RenderTexture* freed = Get(64, 64);
    const int freedID = freed->GetInstanceID();
    Pool().Release(freed);
    // Unlike the collect step this ignores age: the texture was released just now and still goes.
    InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
    EXPECT_FALSE(IsObjectAvailable(freedID));
    EXPECT_TRUE(IsObjectAvailable(used->GetInstanceID()));

    // A texture destroyed elsewhere no longer resolves: the request makes a new one.
    Pool().Release(used);
    // Deletes the texture while it sits in the free list, so the pool's entry outlives the object
    // it refers to.
    DeleteObjectNow(used);
    RenderTexture* fresh = Get(64, 64);
    ASSERT_NE(fresh, nullptr);
    // The earlier textures took the numbers 1 to 3, and numbers are not reused, so this one is the
    // fourth.
    EXPECT_STREQ(fresh->GetName(), "TempBuffer 4");
}

TEST_F(TemporaryPoolTest, StrayReleaseIsLoggedAndChangesNothing)
{
    // Made outside the pool, so the pool must neither accept it nor destroy it.
    RenderTexture& own = NewTexture(64, 64);
    Pool().Release(nullptr);
    LogCapture log;
    Pool().Release(&own);
    EXPECT_TRUE(Logged(log, "Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(Pool().GetFreeCount(), 0);
    RenderTexture* texture = Get(64, 64);
    Pool().Release(texture);
    Pool().Release(texture);   // twice: the second is stray
    // A second entry for the same texture would let two later requests share it.
    EXPECT_EQ(Pool().GetFreeCount(), 1);
    // ClearAll destroys used and free textures alike.
    RenderTexture* used = Get(32, 32);
    const int usedID = used->GetInstanceID();
    // One texture is free and one is in use at this point, so both lists have something to
    // destroy.
    Pool().ClearAll();
    EXPECT_FALSE(IsObjectAvailable(usedID));
    EXPECT_TRUE(IsObjectAvailable(own.GetInstanceID()));
    EXPECT_EQ(Pool().GetFreeCount() + Pool().GetUsedCount(), 0);
}
