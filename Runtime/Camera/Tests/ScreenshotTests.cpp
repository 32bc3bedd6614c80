// Screenshots taken from the headless device's back buffer at the level of this run (ES 3.0, or
// 2.0 when the driver is told so) and written by the writer thread, read back as PNG files.
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/HeadlessDevice.h"

#include "Camera/RenderManager.h"
#include "Camera/Screenshot.h"
#include "Foundation/Files/PathUtilities.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"
#include "TestSupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Requests screenshots, captures them from the back buffer and reads the written PNG files back to
// compare pixels. A request only records a path and a size factor; CaptureRequestedScreenshot does
// the reading and rendering, and FinishScreenshotWriter waits for the file, so tests call them in
// that order before opening a picture. Camera loop hooks stand in for real drawing: they give each
// render a colour of its own or note the state it sees. What the hooks record lives in static
// variables, which are cleared before use.
const int kShotWidth = 480, kShotHeight = 320;

// The device is created at the same size as the window rectangle set in SetUp, so a capture at
// window size covers the whole back buffer.
class ScreenshotDeviceTest : public HeadlessDeviceSuite<CameraTest, kShotWidth, kShotHeight>
{
protected:
    // Decoding a picture and the mip level test both create Texture2D objects, so that class has
    // to be registered too.
    void RegisterMoreClasses() override { RegisterClass_Texture2D(); }
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Folder = MakeTemporaryFolder("screenshot");
        Manager().SetWindowRect({0, 0, float(kShotWidth), float(kShotHeight)});
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle color = device.GetBackBufferColorSurface();
        // Binds the back buffer, so that a test's direct Clear lands in the surface that the
        // capture reads.
        device.SetRenderTargets(1, &color, device.GetBackBufferDepthSurface(), 0, 0);
        // The list is static and would otherwise still hold the renders of an earlier test, which
        // would shift the colours and counts.
        s_Renders.clear();
    }
    void TearDown() override
    {
        // Waits for the writer before the folder is removed, as a picture may still be on its way
        // to disk.
        FinishScreenshotWriter();
        // Empty hooks take the place of the test's own, which would otherwise run in the camera
        // renders of later tests.
        RenderManager::SetCameraLoopHooks({});
        std::filesystem::remove_all(m_Folder);
        CameraTest::TearDown();
    }

    // Each camera render clears the screen to a colour of its own and records the camera's
    // projection's x and y shifts (the third column's first two rows).
    struct Render
    {
        float shiftX, shiftY;
    };
    // Static because the hook captures nothing and so cannot reach the fixture object.
    static std::vector<Render> s_Renders;
    // Gives render 0 the colour (20, 250, 1) and render 3 (200, 100, 22), with different values in
    // each channel, so that swapped channels or renders show up. Red fits a byte only up to k = 3;
    // k = 4 would give 260 and wrap to 4.
    static std::vector<uint8_t> ColorOfRender(size_t k) { return {uint8_t(20 + 60 * k), uint8_t(250 - 50 * k), uint8_t(7 * k + 1)}; }
    static void ClearPerRender()
    {
        RenderManager::CameraLoopHooks hooks;
        hooks.renderCulled = [](Camera& camera, CullResults&) {
            // The number of renders recorded so far is this render's index, so the colour has to
            // be taken before the new entry is added.
            const std::vector<uint8_t> c = ColorOfRender(s_Renders.size());
            GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1}, 1.0f, 0);
            const Matrix4x4f& projection = camera.GetProjectionMatrix();
            s_Renders.push_back({projection.Get(0, 2), projection.Get(1, 2)});
        };
        RenderManager::SetCameraLoopHooks(hooks);
    }

    // The PNG's colour type and its pixels, bottom row first, through the engine's decoder.
    struct Picture
    {
        // Stays -1 when the file is missing or too short. Width and height stay 0 when decoding
        // fails, so tests check the size before reading pixels.
        int colorType = -1;
        int width = 0, height = 0;
        std::vector<uint8_t> argb;
        std::vector<uint8_t> At(int x, int y) const
        {
            // Skips the alpha byte that comes first in each pixel. In a picture 480 wide, pixel
            // (1, 2) starts at (2 * 480 + 1) * 4 = 3844. There is no range check, so x and y must
            // lie inside the picture.
            const uint8_t* p = &argb[size_t((y * width + x) * 4)];
            return {p[1], p[2], p[3]};
        }
    };
    static Picture ReadPicture(const std::string& path)
    {
        Picture picture;
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. The
        // colour type is at offset 25, after the signature, chunk length, chunk type, width,
        // height and bit depth.
        if (bytes.size() < 33)
            return picture;
        picture.colorType = bytes[25];
        Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
        DecodedImageBuffer temporary;
        if (LoadPNGIntoTexture(texture, bytes.data(), bytes.size(), false, temporary, 10000))
        {
            picture.width = texture.GetDataWidth();
            picture.height = texture.GetDataHeight();
            // Copies the pixels out, because the texture is deleted before the picture is
            // returned.
            picture.argb.assign(texture.GetRawImageData(), texture.GetRawImageData() + picture.width * picture.height * 4);
        }
        FreeDecodedImageBuffer(temporary);
        DeleteObjectNow(&texture);
        return picture;
    }
    std::string PathOf(const char* name) const { return JoinPath(m_Folder, name); }

    std::string m_Folder;
};
std::vector<ScreenshotDeviceTest::Render> ScreenshotDeviceTest::s_Renders;
} // namespace

