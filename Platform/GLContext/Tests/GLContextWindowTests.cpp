/*
 * Opens a real SDL2 window, builds the GLES graphics device on its context, clears it to green and
 * reads one pixel back before presenting. The order matters: the context is made current first,
 * then the function lookup and the device factory are set, and only then is the device
 * initialised.
 */
#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Math/Color.h"
#include "TestSupport/DeviceRule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Runs under a virtual X server: the SDL2 window path of the context layer.
namespace
{
// The device factory takes no arguments, so it finds the context through this global, which must
// be set before InitializeGfxDevice runs.
GLContext* g_Window = nullptr;
GfxDevice* ChooseForWindow() { return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(g_Window)); }

TEST(GLContextWindow, DeviceClearsAndPresentsTheWindow)
{
    ORBEL_REQUIRE_DEVICE(std::getenv("DISPLAY") != nullptr, "an X display (the test runs under xvfb-run)");
    GLContextSettings settings;
    settings.window = true;
    settings.apiLevel = 3;
    settings.width = 96;
    settings.height = 64;
    g_Window = CreateGLContext(settings);
    ASSERT_NE(g_Window, nullptr);
    EXPECT_FALSE(IsGLContextHeadless(g_Window));
    EXPECT_EQ(GetGLContextAPILevel(g_Window), 3);
    EXPECT_EQ(GetGLContextBackBuffer(g_Window), 0u);
    ASSERT_TRUE(MakeGLContextCurrent(g_Window));

    SetGLFunctionLookup(LookupGLContextProc);
    SetCreateGfxDeviceForContext(ChooseForWindow);
    ASSERT_TRUE(InitializeGfxDevice());
    RegisterGLESBackBuffer(GetGfxDevice(), 0, GetGLContextWidth(g_Window), GetGLContextHeight(g_Window));
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);

    const ColorRGBAf green{0.0f, 1.0f, 0.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearAll, green, 1.0f, 0);
    std::vector<uint8_t> pixel(4);
    // Read before the swap, since a double-buffered window's back buffer has undefined contents
    // after it.
    ASSERT_TRUE(GetGfxDevice().CaptureScreenshot(5, 5, 1, 1, pixel.data()));
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    PresentGLContext(g_Window);

    // The device goes first, while the context holding its GL objects still exists.
    DestroyGfxDevice();
    DestroyGLContext(g_Window);
    SetGLFunctionLookup(nullptr);
    SetGLExtensionStringQuery(nullptr);
}
}
