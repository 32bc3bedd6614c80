/*
 * Tests the webcam texture from camera choice to GPU upload, using simulated cameras and a clock
 * that moves only when a test steps it. One fixture records what is uploaded and compares it with
 * the buffer; the other draws the texture on a headless device and reads the result back. In both,
 * a frame needs the clock stepped first, then a wait for the capture thread, then an update of the
 * video textures. The plain tests cover the pure choices: layout, preset, frame rate range and
 * rotation. Graphics caps, camera list and clock are global, so each fixture puts them back.
 */
#include "VideoTextures/WebCamTexture.h"

#include "TestSupport/TextureSampling.h"
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/HeadlessDevice.h"

#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/ScreenManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "TestSupport/LogCapture.h"
#include "Video/CameraCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// The recording device, also keeping the sub-image uploads.
struct SubUpload
{
    TextureID texture;
    std::vector<uint32_t> pixels;
    int mipLevel, x, y, width, height, format;
};
class VideoRecordingDevice : public RecordingGfxDevice
{
public:
    std::vector<SubUpload> subUploads;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height,
                                int format, int) override
    {
        // The pixels are copied because the caller's buffer is overwritten by the next frame. The
        // size arrives in bytes: a 641 x 481 upload is 1,233,284 bytes, or 308,321 pixels.
        std::vector<uint32_t> pixels(size_t(dataSize) / 4);
        std::memcpy(pixels.data(), data, pixels.size() * 4);
        subUploads.push_back({texture, pixels, mipLevel, x, y, width, height, format});
    }
};

// The camera clock the tests step; the camera's capture thread reads it.
std::atomic<uint64_t> gCameraNow{0};
// Reports the stepped time in nanoseconds, so no frame falls due until a test adds to it.
uint64_t CameraTestClock(void*)
{
    return gCameraNow;
}

class VideoTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartTextureClasses(&RegisterClass_WebCamTexture);
        // Saved before the next line changes it, so that TearDown restores what the process had.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.npotSupport = 0;
        m_Device = ORBEL_NEW(VideoRecordingDevice, kMemGfxDevice)();
        SetGfxDevice(m_Device);
        gCameraNow = 0;
        SetCameraClock(&CameraTestClock, nullptr);
        // Cameras are split by semicolons and their fields by colons: name, facing, sizes, rate
        // ranges. Back is first, so a texture with no device name opens it.
        SetCameraDevices("Back:back:640x480,1280x720,1920x1080:2-30,1-60;Front:front:320x240");
    }
    void TearDown() override
    {
        StopTextureClasses();
        // The global pointer is cleared before the device is deleted, so nothing can reach it
        // afterwards.
        SetGfxDevice(nullptr);
        ORBEL_DELETE(m_Device, kMemGfxDevice);
        gGraphicsCaps = m_SavedCaps;
        SetCameraClock(nullptr, nullptr);
        SetCameraDevices("");
    }
    WebCamTexture& NewWebCam() { return *CreateObjectFromCode<WebCamTexture>(); }
    // Steps the camera clock a frame at the capture's rate and waits for the frame's arrival.
    static bool NextFrame(WebCamTexture& texture)
    {
        // Null before Play, after Stop and for an unknown device; there is then no rate to step
        // by.
        CameraCapture* capture = texture.GetCaptureForTests();
        if (!capture)
            return false;
        // The extra nanosecond makes up for the truncation. At 30 frames a second the step is
        // 33,333,333 + 1, and 33,333,334 * 30 / 1e9 is just over 1, so frame 1 is due; without it
        // the product stays just below 1 and the index would still be 0.
        gCameraNow += uint64_t(1e9 / capture->GetFrameRate()) + 1;
        // The frame is made on another thread, so its arrival is polled for, with up to 2000
        // sleeps of a millisecond or more before giving up.
        for (int i = 0; i < 2000 && !capture->HasNewFrame(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Tells an arrival from a timeout; after a timeout the step is not run and the caller's
        // ASSERT_TRUE fails.
        if (!capture->HasNewFrame())
            return false;
        // The module's own player-loop step, which it fills when its class registers.
        RunPlayerLoopStep(kStepVideoTextures);
        return true;
    }

    VideoRecordingDevice* m_Device = nullptr;

private:
    GraphicsCaps m_SavedCaps;
};
} // namespace

