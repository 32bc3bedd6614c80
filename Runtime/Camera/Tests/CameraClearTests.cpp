// Camera clears on the GL device: the back buffer and a render texture, in gamma and linear
// colour space. The suite also runs on the ES 2.0 device (see the module's CMakeLists.txt).
#include "TestSupport/CameraTestSupport.h"

#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"

#include "TestSupport/HeadlessDevice.h"

#include <array>
#include <cstdlib>

namespace
{
// Width and height differ, so a mix-up of the two axes shows in the probed pixels.
const int kWidth = 64;
const int kHeight = 48;
// A device with the sRGB formats, so that the player settings' linear colour space is active.
struct SRGBDevice : IGfxDeviceServices
{
    bool IsGfxDeviceCreated() override { return true; }
    bool HasSRGBFormats() override { return true; }
    void ReapplyScreenResolution() override {}
} gServices;

typedef std::array<int, 4> Pixel;

// Reads one pixel of the bound target. A failed capture is reported by EXPECT_TRUE and the test
// goes on, with the buffer starting as zeros.
Pixel ReadPixel(int x, int y)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Compares red, green and blue within 1 to allow for rounding; the alpha in the expected values is
// not checked.
void ExpectPixel(const Pixel& expected, const Pixel& actual, const char* where)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << where << " channel " << i;
}

class CameraClearTest : public HeadlessDeviceSuite<CameraTest, kWidth, kHeight>
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        Manager().SetWindowRect({0, 0, kWidth, kHeight});
        BindBackBuffer();
        // Opaque black over the whole back buffer is the background that the probes outside a
        // camera's rectangle expect.
        GetGfxDevice().Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
    }
    void TearDown() override
    {
        // A test that stops early at an ASSERT may leave its render texture bound, so the back
        // buffer is bound again before the base class tears down.
        BindBackBuffer();
        // Drops the services that UseLinearColorSpace installs, so they don't carry over into the
        // next test.
        SetGfxDeviceServices(nullptr);
        CameraTest::TearDown();
    }
    static void BindBackBuffer()
    {
        RenderSurfaceHandle colors[1] = {GetGfxDevice().GetBackBufferColorSurface()};
        GetGfxDevice().SetRenderTargets(1, colors, GetGfxDevice().GetBackBufferDepthSurface(), 0, 0);
        GetGfxDevice().SetViewport(0, 0, kWidth, kHeight);
    }
    // Needs both halves: settings that ask for colour space 1, and a device that reports sRGB
    // formats. gServices has static storage, so the installed pointer outlives the test.
    static void UseLinearColorSpace()
    {
        InitManagerContext();
        PlayerSettings* settings = static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
        settings->m_ActiveColorSpace = 1;
        SetManagerInContext(kPlayerSettingsIndex, settings);
        SetGfxDeviceServices(&gServices);
    }
};
} // namespace

