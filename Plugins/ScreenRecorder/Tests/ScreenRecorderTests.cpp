#include "Audio/AudioKit.h"

#include <gtest/gtest.h>

#include "TestSupport/DeviceRule.h"
#include "TestSupport/TempFolder.h"

#include "ScreenRecorder/JPEGRecorder.h"
#include "ScreenRecorder/MP4RecorderProcessor.h"
#include "ScreenRecorder/ScreenGrabber.h"
#include "ScreenRecorder/ScreenRecorderAPI.h"
#include "ScreenRecorder/ScreenRecorderCore.h"
#include "Video/CameraRoll.h"

#include "Application/PlatformLog.h"
#include "Audio/AudioKit.h"
#include "GLContext/GLContext.h"
#include "PlatformInput/MotionSensors.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <GLES2/gl2.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The recorder is tested on an ES 2.0 device: the driver reads its version override when the
// context's display starts.
struct RecorderTestsAtES20
{
    RecorderTestsAtES20() { setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1); }
} s_RecorderTestsAtES20;

GLContext* RecorderTestContext()
{
    static GLContext* context = [] {
        GLContextSettings settings;
        settings.apiLevel = 2;
        settings.width = 64;
        settings.height = 64;
        GLContext* made = CreateGLContext(settings);
        if (made)
            MakeGLContextCurrent(made);
        return made;
    }();
    return context;
}