// The video textures' step and slot are the module's own: filled when the webcam class registers,
// with no audio module in the process, and emptied at clean-up.
TEST_F(VideoTextureTest, TheModuleFillsItsOwnStepAndSlot)
{
    // SetUp has already registered the class, which is what filled the step and the slot.
    EXPECT_NE(GetPlayerLoopStep(kStepVideoTextures), nullptr);
    ASSERT_NE(GetVideoTexturesInterface(), nullptr);
    WebCamTexture& texture = NewWebCam();
    texture.Play();
    ASSERT_TRUE(texture.IsPlaying());
    GetVideoTexturesInterface()->PauseVideoTextures();
    EXPECT_FALSE(texture.IsPlaying()) << "a level load pauses every playing texture";
    // Called by hand to look at the state after clean-up. The texture reference must not be used
    // from here on.
    TearDown();
    EXPECT_EQ(GetPlayerLoopStep(kStepVideoTextures), nullptr);
    EXPECT_EQ(GetVideoTexturesInterface(), nullptr);
    // Builds the fixture again, because the framework will still call TearDown once the test ends.
    SetUp();
}

// (video size, non-power-of-two support) -> texture, buffer, UV scale.
TEST(VideoTextureLayout, SidesFollowTheGPUsNonPowerOfTwoSupport)
{
    // Each side is worked out by itself. 640 goes up to 1024, which leaves room for a spare column
    // (641) and gives a scale of 640 / 1024 = 0.625. In the 3 x 1 case only the width grows, to 4,
    // while the height of 1 is a power of two already and gets no spare row.
    struct Case
    {
        int width, height;
        bool npot;
        int textureWidth, textureHeight, bufferWidth, bufferHeight;
        float uvX, uvY;
    } cases[] = {
        {640, 480, false, 1024, 512, 641, 481, 0.625f, 0.9375f},
        {640, 480, true, 640, 480, 640, 480, 1.0f, 1.0f},
        {512, 256, false, 512, 256, 512, 256, 1.0f, 1.0f},  // already powers of two: no spare row or column
        {1280, 720, false, 2048, 1024, 1281, 721, 0.625f, 0.703125f},
        {1, 1, false, 1, 1, 1, 1, 1.0f, 1.0f},
        {3, 1, false, 4, 1, 4, 1, 0.75f, 1.0f},
    };
    for (const Case& c : cases)
    {
        const VideoTextureLayout layout = ComputeVideoTextureLayout(c.width, c.height, c.npot);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.npot ? " npot" : ""));
        EXPECT_EQ(layout.textureWidth, c.textureWidth);
        EXPECT_EQ(layout.textureHeight, c.textureHeight);
        EXPECT_EQ(layout.bufferWidth, c.bufferWidth);
        EXPECT_EQ(layout.bufferHeight, c.bufferHeight);
        EXPECT_FLOAT_EQ(layout.uvScaleX, c.uvX);
        EXPECT_FLOAT_EQ(layout.uvScaleY, c.uvY);
    }
}

// The nearest row by width wins among those the camera can serve: 700 is 60 from 640 and 580 from
// 1280. A row need not equal one of the camera's sizes, as the request for 0 gives the 192 row
// from a list that starts at 640 x 480.
TEST(CameraChoices, PresetsByRequestedWidth)
{
    const std::vector<CameraFrameSize> all = {{640, 480}, {1280, 720}, {1920, 1080}};
    struct Case
    {
        int requested;
        std::vector<CameraFrameSize> sizes;
        int width;
    } cases[] = {
        {700, all, 640},
        {1000, all, 1280}, // 280 against 360
        {1600, all, 1280}, // a tie of 320 keeps the earlier row
        {0, all, 192},
        {5000, all, 1920},
        {5000, {{640, 480}}, 640}, // the larger rows cannot be had
        {100, {{100, 100}}, -1},   // nothing fits: the session's default
    };
    for (const Case& c : cases)
    {
        const int row = ChooseCameraPreset(c.requested, c.sizes);
        SCOPED_TRACE(c.requested);
        // A row of -1 must not reach the table, where the cast to size_t would make it a huge
        // index.
        EXPECT_EQ(row < 0 ? -1 : GetCameraPresetTable()[size_t(row)].width, c.width);
    }
}