TEST_F(ScreenshotDeviceTest, SuperSizeTwoInterleavesFourShiftedRendersIntoAnRGBPicture)
{
    Camera& camera = MakeCamera("Main", {0, 0, -10});
    ClearPerRender();
    RequestScreenshot(PathOf("big.png"), 2);
    ASSERT_TRUE(IsScreenshotRequested());
    // Taken before the capture, as the projection without any shift against which each render is
    // compared.
    const Matrix4x4f before = camera.GetProjectionMatrix();
    CaptureRequestedScreenshot();
    EXPECT_FALSE(IsScreenshotRequested());
    ASSERT_TRUE(FinishScreenshotWriter());

    // Renders (i, j) in the order j = 0 (i = 0, 1), then j = 1, each shifted by
    // (i / 2 - 0.5) / (480 / 2) and (j / 2 - 0.5) / (320 / 2) of the perspective projection.
    ASSERT_EQ(s_Renders.size(), 4u);
    // For k = 0 both shifts are negative, x by -0.5 / 240 and y by -0.5 / 160. For k = 3 both are
    // zero, so the last render uses the plain projection.
    for (int k = 0; k < 4; ++k)
    {
        const int i = k % 2, j = k / 2;
        EXPECT_NEAR(s_Renders[size_t(k)].shiftX - before.Get(0, 2), (i * 0.5f - 0.5f) / 240.0f, 1e-6f) << k;
        EXPECT_NEAR(s_Renders[size_t(k)].shiftY - before.Get(1, 2), (j * 0.5f - 0.5f) / 160.0f, 1e-6f) << k;
    }
    // The camera has its automatic projection back.
    EXPECT_NEAR(camera.GetProjectionMatrix().Get(0, 2), before.Get(0, 2), 1e-6f);

    const Picture picture = ReadPicture(PathOf("big.png"));
    EXPECT_EQ(picture.colorType, 2) << "8-bit RGB, no alpha";
    // The size must be right before pixels are read, since At trusts its coordinates.
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 640);
    // Pixel (2c + i, 2r + j) comes from render (i, j).
    for (const auto& cr : {std::pair<int, int>{0, 0}, {17, 5}, {479, 319}, {240, 160}})
        for (int k = 0; k < 4; ++k)
        {
            // For sample (17, 5) and k = 2, i is 0 and j is 1, so pixel (34, 11) must have the
            // colour of render 2, (140, 150, 15).
            const int i = k % 2, j = k / 2;
            EXPECT_EQ(picture.At(2 * cr.first + i, 2 * cr.second + j), ColorOfRender(size_t(k))) << cr.first << "," << cr.second << " " << k;
        }
}

TEST_F(ScreenshotDeviceTest, OnlyTheLastRequestOfAFrameIsWrittenAtTheWindowSize)
{
    // There is no camera in this test, so the picture at size 1 is simply what the back buffer
    // holds. Green 0.5 is read back as 128.
    GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{1, 0.5f, 0, 1}, 1.0f, 0);
    RequestScreenshot(PathOf("first.png"), 3);
    // The second request replaces both the path and the size factor of the first, so the factor of
    // 3 is gone as well.
    RequestScreenshot(PathOf("second.png"), 1);
    EXPECT_EQ(GetScreenshotSuperSize(), 1);
    CaptureRequestedScreenshot();
    ASSERT_TRUE(FinishScreenshotWriter());
    EXPECT_FALSE(std::filesystem::exists(PathOf("first.png")));
    const Picture picture = ReadPicture(PathOf("second.png"));
    ASSERT_EQ(picture.width, kShotWidth);
    ASSERT_EQ(picture.height, kShotHeight);
    EXPECT_EQ(picture.At(100, 100), (std::vector<uint8_t>{255, 128, 0}));
    // Nothing pending: the next present writes nothing.
    CaptureRequestedScreenshot();
    EXPECT_FALSE(IsScreenshotRequested());
}

