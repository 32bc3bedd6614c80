/*
 * Runs the real GLES device on a headless context and checks the context level, switching between
 * contexts, the reported capabilities, clears, presentation and error logging. GLESDevice builds
 * on DeviceTest, which supplies the context and the captured log, and adds a present callback and
 * a way to read pixels back. One context and device serve the suite, so a test that makes another
 * context current, or changes GL state, puts it back before it ends.
 */
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "GLContext/GLContext.h"
#include "DeviceTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern int gTestAPILevel;

namespace
{
// Grows over the whole suite, so tests compare it with a value taken beforehand.
int g_Presents = 0;

void CountPresent(const GfxFrameRecord&)
{
    ++g_Presents;
}

// The device as the player makes it; the console lines of its creation are kept for the tests.
class GLESDevice : public DeviceTest
{
protected:
    // The callback is registered before the base creates the device and removed after the base has
    // torn it down, so it is in place for the device's whole life.
    static void SetUpTestSuite()
    {
        SetPresentFrameToScreen(CountPresent);
        DeviceTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        DeviceTest::TearDownTestSuite();
        SetPresentFrameToScreen(nullptr);
    }
    // Clears the errors alone: the console lines written while the device was created must
    // survive, because later tests search them.
    void SetUp() override
    {
        ASSERT_TRUE(IsGfxDeviceCreated());
        ClearErrors();
    }

    // Four bytes per pixel in RGBA order. The vector starts as zeros, so after a failed capture
    // the caller compares against those and fails as well.
    static std::vector<uint8_t> ReadPixels(int x, int y, int width, int height)
    {
        std::vector<uint8_t> pixels(width * height * 4);
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, width, height, pixels.data()));
        return pixels;
    }
};

TEST_F(GLESDevice, ContextAndDeviceFollowTheAskedAPILevel)
{
    EXPECT_EQ(GetGLContextAPILevel(Context()), gTestAPILevel);
    EXPECT_TRUE(IsGLContextHeadless(Context()));
    EXPECT_NE(GetGLContextBackBuffer(Context()), 0u);
    const bool es3 = gTestAPILevel == 3;
    EXPECT_EQ(GetGfxDevice().GetRenderer(), es3 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20Mobile);
    // The line was written once, during the suite's set-up, and not by this test.
    EXPECT_TRUE(ConsoleContains(es3 ? "Creating OpenGL ES 3.0 graphics device\n" : "Creating OpenGLES2.0 graphics device\n"));
    EXPECT_TRUE(GetGfxDevice().IsThreadable());
    EXPECT_TRUE(GetGfxDevice().UsesOpenGLClipSpace());
    EXPECT_FALSE(GetGfxDevice().UsesHalfTexelOffset());
}

// Asking for level 3 where it is refused gives a working level 2 context and not null, so callers
// must read the level from the context.
TEST_F(GLESDevice, ContextAskedAtLevel3FallsBackTo2WhenRefused)
{
    if (gTestAPILevel != 2)
        GTEST_SKIP() << "the driver refuses level 3 only under the 2.0 override";
    GLContextSettings settings;
    settings.apiLevel = 3;
    settings.width = 16;
    settings.height = 16;
    GLContext* context = CreateGLContext(settings);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetGLContextAPILevel(context), 2);
    DestroyGLContext(context);
    // The temporary context was created and destroyed in between, so the suite's context is made
    // current again before any more GL work.
    ASSERT_TRUE(MakeGLContextCurrent(Context()));

    // The fallback goes no lower than 2: level 1 is refused both for a context and for a device.
    settings.apiLevel = 1;
    EXPECT_EQ(CreateGLContext(settings), nullptr);
    EXPECT_EQ(CreateGfxDeviceForAPILevel(1), nullptr);
}