// What the recorder printed to the platform log while a test ran. The recorder prints from its
// writer's queue thread too, so the lines are kept under a lock and read as a copy.
std::mutex s_RecorderLinesMutex;
std::string s_RecorderLines;
void RecorderLineSink(const char* text, std::size_t length)
{
    std::lock_guard<std::mutex> lock(s_RecorderLinesMutex);
    s_RecorderLines.append(text, length);
}
std::string RecorderLines()
{
    std::lock_guard<std::mutex> lock(s_RecorderLinesMutex);
    return s_RecorderLines;
}
void ClearRecorderLines()
{
    std::lock_guard<std::mutex> lock(s_RecorderLinesMutex);
    s_RecorderLines.clear();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct SourceColours
{
    uint8_t top[3];
    uint8_t bottom[3];
};

// A texture as a render texture holds a picture: its last rows are the picture's top.
GLuint MakeSourceTexture(int width, int height, const SourceColours& colours)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* c = y >= height / 2 ? colours.top : colours.bottom;
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// A movie as the video libraries read it back.
struct ReadMovie
{
    bool opened = false;
    std::string formatName;
    int videoCodec = AV_CODEC_ID_NONE, width = 0, height = 0;
    int audioCodec = AV_CODEC_ID_NONE, sampleRate = 0, channels = 0;
    int videoPackets = 0, keyPackets = 0, audioPackets = 0;
    // The decoded sound away from its two ends: its loudest sample and the root mean square over
    // it. The first and last two encoder frames (1,024 samples each) are left out: the encoder's
    // priming frame and the tone's abrupt start and cut-off ring there, above the tone's own
    // peak, by how far depends on where in its period the recording started and stopped.
    float audioPeak = 0.0f, audioLevel = 0.0f;
    std::vector<int64_t> videoPts;
    // The decoded frames' picture, top row first (RGB): the pixel at a quarter and at three
    // quarters of the height, mid-width.
    std::vector<std::vector<uint8_t>> upperPixels, lowerPixels;
};

ReadMovie ReadBackMovie(const std::string& path)
{
    ReadMovie movie;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return movie;
    movie.opened = avformat_find_stream_info(format, nullptr) >= 0;
    movie.formatName = format->iformat->name;
    int videoIndex = -1, audioIndex = -1;
    AVCodecContext* decoder = nullptr;
    AVCodecContext* soundDecoder = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i)
    {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO)
        {
            videoIndex = int(i);
            movie.videoCodec = p->codec_id, movie.width = p->width, movie.height = p->height;
            const AVCodec* codec = avcodec_find_decoder(p->codec_id);
            decoder = avcodec_alloc_context3(codec);
            avcodec_parameters_to_context(decoder, p);
            avcodec_open2(decoder, codec, nullptr);
        }
        else if (p->codec_type == AVMEDIA_TYPE_AUDIO)
        {
            audioIndex = int(i);
            movie.audioCodec = p->codec_id, movie.sampleRate = p->sample_rate, movie.channels = p->ch_layout.nb_channels;
            const AVCodec* codec = avcodec_find_decoder(p->codec_id);
            soundDecoder = avcodec_alloc_context3(codec);
            avcodec_parameters_to_context(soundDecoder, p);
            avcodec_open2(soundDecoder, codec, nullptr);
        }
    }
    std::vector<float> sound; // the first channel's samples
    AVFrame* soundFrame = av_frame_alloc();
    auto takeSound = [&] {
        while (avcodec_receive_frame(soundDecoder, soundFrame) == 0)
            for (int i = 0; i < soundFrame->nb_samples; ++i)
                sound.push_back(soundFrame->format == AV_SAMPLE_FMT_FLTP
                                    ? reinterpret_cast<const float*>(soundFrame->extended_data[0])[i]
                                    : 0.0f);
    };
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto takeFrames = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0)
        {
            std::vector<uint8_t> rgb(size_t(frame->width) * frame->height * 3);
            SwsContext* scale = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                               frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
            uint8_t* out[1] = {rgb.data()};
            const int stride[1] = {frame->width * 3};
            sws_scale(scale, frame->data, frame->linesize, 0, frame->height, out, stride);
            sws_freeContext(scale);
            const size_t mid = size_t(frame->width / 2) * 3;
            const size_t upper = size_t(frame->height / 4) * frame->width * 3 + mid;
            const size_t lower = size_t(frame->height * 3 / 4) * frame->width * 3 + mid;
            movie.upperPixels.push_back({rgb[upper], rgb[upper + 1], rgb[upper + 2]});
            movie.lowerPixels.push_back({rgb[lower], rgb[lower + 1], rgb[lower + 2]});
        }
    };
    while (av_read_frame(format, packet) >= 0)
    {
        if (packet->stream_index == videoIndex)
        {
            ++movie.videoPackets;
            movie.keyPackets += (packet->flags & AV_PKT_FLAG_KEY) ? 1 : 0;
            movie.videoPts.push_back(packet->pts);
            if (decoder && avcodec_send_packet(decoder, packet) >= 0)
                takeFrames();
        }
        else
        {
            ++movie.audioPackets;
            if (packet->stream_index == audioIndex && soundDecoder && avcodec_send_packet(soundDecoder, packet) >= 0)
                takeSound();
        }
        av_packet_unref(packet);
    }
    if (soundDecoder)
    {
        avcodec_send_packet(soundDecoder, nullptr);
        takeSound();
        const size_t ends = 2 * 1024;
        double squares = 0.0;
        for (size_t i = ends; i + ends < sound.size(); ++i)
        {
            movie.audioPeak = std::max(movie.audioPeak, std::fabs(sound[i]));
            squares += double(sound[i]) * sound[i];
        }
        const size_t middle = sound.size() > 2 * ends ? sound.size() - 2 * ends : 0;
        movie.audioLevel = middle > 0 ? float(std::sqrt(squares / double(middle))) : 0.0f;
    }
    av_frame_free(&soundFrame);
    avcodec_free_context(&soundDecoder);
    if (decoder)
    {
        avcodec_send_packet(decoder, nullptr);
        takeFrames();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return movie;
}

bool Near(const std::vector<uint8_t>& rgb, const uint8_t* expected, int tolerance = 24)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(rgb[i]) - int(expected[i])) > tolerance)
            return false;
    return true;
}

uint64_t s_FreeBytes = 1ull << 40;
int s_FreeQueries = 0;
uint64_t CountedFreeBytes()
{
    ++s_FreeQueries;
    return s_FreeBytes;
}