// A rate takes the first range that contains it: 60 and 1 lie only in the second. 100 lies in
// neither and goes to the range ending at 60, the closer end. With no ranges the answer is -1.
TEST(CameraChoices, FrameRateRanges)
{
    const std::vector<CameraFrameRateRange> ranges = {{2, 30}, {1, 60}};
    EXPECT_EQ(ChooseCameraFrameRateRange(60, ranges), 1);
    EXPECT_EQ(ChooseCameraFrameRateRange(15, ranges), 0) << "inside both: the first";
    EXPECT_EQ(ChooseCameraFrameRateRange(1, ranges), 1);
    EXPECT_EQ(ChooseCameraFrameRateRange(100, ranges), 1);
    EXPECT_EQ(ChooseCameraFrameRateRange(30, {}), -1);
}

// Facing matters only for orientations 3 and 4, where front and back are half a turn apart. Values
// outside 1 to 4 give 0.
TEST(CameraChoices, RotationByOrientationAndFacing)
{
    struct Case
    {
        int orientation;
        int back, front;
    } cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}, {0, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(WebCamRotationAngle(c.orientation, false), c.back) << c.orientation;
        EXPECT_EQ(WebCamRotationAngle(c.orientation, true), c.front) << c.orientation;
    }
}

TEST_F(VideoTextureTest, DevicesAreListedUniqueAndFoundByName)
{
    // The second Cam becomes "Cam 1". The third camera is really called that, finds the name taken
    // and gets a suffix of its own, "Cam 1 1".
    SetCameraDevices("Cam:front;Cam;Cam 1");
    const std::vector<WebCamDeviceDescription> devices = EnumerateWebCamDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "Cam");
    EXPECT_TRUE(devices[0].frontFacing);
    EXPECT_EQ(devices[1].name, "Cam 1");
    EXPECT_EQ(devices[2].name, "Cam 1 1");
    // The lookup uses the names made unique, so this finds the second camera and not the third,
    // whose own name was Cam 1.
    EXPECT_EQ(FindWebCamDeviceIndex("Cam 1"), 1);
    EXPECT_EQ(FindWebCamDeviceIndex(""), 0);
    LogCapture log;
    EXPECT_EQ(FindWebCamDeviceIndex("Nothing"), -1);
    EXPECT_TRUE(LogCapture::Contains("Cannot find webcam device Nothing."));
    SetCameraDevices("");
    EXPECT_EQ(FindWebCamDeviceIndex(""), -1);
    EXPECT_TRUE(LogCapture::Contains("No available webcams are found."));
}

