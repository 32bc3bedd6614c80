// The app shell's rendering surfaces and displays on the headless device at the level of this
// run (ES 3.0, or 2.0 when the driver is told so), read back with GL: a rendering size below the
// screen's renders into an off-screen target that the present step draws over the whole system
// framebuffer; an external screen gets a surface of its own in a context sharing the main one,
// and the cameras rendering into it return to the main display when it goes.
#include "TestSupport/CameraDeviceFixture.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/ShaderAssetSupport.h"

#include "DisplayManager.h"
#include "RenderingSurface.h"

#include "Application/DeviceInfo.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/RenderSurface.h"
#include "GfxDevice/ScreenManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "PlatformInput/PlatformEvents.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
const int kScreenW = 960, kScreenH = 640;
typedef std::array<int, 4> RGBA;

// The headless device at the screen's size with the blit shader; the cameras' fixture.
class AppShellDeviceTest : public HeadlessDeviceSuite<CameraDeviceTest, kScreenW, kScreenH>
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_ScriptMapper();
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        Manager().SetWindowRect({0, 0, float(kScreenW), float(kScreenH)});
        GetGfxDevice().SetViewport(0, 0, kScreenW, kScreenH);
        InitScreenManager();
        ScriptMapper& mapper = *CreateObjectFromCode<ScriptMapper>();
        SetManagerInContext(kScriptMapperIndex, &mapper);
        Shader& blit = *CreateObjectFromCode<Shader>();
        blit.SetScript(ShaderObjects::ReadSource("Builtin/BlitCopy.shader"));
        mapper.AddShader(PPtr<Shader>(&blit), "Hidden/BlitCopy");
        InitGLESExtensions(HeadlessDeviceAPILevel());
    }
    void TearDown() override
    {
        ReleaseScreenManager();
        SetManagerInContext(kScriptMapperIndex, nullptr);
        CameraDeviceTest::TearDown();
    }

    // A pixel of a framebuffer read with GL; the device's binding stays as the device left it.
    static RGBA FramebufferPixel(unsigned framebuffer, int x, int y)
    {
        uint8_t rgba[4] = {};
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    static void ExpectPixel(const RGBA& expected, unsigned framebuffer, int x, int y, const char* where)
    {
        const RGBA actual = FramebufferPixel(framebuffer, x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[size_t(i)], expected[size_t(i)], 2) << where << " pixel " << x << "," << y << " channel " << i;
    }
};

class DisplaySurfaceTest : public AppShellDeviceTest
{
protected:
    void SetUp() override
    {
        AppShellDeviceTest::SetUp();
        m_Surface.apiLevel = HeadlessDeviceAPILevel();
        m_Surface.systemFB = HeadlessDeviceBackBuffer();
        m_Surface.systemW = kScreenW;
        m_Surface.systemH = kScreenH;
    }
    void TearDown() override
    {
        ReleaseRenderingSurfaceBuffers(m_Surface, GetGfxDevice());
        DestroyRenderingSurface(m_Surface);
        // The headless context's own framebuffer is the back buffer again.
        RegisterGLESBackBuffer(GetGfxDevice(), HeadlessDeviceBackBuffer(), kScreenW, kScreenH);
        AppShellDeviceTest::TearDown();
    }

    void Build(unsigned targetW, unsigned targetH, int samples = 0)
    {
        m_Surface.targetW = targetW;
        m_Surface.targetH = targetH;
        m_Surface.msaaSamples = samples;
        CreateRenderingSurface(m_Surface);
        RegisterRenderingSurface(m_Surface, GetGfxDevice());
    }

    // What the engine renders: its render target cleared to the left colour, the right half of
    // it (from x = half the rendering width) to the right colour.
    void RenderHalves(const RGBA& left, const RGBA& right)
    {
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle color = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &color, device.GetBackBufferDepthSurface(), 0, 0);
        device.SetViewport(0, 0, int(m_Surface.targetW), int(m_Surface.targetH));
        device.Clear(kGfxClearAll, ColorRGBAf{left[0] / 255.0f, left[1] / 255.0f, left[2] / 255.0f, 1}, 1.0f, 0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(m_Surface.targetW / 2), 0, GLsizei(m_Surface.targetW), GLsizei(m_Surface.targetH));
        glClearColor(right[0] / 255.0f, right[1] / 255.0f, right[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        device.InvalidateState();
    }

    // A pixel of the system framebuffer (the screen) after the present step.
    void ExpectScreen(const RGBA& expected, int x, int y) const { ExpectPixel(expected, m_Surface.systemFB, x, y, "screen"); }

    OrbelRenderingSurface m_Surface;
};

const RGBA kRed = {230, 20, 10, 255};
const RGBA kBlue = {15, 40, 220, 255};
} // namespace