// Nests scopes over two contexts that share objects. Sharing does not cover state such as the
// clear colour, so that colour tells which context is really current, independently of what
// GetCurrentGLContext reports.
TEST_F(GLESDevice, ScopedContextSwitchWorksOnTheGivenContextAndPutsTheCurrentOneBack)
{
    GLContextSettings settings;
    settings.width = 4;
    settings.height = 4;
    settings.share = Context();
    GLContext* other = CreateGLContext(settings);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(MakeGLContextCurrent(Context()));
    ASSERT_EQ(GetCurrentGLContext(), Context());
    // The clear colour is state of each context: what the scope sets stays with the other one.
    auto clearRed = [] {
        GLfloat c[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
        return c[0];
    };
    glClearColor(0.25f, 0, 0, 1);
    {
        ScopedContextSwitch onOther(other);
        EXPECT_EQ(GetCurrentGLContext(), other);
        glClearColor(1, 0, 0, 1);
        {
            // Switching back inside the other scope must show the first context's 0.25, untouched
            // by the red set a moment ago.
            ScopedContextSwitch back(Context());
            EXPECT_EQ(GetCurrentGLContext(), Context());
            EXPECT_EQ(clearRed(), 0.25f);
            // Two edge cases: the context that is already current, and null. Neither may change
            // the current context, and their ends must not disturb the outer scopes.
            ScopedContextSwitch same(Context());
            ScopedContextSwitch none(nullptr);
            EXPECT_EQ(GetCurrentGLContext(), Context());
        }
        EXPECT_EQ(GetCurrentGLContext(), other);
        EXPECT_EQ(clearRed(), 1.0f);
        // Whatever the scope's work made current, its end restores the one before it.
        ASSERT_TRUE(MakeGLContextCurrent(Context()));
    }
    EXPECT_EQ(GetCurrentGLContext(), Context());
    EXPECT_EQ(clearRed(), 0.25f);
    {
        ScopedContextSwitch onOther(other);
        // The other context kept its red while it was not current.
        EXPECT_EQ(clearRed(), 1.0f);
    }
    // Back to GL's default, so the colour does not leak into later tests on the shared context.
    glClearColor(0, 0, 0, 0);
    DestroyGLContext(other);
    ASSERT_TRUE(MakeGLContextCurrent(Context()));
    EXPECT_EQ(GetCurrentGLContext(), Context());
}

TEST_F(GLESDevice, CapabilitiesComeFromTheContext)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const bool es3 = gTestAPILevel == 3;
    // rfind with position 0 can match just at the start, so a result of 0 means that the string
    // begins with the prefix.
    EXPECT_EQ(caps.versionString.rfind(es3 ? "OpenGL ES 3.0" : "OpenGL ES 2.0", 0), 0u) << caps.versionString;
    EXPECT_EQ(caps.fullVersionString, caps.versionString);
    EXPECT_EQ(caps.driverVersionString.rfind("Mesa", 0), 0u) << caps.driverVersionString;
    // The expected names and limits below are those of this software driver; on another one many
    // of them would differ.
    EXPECT_NE(caps.rendererString.find("llvmpipe"), std::string::npos);
    EXPECT_FALSE(caps.vendorString.empty());
    EXPECT_TRUE(ConsoleContains("Renderer: " + caps.rendererString));
    EXPECT_TRUE(ConsoleContains("GL_OES_depth24"));

    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.maxLights, 4);
    EXPECT_EQ(caps.maxTextureSize, 16384);
    EXPECT_EQ(caps.maxRenderTextureSize, 16384);
    EXPECT_EQ(caps.maxTexUnits, 16);   // the driver reports far more
    EXPECT_EQ(caps.maxTexImageUnits, 16);
    EXPECT_TRUE(caps.isPowerVR);
    EXPECT_FALSE(caps.isAdreno);
    EXPECT_TRUE(caps.clearOnFrameBegin);
    EXPECT_EQ(caps.npotSupport, 2);
    EXPECT_TRUE(caps.hasRenderToTexture);
    EXPECT_TRUE(caps.hasStencil);
    EXPECT_TRUE(caps.hasNativeDepthTexture);
    EXPECT_TRUE(caps.supportsTextureFormat[10]);   // DXT1
    EXPECT_FALSE(caps.supportsTextureFormat[30]);  // no PVRTC here
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[1]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]);
    EXPECT_TRUE(caps.hasKHRDebug);
    EXPECT_FALSE(caps.hasDebugMarker);
    EXPECT_TRUE(caps.shadowsSupported);
    EXPECT_TRUE(caps.hasLightPrePass);
    if (es3)
    {
        EXPECT_EQ(caps.maxVertexAttribs, 11);
        EXPECT_TRUE(caps.hasGLSL300);
        EXPECT_TRUE(caps.has3DTextures);
        EXPECT_TRUE(caps.hasMultiSample);
        // The core enum of ES 3. The ES 2 branch expects the extension's enum, which has another
        // value, so vertex formats must use halfFloatType and not a fixed constant.
        EXPECT_EQ(caps.halfFloatType, static_cast<unsigned>(GL_HALF_FLOAT));
        EXPECT_TRUE(caps.supportsTextureFormat[41]);   // ETC2 family
        EXPECT_TRUE(caps.supportsTextureFormat[48]);   // ASTC
        EXPECT_FALSE(caps.supportsTextureFormat[14]);  // BGRA only through the Apple extension
        EXPECT_GT(caps.maxUniformBlockSize, 0);
        EXPECT_TRUE(caps.mapBuffersByRange);
        // The capability is of use only with a loaded entry point, so the pointer is checked along
        // with the flag.
        EXPECT_NE(gGL.glMapBufferRange, nullptr);
    }
    else
    {
        EXPECT_EQ(caps.maxVertexAttribs, 16);
        EXPECT_FALSE(caps.hasGLSL300);
        EXPECT_FALSE(caps.has3DTextures);
        EXPECT_FALSE(caps.hasMultiSample);   // no multisampling at ES 2.0 here
        EXPECT_EQ(caps.halfFloatType, static_cast<unsigned>(GL_HALF_FLOAT_OES));
        EXPECT_FALSE(caps.supportsTextureFormat[5]);
        EXPECT_TRUE(caps.supportsTextureFormat[14]);
        EXPECT_FALSE(caps.supportsTextureFormat[41]);
        EXPECT_TRUE(caps.hasDepth24);
        EXPECT_TRUE(caps.hasMapBufferRange);
        EXPECT_TRUE(caps.hasMapBufferOES);
        EXPECT_TRUE(caps.hasDiscardFramebuffer);
        EXPECT_TRUE(caps.hasNVDrawBuffers);
        // A range instead of a number: the count depends on the driver, and 4 is the upper bound
        // expected here.
        EXPECT_GE(caps.maxMRTs, 1);
        EXPECT_LE(caps.maxMRTs, 4);
        EXPECT_TRUE(caps.preferClientArraysForDynamicData);
        EXPECT_NE(gGLES2.glDiscardFramebufferEXT, nullptr);
    }
    // The message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GLESDevice, KeepAndDiscardHintsLeaveTheTargetAsItIs)
{
    // Both hints are empty on these devices: a target drawn over keeps what it had, and a
    // surface called unneeded still reads back its pixels.
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    device.Clear(kGfxClearAll, ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f, 0);
    device.KeepTargetContents();
    device.DiscardSurface(device.GetBackBufferColorSurface());
    // Both the colour and the depth surface are discarded before the frame ends, and the readback
    // afterwards must still find the green.
    device.DiscardSurface(device.GetBackBufferDepthSurface());
    device.EndFrame();
    const std::vector<uint8_t> corner = ReadPixels(0, 0, 1, 1);
    EXPECT_EQ(corner, (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GLESDevice, ClearFillsTheBackBufferAndScissorLimitsIt)
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    const ColorRGBAf red{1.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearAll, red, 1.0f, 0);
    // Arguments are x, y, width and height, so the box covers columns 10 to 39 and rows 20 to 59.
    device.SetScissorRect(10, 20, 30, 40);
    const ColorRGBAf blue{0.25f, 0.5f, 0.75f, 1.0f};
    device.Clear(kGfxClearColor, blue, 1.0f, 0);
    // Scissoring limits clears, so if it stayed on, later clears would miss the rest of the
    // target.
    device.DisableScissor();
    device.EndFrame();

    const int width = GetGLContextWidth(Context()), height = GetGLContextHeight(Context());
    std::vector<uint8_t> all = ReadPixels(0, 0, width, height);
    auto pixel = [&](int x, int y) { return &all[(y * width + x) * 4]; };
    const uint8_t* inside = pixel(15, 30);
    // 0.25, 0.5 and 0.75 of 255 are 63.75, 127.5 and 191.25. A driver may round the middle one
    // either way, hence the tolerance of 1.
    EXPECT_NEAR(inside[0], 64, 1);
    EXPECT_NEAR(inside[1], 128, 1);
    EXPECT_NEAR(inside[2], 191, 1);
    EXPECT_EQ(inside[3], 255);
    // (40, 30) and (15, 60) are the first pixels beyond the right and the upper edge of the box,
    // so an error of one in its size shows up. The other two are opposite corners of the buffer.
    for (const uint8_t* outside : {pixel(0, 0), pixel(40, 30), pixel(15, 60), pixel(width - 1, height - 1)})
    {
        EXPECT_EQ(outside[0], 255);
        EXPECT_EQ(outside[1], 0);
        EXPECT_EQ(outside[2], 0);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GLESDevice, PresentHandsTheFrameToTheAppShell)
{
    const int before = g_Presents;
    GetGfxDevice().PresentFrameForPlayer();
    PresentGLContext(Context());
    // The two present calls together run the callback once, so a frame is not handed over twice.
    EXPECT_EQ(g_Presents, before + 1);
}

TEST_F(GLESDevice, GLErrorsAreLoggedByName)
{
    glEnable(0x1234);   // not a capability
    // Returns the number of errors found and logs the GL name of the error together with the text
    // passed in.
    EXPECT_EQ(CheckOpenGLError("glEnable(0x1234)", "test", 1), 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("GL_INVALID_ENUM"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("glEnable(0x1234)"), std::string::npos);
    // Reading an error clears it, so the second check finds nothing.
    EXPECT_EQ(CheckOpenGLError("nothing", "test", 2), 0);
}

TEST_F(GLESDevice, BackBufferSurfacesDescribeThePlatformFramebuffer)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = device.GetBackBufferColorSurface();
    RenderSurfaceBase* depth = device.GetBackBufferDepthSurface();
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(color->backBuffer);
    EXPECT_FALSE(depth->colorSurface);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The device must leave the context's own framebuffer bound, whose name need not be 0.
    EXPECT_EQ(static_cast<GLuint>(bound), GetGLContextBackBuffer(Context()));
    EXPECT_EQ(color->width, GetGLContextWidth(Context()));
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), color);
    EXPECT_TRUE(device.IsRenderTextureSizeSupported(16384, 16384));
    // One above the limit of 16384, tried in each dimension by itself, so a check of width alone
    // or height alone would fail.
    EXPECT_FALSE(device.IsRenderTextureSizeSupported(16385, 16));
    EXPECT_FALSE(device.IsRenderTextureSizeSupported(16, 16385));
}
}