// A 640 x 480 picture on a GPU without non-power-of-two textures: a 1024 x 512 texture, the
// 641 x 481 buffer uploaded as a sub-image with its spare row and column repeating the edge.
TEST_F(VideoTextureTest, FramesAreFlippedIntoTheBufferWithTheEdgeRepeated)
{
    WebCamTexture& texture = NewWebCam();
    // Set before Play, which hands the requested size to the capture when it creates it.
    texture.SetRequestedWidth(640);
    texture.Play();
    ASSERT_TRUE(NextFrame(texture));
    EXPECT_EQ(texture.GetTextureWidth(), 1024);
    EXPECT_EQ(texture.GetTextureHeight(), 512);
    EXPECT_EQ(texture.GetBufferWidth(), 641);
    EXPECT_EQ(texture.GetBufferHeight(), 481);
    EXPECT_FLOAT_EQ(texture.GetUVScaleX(), 0.625f);
    EXPECT_FLOAT_EQ(texture.GetUVScaleY(), 0.9375f);
    EXPECT_TRUE(texture.DidUpdateThisFrame());
    ASSERT_FALSE(m_Device->uploads2D.empty());
    EXPECT_EQ(m_Device->uploads2D.back().width, 1024);
    ASSERT_FALSE(m_Device->subUploads.empty());
    // The last upload is the frame just shown; the full-size uploads2D entry checked above only
    // gives the texture its 1024 x 512 storage.
    const SubUpload& upload = m_Device->subUploads.back();
    EXPECT_EQ(upload.width, 641);
    EXPECT_EQ(upload.height, 481);
    EXPECT_EQ(upload.format, 14);
    // Buffer row 0 is the camera's last row; the spare row repeats row 479, the spare column
    // repeats column 639.
    auto pixel = [&](int x, int y) { return upload.pixels[size_t(y) * 641 + size_t(x)]; };
    // Works out which frame of the pattern is due at the stepped time, as the pattern changes with
    // the frame number.
    const int64_t frame = int64_t(double(gCameraNow) * texture.GetCaptureForTests()->GetFrameRate() / 1e9);
    uint8_t expected[4];
    // Camera row 479 is the last of 480, which the flip puts in buffer row 0.
    CameraTestPatternPixel(5, 479, frame, expected);
    uint32_t value;
    std::memcpy(&value, expected, 4);
    EXPECT_EQ(pixel(5, 0), value);
    for (int y : {0, 100, 479})
        EXPECT_EQ(pixel(640, y), pixel(639, y)) << y;
    // x = 640 is the corner where the spare column and spare row meet, so it must be filled too.
    for (int x : {0, 320, 639, 640})
        EXPECT_EQ(pixel(x, 480), pixel(x, 479)) << x;
    uint8_t rgba[4];
    texture.GetPixel(5, 0, rgba);
    // The pattern and the buffer are in BGRA order and GetPixel answers in RGBA, so bytes 0 and 2
    // change places.
    EXPECT_EQ(rgba[0], expected[2]);
    EXPECT_EQ(rgba[2], expected[0]);
    std::vector<uint8_t> whole(size_t(640) * 480 * 4);
    EXPECT_TRUE(texture.GetPixels32(whole.data(), 640 * 480));
    EXPECT_EQ(whole[size_t(5) * 4], expected[2]);
    LogCapture log;
    // One row short: 640 * 479 = 306,560. The length has to match exactly, not just be large
    // enough.
    EXPECT_FALSE(texture.GetPixels32(whole.data(), 640 * 479));
    EXPECT_TRUE(LogCapture::Contains("Input color array length needs to match width * height, but 306560 != 640 * 480"));
    // The block would end at column 650 of a picture 640 wide. Blocks are refused, whereas a
    // single GetPixel is clamped to the edge.
    EXPECT_FALSE(texture.GetPixels(600, 0, 50, 1, whole.data()));
    EXPECT_TRUE(LogCapture::Contains("Buffer is too small to get image data"));
    EXPECT_TRUE(texture.GetPixels(0, 0, 0, 5, nullptr)) << "an empty block needs no checks";
}

TEST_F(VideoTextureTest, WithNonPowerOfTwoTheWholeImageIsUploadedAtOnce)
{
    gGraphicsCaps.npotSupport = 2;
    WebCamTexture& texture = NewWebCam();
    // 700 picks the 640 preset. With no larger texture to fill, buffer and texture are the same
    // size, so the frame shows up in uploads2D with no spare row or column.
    texture.SetRequestedWidth(700);
    texture.Play();
    ASSERT_TRUE(NextFrame(texture));
    EXPECT_EQ(texture.GetTextureWidth(), 640);
    EXPECT_EQ(texture.GetBufferWidth(), 640);
    EXPECT_EQ(texture.GetBufferHeight(), 480);
    EXPECT_FLOAT_EQ(texture.GetUVScaleX(), 1.0f);
    ASSERT_FALSE(m_Device->uploads2D.empty());
    EXPECT_EQ(m_Device->uploads2D.back().width, 640);
    EXPECT_EQ(m_Device->uploads2D.back().height, 480);
}