TEST_F(DisplaySurfaceTest, TargetResolutionThreeRendersAtThreeQuartersAndTheBlitFillsTheScreen)
{
    // "targetResolution" 3 on a device of no listed generation: 0.75 of 960 x 640.
    int w = 0, h = 0;
    GetTargetResolutionSize(3, 0, kScreenW, kScreenH, &w, &h);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 480);
    Build(unsigned(w), unsigned(h));
    EXPECT_NE(m_Surface.targetFB, 0u);
    EXPECT_NE(m_Surface.targetColorRT, 0u);
    EXPECT_NE(m_Surface.depthRB, 0u) << "the target has a depth buffer of its own";
    ASSERT_NE(m_Surface.systemColorBuffer, nullptr);
    ASSERT_NE(m_Surface.systemDepthBuffer, nullptr);
    GfxDevice& device = GetGfxDevice();
    EXPECT_EQ(device.GetBackBufferColorSurface()->width, 720);
    EXPECT_EQ(device.GetBackBufferColorSurface()->height, 480);
    EXPECT_EQ(Manager().GetWindowRect().width, 720.0f);

    // The screen starts out green, so a blit that covers only part of it shows.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.systemFB);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.targetFB);
    RenderHalves(kRed, kBlue);
    PreparePresentRenderingSurface(m_Surface);

    // The 720-pixel frame stretched over 960: its halves meet at x = 480 on the screen.
    for (const auto& p : {std::pair<int, int>{0, 0}, {0, 639}, {300, 320}, {476, 10}})
        ExpectScreen(kRed, p.first, p.second);
    for (const auto& p : {std::pair<int, int>{959, 0}, {959, 639}, {484, 320}, {700, 600}})
        ExpectScreen(kBlue, p.first, p.second);
    // The window rectangle is the rendering size again, and the engine renders into the target.
    EXPECT_EQ(Manager().GetWindowRect().width, 720.0f);
    EXPECT_EQ(Manager().GetWindowRect().height, 480.0f);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), device.GetBackBufferColorSurface());

    // A second frame in other colours shows too (the blit texture follows the target).
    RenderHalves(kBlue, kRed);
    PreparePresentRenderingSurface(m_Surface);
    ExpectScreen(kBlue, 10, 10);
    ExpectScreen(kRed, 950, 630);
}

// Cameras keep the back buffer's handles from their creation: a surface rebuilt at a script's
// rendering size leaves those handles naming the back buffer, now the rebuilt target.
TEST_F(DisplaySurfaceTest, BackBufferHandlesHeldFromBeforeARebuildRenderIntoTheRebuiltTarget)
{
    Build(0, 0);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle heldColor = device.GetBackBufferColorSurface();
    RenderSurfaceHandle heldDepth = device.GetBackBufferDepthSurface();
    Build(720, 480);
    ASSERT_NE(m_Surface.targetFB, 0u);
    EXPECT_EQ(heldColor, device.GetBackBufferColorSurface());
    EXPECT_EQ(heldDepth, device.GetBackBufferDepthSurface());
    EXPECT_EQ(heldColor->width, 720);
    EXPECT_EQ(heldDepth->height, 480);
    device.SetRenderTargets(1, &heldColor, heldDepth, 0, 0);
    device.SetViewport(0, 0, 720, 480);
    device.Clear(kGfxClearAll, ColorRGBAf{kRed[0] / 255.0f, kRed[1] / 255.0f, kRed[2] / 255.0f, 1}, 1.0f, 0);
    ExpectPixel(kRed, m_Surface.targetFB, 700, 470, "rebuilt target");
    // And back at the screen's size, straight into the system framebuffer.
    Build(0, 0);
    EXPECT_EQ(heldColor, device.GetBackBufferColorSurface());
    device.SetRenderTargets(1, &heldColor, heldDepth, 0, 0);
    device.Clear(kGfxClearAll, ColorRGBAf{kBlue[0] / 255.0f, kBlue[1] / 255.0f, kBlue[2] / 255.0f, 1}, 1.0f, 0);
    ExpectPixel(kBlue, m_Surface.systemFB, 900, 600, "screen");
    device.InvalidateState();
}