// Puts the recorder's base folder and system version back to the real ones when it goes, so a
// test that stops at a failed assertion leaves neither override to the tests after it.
struct ScopedRecorderOverrides
{
    ScopedRecorderOverrides() = default;
    ScopedRecorderOverrides(const ScopedRecorderOverrides&) = delete;
    ScopedRecorderOverrides& operator=(const ScopedRecorderOverrides&) = delete;
    ~ScopedRecorderOverrides()
    {
        SetRecorderMajorVersionForTests(-1);
        SetRecorderBaseFolderForTests("");
    }
};

class ScreenRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ORBEL_REQUIRE_DEVICE(RecorderTestContext(), "A headless ES 2.0 context");
        ASSERT_TRUE(m_Documents.Valid());
        SetRecorderBaseFolderForTests(m_Documents.Path());
        setenv("XDG_PICTURES_DIR", (m_Documents.Path() + "/Roll").c_str(), 1);
        s_FreeBytes = 1ull << 40;
        s_FreeQueries = 0;
        SetRecorderFreeDiscBytesFunction(CountedFreeBytes);
        SetRecorderMajorVersionForTests(8);
        ResetRecorderDiscSpaceGuardForTests();
        ClearRecorderLines();
        m_PreviousSink = SetPlatformLogSink(RecorderLineSink);
    }
    void TearDown() override
    {
        ReleaseScreenRecorder();
        SetPlatformLogSink(m_PreviousSink);
        SetRecorderFreeDiscBytesFunction(nullptr);
        SetRecorderMajorVersionForTests(-1);
        SetRecorderBaseFolderForTests("");
        unsetenv("XDG_PICTURES_DIR");
        for (GLuint texture : m_Textures)
            glDeleteTextures(1, &texture);
    }

    GLuint Source(const SourceColours& colours, int width = 96, int height = 64)
    {
        m_Textures.push_back(MakeSourceTexture(width, height, colours));
        return m_Textures.back();
    }

    // Pushes frames `interval` apart until `count` are pushed.
    void PushFrames(GLuint texture, int count, std::chrono::milliseconds interval)
    {
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(ScreenRecorderPushFrame(int(texture)), 0);
            std::this_thread::sleep_for(interval);
        }
    }

    // The recorder reports started once the writer has written its first frame, on its own
    // thread; only then does a stop finish the movie. Setting the encoder up can take seconds on
    // a busy machine: the wait ends as soon as it is done, or after a minute.
    bool WaitUntilStarted()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!IsStartedScreenRecorder() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return IsStartedScreenRecorder() == 1;
    }

    ScopedTempFolder m_Documents{"orbel-recorder-"};
    std::vector<GLuint> m_Textures;
    PlatformLogSink m_PreviousSink = nullptr;
};

const SourceColours kRedOverBlue = {{220, 30, 30}, {30, 40, 210}};
const SourceColours kGreenOverYellow = {{30, 200, 40}, {230, 220, 40}};