TEST_F(ScreenshotDeviceTest, SuperSizesClampToZeroAndSixteen)
{
    // Nothing is captured inside the loop; each request simply overwrites the one before. Values
    // below 0 become 0 and values above 16 become 16.
    const struct
    {
        int asked, kept;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {16, 16}, {17, 16}, {1000, 16}};
    for (const auto& c : cases)
    {
        RequestScreenshot(PathOf("any.png"), c.asked);
        EXPECT_EQ(GetScreenshotSuperSize(), c.kept) << c.asked;
    }
    // Scripts reach the same request through the queue slot the render manager installs.
    ASSERT_NE(GetScreenshotQueue(), nullptr);
    GetScreenshotQueue()->QueueScreenshot(PathOf("script.png"), -1);
    EXPECT_TRUE(IsScreenshotRequested());
    EXPECT_EQ(GetScreenshotSuperSize(), 0);
    // Size 0 is written at window size, just as size 1 is, which the width check below confirms.
    CaptureRequestedScreenshot();
    ASSERT_TRUE(FinishScreenshotWriter());
    EXPECT_EQ(ReadPicture(PathOf("script.png")).width, kShotWidth);
}

TEST_F(ScreenshotDeviceTest, FailuresAreLoggedAndDropTheRequest)
{
    // Nothing to read back: an empty window.
    Manager().SetWindowRect({0, 0, 0, 0});
    RequestScreenshot(PathOf("empty.png"), 0);
    CaptureRequestedScreenshot();
    EXPECT_TRUE(LoggedError("Failed to capture screen shot"));
    // The failed request must be dropped, or the next capture would try it again.
    EXPECT_FALSE(IsScreenshotRequested());
    EXPECT_FALSE(std::filesystem::exists(PathOf("empty.png")));
    // A file that cannot be made: the writer says so and the next wait answers false.
    Manager().SetWindowRect({0, 0, float(kShotWidth), float(kShotHeight)});
    // The window is valid again, so the capture itself works and the failure comes from the
    // writer, which cannot create a file in a folder that does not exist.
    RequestScreenshot(PathOf("no/such/folder/shot.png"), 0);
    CaptureRequestedScreenshot();
    // The wait comes before the log is checked, because the error arises in the writer's work and
    // may not be there earlier.
    EXPECT_FALSE(FinishScreenshotWriter());
    EXPECT_TRUE(LoggedError("Failed to store screen shot"));
}

TEST_F(ScreenshotDeviceTest, SuperSizedRendersSampleFinerMipLevelsWithFullAnisotropyAndGiveThemBack)
{
    // The hook runs once per camera render, so without a camera nothing would be recorded.
    MakeCamera("Main", {0, 0, -10});
    Texture2D& mipmapped = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    ASSERT_TRUE(mipmapped.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    mipmapped.SetMipMapBias(0.25f);
    Texture2D& flat = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    // This texture has no mip levels and serves as the counterpart whose bias must stay as it is.
    ASSERT_TRUE(flat.InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    flat.SetMipMapBias(0.5f);
    int minimum = 0, maximum = 0;
    // The limits are global, so they are remembered here to check that the capture restores them.
    Texture::GetAnisoLimits(minimum, maximum);

    // What each render sees: the biases and the anisotropic limits.
    struct Seen
    {
        float mipmapped, flat;
        int anisoMinimum, anisoMaximum;
    };
    // Static so that the hook can use them without capturing. Static contents outlive a run of the
    // test, so the list is cleared first.
    static std::vector<Seen> seen;
    static Texture2D* textures[2];
    seen.clear();
    textures[0] = &mipmapped;
    textures[1] = &flat;
    RenderManager::CameraLoopHooks hooks;
    hooks.renderCulled = [](Camera&, CullResults&) {
        Seen s = {textures[0]->GetMipMapBias(), textures[1]->GetMipMapBias(), 0, 0};
        Texture::GetAnisoLimits(s.anisoMinimum, s.anisoMaximum);
        seen.push_back(s);
    };
    RenderManager::SetCameraLoopHooks(hooks);
    RequestScreenshot(PathOf("big.png"), 4);
    CaptureRequestedScreenshot();
    ASSERT_TRUE(FinishScreenshotWriter());

    // Four times the size: mip levels 1 + log2(4) = 3 finer where there are mip levels.
    ASSERT_EQ(seen.size(), 16u);
    for (const Seen& s : seen)
    {
        // The bias falls by 1 + log2(4) = 3, from 0.25 to -2.75, for the texture with mip levels
        // only.
        EXPECT_FLOAT_EQ(s.mipmapped, 0.25f - 3.0f);
        EXPECT_FLOAT_EQ(s.flat, 0.5f);
        // Minimum and maximum are both 16, which forces full anisotropy during these renders.
        EXPECT_EQ(s.anisoMinimum, 16);
        EXPECT_EQ(s.anisoMaximum, 16);
    }
    // After the capture the biases and limits must be back at their earlier values, or normal
    // frames would go on sampling with the screenshot's settings.
    EXPECT_FLOAT_EQ(mipmapped.GetMipMapBias(), 0.25f);
    EXPECT_FLOAT_EQ(flat.GetMipMapBias(), 0.5f);
    int afterMinimum = 0, afterMaximum = 0;
    Texture::GetAnisoLimits(afterMinimum, afterMaximum);
    EXPECT_EQ(afterMinimum, minimum);
    EXPECT_EQ(afterMaximum, maximum);
    DeleteObjectNow(&mipmapped);
    DeleteObjectNow(&flat);
}
