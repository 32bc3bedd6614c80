#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include "Foundation/Math/Color.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

// A render texture: colour and depth surfaces of one size.
struct Target
{
    TextureID texture = 0;
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
};

class RenderSurfaceTest : public DrawTest
{
protected:
    void TearDown() override
    {
        BindBackBuffer();
        for (Target& t : m_Targets)
        {
            Device().DestroyRenderSurface(t.color);
            Device().DestroyRenderSurface(t.depth);
        }
        DrawTest::TearDown();
    }

    Target& MakeTarget(int size, int samples = 1, int dimension = kTexDim2D, int colorFormat = 0, int depthFormat = 2, bool withTexture = true)
    {
        m_Targets.emplace_back();
        Target& t = m_Targets.back();
        t.texture = withTexture ? Device().CreateTextureID() : 0;
        t.color = Device().CreateRenderColorSurface(t.texture, size, size, samples, 1, dimension, colorFormat, 0);
        t.depth = Device().CreateRenderDepthSurface(0, size, size, samples, dimension, depthFormat, 0);
        EXPECT_NE(t.color, nullptr);
        EXPECT_NE(t.depth, nullptr);
        // Making a texture binds it on unit 0: the drawing here samples no texture.
        Device().InvalidateState();
        return t;
    }
    static void Bind(const Target& t, int face = 0)
    {
        RenderSurfaceHandle colors[1] = {t.color};
        Device().SetRenderTargets(1, colors, t.depth, 0, face);
    }
    static void BindBackBuffer()
    {
        RenderSurfaceHandle colors[1] = {Device().GetBackBufferColorSurface()};
        Device().SetRenderTargets(1, colors, Device().GetBackBufferDepthSurface(), 0, 0);
        Device().SetViewport(0, 0, kWidth, kHeight);
    }
    // A quad over the whole target in one colour, through the device's draw path.
    static void DrawQuad(float r, float g, float b, float x0 = -1, float y0 = -1, float x1 = 1, float y1 = 1)
    {
        GfxDevice& device = Device();
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(r, g, b, 1);
        device.ImmediateVertex(x0, y0, 0);
        device.ImmediateVertex(x0, y1, 0);
        device.ImmediateVertex(x1, y1, 0);
        device.ImmediateVertex(x1, y0, 0);
        device.ImmediateEnd();
    }
    static Bytes Read(int x, int y, int width, int height)
    {
        Bytes rgba(size_t(width) * height * 4);
        EXPECT_TRUE(Device().CaptureScreenshot(x, y, width, height, rgba.data()));
        return rgba;
    }
    // The texture's level 0 pixel through a framebuffer of the test's own.
    static Bytes TexturePixel(TextureID texture, int x, int y, GLenum target = GL_TEXTURE_2D)
    {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, Device().GetGLTextureName(texture), 0);
        Bytes pixel(4);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &framebuffer);
        return pixel;
    }
    static bool Near(const Bytes& pixel, int r, int g, int b, int tolerance = 2)
    {
        return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance && std::abs(pixel[2] - b) <= tolerance;
    }

    std::deque<Target> m_Targets;   // references stay valid as targets are added
};

std::string Text(const Bytes& p) { return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " + std::to_string(p[3]) + ")"; }
}