TEST_F(ScreenRecorderTest, ARecordingReadsBackAsAMovieOfH264KeyFramesTheRightWayUp)
{
    const GLuint first = Source(kRedOverBlue), second = Source(kGreenOverYellow);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    ASSERT_EQ(StartScreenRecorder("ride.mp4", 0, 0), 0);
    EXPECT_EQ(IsStartedScreenRecorder(), 0) << "started only once a frame is written";
    // The first frame sets the encoder up; the rest come at a game's pace, so the writer has
    // let go of each buffer before it is drawn into again.
    PushFrames(first, 2, std::chrono::milliseconds(0));
    EXPECT_TRUE(WaitUntilStarted());
    PushFrames(first, 2, std::chrono::milliseconds(10));
    PushFrames(second, 3, std::chrono::milliseconds(10));
    ASSERT_EQ(StopScreenRecorder(false), 0);
    EXPECT_EQ(IsStartedScreenRecorder(), 0);

    const ReadMovie movie = ReadBackMovie(m_Documents / "ride.mp4");
    ASSERT_TRUE(movie.opened);
    EXPECT_NE(movie.formatName.find("mov"), std::string::npos) << movie.formatName;
    EXPECT_EQ(movie.videoCodec, AV_CODEC_ID_H264);
    EXPECT_EQ(movie.width, 64);
    EXPECT_EQ(movie.height, 48);
    EXPECT_EQ(movie.audioCodec, AV_CODEC_ID_NONE);
    // Seven pushes hand six frames to the writer: the last one waits at the stop and is dropped.
    EXPECT_EQ(movie.videoPackets, 6);
    EXPECT_EQ(movie.keyPackets, movie.videoPackets);
    for (size_t i = 1; i < movie.videoPts.size(); ++i)
        EXPECT_GT(movie.videoPts[i], movie.videoPts[i - 1]) << "frame " << i;
    ASSERT_EQ(movie.upperPixels.size(), 6u);
    EXPECT_TRUE(Near(movie.upperPixels[0], kRedOverBlue.top));
    EXPECT_TRUE(Near(movie.lowerPixels[0], kRedOverBlue.bottom));
    EXPECT_TRUE(Near(movie.upperPixels[5], kGreenOverYellow.top));
    EXPECT_TRUE(Near(movie.lowerPixels[5], kGreenOverYellow.bottom));
    EXPECT_NE(RecorderLines().find("ScreenRecorder Texture size [64, 48]"), std::string::npos);
}

TEST_F(ScreenRecorderTest, WithAudioAndNoDeviceTheMovieHasASilentAACTrack)
{
    const GLuint source = Source(kRedOverBlue);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    ASSERT_EQ(StartScreenRecorder("sound.mp4", 1, 0), 0);
    PushFrames(source, 12, std::chrono::milliseconds(33));
    EXPECT_TRUE(WaitUntilStarted());
    ASSERT_EQ(StopScreenRecorder(false), 0);

    const ReadMovie movie = ReadBackMovie(m_Documents / "sound.mp4");
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoCodec, AV_CODEC_ID_H264);
    EXPECT_EQ(movie.audioCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(movie.sampleRate, 44100);
    EXPECT_EQ(movie.channels, 1);
    EXPECT_GT(movie.audioPackets, 0);
    EXPECT_EQ(movie.audioPeak, 0.0f);
    // Frames before the first sound buffer are dropped; the rest are written.
    EXPECT_GE(movie.videoPackets, 5);
    EXPECT_EQ(movie.keyPackets, movie.videoPackets);
}

// With a sound input the movie records it: the stand-in input's tone, a sine at half scale (its
// level 0.5 / sqrt 2), at the input's rate.
TEST_F(ScreenRecorderTest, WithAudioTheMovieRecordsTheFirstSoundInput)
{
    AudioKit::SetRecordDrivers("Mic:tone:22050");
    const GLuint source = Source(kRedOverBlue);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    ASSERT_EQ(StartScreenRecorder("tone.mp4", 1, 0), 0);
    PushFrames(source, 12, std::chrono::milliseconds(33));
    EXPECT_TRUE(WaitUntilStarted());
    ASSERT_EQ(StopScreenRecorder(false), 0);
    AudioKit::SetRecordDrivers("");

    const ReadMovie movie = ReadBackMovie(m_Documents / "tone.mp4");
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.audioCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(movie.sampleRate, 22050);
    EXPECT_EQ(movie.channels, 1);
    EXPECT_GT(movie.audioPackets, 0);
    // The encoder's loss leaves the tone's peak and level within a tenth.
    EXPECT_NEAR(movie.audioPeak, 0.5f, 0.1f);
    EXPECT_NEAR(movie.audioLevel, 0.5f / std::sqrt(2.0f), 0.1f);
}