// A camera that changes its frame size mid-capture sizes the picture again instead of writing
// past the buffer sized at the first frame.
TEST_F(VideoTextureTest, AFrameOfAnotherSizeSizesThePictureAgain)
{
    WebCamTexture& texture = NewWebCam();
    texture.SetRequestedWidth(640);
    texture.Play();
    ASSERT_TRUE(NextFrame(texture));
    EXPECT_EQ(texture.GetVideoWidth(), 640);
    // The running capture changes size without a Stop, so the texture can only learn of it from
    // the next frame's own width and height.
    texture.GetCaptureForTests()->SetFrameSizeForTests(1280, 720);
    ASSERT_TRUE(NextFrame(texture));
    EXPECT_EQ(texture.GetVideoWidth(), 1280);
    EXPECT_EQ(texture.GetVideoHeight(), 720);
    // 1280 x 720 needs a 2048 x 1024 texture, so the buffer again has one spare column and one
    // spare row.
    EXPECT_EQ(texture.GetBufferWidth(), 1281);
    EXPECT_EQ(m_Device->subUploads.back().width, 1281);
    EXPECT_EQ(m_Device->subUploads.back().height, 721);
}

TEST_F(VideoTextureTest, PlayPauseStopAndTheReadableFlag)
{
    WebCamTexture& texture = NewWebCam();
    LogCapture log;
    // Starts as ones so that the zero sum below proves the refused read cleared the bytes.
    uint8_t rgba[4] = {1, 1, 1, 1};
    texture.GetPixel(0, 0, rgba);
    EXPECT_TRUE(LogCapture::Contains("Cannot get pixels when webcam is not running"));
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 0);
    // Refused even though nothing is playing: non-readable is not supported here, so the flag
    // stays true.
    texture.SetVideoReadable(false);
    EXPECT_TRUE(texture.IsReadable());
    EXPECT_TRUE(LogCapture::Contains("Can't change readable state because CVOpenGLESTextureCache is not supported."));

    texture.Play();
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_TRUE(texture.IsCaptureCreated());
    // While playing, any change is refused, even to the value the flag already has.
    texture.SetVideoReadable(true);
    EXPECT_TRUE(LogCapture::Contains("Can't change readable state while already playing."));
    ASSERT_TRUE(NextFrame(texture));
    texture.Pause();
    EXPECT_FALSE(texture.IsPlaying());
    // Pause keeps both the capture and the last picture, so pixels can still be read.
    EXPECT_TRUE(texture.IsCaptureCreated());
    EXPECT_NE(texture.GetImageBuffer(), nullptr);
    // Stop while paused frees the buffer; the next first frame sizes it again.
    texture.Stop();
    EXPECT_FALSE(texture.IsCaptureCreated());
    EXPECT_EQ(texture.GetImageBuffer(), nullptr);
    texture.Play();
    ASSERT_TRUE(NextFrame(texture));
    EXPECT_NE(texture.GetImageBuffer(), nullptr);

    // The front camera's rotation in landscape left.
    texture.Stop();
    // Takes effect because Stop has dropped the old capture; Play on an existing capture would
    // only restart it with the old camera.
    texture.SetDevice("Front");
    texture.Play();
    if (ScreenManager* screen = GetScreenManagerUnchecked())
    {
        screen->SetScreenOrientation(3);
        // The back camera would give 0 here, so 180 shows that the facing of the opened camera is
        // used.
        EXPECT_EQ(texture.GetVideoRotationAngle(), 180);
    }
}

TEST_F(VideoTextureTest, AnUnknownDeviceLeavesTheTexturePlayingWithoutACapture)
{
    WebCamTexture& texture = NewWebCam();
    texture.SetDevice("Missing");
    LogCapture log;
    texture.Play();
    // The play flag says only that Play was called; IsCaptureCreated tells whether a camera is
    // open.
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_FALSE(texture.IsCaptureCreated());
    // With no capture the update returns at once, so no buffer is made.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(texture.GetImageBuffer(), nullptr);
    EXPECT_TRUE(LogCapture::Contains("Cannot find webcam device Missing."));
}