TEST_F(DisplaySurfaceTest, TheScreenSizeRendersStraightIntoTheSystemFramebuffer)
{
    Build(0, 0);
    EXPECT_EQ(m_Surface.targetW, unsigned(kScreenW));
    EXPECT_EQ(m_Surface.targetFB, 0u);
    EXPECT_EQ(m_Surface.msaaFB, 0u);
    EXPECT_EQ(m_Surface.depthRB, 0u);
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
    RenderHalves(kRed, kBlue);
    PreparePresentRenderingSurface(m_Surface);
    ExpectScreen(kRed, 479, 100);
    ExpectScreen(kBlue, 480, 100);
}

TEST_F(DisplaySurfaceTest, AMultisampledFrameIsResolvedBeforeTheBlit)
{
    if (HeadlessDeviceAPILevel() < 3)
        GTEST_SKIP() << "no multisampling at ES 2.0 on this driver";
    Build(720, 480, 4);
    ASSERT_NE(m_Surface.msaaFB, 0u);
    ASSERT_NE(m_Surface.targetFB, 0u);
    GLint samples = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, m_Surface.depthRB);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_GE(samples, 4) << "the depth buffer is multisampled with the colour";
    RenderHalves(kRed, kBlue);
    PreparePresentRenderingSurface(m_Surface);
    ExpectScreen(kRed, 100, 100);
    ExpectScreen(kBlue, 900, 500);
}

namespace
{
// The display manager with the headless context as the main display's, as the graphics start
// leaves it; external screens connect through the platform's screen news.
class ExternalDisplayTest : public AppShellDeviceTest
{
protected:
    void SetUp() override
    {
        AppShellDeviceTest::SetUp();
        DisplayManager& displays = DisplayManager::Shared();
        displays.Initialize(false);
        OrbelRenderingSurface& main = displays.mainDisplay()->surface;
        main.context = HeadlessDeviceContext();
        main.apiLevel = HeadlessDeviceAPILevel();
        main.systemFB = HeadlessDeviceBackBuffer();
        main.systemW = main.targetW = kScreenW;
        main.systemH = main.targetH = kScreenH;
        s_Events.clear();
        SetPlatformEventInvoker([](const char* className, const char* method) { s_Events.push_back(std::string(className) + "." + method); });
    }
    void TearDown() override
    {
        SetPlatformEventInvoker(nullptr);
        DisplayManager& displays = DisplayManager::Shared();
        // The external displays go while the main context is known (their objects are freed
        // there, and it is current again after them), and no camera keeps rendering into them.
        for (int i = 1; i < displays.displayCount(); ++i)
        {
            DisplayConnection& external = *displays.displayAt(i);
            ReleaseDisplayFromCameras(external.surface.orbelColorBuffer, external.surface.orbelDepthBuffer);
            external.releaseSurface();
        }
        // The main context belongs to the suite.
        displays.mainDisplay()->surface = OrbelRenderingSurface();
        displays.Release();
        AppShellDeviceTest::TearDown();
    }
    static PlatformScreen Screen(int width, int height)
    {
        PlatformScreen screen;
        screen.width = width;
        screen.height = height;
        return screen;
    }
    static DisplayConnection& External() { return *DisplayManager::Shared().displayAt(1); }
    // The layer an external display shows.
    static unsigned Layer(const DisplayConnection& display) { return display.surface.systemFB; }
    // A camera clearing to the colour, given the display's buffers.
    Camera& ViewerInto(const DisplayConnection& display, const Color3& background)
    {
        void* color = nullptr;
        void* depth = nullptr;
        EXPECT_TRUE(GetDisplayRenderingBuffers(&display.screen, &color, &depth));
        Camera& camera = Viewer("External", background);
        const Camera::TargetBuffer colorTarget = {0, static_cast<RenderSurfaceHandle>(color)};
        const Camera::TargetBuffer depthTarget = {0, static_cast<RenderSurfaceHandle>(depth)};
        EXPECT_TRUE(camera.SetTargetBuffers(&colorTarget, 1, depthTarget));
        return camera;
    }
    static std::vector<std::string> DeliveredEvents()
    {
        s_Events.clear();
        DeliverQueuedPlatformEvents();
        return s_Events;
    }