TEST_F(ScreenRecorderTest, ASavedMovieIsCopiedToTheCameraRollAndOnlyMoviesOfTheBaseFolderAre)
{
    const GLuint source = Source(kRedOverBlue);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    ASSERT_EQ(StartScreenRecorder("saved.mp4", 0, 0), 0);
    PushFrames(source, 2, std::chrono::milliseconds(0));
    ASSERT_TRUE(WaitUntilStarted());
    PushFrames(source, 2, std::chrono::milliseconds(10));
    ASSERT_EQ(StopScreenRecorder(true), 0);
    // The stop saved it once; the entry point saves it again under a new name.
    const std::string roll = m_Documents.Path() + "/Roll";
    EXPECT_TRUE(fs::exists(roll + "/saved.mp4"));
    EXPECT_EQ(SaveMovieToCameraRoll((m_Documents / "saved.mp4").c_str()), 0);
    EXPECT_TRUE(fs::exists(roll + "/saved-1.mp4"));
    EXPECT_EQ(ReadBackMovie(roll + "/saved-1.mp4").videoPackets, 3);
    // A library not yet determined asks on the first save, and the player's yes lets it through.
    setenv("ORBEL_PHOTO_LIBRARY_ACCESS", "notdetermined", 1);
    ForgetPhotoLibraryAnswer();
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 0);
    EXPECT_EQ(SaveMovieToCameraRoll((m_Documents / "saved.mp4").c_str()), 0);
    EXPECT_TRUE(fs::exists(roll + "/saved-2.mp4"));
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 3);
    unsetenv("ORBEL_PHOTO_LIBRARY_ACCESS");
    ForgetPhotoLibraryAnswer();

    std::ofstream(m_Documents / "notes.mp4") << "not a movie";
    const struct
    {
        std::string path;
        int result;
    } cases[] = {
        {m_Documents / "notes.mp4", -1},               // no video in it
        {m_Documents / "missing.mp4", -1},             // no such file
        {roll + "/saved.mp4", -1},                     // a movie, but not of the base folder
        {m_Documents / "../" + fs::path(m_Documents.Path()).filename().string() + "/../saved.mp4", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveMovieToCameraRoll(c.path.c_str()), c.result) << c.path;
    EXPECT_EQ(SaveMovieToCameraRoll(nullptr), -1);
    EXPECT_NE(RecorderLines().find("is not compatible with photo album"), std::string::npos);
}

TEST_F(ScreenRecorderTest, ASecondInitKeepsTheFirstGrabber)
{
    const GLuint source = Source(kRedOverBlue);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    // A JPEG grabber of another size would write no movie at all.
    ASSERT_EQ(InitScreenRecorder(32, 32, 10, 0.5f, 1), 0);
    ASSERT_EQ(StartScreenRecorder("kept.mp4", 0, 0), 0);
    PushFrames(source, 3, std::chrono::milliseconds(2));
    ASSERT_TRUE(WaitUntilStarted());
    ASSERT_EQ(StopScreenRecorder(false), 0);
    const ReadMovie movie = ReadBackMovie(m_Documents / "kept.mp4");
    EXPECT_EQ(movie.width, 64);
    EXPECT_EQ(movie.height, 48);
    EXPECT_FALSE(fs::exists(m_Documents / "JPEGVideo"));
}

TEST_F(ScreenRecorderTest, RefusedInputStartsNothingAndBadTexturesDropTheirFrames)
{
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    for (const char* name : {"../escape.mp4", "sub/dir.mp4", "..", "."})
    {
        EXPECT_EQ(StartScreenRecorder(name, 0, 0), 0) << name;
        EXPECT_EQ(IsStartedScreenRecorder(), 0) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(m_Documents.Path()).parent_path() / "escape.mp4"));
    EXPECT_EQ(CountOf(RecorderLines(), "is not a plain file name"), 4u);

    // Texture 0 and a deleted texture are no pictures: nothing is handed on, nothing crashes.
    ASSERT_EQ(StartScreenRecorder("empty.mp4", 0, 0), 0);
    GLuint deleted = MakeSourceTexture(8, 8, kRedOverBlue);
    glDeleteTextures(1, &deleted);
    for (int name : {0, int(deleted), 0})
        EXPECT_EQ(ScreenRecorderPushFrame(name), 0);
    EXPECT_EQ(CountOf(RecorderLines(), "is not a texture"), 3u);
    EXPECT_EQ(IsStartedScreenRecorder(), 0);
    EXPECT_EQ(StopScreenRecorder(false), 0);
}