// One framebuffer per distinct set: switching to the same set again counts nothing and sends
// nothing; ES 2.0 binds only when the next draw comes, ES 3.0 at once.
TEST_F(RenderSurfaceTest, SameTargetsSwitchOnceAndBindLazilyOnES2)
{
    Target& t = MakeTarget(16);
    GfxDevice& device = Device();
    device.ResetFrameStats();
    ResetCalls();
    Bind(t);
    EXPECT_EQ(CountCalls("glBindFramebuffer") > 0, IsES3()) << CallList();
    ResetCalls();
    Bind(t);
    EXPECT_EQ(device.GetFrameStats().renderTargetChanges, 1);
    EXPECT_EQ(CountCalls("glBindFramebuffer"), 0) << CallList();
    device.SetViewport(0, 0, 16, 16);
    DrawQuad(0, 1, 0);
    EXPECT_EQ(CountCalls("glBindFramebuffer") > 0, !IsES3()) << CallList();
    EXPECT_TRUE(Near(Read(8, 8, 1, 1), 0, 255, 0)) << Text(Read(8, 8, 1, 1));
    EXPECT_TRUE(Near(TexturePixel(t.texture, 3, 3), 0, 255, 0));

    BindBackBuffer();
    ResetCalls();
    Bind(t);
    DrawQuad(0, 0, 1);
    EXPECT_EQ(CountCalls("glGenFramebuffers"), 0) << "the framebuffer of the set is kept";
    EXPECT_TRUE(Near(TexturePixel(t.texture, 3, 3), 0, 0, 255));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A cube render texture takes each face it is bound at; ReadbackImage copies the target into
// an image at an offset; unsupported image formats and rectangles outside the image answer false.
TEST_F(RenderSurfaceTest, CubeFacesAndReadback)
{
    Target& cube = MakeTarget(8, 1, kTexDimCUBE, 0, 0);
    for (int face = 0; face < 6; ++face)
    {
        Bind(cube, face);
        Device().SetViewport(0, 0, 8, 8);
        Device().Clear(kGfxClearColor, ColorRGBAf{face / 5.0f, 1 - face / 5.0f, 0, 1}, 1.0f, 0);
    }
    BindBackBuffer();
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(Near(TexturePixel(cube.texture, 4, 4, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), face * 51, 255 - face * 51, 0)) << face;

    Target& t = MakeTarget(16);
    Bind(t);
    Device().SetViewport(0, 0, 16, 16);
    Device().Clear(kGfxClearColor, ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    Bytes pixels(32 * 32 * 4, 7);
    ImageBuffer image(32, 32, 32 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(Device().ReadbackImage(image, 0, 0, 16, 16, 8, 4));
    EXPECT_EQ(Text({pixels.begin() + (4 * 32 + 8) * 4, pixels.begin() + (4 * 32 + 8) * 4 + 4}), "(255, 0, 0, 255)");
    EXPECT_EQ(pixels[(3 * 32 + 8) * 4], 7) << "rows below the rectangle stay";
    Bytes rgb(16 * 16 * 3);
    ImageBuffer rgbImage(16, 16, 16 * 3, kTexFormatRGB24, rgb.data());
    ASSERT_TRUE(Device().ReadbackImage(rgbImage, 0, 0, 16, 16, 0, 0));
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    Bytes shorts(16 * 16 * 2);
    ImageBuffer unsupported(16, 16, 32, kTexFormatRGBA4444, shorts.data());
    EXPECT_EQ(Device().ReadbackImage(unsupported, 0, 0, 16, 16, 0, 0), IsES3());   // ES 3.0 converts any image
    EXPECT_FALSE(Device().ReadbackImage(image, 0, 0, 16, 16, 20, 0));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Destroying the render texture being drawn into leaves the back buffer as the target (ES 2.0
// says so); a back-buffer surface is never destroyed.
TEST_F(RenderSurfaceTest, DestroyingTheBoundTargetFallsBackToTheBackBuffer)
{
    GfxDevice& device = Device();
    ResetStates(0, 0, 0);
    Target t = MakeTarget(16);
    m_Targets.pop_back();
    Bind(t);
    device.SetViewport(0, 0, 16, 16);
    DrawQuad(1, 0, 0);
    device.DestroyRenderSurface(t.color);
    device.DestroyRenderSurface(t.depth);
    EXPECT_EQ(t.color, nullptr);
    if (!IsES3())
        EXPECT_TRUE(WarningsContain("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), device.GetBackBufferColorSurface());
    device.SetViewport(0, 0, kWidth, kHeight);
    DrawQuad(0, 0, 1);
    EXPECT_TRUE(Near(Read(40, 40, 1, 1), 0, 0, 255)) << Text(Read(40, 40, 1, 1));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), BackBuffer());

    RenderSurfaceHandle backBuffer = device.GetBackBufferColorSurface();
    device.DestroyRenderSurface(backBuffer);
    EXPECT_EQ(backBuffer, device.GetBackBufferColorSurface());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Multisampled colour (ES 3.0; the ES 2.0 rasteriser has no multisampling): a 4x surface is a
// renderbuffer even with a texture ID; resolving, grabbing and reading it back go through blits.
TEST_F(RenderSurfaceTest, MultisampledTargetsResolveGrabAndReadBack)
{
    GfxDevice& device = Device();
    if (!IsES3())
    {
        Target& t = MakeTarget(8);
        ClearLogs();
        device.ResolveColorSurface(t.depth, t.color);
        EXPECT_TRUE(ErrorsContain("RenderTexture: Resolving non-color surfaces."));
        return;
    }
    ASSERT_GE(gGraphicsCaps.maxAASamples, 4);
    Target& msaa = MakeTarget(16, 4);
    EXPECT_TRUE(static_cast<RenderSurfaceGLES30*>(msaa.color)->IsRenderBuffer());
    EXPECT_EQ(msaa.color->samples, 4);
    Bind(msaa);
    device.SetViewport(0, 0, 16, 16);
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    DrawQuad(1, 1, 0, -1, -1, 0, 1);   // left half yellow
    EXPECT_TRUE(Near(Read(2, 8, 1, 1), 255, 255, 0)) << "read back through a resolving blit";
    EXPECT_TRUE(Near(Read(12, 8, 1, 1), 0, 0, 0));

    Target& plain = MakeTarget(16);
    device.ResolveColorSurface(msaa.color, plain.color);
    EXPECT_TRUE(Near(TexturePixel(plain.texture, 2, 8), 255, 255, 0));
    EXPECT_TRUE(Near(TexturePixel(plain.texture, 12, 8), 0, 0, 0));

    Target& grabbed = MakeTarget(8);
    device.GrabIntoRenderTexture(grabbed.color, nullptr, 4, 4, 8, 8);   // from the multisampled target
    EXPECT_TRUE(Near(TexturePixel(grabbed.texture, 1, 1), 255, 255, 0));
    EXPECT_TRUE(Near(TexturePixel(grabbed.texture, 6, 1), 0, 0, 0));
    ClearLogs();
    device.GrabIntoRenderTexture(msaa.color, nullptr, 0, 0, 8, 8);
    EXPECT_TRUE(ErrorsContain("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported"));
}

// Grabbing the single-sampled back buffer at (0, 0) copies straight into the texture.
TEST_F(RenderSurfaceTest, GrabFromTheBackBufferCopiesIntoTheTexture)
{
    GfxDevice& device = Device();
    ResetStates(0, 0, 1);
    DrawQuad(1, 0, 1, -1, -1, 0, 0);   // bottom-left quarter magenta
    Target& t = MakeTarget(16);
    BindBackBuffer();
    ResetCalls();
    device.GrabIntoRenderTexture(t.color, nullptr, 0, 0, 16, 16);
    EXPECT_EQ(CountCalls("glCopyTexSubImage2D"), 1);
    EXPECT_EQ(CountCalls("glBlitFramebuffer"), 0);
    EXPECT_TRUE(Near(TexturePixel(t.texture, 5, 5), 255, 0, 255));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Depth format 0 gives a surface that attaches nothing (the target still completes); a shadow
// map compares on sampling.
TEST_F(RenderSurfaceTest, DepthlessTargetsAndShadowMaps)
{
    GfxDevice& device = Device();
    Target& t = MakeTarget(8, 1, kTexDim2D, 0, 0);
    if (IsES3())
        EXPECT_TRUE(static_cast<RenderSurfaceGLES30*>(t.depth)->IsDummy());
    Bind(t);
    device.SetViewport(0, 0, 8, 8);
    DrawQuad(0, 1, 1);
    EXPECT_TRUE(Near(TexturePixel(t.texture, 2, 2), 0, 255, 255));
    GLint depthType = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    EXPECT_EQ(depthType, GL_NONE);

    if (!gGraphicsCaps.hasNativeShadowMap || !gGraphicsCaps.supportsRenderTextureFormat[1])
        GTEST_SKIP() << "the shadow-map half needs native shadow maps and depth render textures";
    const TextureID shadowTexture = device.CreateTextureID();
    RenderSurfaceHandle shadow = device.CreateRenderDepthSurface(shadowTexture, 16, 16, 1, kTexDim2D, 2, kSurfaceCreateShadowMap);
    ASSERT_NE(shadow, nullptr);
    glBindTexture(GL_TEXTURE_2D, Device().GetGLTextureName(shadowTexture));
    GLint compare = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, &compare);
    EXPECT_EQ(compare, GL_LEQUAL);
    device.InvalidateState();
    device.DestroyRenderSurface(shadow);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Discarded contents: ES 2.0 discards at the next switch, ES 3.0 invalidates the bound
// attachments at once. At the frame's end ES 2.0 discards the back buffer's depth only when it
// is bound, and neither device throws the presented colour away.
TEST_F(RenderSurfaceTest, DiscardsAndFrameEnd)
{
    GfxDevice& device = Device();
    Target& t = MakeTarget(8);
    Bind(t);
    DrawQuad(1, 1, 1);
    ResetCalls();
    device.DiscardContents(t.depth);
    const char* discard = IsES3() ? "glInvalidateFramebuffer" : "glDiscardFramebufferEXT";
    EXPECT_EQ(CountCalls(discard), IsES3() ? 1 : 0);
    BindBackBuffer();
    EXPECT_EQ(CountCalls(discard), 1) << CallList();

    ResetCalls();
    Bind(t);
    DrawQuad(1, 1, 1);
    device.EndFrame();
    EXPECT_EQ(CountCalls("glDiscardFramebufferEXT"), 0) << "a render texture is bound";
    BindBackBuffer();
    ResetStates(0, 1, 0);
    ResetCalls();
    device.EndFrame();
    EXPECT_EQ(CountCalls(discard), 1) << CallList();
    EXPECT_TRUE(Near(Read(10, 10, 1, 1), 0, 255, 0)) << "the colour to present stays";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A frame begins by clearing the back buffer (at its first use on ES 2.0).
TEST_F(RenderSurfaceTest, BeginFrameClearsTheBackBuffer)
{
    GfxDevice& device = Device();
    ResetStates(1, 1, 1);
    device.BeginFrame();
    device.SetViewport(0, 0, kWidth, kHeight);
    DrawQuad(1, 0, 0, -1, -1, -0.5f, -0.5f);
    device.EndFrame();
    EXPECT_TRUE(Near(Read(40, 40, 1, 1), 0, 0, 0)) << Text(Read(40, 40, 1, 1));
    EXPECT_TRUE(Near(Read(2, 2, 1, 1), 255, 0, 0));
}

// A whole clear of the back buffer may be made later than asked (ES 3.0 holds it until the back
// buffer's next use); whatever uses the back buffer next sees it as cleared at once: a draw
// after it (its pixels kept, the cleared depth tested against), another target's clear and
// drawing in between, a scissor set afterwards, a second whole clear (the last one's values).
TEST_F(RenderSurfaceTest, WholeBackBufferClearsAreSeenAsMadeAtOnce)
{
    GfxDevice& device = Device();
    ResetStates(0, 0, 0);
    DepthStateDesc lessEqual;
    lessEqual.depthFunc = kFuncLEqual;
    lessEqual.depthWrite = 1;
    device.SetDepthState(device.CreateDepthState(lessEqual));

    // A draw right after: its pixels stay, the rest shows the clear colour.
    device.ClearAllPlanes(ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    DrawQuad(0, 1, 0, -1, -1, 0, 0);
    EXPECT_TRUE(Near(Read(10, 10, 1, 1), 0, 255, 0)) << Text(Read(10, 10, 1, 1));
    EXPECT_TRUE(Near(Read(50, 50, 1, 1), 255, 0, 0)) << Text(Read(50, 50, 1, 1));

    // Cleared to a near depth: a quad at mid depth behind it is hidden.
    device.ClearAllPlanes(ColorRGBAf{0, 0, 1, 1}, 0.25f, 0);
    DrawQuad(1, 1, 1);
    EXPECT_TRUE(Near(Read(30, 30, 1, 1), 0, 0, 255)) << Text(Read(30, 30, 1, 1));

    // Another target cleared and drawn into between the back buffer's clear and its next use;
    // a scissor set after the clear limits only what comes after it.
    Target& target = MakeTarget(16);
    device.SetDepthState(device.CreateDepthState(lessEqual));
    device.DisableScissor();   // known off again after MakeTarget's InvalidateState
    device.ClearAllPlanes(ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    device.ClearAllPlanes(ColorRGBAf{1, 1, 0, 1}, 1.0f, 0);   // the last whole clear counts
    device.SetScissorRect(0, 0, 32, 32);
    Bind(target);
    device.SetViewport(0, 0, 16, 16);
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
    DrawQuad(0, 1, 0, -1, -1, 0, 0);
    BindBackBuffer();
    DrawQuad(0, 1, 1);
    device.DisableScissor();
    EXPECT_TRUE(Near(Read(10, 10, 1, 1), 0, 255, 255)) << Text(Read(10, 10, 1, 1));
    EXPECT_TRUE(Near(Read(50, 50, 1, 1), 255, 255, 0)) << Text(Read(50, 50, 1, 1));
    EXPECT_TRUE(Near(TexturePixel(target.texture, 2, 2), 0, 255, 0)) << Text(TexturePixel(target.texture, 2, 2));
    EXPECT_TRUE(Near(TexturePixel(target.texture, 12, 12), 0, 0, 255)) << Text(TexturePixel(target.texture, 12, 12));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Code that draws with GL itself (the full-screen movie, a plugin) after a whole clear of the
// back buffer: the clear comes before its drawing, and the outside drawing survives the device's
// next use of the back buffer, even when it left a colour mask and a scissor behind.
TEST_F(RenderSurfaceTest, OutsideGLDrawingAfterAHeldClearSurvives)
{
    GfxDevice& device = Device();
    ResetStates(0, 0, 0);
    device.ClearAllPlanes(ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    device.BeforeOutsideGL();
    glBindFramebuffer(GL_FRAMEBUFFER, BackBuffer());
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 16);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
    device.AfterOutsideGL();
    SetPlainStates();
    DrawQuad(0, 0, 1, 0, 0, 1, 1);
    EXPECT_TRUE(Near(Read(8, 8, 1, 1), 0, 255, 0)) << "the outside drawing: " << Text(Read(8, 8, 1, 1));
    EXPECT_TRUE(Near(Read(8, 50, 1, 1), 255, 0, 0)) << "the clear: " << Text(Read(8, 50, 1, 1));
    EXPECT_TRUE(Near(Read(50, 50, 1, 1), 0, 0, 255)) << "the device's drawing: " << Text(Read(50, 50, 1, 1));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

namespace
{
TextureID g_ReloadTexture = 0;
std::vector<std::string> g_ReloadSteps;
const uint8_t kReloadPixels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

void ReloadTextures(bool unload, bool upload)
{
    g_ReloadSteps.push_back("textures");
    if (unload)
        GetGfxDevice().DeleteTexture(g_ReloadTexture);
    if (upload)
        GetGfxDevice().UploadTexture2D(g_ReloadTexture, kTexDim2D, kReloadPixels, sizeof(kReloadPixels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
}
void ReloadShaders() { g_ReloadSteps.push_back("shaders"); }
void ReleaseRenderTextures() { g_ReloadSteps.push_back("render textures"); }

// A native plugin that changes GL state behind the device's back.
void PluginChangesBlending(int eventID)
{
    g_ReloadSteps.push_back("plugin " + std::to_string(eventID));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
}
}

// After the context's resources are reloaded (in order: textures, shaders, render textures,
// then the caches) the same scene draws the same image; framebuffers are made again.
TEST_F(RenderSurfaceTest, ReloadResourcesDrawsTheSameImage)
{
    GfxDevice& device = Device();
    g_ReloadTexture = device.CreateTextureID();
    ReloadTextures(false, true);
    device.SetTextureParams(g_ReloadTexture, kTexDim2D, 0, 1, 1, false, 0);
    const GraphicsResourceReloadHooks previous = GetGraphicsResourceReloadHooks();
    GraphicsResourceReloadHooks hooks;
    hooks.reloadAllTextures = ReloadTextures;
    hooks.reloadAllShaders = ReloadShaders;
    hooks.releaseAllRenderTextures = ReleaseRenderTextures;
    SetGraphicsResourceReloadHooks(hooks);

    auto drawScene = [&]() {
        Target& t = MakeTarget(8);
        Bind(t);
        device.SetViewport(0, 0, 8, 8);
        device.Clear(kGfxClearAll, ColorRGBAf{0.2f, 0.4f, 0.6f, 1}, 1.0f, 0);
        DrawQuad(1, 1, 0, -1, -1, 0, 0);
        BindBackBuffer();
        ResetStates(0, 0, 0);
        device.GrabIntoRenderTexture(t.color, nullptr, 0, 0, 8, 8);   // keeps the target busy
        Bytes image = Read(0, 0, kWidth, kHeight);
        Bytes target = TexturePixel(t.texture, 1, 1);
        Bytes texel = TexturePixel(g_ReloadTexture, 1, 0);
        image.insert(image.end(), target.begin(), target.end());
        image.insert(image.end(), texel.begin(), texel.end());
        return image;
    };
    const Bytes before = drawScene();
    g_ReloadSteps.clear();
    device.ReloadResources();
    EXPECT_EQ(g_ReloadSteps, (std::vector<std::string>{"textures", "shaders", "render textures"}));
    if (IsES3())
        EXPECT_EQ(static_cast<GfxDeviceGLES30&>(device).GetFramebufferCount(), 1u) << "only the back buffer's is kept";
    else
        EXPECT_EQ(static_cast<GfxDeviceGLES20&>(device).GetFramebufferCount(), 1u) << "only the back buffer's is kept";
    const Bytes after = drawScene();
    EXPECT_EQ(before, after);
    EXPECT_EQ(Text({after.end() - 4, after.end()}), "(0, 255, 0, 255)");
    SetGraphicsResourceReloadHooks(previous);
    device.DeleteTexture(g_ReloadTexture);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// GL calls of a render plugin leave no stale cache: the blend state that was current before the
// event is sent again.
TEST_F(RenderSurfaceTest, PluginEventsEndInAFreshStateCache)
{
    GfxDevice& device = Device();
    BlendStateDesc opaque;
    opaque.srcBlend = opaque.srcBlendAlpha = kBlendOne;
    opaque.dstBlend = opaque.dstBlendAlpha = kBlendZero;
    opaque.writeMask = kColorWriteAll;
    const DeviceBlendState* state = device.CreateBlendState(opaque);
    device.SetBlendState(state, 0.0f);
    RegisterRenderPluginEventCallback(PluginChangesBlending);
    g_ReloadSteps.clear();
    device.IssuePluginEvent(7);
    UnregisterRenderPluginEventCallback(PluginChangesBlending);
    EXPECT_EQ(g_ReloadSteps, std::vector<std::string>{"plugin 7"});
    ResetCalls();
    device.SetBlendState(state, 0.0f);
    EXPECT_EQ(CountCalls("glDisable"), 1) << CallList();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
}

// The app shell's multisampled framebuffer as the back buffer: what is drawn reads back
// resolved, by a blit on ES 3.0.
TEST_F(RenderSurfaceTest, MultisampledBackBufferIsCapturedResolved)
{
    if (!IsES3())
        GTEST_SKIP() << "no multisampling on the ES 2.0 rasteriser";
    GfxDevice& device = Device();
    GLuint framebuffer = 0, color = 0, depth = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, kWidth, kHeight);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    RenderSurfaceHandle c = CreateBackBufferColorSurface(device, device.GetBackBufferColorSurface(), 0, color, kWidth, kHeight, true, 4, true);
    RenderSurfaceHandle d = CreateBackBufferDepthSurface(device, device.GetBackBufferDepthSurface(), 0, depth, kWidth, kHeight, true, 4, true);
    MapSurfacesToFramebuffer(device, c, d, framebuffer);
    SetBackBuffer(device, c, d);
    EXPECT_EQ(device.GetBackBufferColorSurface()->samples, 4);

    ResetStates(0, 0, 0);
    DrawQuad(1, 0, 0, -1, -1, 0, 1);
    ResetCalls();
    const Bytes left = Read(10, 20, 1, 1), right = Read(50, 20, 1, 1);
    EXPECT_GE(CountCalls("glBlitFramebuffer"), 1);
    EXPECT_TRUE(Near(left, 255, 0, 0)) << Text(left);
    EXPECT_TRUE(Near(right, 0, 0, 0)) << Text(right);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), framebuffer);

    RegisterGLESBackBuffer(device, BackBuffer(), kWidth, kHeight);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