    static std::vector<std::string> s_Events;
};
std::vector<std::string> ExternalDisplayTest::s_Events;
} // namespace

TEST_F(ExternalDisplayTest, AConnectedScreenGetsItsOwnSurfaceOnFirstUseAndItsCameraReturnsToTheMainDisplayWhenItGoes)
{
    DisplayManager& displays = DisplayManager::Shared();
    PostScreenDidConnect(Screen(640, 480));
    ASSERT_EQ(displays.displayCount(), 2);
    EXPECT_EQ(DeliveredEvents(), std::vector<std::string>{"Display.FireDisplaysUpdated"});
    DisplayConnection& external = External();
    EXPECT_EQ(external.surface.context, nullptr) << "made when it is first used";

    // First use: a view, a context sharing the main one, a layer of the screen's size.
    int w = 0, h = 0;
    ASSERT_TRUE(GetDisplaySystemSize(&external.screen, &w, &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_NE(external.surface.context, nullptr);
    EXPECT_NE(external.surface.context, HeadlessDeviceContext());
    EXPECT_TRUE(external.window.keyAndVisible);
    void* color = nullptr;
    void* depth = nullptr;
    ASSERT_TRUE(GetDisplayRenderingBuffers(&external.screen, &color, &depth));
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    GfxDevice& device = GetGfxDevice();
    EXPECT_NE(color, static_cast<void*>(device.GetBackBufferColorSurface()));
    EXPECT_EQ(static_cast<RenderSurfaceBase*>(color)->width, 640);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), device.GetBackBufferColorSurface()) << "the main display is the target again";

    // A camera given the display's buffers clears the layer, not the main display.
    Camera& camera = ViewerInto(external, {200, 30, 40});
    RenderFrame();
    external.present();
    ExpectPixel({200, 30, 40, 255}, Layer(external), 320, 240, "external");
    ExpectPixel({200, 30, 40, 255}, Layer(external), 639, 479, "external");
    ExpectPixel({0, 0, 0, 255}, HeadlessDeviceBackBuffer(), 480, 320, "main");

    // The screen goes: the camera renders to the main display again.
    PostScreenDidDisconnect(-1);
    EXPECT_EQ(displays.displayCount(), 1);
    EXPECT_EQ(DeliveredEvents(), std::vector<std::string>{"Display.FireDisplaysUpdated"});
    EXPECT_EQ(camera.GetTargetColorBuffer(0), device.GetBackBufferColorSurface());
    EXPECT_EQ(camera.GetTargetDepthBuffer(), device.GetBackBufferDepthSurface());
    RenderFrame();
    ExpectPixel({200, 30, 40, 255}, HeadlessDeviceBackBuffer(), 480, 320, "main");

    // Once more: nothing is left to disconnect, and nothing changes.
    PostScreenDidDisconnect(-1);
    EXPECT_NE(m_Log->AllText().find("No external screen to disconnect"), std::string::npos);
    EXPECT_EQ(displays.displayCount(), 1);
    EXPECT_TRUE(DeliveredEvents().empty());
}