TEST_F(ScreenRecorderTest, ABufferTheWriterStillHoldsIsNotDrawnIntoAgain)
{
    const GLuint source = Source(kRedOverBlue);
    ScreenGrabber grabber(64, 48, 30, 1.3f, 0);
    ASSERT_TRUE(grabber.IsComplete());
    grabber.GetRecorder()->startRecording("held.mp4", false, false, 0);
    grabber.Grab(source);
    ASSERT_TRUE(grabber.IsPending());
    ASSERT_EQ(grabber.GetIndex(), 0);
    // The next buffer is still held (as by a writer that has not written it yet): the frame is
    // dropped and the buffer keeps its pixels.
    PixelBufferRef held = grabber.GetPixelBuffer(1);
    grabber.Grab(source);
    EXPECT_EQ(grabber.GetIndex(), 1);
    EXPECT_FALSE(grabber.IsPending());
    EXPECT_EQ(std::count(held->pixels.begin(), held->pixels.end(), uint8_t(0)), std::ptrdiff_t(held->pixels.size()));
    held.reset();
    grabber.Grab(source);
    EXPECT_TRUE(grabber.IsPending());
    EXPECT_EQ(grabber.GetPixelBuffer(1)->pixels[0], kRedOverBlue.top[0]) << "the freed buffer is drawn into";
    grabber.GetRecorder()->stopRecording(false);
}

TEST_F(ScreenRecorderTest, TheFreeSpaceGuardAsksOnTheFirstAndEvery30thCallAndEveryCallAfterAFailure)
{
    DiscSpaceChecker guard(209715200, 30);
    std::vector<int> askedAt;
    for (int call = 1; call <= 61; ++call)
    {
        const int before = s_FreeQueries;
        EXPECT_TRUE(guard.Check());
        if (s_FreeQueries != before)
            askedAt.push_back(call);
    }
    EXPECT_EQ(askedAt, (std::vector<int>{1, 31, 61}));

    DiscSpaceChecker low(209715200, 30);
    s_FreeBytes = 209715199;
    s_FreeQueries = 0;
    for (int call = 0; call < 3; ++call)
        EXPECT_FALSE(low.Check());
    EXPECT_EQ(s_FreeQueries, 3);
    s_FreeBytes = 209715200;
    EXPECT_TRUE(low.Check());
    // Beyond 4 GiB the upper bits count: plenty of space.
    s_FreeBytes = (1ull << 32) + 5;
    DiscSpaceChecker large(209715200, 30);
    EXPECT_TRUE(large.Check());
}

