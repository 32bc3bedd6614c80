// An external display in a window, under a virtual X server at the level of this run (ES 3.0, or
// 2.0 when the driver is told so): the main display's window context and a second window whose
// context shares its objects. The layer the engine renders into (from the main context) reaches
// the display's own window: blitted at ES 3.0, drawn from its texture at 2.0.
#include "DisplayManager.h"
#include "RenderingSurface.h"

#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "TestSupport/DeviceRule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace
{
GLContext* gMainWindow = nullptr;
GfxDevice* DeviceForMainWindow() { return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(gMainWindow)); }

std::array<int, 3> WindowPixel(int x, int y)
{
    uint8_t rgba[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

TEST(ExternalDisplayWindow, TheDisplaysOwnWindowShowsTheLayerTheRightWayUp)
{
    ORBEL_REQUIRE_DEVICE(std::getenv("DISPLAY") != nullptr, "an X display (the test runs under xvfb-run)");
    GLContextSettings settings;
    settings.window = true;
    settings.width = 320;
    settings.height = 240;
    gMainWindow = CreateGLContext(settings);
    ASSERT_NE(gMainWindow, nullptr);
    ASSERT_TRUE(MakeGLContextCurrent(gMainWindow));
    SetGLFunctionLookup(LookupGLContextProc);
    SetCreateGfxDeviceForContext(DeviceForMainWindow);
    ASSERT_TRUE(InitializeGfxDevice());
    RegisterGLESBackBuffer(GetGfxDevice(), 0, 320, 240);
    const int level = GetGLContextAPILevel(gMainWindow);
    InitGLESExtensions(level);

    DisplayManager& displays = DisplayManager::Shared();
    displays.Initialize(true);
    OrbelRenderingSurface& main = displays.mainDisplay()->surface;
    main.context = gMainWindow;
    main.apiLevel = level;
    main.systemW = main.targetW = 320;
    main.systemH = main.targetH = 240;

    PlatformScreen screen;
    screen.width = 200;
    screen.height = 150;
    PostScreenDidConnect(screen);
    ASSERT_EQ(displays.displayCount(), 2);
    DisplayConnection& external = *displays.displayAt(1);
    void* color = nullptr;
    ASSERT_TRUE(GetDisplayRenderingBuffers(&external.screen, &color, nullptr));
    ASSERT_NE(color, nullptr);
    ASSERT_NE(external.surface.context, nullptr);
    EXPECT_FALSE(IsGLContextHeadless(external.surface.context)) << "a window of its own";
    EXPECT_EQ(GetCurrentGLContext(), gMainWindow);

    // The layer's bottom half one colour, its top half another, drawn from the main context.
    glBindFramebuffer(GL_FRAMEBUFFER, external.surface.systemFB);
    glViewport(0, 0, 200, 150);
    glClearColor(200 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 75, 200, 75);
    glClearColor(20 / 255.0f, 210 / 255.0f, 60 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    GetGfxDevice().InvalidateState();

    // The present shows it and swaps; once more into the back buffer, which is read before the
    // next swap.
    external.present();
    ASSERT_TRUE(external.showLayer());
    {
        ScopedContextSwitch onDisplay(external.surface.context);
        EXPECT_EQ(GetGLContextWidth(external.surface.context), 200);
        for (const auto& p : {std::array<int, 2>{2, 2}, {197, 70}})
            EXPECT_EQ(WindowPixel(p[0], p[1]), (std::array<int, 3>{200, 30, 40})) << p[0] << "," << p[1];
        for (const auto& p : {std::array<int, 2>{2, 147}, {197, 80}})
            EXPECT_EQ(WindowPixel(p[0], p[1]), (std::array<int, 3>{20, 210, 60})) << p[0] << "," << p[1];
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_EQ(GetCurrentGLContext(), gMainWindow) << "the main context is current again";

    external.releaseSurface();
    main = OrbelRenderingSurface();
    displays.Release();
    DestroyGfxDevice();
    DestroyGLContext(gMainWindow);
    SetGLFunctionLookup(nullptr);
    SetGLExtensionStringQuery(nullptr);
}
} // namespace