// What a window shows: the display's own context (a second context sharing the main one's objects)
// copies the finished layer into its back buffer, blitted at ES 3.0 and drawn from the layer's
// texture at 2.0. Headless that context has no window: it is given the screen's size here and
// read back as its window would be.
TEST_F(ExternalDisplayTest, TheDisplaysOwnContextShowsTheLayerTheRightWayUp)
{
    PostScreenDidConnect(Screen(640, 480));
    DisplayConnection& external = External();
    // The layer's top half another colour (a second camera over it), so a picture shown upside
    // down fails.
    Camera& camera = ViewerInto(external, {200, 30, 40});
    Camera& top = ViewerInto(external, {20, 210, 60});
    top.SetDepth(1);
    top.SetNormalizedViewportRect({0, 0.5f, 1, 0.5f});
    RenderFrame();
    external.present();
    GLContext* own = external.surface.context;
    {
        ScopedContextSwitch onDisplay(own);
        ASSERT_TRUE(ResizeGLContext(own, 640, 480));
    }
    ASSERT_TRUE(external.showLayer());
    {
        ScopedContextSwitch onDisplay(own);
        ASSERT_EQ(GetCurrentGLContext(), own);
        const unsigned window = GetGLContextBackBuffer(own);
        for (const auto& p : {std::pair<int, int>{0, 0}, {639, 0}, {320, 239}})
            ExpectPixel({200, 30, 40, 255}, window, p.first, p.second, "display's window, bottom");
        for (const auto& p : {std::pair<int, int>{0, 479}, {639, 479}, {320, 240}})
            ExpectPixel({20, 210, 60, 255}, window, p.first, p.second, "display's window, top");
    }
    EXPECT_EQ(GetCurrentGLContext(), HeadlessDeviceContext()) << "the main context is current again";
    EXPECT_FALSE(m_Log->AllText().find("External displays") != std::string::npos) << m_Log->AllText();

    // The next frame reaches the window too: the layer is the same object frame after frame.
    camera.SetBackgroundColor(ColorRGBAf{15 / 255.0f, 40 / 255.0f, 220 / 255.0f, 1});
    RenderFrame();
    external.present();
    ASSERT_TRUE(external.showLayer());
    {
        ScopedContextSwitch onDisplay(own);
        ExpectPixel({15, 40, 220, 255}, GetGLContextBackBuffer(own), 320, 100, "display's window, next frame");
    }

    // The main display has no layer of its own to show.
    EXPECT_FALSE(DisplayManager::Shared().mainDisplay()->showLayer());
}

TEST_F(ExternalDisplayTest, ARequestedRenderingResolutionTakesEffectAfterTheNextPresent)
{
    PostScreenDidConnect(Screen(640, 480));
    DisplayConnection& external = External();
    ASSERT_TRUE(SetDisplayRenderingResolution(&external.screen, 320, 240));
    EXPECT_EQ(external.surface.targetW, 640u) << "not before the present";
    external.present();
    EXPECT_EQ(external.surface.targetW, 320u);
    EXPECT_EQ(external.surface.targetH, 240u);
    EXPECT_NE(external.surface.targetFB, 0u);

    // The half-size frame fills the whole layer through the blit.
    EXPECT_EQ(external.surface.orbelColorBuffer->width, 320);
    ViewerInto(external, {20, 210, 60});
    RenderFrame();
    external.present();
    for (const auto& p : {std::pair<int, int>{0, 0}, {639, 479}, {320, 240}})
        ExpectPixel({20, 210, 60, 255}, Layer(external), p.first, p.second, "external");
}

TEST_F(ExternalDisplayTest, BadSizesAndUnknownScreensAreRefused)
{
    DisplayManager& displays = DisplayManager::Shared();
    // A screen of no size never joins the list.
    PostScreenDidConnect(Screen(0, 480));
    EXPECT_TRUE(LoggedError("A screen of 0x480 points cannot be shown on"));
    EXPECT_EQ(displays.displayCount(), 1);

    PostScreenDidConnect(Screen(640, 480));
    DisplayConnection& external = External();
    const int limit = std::min(gGraphicsCaps.maxRenderTextureSize, gGraphicsCaps.maxTextureSize);
    const struct
    {
        int width, height;
    } sizes[] = {{0, 240}, {320, 0}, {-1, -1}, {limit + 1, 240}, {320, limit + 1}};
    for (const auto& size : sizes)
    {
        EXPECT_FALSE(SetDisplayRenderingResolution(&external.screen, size.width, size.height)) << size.width << "x" << size.height;
        EXPECT_FALSE(external.needRecreateSurface) << size.width << "x" << size.height;
    }
    EXPECT_TRUE(LoggedError("Display rendering resolution 0x240 is outside 1 to"));

    // A handle no display has answers nothing.
    int w = 7, h = 7;
    const PlatformScreen stranger;
    EXPECT_FALSE(GetDisplaySystemSize(&stranger, &w, &h));
    EXPECT_EQ(w, 7);
    EXPECT_FALSE(SetDisplayRenderingResolution(&stranger, 320, 240));

    // A screen larger than the device can render to gets no surface: it answers zeros.
    PostScreenDidConnect(Screen(limit + 8, 480));
    DisplayConnection& huge = *displays.displayAt(2);
    ASSERT_TRUE(GetDisplaySystemSize(&huge.screen, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(LoggedError("beyond this device's limit"));
    void* color = &w;
    ASSERT_TRUE(GetDisplayRenderingBuffers(&huge.screen, &color, nullptr));
    EXPECT_EQ(color, nullptr);
}