TEST_F(CameraClearTest, ClearFillsOnlyThePixelRectOfTheBackBuffer)
{
    Camera& camera = MakeCamera("Main");
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor({1, 0, 0, 1});
    camera.SetNormalizedViewportRect({0.25f, 0.5f, 0.5f, 0.5f});   // pixels (16, 24, 32, 24)
    camera.Clear();
    // The rectangle spans x 16 to 47 and y 24 to 47, since its far edges, 16 + 32 and 24 + 24, are
    // exclusive. The probes sit on both sides of the left, right and bottom edges: 16 against 15,
    // 47 against 48, and row 23 just below.
    struct Probe
    {
        int x, y;
        Pixel expected;
    } probes[] = {
        {16, 24, {255, 0, 0, 255}}, {47, 47, {255, 0, 0, 255}}, {30, 36, {255, 0, 0, 255}},
        {15, 30, {0, 0, 0, 255}},   {48, 30, {0, 0, 0, 255}},   {30, 23, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes)
        ExpectPixel(p.expected, ReadPixel(p.x, p.y), (std::to_string(p.x) + "," + std::to_string(p.y)).c_str());
    // A scissor left on after the clear would cut off later drawing outside the rectangle.
    EXPECT_FALSE(GetGfxDevice().IsScissorEnabled());

    // Nothing and depth-only leave the colour; colour-only of a skybox camera fills it.
    camera.SetBackgroundColor({0, 1, 0, 1});
    // The background is green by now, so a colour write by either of the next two clears would
    // replace the red that is expected to stay.
    camera.SetClearFlags(kCameraClearNothing);
    camera.Clear();
    camera.SetClearFlags(kCameraClearDepth);
    camera.Clear();
    ExpectPixel({255, 0, 0, 255}, ReadPixel(30, 36), "after nothing and depth only");
    camera.SetClearFlags(kCameraClearSkybox);
    camera.Clear(true);
    ExpectPixel({0, 255, 0, 255}, ReadPixel(30, 36), "colour only");
    // Without a skybox material DoClear clears all planes.
    camera.SetBackgroundColor({0, 0, 1, 1});
    camera.DoClear();
    ExpectPixel({0, 0, 255, 255}, ReadPixel(30, 36), "DoClear");
}

TEST_F(CameraClearTest, LinearColorSpaceClearsWithTheConvertedColour)
{
    UseLinearColorSpace();
    // Stops here if linear space is not active, as the expected values below hold only for it.
    ASSERT_EQ(1, GetActiveColorSpace());
    Camera& camera = MakeCamera("Main");
    camera.SetClearFlags(kCameraClearSolidColor);
    // In bytes, 0.2140 * 255 is about 55 and 0.00155 * 255 rounds to 0. Unconverted, the channels
    // would be about 128 and 5, both outside the tolerance of 1.
    camera.SetBackgroundColor({0.5f, 1.0f, 0.02f, 1});
    camera.Clear();
    // 0.5 -> ((0.5 + 0.055) / 1.055)^2.4 = 0.2140; 0.02 -> 0.02 / 12.92.
    ExpectPixel({55, 255, 0, 255}, ReadPixel(10, 10), "linear");
}

TEST_F(CameraClearTest, ClearFillsThePixelRectOfARenderTexture)
{
    // The camera module's own target answers: the render texture makes its surfaces when the
    // camera is given it.
    InstallRenderTextureTargets();
    RenderTexture& texture = *CreateObjectFromCode<RenderTexture>();
    texture.SetWidth(32);
    texture.SetHeight(32);
    Camera& camera = MakeCamera("Target");
    camera.SetTargetTexture(PPtr<RenderTexture>(&texture));
    // The test never creates the surfaces itself; assigning the target has to do it.
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(1u, Manager().GetOffscreenCameras().size());
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor({1, 1, 0, 1});
    camera.SetNormalizedViewportRect({0.5f, 0, 0.5f, 0.5f});
    // The rectangle is taken from the 32 x 32 texture: 0.5 * 32 = 16. Taken from the 64 x 48
    // window it would be (32, 0, 32, 24).
    ExpectRect({16, 0, 16, 16}, camera.GetPixelRect());
    GfxDevice& device = GetGfxDevice();
    // An ASSERT, because with the texture not active the clears and reads below would not be
    // testing it.
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    // Fills the whole texture with blue first, so pixels the camera's yellow clear leaves alone
    // can be told apart.
    device.Clear(kGfxClearAll, {0, 0, 1, 1}, 1.0f, 0);
    camera.Clear();
    // The yellow area covers x 16 to 31 and y 0 to 15, so (20, 4) is inside, (4, 4) misses in x
    // only and (20, 20) misses in y only.
    ExpectPixel({255, 255, 0, 255}, ReadPixel(20, 4), "inside");
    ExpectPixel({0, 0, 255, 255}, ReadPixel(4, 4), "left of it");
    ExpectPixel({0, 0, 255, 255}, ReadPixel(20, 20), "above it");

    RenderTexture::SetActive(nullptr);
    // Also sets the viewport back to the full 64 x 48. The pixel read next has the same
    // coordinates as the yellow one, so a clear that had reached the back buffer would show.
    BindBackBuffer();
    // The back buffer kept its own contents.
    ExpectPixel({0, 0, 0, 255}, ReadPixel(20, 4), "back buffer");
}