// The camera vanishing mid-capture: no more frames, the texture keeps its last one.
TEST_F(VideoTextureTest, AVanishedCameraLeavesTheLastFrame)
{
    WebCamTexture& texture = NewWebCam();
    texture.Play();
    ASSERT_TRUE(NextFrame(texture));
    // One sample pixel stands for the last picture.
    const uint32_t kept = texture.GetImageBuffer()[7];
    // The new list no longer has the Back camera that the running capture was opened on.
    SetCameraDevices("Front:front:320x240");
    // A full second makes many frames due, so a capture that was still running would deliver one.
    gCameraNow += 1000000000ull;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(texture.GetCaptureForTests()->HasNewFrame());
    // Called directly because NextFrame would wait for a frame that never comes and then skip the
    // update.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(texture.GetImageBuffer()[7], kept);
}

// The test pattern read back from the GPU texture: frames flipped into the buffer and uploaded
// as a sub-image of the power-of-two texture, at the device's level (ES 3.0; a second run of
// the suite at ES 2.0).
namespace
{
// Checks real texture contents rather than recorded calls. The 256 given to the suite matches the
// 256 x 256 draw below.
class WebCamDeviceTest : public HeadlessDeviceSuite<::testing::Test, 256>
{
protected:
    void SetUp() override
    {
        m_Caps = gGraphicsCaps;
        StartTextureClasses(&RegisterClass_WebCamTexture);
        gGraphicsCaps.npotSupport = 0;
        gCameraNow = 0;
        SetCameraClock(&CameraTestClock, nullptr);
        // 192 x 144 goes into a 256 x 256 texture through a 193 x 145 buffer. Drawn at 256 x 256,
        // each texel falls on one output pixel, so coordinates can be compared directly.
        SetCameraDevices("Small:back:192x144");
    }
    void TearDown() override
    {
        StopTextureClasses();
        gGraphicsCaps = m_Caps;
        SetCameraClock(nullptr, nullptr);
        SetCameraDevices("");
    }
    GraphicsCaps m_Caps;
};
} // namespace

TEST_F(WebCamDeviceTest, TheTestPatternIsReadBackFromTheTexture)
{
    WebCamTexture& texture = *CreateObjectFromCode<WebCamTexture>();
    texture.SetRequestedWidth(192);
    texture.Play();
    // The first frame creates the texture and the second goes into the existing one, so both paths
    // are read back.
    for (int frame = 0; frame < 2; ++frame)
    {
        gCameraNow += uint64_t(1e9 / texture.GetCaptureForTests()->GetFrameRate()) + 1;
        for (int i = 0; i < 2000 && !texture.GetCaptureForTests()->HasNewFrame(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        BaseVideoTexture::UpdateVideoTextures();
        ASSERT_EQ(texture.GetTextureWidth(), 256);
        ASSERT_EQ(texture.GetBufferWidth(), 193);
        const int64_t index = int64_t(double(gCameraNow) * texture.GetCaptureForTests()->GetFrameRate() / 1e9);
        SamplerProgram sampler(kSample2D);
        const std::vector<uint8_t> pixels = sampler.Draw(texture.GetTextureID(), 256, 256);
        ASSERT_EQ(pixels.size(), size_t(256) * 256 * 4);
        auto at = [&](int x, int y) { return &pixels[(size_t(y) * 256 + size_t(x)) * 4]; };
        for (const auto& point : std::vector<std::pair<int, int>>{{0, 0}, {17, 3}, {191, 143}, {100, 70}})
        {
            uint8_t bgra[4];
            // Texture row y is the camera's row 143 - y.
            CameraTestPatternPixel(point.first, 143 - point.second, index, bgra);
            const uint8_t* read = at(point.first, point.second);
            SCOPED_TRACE(testing::Message() << "frame " << index << " at " << point.first << "," << point.second);
            // A difference of 1 is allowed for rounding on the way through the GPU.
            EXPECT_NEAR(read[0], bgra[2], 1);
            EXPECT_NEAR(read[1], bgra[1], 1);
            EXPECT_NEAR(read[2], bgra[0], 1);
        }
        // The spare column and row repeat the edge.
        EXPECT_EQ(std::memcmp(at(192, 10), at(191, 10), 3), 0);
        // Row 144 is the spare one above the picture's last row, 143. Three bytes are compared,
        // leaving alpha out.
        EXPECT_EQ(std::memcmp(at(50, 144), at(50, 143), 3), 0);
    }
}
