// The app shell's rendering surfaces on the headless device at the level of this run (ES 3.0, or
// 2.0 when the driver is told so): a rendering size below the screen's renders into an
// off-screen target that the present step draws over the whole system framebuffer, read back
// with GL.
#include "CameraTestSupport.h"
#include "HeadlessDevice.h"
#include "ShaderAssetSupport.h"

#include "RenderingSurface.h"

#include "Application/DeviceInfo.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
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

#include <array>

namespace
{
const int kScreenW = 960, kScreenH = 640;
typedef std::array<int, 4> RGBA;

class DisplaySurfaceTest : public CameraTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessDevice(kScreenW, kScreenH)); }
    static void TearDownTestSuite() { StopHeadlessDevice(); }
    void RegisterMoreClasses() override
    {
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterClass_ScriptMapper();
    }
    void SetUp() override
    {
        CameraTest::SetUp();
        Vexil::InitializeShaderSystem();
        InitScreenManager();
        ScriptMapper& mapper = *CreateObjectFromCode<ScriptMapper>();
        SetManagerInContext(kScriptMapperIndex, &mapper);
        Shader& blit = *CreateObjectFromCode<Shader>();
        blit.SetScript(ShaderObjects::ReadSource("Builtin/BlitCopy.shader"));
        mapper.AddShader(PPtr<Shader>(&blit), "Hidden/BlitCopy");
        InitGLESExtensions(HeadlessDeviceAPILevel());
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
        ReleaseScreenManager();
        SetManagerInContext(kScriptMapperIndex, nullptr);
        CameraTest::TearDown();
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
        device.Clear(kGfxClearAll, ColorRGBAf(left[0] / 255.0f, left[1] / 255.0f, left[2] / 255.0f, 1), 1.0f, 0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(m_Surface.targetW / 2), 0, GLsizei(m_Surface.targetW), GLsizei(m_Surface.targetH));
        glClearColor(right[0] / 255.0f, right[1] / 255.0f, right[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        device.InvalidateState();
    }

    // A pixel of the system framebuffer (the screen) after the present step.
    RGBA ScreenPixel(int x, int y) const
    {
        uint8_t rgba[4] = {};
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.systemFB);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // The device's binding stays as the device left it.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    void ExpectScreen(const RGBA& expected, int x, int y) const
    {
        const RGBA actual = ScreenPixel(x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[size_t(i)], expected[size_t(i)], 2) << "screen pixel " << x << "," << y << " channel " << i;
    }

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