TEST_F(ScreenRecorderTest, LowSpaceStartsNothingAndAPushThatFindsItReleasesTheGrabber)
{
    const GLuint source = Source(kRedOverBlue);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), 0);
    s_FreeBytes = 209715199;
    EXPECT_EQ(StartScreenRecorder("low.mp4", 0, 0), 0);
    EXPECT_EQ(CountOf(RecorderLines(), "Low disc space. Stop wrinting and release grabber"), 1u);
    EXPECT_NE(RecorderLines().find("Low disc space\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_Documents / "low.mp4"));

    s_FreeBytes = 1ull << 40;
    ASSERT_EQ(StartScreenRecorder("low.mp4", 0, 0), 0);
    PushFrames(source, 3, std::chrono::milliseconds(2));
    s_FreeBytes = 1000;
    ClearRecorderLines();
    // The guard asks again only on its 30th call since the last question.
    for (int i = 0; i < 30 && RecorderLines().empty(); ++i)
        ScreenRecorderPushFrame(int(source));
    EXPECT_EQ(CountOf(RecorderLines(), "Low disc space. Stop wrinting and release grabber"), 2u);
    EXPECT_EQ(IsStartedScreenRecorder(), 0);
    // No grabber: a start does nothing.
    s_FreeBytes = 1ull << 40;
    EXPECT_EQ(StartScreenRecorder("after.mp4", 0, 0), 0);
    EXPECT_EQ(IsStartedScreenRecorder(), 0);
}

TEST(ScreenRecorderEntryPoints, VersionsGateAndBaseFolder)
{
    EXPECT_EQ(ScreenRecorderMajorVersion(), 1);
    EXPECT_EQ(ScreenRecorderMinorVersion(), 1);
    EXPECT_EQ(ScreenRecorderBuildNumber(), 68);
    char text[1024];
    std::memset(text, 'x', sizeof(text));
    ScreenRecorderVersion(text, 1024);
    EXPECT_STREQ(text, "ScreenRecorder Orbel pluging 1.1.68 [1a8daff]");
    char shortText[11];
    std::memset(shortText, 'x', sizeof(shortText));
    ScreenRecorderVersion(shortText, 11);
    EXPECT_STREQ(shortText, "ScreenReco");

    // Phone systems 4 and below: the five gated entry points refuse.
    ScopedRecorderOverrides overrides;
    ClearRecorderLines();
    PlatformLogSink previous = SetPlatformLogSink(RecorderLineSink);
    SetRecorderMajorVersionForTests(4);
    EXPECT_EQ(InitScreenRecorder(64, 48, 30, 1.3f, 0), -2);
    EXPECT_EQ(StartScreenRecorder("a.mp4", 0, 0), -2);
    EXPECT_EQ(ScreenRecorderPushFrame(1), -2);
    EXPECT_EQ(StopScreenRecorder(false), -2);
    EXPECT_EQ(ReleaseScreenRecorder(), -2);
    EXPECT_EQ(IsStartedScreenRecorder(), 0);
    EXPECT_EQ(CountOf(RecorderLines(), "Error: ScreenRecorder requires iOS 5.0 and higher."), 5u);
    SetRecorderMajorVersionForTests(5);
    EXPECT_EQ(ReleaseScreenRecorder(), 0);
    SetPlatformLogSink(previous);

    // The base folder: at most 1,024 bytes are written.
    EXPECT_EQ(ScreenRecorderBaseFolder(nullptr), 1);
    SetRecorderBaseFolderForTests("/tmp/recorder-base");
    char folder[1024];
    EXPECT_EQ(ScreenRecorderBaseFolder(folder), 0);
    EXPECT_STREQ(folder, "/tmp/recorder-base/");
    SetRecorderBaseFolderForTests("/" + std::string(1022, 'a'));
    std::memset(folder, 'x', sizeof(folder));
    EXPECT_EQ(ScreenRecorderBaseFolder(folder), 1) << "1,024 characters and the NUL do not fit";
    EXPECT_EQ(folder[0], '\0');
}

TEST(ScreenRecorderWriter, FramesPushedWithinOneMillisecondTakeTheNextStamps)
{
    ScopedTempFolder documents("orbel-recorder-");
    ScopedRecorderOverrides overrides;
    SetRecorderBaseFolderForTests(documents.Path());
    {
        MP4RecorderProcessor writer("ties.mp4", 32, 32, 1e6, 0);
        writer.startRecording(false, false);
        for (int i = 0; i < 5; ++i)
        {
            PixelBufferRef frame = MakePixelBuffer(32, 32);
            std::fill(frame->pixels.begin(), frame->pixels.end(), uint8_t(40 * i));
            writer.pushPixelBuffer(frame);
        }
        writer.waitUntilIdle();
        EXPECT_TRUE(writer.isRecording());
        writer.stopAndTearDownCaptureSession(false);
    }
    const ReadMovie movie = ReadBackMovie(documents / "ties.mp4");
    ASSERT_EQ(movie.videoPts.size(), 5u);
    for (size_t i = 1; i < movie.videoPts.size(); ++i)
        EXPECT_GT(movie.videoPts[i], movie.videoPts[i - 1]) << "frame " << i;
}

TEST(ScreenRecorderWriter, BitrateOrientationsAndNames)
{
    // 672 × 448 at quality 1.3 (single precision): factor 18.9 less a float's rounding.
    EXPECT_NEAR(ScreenRecorder::MovieBitrate(672, 448, 1.3f), 5689958.21, 0.01);

    ScopedTempFolder documents("orbel-recorder-");
    ScopedRecorderOverrides overrides;
    SetRecorderBaseFolderForTests(documents.Path());
    ResetMotionSensorsState();
    SetPlatformDeviceOrientation(4);
    {
        MP4RecorderProcessor portrait("p.mp4", 320, 480, 1e6, 0);
        EXPECT_EQ(portrait.referenceOrientation(), 1);
        MP4RecorderProcessor landscape("l.mp4", 480, 320, 1e6, 0);
        EXPECT_EQ(landscape.referenceOrientation(), 3);
        EXPECT_EQ(landscape.videoOrientation(), 4);
        EXPECT_NEAR(landscape.trackRotation(), M_PI, 1e-12);
        EXPECT_EQ(landscape.movieURL(), documents / "l.mp4");
    }
    ResetMotionSensorsState();
    const double angles[][2] = {{1, 0}, {2, M_PI}, {3, -M_PI / 2}, {4, M_PI / 2}, {0, 0}, {5, 0}};
    for (const auto& a : angles)
        EXPECT_DOUBLE_EQ(MP4RecorderProcessor::angleOffsetFromPortraitOrientationToOrientation(int(a[0])), a[1]);

    // An empty name is a dated movie.
    MP4RecorderProcessor dated("", 64, 48, 1e6, 0);
    const std::string name = fs::path(dated.movieURL()).filename().string();
    EXPECT_EQ(name.size(), std::string("VR-2015-02-03-14-05-09.mp4").size()) << name;
    EXPECT_EQ(name.rfind("VR-", 0), 0u) << name;
    SetRecorderBaseFolderForTests("");

    std::tm when = {};
    when.tm_year = 2015 - 1900, when.tm_mon = 1, when.tm_mday = 3;
    when.tm_hour = 14, when.tm_min = 5, when.tm_sec = 9;
    EXPECT_EQ(JPEGFrameName(when, 123456), "03_02_2015_14-05-09.123.456");
    EXPECT_EQ(JPEGFrameName(when, 7), "03_02_2015_14-05-09.000.007");
}

TEST_F(ScreenRecorderTest, JPEGModeWritesFramesOnlyAfterAStartWithOrientation3)
{
    const GLuint source = Source(kRedOverBlue);
    ASSERT_EQ(InitScreenRecorder(64, 48, 30, 7.0f, 1), 0);
    PushFrames(source, 3, std::chrono::milliseconds(1));
    EXPECT_FALSE(fs::exists(m_Documents / "JPEGVideo")) << "no frame before a start";
    ASSERT_EQ(StartScreenRecorder(nullptr, 0, 0), 0);
    EXPECT_EQ(IsStartedScreenRecorder(), 1);
    PushFrames(source, 4, std::chrono::milliseconds(2));
    ASSERT_EQ(StopScreenRecorder(false), 0);
    std::vector<fs::path> frames;
    for (const auto& folder : fs::directory_iterator(m_Documents / "JPEGVideo"))
        for (const auto& file : fs::directory_iterator(folder.path()))
            frames.push_back(file.path());
    // The start drops the frame that waited from before it; four pushes hand on three frames.
    EXPECT_EQ(frames.size(), 3u);
    ASSERT_FALSE(frames.empty());
    std::ifstream in(frames[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    const std::string orientation3("\x12\x01\x03\x00\x01\x00\x00\x00\x03\x00", 10);
    EXPECT_NE(bytes.find("Exif"), std::string::npos);
    EXPECT_NE(bytes.find(orientation3), std::string::npos);
    EXPECT_EQ(frames[0].extension(), ".jpg");
}
} // namespace
