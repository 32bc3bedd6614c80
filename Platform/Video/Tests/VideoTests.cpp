/*
 * Checks movie decoding, full-screen movies, the texture player, movie sound and the camera roll
 * against small movies written on first use and kept until the program ends. A test moves a fake
 * clock, calls a service or draw function, and compares the frame, GL pixels or mixed sound with
 * the colour and tone known for that second. Deferred work goes into the fake host's queue and
 * waits there until the test runs a turn, so the turn on which something happens is part of what
 * is checked. The fixtures build on each other: the host and data folder first, then a player,
 * then an audio kit that follows the same clock. Teardown goes the other way, because queued calls
 * and the kit still use the host.
 */
#include <gtest/gtest.h>

#include "TestSupport/TestMovieWriter.h"
#include "TestSupport/DeviceRule.h"
#include "TestSupport/LogCapture.h"

#include "Audio/AudioKit.h"
#include "Video/CameraRoll.h"
#include "Video/MovieAudio.h"
#include "PlatformInput/ScriptMessageQueue.h"
#include "Video/FullScreenMovie.h"
#include "Video/MovieDecoder.h"
#include "Video/VideoHost.h"
#include "Video/VideoPlayer.h"

#include "Application/DeferredCallQueue.h"
#include "Application/NotificationCenter.h"
#include "Application/PlatformLog.h"
#include "GLContext/GLContext.h"
#include "GameView/SplashScreen.h"
#include "PlatformInput/ScriptedInput.h"
#include "Foundation/Files/DataFolders.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The host's clock counts nanoseconds, so test times are written as multiples or fractions of
// this.
const uint64_t kSecond = 1000000000ull;

// A run loop whose turns the test runs, a clock it sets, and what the layer asked of the shell.
class TestVideoHost : public VideoHost
{
public:
    // The call is queued and not run, which lets a test look at the state between a request and
    // its effect.
    void PerformOnMainRunLoop(std::function<void()> call) override { calls.Push(std::move(call)); }
    uint64_t GetClockNanoseconds() override { return clock; }
    // The whole history is kept, not just the last value. A comparison with {true, false}
    // therefore also catches a second pause or a second resume.
    void SetPlayerPaused(bool paused) override { pauses.push_back(paused); }
    void SetStatusBarHidden(bool hidden) override { statusBarHidden.push_back(hidden); }

    // Gives 0 when nothing was waiting, which RefusedAndEmptyPathsPauseNothing uses to show that
    // no call was queued.
    int RunTurn() { return calls.RunTurn(); }
    // Separate turns matter because a call may queue another for the turn after: loading a movie,
    // for one, takes two.
    void RunTurns(int count)
    {
        for (int i = 0; i < count; ++i)
            RunTurn();
    }

    uint64_t clock = 0;
    DeferredCallQueue calls;
    std::vector<bool> pauses;
    std::vector<bool> statusBarHidden;
};

// Decoded frames are blue first and GL reads are red first, so the caller says which it has. The
// default tolerance of 12 a channel leaves room for lossy compression; alpha is not compared.
bool NearColour(const uint8_t* bgraOrRgba, TestMovieColour c, bool blueFirst, int tolerance = 12)
{
    const int r = blueFirst ? bgraOrRgba[2] : bgraOrRgba[0];
    const int b = blueFirst ? bgraOrRgba[0] : bgraOrRgba[2];
    const int g = bgraOrRgba[1];
    return std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance && std::abs(b - c.b) <= tolerance;
}

// Prints the bytes in memory order, so a decoded pixel reads blue, green, red, alpha and one read
// from GL red, green, blue, alpha.
std::string DescribePixel(const uint8_t* p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

// An audio-only movie: a WAV file of a tenth of a second of silence, written byte by byte.
void WriteSilentWave(const std::string& path)
{
    // 800 samples at 8000 a second last 0.1 s, and at two bytes each they take 1600 bytes.
    const uint32_t rate = 8000, samples = 800, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // The integers are written in the machine's own byte order. WAV fields are little-endian, so
    // the helper needs a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 1600 of
    // samples make 1636.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, 8000 samples and 16000 bytes a second,
    // 2 bytes a sample frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), std::streamsize(silence.size()));
}

// Only the front of the file is kept and nothing in it is rewritten, so the headers still announce
// the full length, as after a broken copy or download.
void WriteTruncatedCopy(const std::string& from, const std::string& to, double fraction)
{
    std::ifstream in(from, std::ios::binary);
    // The extra parentheses round the first iterator keep this line from being parsed as a
    // function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(to, std::ios::binary);
    out.write(bytes.data(), std::streamsize(double(bytes.size()) * fraction));
}

// The peak level of the tone in each second of the toned movies; a sine's loudness (its root mean
// square) is the peak over the square root of two.
const std::vector<float> kToneLevels = {0.6f, 0.0f, 0.3f, 0.9f};
// For second 0 this is 0.6 / 1.414, about 0.424, and for the silent second 1 it is 0.
float ToneLoudness(size_t second) { return kToneLevels[second] / std::sqrt(2.0f); }

// The root mean square of one channel. The count is in samples of that channel, not in floats: for
// interleaved stereo the caller passes the address of the channel's first sample and a stride of
// 2. No samples give 0 instead of a division by zero.
float Loudness(const float* samples, size_t count, size_t stride = 1)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i * stride]) * samples[i * stride];
    return count ? float(std::sqrt(sum / double(count))) : 0.0f;
}

// The folder the tests' movies are written to once: a bundle with its data folder, removed when
// the program ends.
struct MovieFiles
{
    fs::path bundle;
    std::string colours;      // 64 x 48, 10 frames a second, six seconds of kTestMovieColours
    std::string rawColours;   // the same as raw BGRA in an AVI file
    std::string silent;
    std::string tones;        // four seconds of colours with a tone of kToneLevels[i] in second i (AAC)
    std::string pcmTones;     // the same with 16-bit PCM sound in a Matroska file
    // True only when the four generated movies were all written; the silent WAV file is not
    // covered by it.
    bool written = false;
    // The error code overload is used because an exception must not leave a destructor. An empty
    // path means that nothing was made, so there is nothing to remove.
    ~MovieFiles()
    {
        std::error_code ignored;
        if (!bundle.empty())
            fs::remove_all(bundle, ignored);
    }
};

// The files are made on the first call and shared by the later ones. A bundle path that is already
// set marks the work as tried, so a failed write is not repeated: the flag stays false and each
// fixture's SetUp reports it.
MovieFiles& Movies()
{
    static MovieFiles f;
    if (f.bundle.empty())
    {
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        f.bundle = fs::temp_directory_path() / ("orbel-video-tests-" + std::to_string(getpid()));
        fs::create_directories(f.bundle / "Data" / "Raw");
        f.colours = (f.bundle / "Data" / "Raw" / "colours.mp4").string();
        f.rawColours = (f.bundle / "Data" / "Raw" / "colours.avi").string();
        f.silent = (f.bundle / "Data" / "Raw" / "silent.wav").string();
        f.tones = (f.bundle / "Data" / "Raw" / "tones.mp4").string();
        f.pcmTones = (f.bundle / "Data" / "Raw" / "tones.mkv").string();
        TestMovieSpec spec;
        spec.seconds = kTestMovieColours;
        f.written = WriteTestMovie(f.colours, spec);
        // Only the codec changes, so the two files hold the same seconds of colour and one set of
        // expectations fits both.
        spec.codec = "rawvideo";
        f.written = f.written && WriteTestMovie(f.rawColours, spec);
        TestMovieSpec toned;
        // Four colours for the four levels of kToneLevels, so picture and sound have the same
        // length.
        toned.seconds.assign(kTestMovieColours.begin(), kTestMovieColours.begin() + 4);
        toned.audioLevels = kToneLevels;
        f.written = f.written && WriteTestMovie(f.tones, toned);
        toned.audioCodec = "pcm_s16le";
        toned.audioChannels = 1;
        toned.audioRate = 22050;
        f.written = f.written && WriteTestMovie(f.pcmTones, toned);
        WriteSilentWave(f.silent);
    }
    return f;
}

class VideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here also keeps the test's body from running, so the tests can rely
        // on the files being there.
        ASSERT_TRUE(Movies().written);
        SetVideoHost(&host);
        // The bundle is the folder above this one. Full-screen tests pass bare names such as
        // colours.mp4, which are found in its Raw folder.
        SetDataFolder((Movies().bundle / "Data").string());
    }
    // The order matters. Stopping a movie leaves calls in the queue, and the turns let them reach
    // the host while it is still installed. Only then is the host taken away, before the member
    // itself is destroyed.
    void TearDown() override
    {
        StopFullScreenMovie();
        host.RunTurns(3);
        SetVideoHost(nullptr);
        SetBundleInfo(nullptr);
    }
    TestVideoHost host;
};

// ---- the decoder

TEST_F(VideoTest, DecoderGivesEachSecondsColourAtItsPresentationTime)
{
    // The same expectations run over a compressed and an uncompressed movie, so a failure in just
    // one of them points to its codec or container.
    for (const std::string& file : {Movies().colours, Movies().rawColours})
    {
        SCOPED_TRACE(file);
        MovieDecoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.Open(file, &error)) << error;
        EXPECT_EQ(64, decoder.GetWidth());
        EXPECT_EQ(48, decoder.GetHeight());
        // The tolerance is a little over one frame of 0.1 s, as containers may count the last
        // frame's length differently.
        EXPECT_NEAR(6.0, decoder.GetDuration(), 0.11);
        EXPECT_NEAR(0.1, decoder.GetFrameInterval(), 1e-6);
        MovieFrame frame;
        int count = 0;
        while (decoder.ReadFrame(frame))
        {
            ASSERT_EQ(64u * 48u * 4u, frame.pixels.size());
            // Times must follow the count exactly from 0, so a skipped, repeated or reordered
            // frame fails here even when its colour is right.
            EXPECT_NEAR(count * 0.1, frame.time, 1e-6);
            // Ten frames share a colour: frame 37 belongs to second 3.
            const TestMovieColour expected = kTestMovieColours[size_t(count / 10)];
            // Row 24, column 32: (24 * 64 + 32) * 4 = byte 6272. The middle lies far from the
            // edges, where a wrong row length or cropping could still look right.
            const uint8_t* middle = frame.pixels.data() + (24 * 64 + 32) * 4;
            EXPECT_TRUE(NearColour(middle, expected, true)) << "frame " << count << ": " << DescribePixel(middle);
            ++count;
        }
        EXPECT_EQ(60, count);
        EXPECT_FALSE(decoder.ReadFrame(frame)) << "the end stays the end";
        // Back to the frame of a time, then on from there.
        ASSERT_TRUE(decoder.Seek(3.0));
        // The decoder had reached its end, so the seek must also clear that state. The first frame
        // read must be the one at 3.0 s and not an earlier one that decoding had to start from.
        ASSERT_TRUE(decoder.ReadFrame(frame));
        EXPECT_NEAR(3.0, frame.time, 1e-6);
        EXPECT_TRUE(NearColour(frame.pixels.data(), kTestMovieColours[3], true));
    }
}

// Open tells two failures apart. A location that cannot be opened is kUnreadable; one that opens
// but holds no picture that can be shown, such as sound alone or a side past the limit, is
// kNotPlayable. The player's error lines differ in the same way.
TEST_F(VideoTest, DecoderRefusesWhatCannotBeShownWithAReason)
{
    const std::string dir = (Movies().bundle / "Data" / "Raw").string();
    WriteTruncatedCopy(Movies().colours, dir + "/cut.mp4", 0.5);
    TestMovieSpec huge;
    // Just past the largest side allowed. A height of 2 and a single frame keep the uncompressed
    // file small in spite of the width.
    huge.width = kMaxMovieSide + 8;
    huge.height = 2;
    huge.framesPerSecond = 1;
    huge.seconds = {{1, 2, 3}};
    huge.codec = "rawvideo";
    ASSERT_TRUE(WriteTestMovie(dir + "/huge.avi", huge));
    struct Case
    {
        std::string location;
        MovieDecoder::OpenFailure failure;
    };
    const Case cases[] = {
        {"", MovieDecoder::kUnreadable},
        {dir + "/missing.mp4", MovieDecoder::kUnreadable},
        {"file://" + dir + "/missing.mp4", MovieDecoder::kUnreadable},
        // The index of an MP4 file follows its frames: half a file has no readable track.
        {dir + "/cut.mp4", MovieDecoder::kNotPlayable},
        {"http://127.0.0.1:1/movie.mp4", MovieDecoder::kUnreadable},
        {"nosuchscheme://movie.mp4", MovieDecoder::kUnreadable},
        {Movies().silent, MovieDecoder::kNotPlayable},
        {dir + "/huge.avi", MovieDecoder::kNotPlayable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.location);
        MovieDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.Open(c.location, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.failure, decoder.GetOpenFailure());
        MovieFrame frame;
        // After a failed Open the decoder can still be called and gives no frames.
        EXPECT_FALSE(decoder.ReadFrame(frame));
    }
}

TEST_F(VideoTest, TruncatedFrameDataEndsTheStreamWhereItStops)
{
    // An AVI file keeps its frames before its index: cut short it still opens, and the frames
    // that are there come before the end.
    const std::string cut = (Movies().bundle / "Data" / "Raw" / "cut.avi").string();
    // Four tenths of 60 equal-sized raw frames is about 24. The bounds below are wide because
    // headers and index also take up space.
    WriteTruncatedCopy(Movies().rawColours, cut, 0.4);
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(cut, &error)) << error;
    MovieFrame frame;
    int count = 0;
    // The limit of 100 ends the loop even if the decoder never reports an end; the check against
    // 60 then fails.
    while (decoder.ReadFrame(frame) && count < 100)
        ++count;
    EXPECT_GT(count, 10);
    EXPECT_LT(count, 60);
}

// ---- full-screen movies

TEST_F(VideoTest, MoviePathsResolveInsideTheBundleOnly)
{
    // The temporary folder may itself be reached through a link. The expected addresses have to
    // use the resolved path, because the function resolves links too.
    const fs::path bundle = fs::weakly_canonical(Movies().bundle);
    fs::create_directories(bundle / "Data" / "Raw" / "links");
    std::error_code ignored;
    // One link leads out of the bundle and one to a movie inside it. The first must be refused
    // although its text contains no "..", and the second must come back as the file it points to.
    fs::create_directory_symlink(fs::temp_directory_path(), bundle / "Data" / "Raw" / "links" / "out", ignored);
    fs::create_symlink(Movies().colours, bundle / "Data" / "Raw" / "links" / "in.mp4", ignored);
    struct Case
    {
        std::string path;
        bool isURL;
        std::string url;
    };
    const std::string file = "file://" + bundle.string();
    // A ".." part is refused even where the path would end inside the bundle, as in
    // sub/../intro.mp4. A leading slash means the bundle's own top and not the file system's. The
    // file need not exist: nothing here writes intro.mp4. An address marked as a URL is passed
    // through unchanged.
    const Case cases[] = {
        {"Data/Raw/intro.mp4", false, file + "/Data/Raw/intro.mp4"},
        {"/intro.mp4", false, file + "/intro.mp4"},
        {"Data/Raw/sub/../intro.mp4", false, ""},
        {"../intro.mp4", false, ""},
        {"/../../etc/passwd", false, ""},
        {"Data/Raw/links/out/anything.mp4", false, ""},
        {"Data/Raw/links/in.mp4", false, file + "/Data/Raw/colours.mp4"},
        {"/", false, ""},
        {"http://example.invalid/../movie.mp4", true, "http://example.invalid/../movie.mp4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.url, MovieURLFromPath(c.path, c.isURL)) << c.path;
    // A data folder at the root of the file system: the bundle is the root itself.
    SetDataFolder("/Data");
    // The root already ends in a slash, so joining must not add another: three slashes are
    // expected, not four.
    EXPECT_EQ("file:///Data/Raw/intro.mp4", MovieURLFromPath("Data/Raw/intro.mp4", false));
    EXPECT_EQ("file:///intro.mp4", MovieURLFromPath("/intro.mp4", false));
    EXPECT_EQ("", MovieURLFromPath("/", false));
}

// Follows one movie from request to end. The request pauses the player at once and makes a context
// without a movie player. The next turn creates and presents that player, the service calls pick
// frames by the clock, and the turn after the end resumes the paused player.
TEST_F(VideoTest, FullScreenMoviePausesThePlayerPlaysByTheClockAndResumesWhenItsViewGoes)
{
    // Tells the layer that the application hides its status bar. One matching call to the host is
    // expected by the time the movie has ended.
    PlatformValueRef info = PlatformValue::Dictionary();
    info->Set("UIStatusBarHidden", PlatformValue::Bool(true));
    SetBundleInfo(info);
    EXPECT_TRUE(PlayFullScreenMovie("colours.mp4", ColorRGBA32{255, 0, 128, 255}, 0, 1));
    // Paused at once; the movie starts on the next turn.
    EXPECT_EQ(std::vector<bool>{true}, host.pauses);
    ASSERT_TRUE(MoviePlayerContext::isPlaying());
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(nullptr, context->moviePlayer);
    // The byte colour is scaled by 255, so 128 becomes about 0.502.
    const float expectedColour[4] = {1.0f, 0.0f, 128 / 255.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expectedColour[i], context->backgroundColor[i]);
    // Set before the turn that starts the movie, so 10 s on the clock is the movie's time 0.
    host.clock = 10 * kSecond;
    host.RunTurn();
    ASSERT_NE(nullptr, context->moviePlayer);
    EXPECT_TRUE(context->presented);
    EXPECT_FLOAT_EQ(128 / 255.0f, context->moviePlayer->backgroundColor[2]);

    // A second request while it plays changes nothing.
    EXPECT_TRUE(PlayFullScreenMovie("other.mp4", ColorRGBA32{0, 0, 0, 255}, 2, 0));
    // The request still returns true, but keeps the running movie's context and does not pause a
    // second time.
    EXPECT_EQ(context, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(std::vector<bool>{true}, host.pauses);

    for (int second = 0; second < 6; ++second)
    {
        // The clock jumps by a whole second, ten frames at a time, so the service has to pass over
        // nine frames to reach the one that is due. At 12.5 s that is the frame of 2.5 s.
        host.clock = 10 * kSecond + uint64_t(second) * kSecond + kSecond / 2;
        ServiceMoviePlayback();
        const MovieFrame* frame = context->moviePlayer->currentFrame();
        ASSERT_NE(nullptr, frame);
        EXPECT_NEAR(second + 0.5, frame->time, 1e-6);
        EXPECT_TRUE(NearColour(frame->pixels.data(), kTestMovieColours[size_t(second)], true)) << "second " << second;
    }
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    // 6.1 s into a movie of 6 s, so this service call finds the end.
    host.clock = 16 * kSecond + kSecond / 10;
    ServiceMoviePlayback();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(std::vector<bool>{true}, host.statusBarHidden);
    // The dismissed view goes on the next turn, and the player resumes then.
    EXPECT_EQ(std::vector<bool>{true}, host.pauses);
    host.RunTurn();
    EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
}

// Mode 2 has no controls and is the one mode that a touch ends; its extra view exists to receive
// that touch. Mode 3 shows no controls either but plays on when touched.
TEST_F(VideoTest, ControlModesChooseTheControlsAndWhetherATouchEndsTheMovie)
{
    struct Case
    {
        int mode, controlStyle;
        bool cancelOnTouch;
    };
    const Case cases[] = {{0, 2, false}, {1, 1, false}, {2, 0, true}, {3, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        host.pauses.clear();
        PlayFullScreenMovie("colours.mp4", ColorRGBA32{0, 0, 0, 255}, c.mode, 2);
        host.RunTurn();
        MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
        ASSERT_NE(nullptr, context);
        ASSERT_NE(nullptr, context->moviePlayer);
        EXPECT_EQ(c.controlStyle, context->moviePlayer->controlStyle);
        EXPECT_EQ(2, context->moviePlayer->scalingMode);
        EXPECT_EQ(c.cancelOnTouch, context->auxView != nullptr);
        DeliverTouchEndedToMovie();
        EXPECT_EQ(!c.cancelOnTouch, MoviePlayerContext::isPlaying());
        // In mode 2 the touch has already ended the movie, so this call must change nothing. The
        // history below would otherwise hold a second resume.
        StopFullScreenMovie();
        host.RunTurn();
        EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
    }
}

// The same cancelling as in mode 2 above, but through scripted input: the movie must outlast the
// touch's beginning and its move, and stop when the finger is lifted.
TEST_F(VideoTest, ATouchOfTheInputFileEndsACancellableMovie)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("frame 0 touch 0 began 10 10\nframe 1 touch 0 moved 12 10\nframe 2 touch 0 ended 12 10\n",
                                   events, error))
        << error;
    const TouchView view = {480, 320};
    ScriptedInputPlayer input(events, view);
    PlayFullScreenMovie("colours.mp4", ColorRGBA32{0, 0, 0, 255}, 2, 1);
    host.RunTurn();
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(MoviePlayerContext::isPlaying()) << "frame " << frame;
        // Delivery must report that the movie took the event, also for the two events that do not
        // end it.
        for (const ScriptedInputEvent& e : input.FeedFrame(frame, false))
            EXPECT_TRUE(DeliverScriptedMovieEvent(e));
    }
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    host.RunTurn();
    EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
}

// A request whose path resolves is accepted and pauses the player before the movie has been
// opened. The failure shows on the next turn, so the resume has to come from the failure path;
// without it the game would stay paused.
TEST_F(VideoTest, MoviesThatCannotPlayEndTheRequestAndThePlayerResumes)
{
    const std::string dir = (Movies().bundle / "Data" / "Raw").string();
    WriteTruncatedCopy(Movies().colours, dir + "/half.mp4", 0.5);
    for (const std::string path : {"missing.mp4", "half.mp4", "silent.wav", "http://127.0.0.1:1/movie.mp4"})
    {
        SCOPED_TRACE(path);
        host.pauses.clear();
        LogCapture log;
        EXPECT_TRUE(PlayFullScreenMovie(path, ColorRGBA32{0, 0, 0, 255}, 0, 1));
        host.RunTurn();
        EXPECT_FALSE(MoviePlayerContext::isPlaying());
        host.RunTurn();
        EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
        EXPECT_NE(std::string::npos, log.AllText().find("cannot be played")) << log.AllText();
    }
}

// Unlike a movie that fails to open, an empty or refused path is found at once: no pause, no
// context and no queued call. The result is still true.
TEST_F(VideoTest, RefusedAndEmptyPathsPauseNothing)
{
    for (const std::string path : {"", "../outside.mp4", "/../outside.mp4"})
    {
        LogCapture log;
        EXPECT_TRUE(PlayFullScreenMovie(path, ColorRGBA32{0, 0, 0, 255}, 0, 1));
        EXPECT_FALSE(MoviePlayerContext::isPlaying());
        EXPECT_EQ(0, host.RunTurn());
    }
    EXPECT_TRUE(host.pauses.empty());
}

// With no turn before the stop, the queued start is still waiting. When it runs afterwards it must
// find its movie gone and not bring it back, hence the second isPlaying check after the turns.
TEST_F(VideoTest, StoppingTheMovieBeforeOrWhileItPlaysResumesThePlayer)
{
    // Stopped before its start ran (the application resigned at once), and while on screen.
    for (int turnsBeforeStop : {0, 1})
    {
        SCOPED_TRACE(turnsBeforeStop);
        host.pauses.clear();
        PlayFullScreenMovie("colours.mp4", ColorRGBA32{0, 0, 0, 255}, 0, 1);
        host.RunTurns(turnsBeforeStop);
        StopFullScreenMovie();
        EXPECT_FALSE(MoviePlayerContext::isPlaying());
        host.RunTurns(2);
        EXPECT_EQ((std::vector<bool>{true, false}), host.pauses);
        EXPECT_FALSE(MoviePlayerContext::isPlaying());
    }
}

TEST_F(VideoTest, AnAudioRouteChangeLetsThePausedMovieGoOn)
{
    PlayFullScreenMovie("colours.mp4", ColorRGBA32{0, 0, 0, 255}, 0, 1);
    host.RunTurn();
    FullScreenMoviePlayer* player = MoviePlayerContext::currentPlayingContext()->moviePlayer;
    ASSERT_NE(nullptr, player);
    // Stands in for the system pausing playback when the sound's output changes.
    player->pause();
    NotificationCenter::Default().Post(kAudioSessionRouteChangeNotification);
    // The full-screen player resumes while the notification is being posted; no turn and no
    // service call is needed.
    EXPECT_TRUE(player->isPlaying());
}

// ---- GL: drawing the movie and playing into textures

GLContext* VideoTestContext()
{
    // Created once and shared by the GL tests, and current from then on. A null result is kept as
    // well, so a failed creation is not tried again.
    static GLContext* context = [] {
        GLContextSettings settings;
        settings.apiLevel = 2;
        settings.width = 100;
        settings.height = 100;
        GLContext* made = CreateGLContext(settings);
        if (made)
            MakeGLContextCurrent(made);
        return made;
    }();
    return context;
}

// OpenGL ES 2.0 cannot read a texture directly, so it is attached to a temporary framebuffer and
// read from there. The context's back buffer is bound again before the delete, because deleting
// the bound framebuffer would leave framebuffer 0 bound instead.
void ReadTexture(unsigned texture, int width, int height, std::vector<uint8_t>& rgba)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Resized and cleared for the texture's size, so pixels of an earlier read cannot pass for
    // this one's.
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GetGLContextBackBuffer(VideoTestContext()));
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(VideoTest, TheMovieIsDrawnOverTheScreenOnItsBackgroundColour)
{
    ORBEL_REQUIRE_DEVICE(VideoTestContext(), "a headless GL context");
    glBindFramebuffer(GL_FRAMEBUFFER, GetGLContextBackBuffer(VideoTestContext()));
    EXPECT_FALSE(DrawFullScreenMovie(100, 100)) << "no movie on screen";
    PlayFullScreenMovie("colours.mp4", ColorRGBA32{255, 0, 128, 255}, 3, 1);
    host.RunTurn();
    // 1.5 s in, so the second colour is due. The service call has to come before the draw, which
    // shows whatever frame is current.
    host.clock += kSecond + kSecond / 2;
    ServiceMoviePlayback();
    ASSERT_TRUE(DrawFullScreenMovie(100, 100));
    // Aspect fit: the 64 x 48 movie fills the width, 75 rows in the middle; the background above
    // and below.
    uint8_t centre[4] = {}, top[4] = {}, bottom[4] = {};
    // The scale is the smaller of 100 / 64 = 1.56 and 100 / 48 = 2.08, and 48 * 1.5625 = 75 rows.
    // That leaves bands of 12.5 rows. GL counts rows from the bottom, so row 95 lies in the upper
    // band and row 4 in the lower.
    glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    glReadPixels(50, 95, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
    glReadPixels(50, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    EXPECT_TRUE(NearColour(centre, kTestMovieColours[1], false)) << DescribePixel(centre);
    // The background never passes through a codec, so a tolerance of 1 for rounding is enough.
    for (const uint8_t* edge : {top, bottom})
        EXPECT_TRUE(NearColour(edge, TestMovieColour{255, 0, 128}, false, 1)) << DescribePixel(edge);
}

// Counts the calls instead of setting flags, so a notification sent twice is noticed.
class RecordingDelegate : public VideoPlayerDelegate
{
public:
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0, finished = 0;
};

class VideoPlayerTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        player.delegate = &delegate;
    }
    // Loading takes two turns, and both run here. A failed assertion leaves only this helper, not
    // the test that called it, so tests which need the movie check readyToPlay or start playback
    // themselves.
    void Load(const std::string& url)
    {
        ASSERT_TRUE(player.loadVideo(url));
        host.RunTurns(2);
    }
    // Declared before the player and so destroyed after it: the player's pointer to it stays valid
    // for as long as the player lives.
    RecordingDelegate delegate;
    VideoPlayer player;
};

// An empty address is refused at once. Otherwise the player stays unready after the first turn,
// becomes ready on the second and tells its delegate once. Volume can be set only while a movie is
// loaded, and unloading brings the duration back to 0.
TEST_F(VideoPlayerTest, LoadingBecomesReadyOnTheSecondTurn)
{
    EXPECT_FALSE(player.loadVideo(""));
    ASSERT_TRUE(player.loadVideo("file://" + Movies().colours));
    EXPECT_FALSE(player.readyToPlay());
    host.RunTurn();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_EQ(0, delegate.ready);
    host.RunTurn();
    EXPECT_TRUE(player.readyToPlay());
    EXPECT_EQ(1, delegate.ready);
    EXPECT_FLOAT_EQ(64, player.videoSize().width);
    EXPECT_FLOAT_EQ(48, player.videoSize().height);
    EXPECT_NEAR(6.0f, player.durationSeconds(), 0.11f);
    EXPECT_TRUE(player.setAudioVolume(0.5f));
    player.unloadPlayer();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_FALSE(player.setAudioVolume(0.5f));
    EXPECT_FLOAT_EQ(0, player.durationSeconds());
}

// loadVideo itself succeeds, and the failure comes out while the turns run. The two messages
// follow the decoder's two kinds of failure: a location that cannot be opened, and a file that
// opens but has no picture.
TEST_F(VideoPlayerTest, BadMoviesPrintThePlayersErrorLinesAndNeverBecomeReady)
{
    struct Case
    {
        std::string url;
        std::string line;
    };
    const Case cases[] = {
        {"file://" + (Movies().bundle / "missing.mp4").string(), "[prepareAsset]Error: The operation could not be completed\n"},
        {"http://127.0.0.1:1/movie.mp4", "[prepareAsset]Error: The operation could not be completed\n"},
        {Movies().silent, "[prepareAsset]Error: Item cannot be played\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        LogCapture log;
        Load(c.url);
        EXPECT_FALSE(player.readyToPlay());
        EXPECT_FALSE(player.playToTexture());
        EXPECT_EQ(0u, player.curFrameTexture());
        // A position of 0 means that the log starts with this line, so nothing may be printed
        // before it.
        EXPECT_EQ(0u, log.AllText().find(c.line)) << log.AllText();
        EXPECT_EQ(0, delegate.ready);
    }
}

TEST_F(VideoPlayerTest, TexturesShowEachSecondsColourAndAlternate)
{
    ORBEL_REQUIRE_DEVICE(VideoTestContext(), "a headless GL context");
    Load("file://" + Movies().colours);
    ASSERT_TRUE(player.playToTexture());
    EXPECT_TRUE(player.isPlaying());
    std::vector<uint8_t> pixels;
    std::vector<unsigned> names;
    const uint64_t start = host.clock;
    for (int second = 0; second < 6; ++second)
    {
        host.clock = start + uint64_t(second) * kSecond + kSecond / 2;
        // Asking for the texture is also what moves the movie: the player reads on to the frame
        // due at the host's clock and uploads it.
        const unsigned texture = player.curFrameTexture();
        ASSERT_NE(0u, texture) << "second " << second;
        names.push_back(texture);
        ReadTexture(texture, 64, 48, pixels);
        EXPECT_TRUE(NearColour(pixels.data() + (24 * 64 + 32) * 4, kTestMovieColours[size_t(second)], false))
            << "second " << second << ": " << DescribePixel(pixels.data());
        // The same time again: the same texture, nothing read.
        EXPECT_EQ(texture, player.curFrameTexture());
    }
    // Two textures take turns. A newly uploaded frame never goes into the texture handed out just
    // before, which the game may still be drawing with.
    for (size_t i = 2; i < names.size(); ++i)
        EXPECT_EQ(names[i - 2], names[i]);
    EXPECT_NE(names[0], names[1]);
}

TEST_F(VideoPlayerTest, SeeksLandOnWholeSecondsBackwardsToo)
{
    ORBEL_REQUIRE_DEVICE(VideoTestContext(), "a headless GL context");
    Load("file://" + Movies().colours);
    ASSERT_TRUE(player.playToTexture());
    struct Case
    {
        float seek;
        int second;
    };
    const Case cases[] = {{2.7f, 3}, {4.2f, 4}, {0.4f, 0}, {1.5f, 2}};
    std::vector<uint8_t> pixels;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seek);
        // Moves the reader on and fetches a frame first, so the seek has to discard a position
        // that is really in use.
        host.clock += kSecond / 3;
        player.curFrameTexture();
        player.seekTo(c.seek);
        // The player's time is in nanoseconds, like the host's clock.
        EXPECT_EQ(VideoTime(c.second) * VideoTime(kSecond), player.currentTime());
        // Half a frame's length later, the frame due is still the first one of the second sought.
        host.clock += kSecond / 20;
        const unsigned texture = player.curFrameTexture();
        ASSERT_NE(0u, texture);
        ReadTexture(texture, 64, 48, pixels);
        EXPECT_TRUE(NearColour(pixels.data(), kTestMovieColours[size_t(c.second)], false)) << DescribePixel(pixels.data());
    }
    player.rewind();
    EXPECT_EQ(0, player.currentTime());
}

TEST_F(VideoPlayerTest, PauseResumeAndAnAudioRouteChangeResumeOnce)
{
    ORBEL_REQUIRE_DEVICE(VideoTestContext(), "a headless GL context");
    Load("file://" + Movies().colours);
    ASSERT_TRUE(player.playToTexture());
    host.clock += kSecond;
    player.curFrameTexture();
    player.pause();
    EXPECT_FALSE(player.isPlaying());
    const VideoTime paused = player.currentTime();
    host.clock += kSecond;
    // The clock has gone on by a second, but the movie's own time stands still while it is paused.
    EXPECT_EQ(paused, player.currentTime());
    NotificationCenter::Default().Post(kAudioSessionRouteChangeNotification);
    // Here the notification takes effect at the next request for a frame, unlike in the
    // full-screen player.
    player.curFrameTexture();
    EXPECT_TRUE(player.isPlaying()) << "the route change lets it play on";
    player.pause();
    host.clock += kSecond;
    // Two requests, to show that the earlier route change was used up by one resume and does not
    // undo this later pause.
    player.curFrameTexture();
    player.curFrameTexture();
    EXPECT_FALSE(player.isPlaying()) << "paused again, it stays paused";
    player.resume();
    EXPECT_TRUE(player.isPlaying());
}

// The players are served without being passed in, so a loaded player is found by the service call
// itself. At 5 s nothing is told; at 7 s the six seconds are over, and the repeated call must not
// tell the delegate again.
TEST_F(VideoPlayerTest, TheEndOfTheItemIsToldOnceAndTheReaderRunsOut)
{
    ORBEL_REQUIRE_DEVICE(VideoTestContext(), "a headless GL context");
    Load("file://" + Movies().colours);
    ASSERT_TRUE(player.playToTexture());
    host.clock += 5 * kSecond;
    ServiceVideoPlayers(host.clock);
    EXPECT_EQ(0, delegate.finished);
    host.clock += 2 * kSecond;
    ServiceVideoPlayers(host.clock);
    ServiceVideoPlayers(host.clock);
    EXPECT_EQ(1, delegate.finished);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(0u, player.curFrameTexture()) << "no frame after the last";
    // From the start again: the first second's colour, in a texture of its own.
    player.rewind();
    // Reaching the end stopped the player, so rewinding alone would not set it moving.
    player.resume();
    host.clock += kSecond / 2;
    const unsigned texture = player.curFrameTexture();
    ASSERT_NE(0u, texture);
    std::vector<uint8_t> pixels;
    ReadTexture(texture, 64, 48, pixels);
    EXPECT_TRUE(NearColour(pixels.data(), kTestMovieColours[0], false)) << DescribePixel(pixels.data());
}

// An address that is not a file still loads and plays, but gives no textures: playToTexture prints
// the error, returns true, and the texture name stays 0. CanPlayToTexture can tell beforehand from
// the address alone.
TEST_F(VideoPlayerTest, StreamedMoviesDoNotPlayIntoTextures)
{
    // An address that is no file, which the libraries still open (through their cache layer).
    const std::string streamed = "cache:file://" + Movies().colours;
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(streamed));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("file://" + Movies().colours));
    LogCapture log;
    Load(streamed);
    ASSERT_TRUE(player.readyToPlay()) << log.AllText();
    EXPECT_TRUE(player.playToTexture());
    EXPECT_EQ("[prepareReader]Error: non-file url. no video to texture.\n", log.AllText());
    host.clock += kSecond;
    EXPECT_EQ(0u, player.curFrameTexture());
    EXPECT_TRUE(player.isPlaying());
}

// ---- the movies' sound

TEST_F(VideoTest, TheAudioDecoderGivesEachSecondsToneFromTheMoviesStart)
{
    struct Case
    {
        std::string file;
        int channels, rate;
        float tolerance;   // of the loudness
        int64_t edge;      // frames around a change of second that are not compared
    };
    // AAC is lossy and its frames overlap, so its seconds blur at their edges; PCM is exact.
    const Case cases[] = {{Movies().tones, 2, 44100, 0.03f, 2048}, {Movies().pcmTones, 1, 22050, 0.001f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        MovieAudioDecoder audio;
        std::string error;
        ASSERT_TRUE(audio.Open(c.file, &error)) << error;
        EXPECT_EQ(c.channels, audio.GetChannels());
        EXPECT_EQ(c.rate, audio.GetSampleRate());
        // Length and sample count may be off by 2048 frames, which is two AAC frames of 1024 and
        // covers the codec's padding.
        EXPECT_NEAR(double(4 * c.rate), double(audio.GetLengthFrames()), 2048.0);
        // Room for five seconds while the movie has four, so a single read runs into the end and
        // returns fewer frames than asked for.
        std::vector<float> all(size_t(5 * c.rate) * size_t(c.channels));
        const int64_t got = audio.Read(all.data(), 5 * c.rate);
        EXPECT_NEAR(double(4 * c.rate), double(got), 2048.0) << "fewer frames only at the end";
        for (size_t second = 0; second < 4; ++second)
            for (int channel = 0; channel < c.channels; ++channel)
            {
                // The blurred frames are left out at both ends of a second: for AAC 44100 - 2 *
                // 2048 = 40004 frames are compared, for PCM the whole second.
                const size_t first = second * size_t(c.rate) + size_t(c.edge);
                const size_t count = size_t(c.rate) - 2 * size_t(c.edge);
                EXPECT_NEAR(ToneLoudness(second), Loudness(&all[first * c.channels + channel], count, size_t(c.channels)), c.tolerance)
                    << "second " << second << " channel " << channel;
            }
        if (c.edge == 0)
        {
            // Sample for sample from the movie's time 0: the tone's own values, and silence from
            // the first sample of second 1.
            for (int n : {1, 7, c.rate - 1})
                EXPECT_NEAR(0.6 * std::sin(2.0 * M_PI * 500.0 * n / c.rate), all[size_t(n)], 1.0 / 16384) << "sample " << n;
            EXPECT_EQ(0.0f, all[size_t(c.rate)]);
        }
        // A seek lands on the frame asked for: half way into second 2, then back into second 0.
        for (const auto& seek : {std::pair<double, size_t>{2.5, 2}, {0.25, 0}, {3.5, 3}})
        {
            ASSERT_TRUE(audio.SeekFrame(int64_t(seek.first * c.rate)));
            // A quarter of a second from each seek stays inside its second, so a single tone level
            // applies to the whole part.
            std::vector<float> part(size_t(c.rate / 4) * size_t(c.channels));
            ASSERT_EQ(int64_t(c.rate / 4), audio.Read(part.data(), c.rate / 4));
            EXPECT_NEAR(ToneLoudness(seek.second), Loudness(part.data(), part.size()), c.tolerance) << "after a seek to " << seek.first;
            // Silence would match at every offset, so the position can be found only where there
            // is a tone.
            if (c.edge == 0 && kToneLevels[seek.second] > 0)
            {
                // The container places its packets to the millisecond: the samples read are the
                // tone's from within a millisecond of the frame asked for.
                const int64_t asked = int64_t(seek.first * c.rate);
                int64_t best = 0;
                double bestError = 1e9;
                // Slides the expected tone over 10 ms to either side and keeps the offset with the
                // smallest difference over 16 samples. At 22050 a second a 500 Hz tone repeats
                // exactly after 441 samples, and the offsets from -220 to 220 are just 441, so
                // there is one true match.
                for (int64_t offset = -c.rate / 100; offset <= c.rate / 100; ++offset)
                {
                    double error = 0;
                    for (int i = 0; i < 16; ++i)
                        error += std::fabs(kToneLevels[seek.second] * std::sin(2.0 * M_PI * 500.0 * double(asked + offset + i) / c.rate) - part[size_t(i)]);
                    if (error < bestError)
                    {
                        bestError = error;
                        best = offset;
                    }
                }
                EXPECT_LT(bestError, 16.0 / 16384) << "after a seek to " << seek.first;
                // A millisecond is 22 samples at this rate, and one more is allowed for rounding.
                EXPECT_LE(std::abs(best), c.rate / 1000 + 1) << "after a seek to " << seek.first;
            }
        }
    }
    // Movies without sound, and sound without a movie.
    MovieAudioDecoder audio;
    std::string error;
    // The same decoder object is used from here on, so an Open after a failure, or after another
    // movie, must start afresh.
    EXPECT_FALSE(audio.Open(Movies().colours, &error));
    EXPECT_EQ("the movie has no audio track", error);
    EXPECT_FALSE(audio.Open(Movies().bundle.string() + "/missing.mp4", &error));
    EXPECT_NE(std::string::npos, error.find("the movie cannot be opened")) << error;
    ASSERT_TRUE(audio.Open(Movies().silent, &error)) << error;
    EXPECT_EQ(1, audio.GetChannels());
    EXPECT_EQ(800, audio.GetLengthFrames());

    // A movie cut short gives the sound there is, then ends (the player fills the rest with
    // silence); its first second is still the first second's tone.
    const std::string cut = (Movies().bundle / "cut-tones.mkv").string();
    WriteTruncatedCopy(Movies().pcmTones, cut, 0.5);
    ASSERT_TRUE(audio.Open(cut, &error)) << error;
    std::vector<float> all(size_t(5 * 22050));
    const int64_t got = audio.Read(all.data(), 5 * 22050);
    // Half the file holds about two seconds. The bounds ask only for more than the first second,
    // which is compared below, and for less than the whole.
    EXPECT_GT(got, 22050);
    EXPECT_LT(got, 4 * 22050);
    EXPECT_NEAR(ToneLoudness(0), Loudness(all.data(), 22050), 0.001f);
    EXPECT_EQ(0, audio.Read(all.data(), 100)) << "nothing more after the end";
    // Closed first, so the file is no longer in use when it is removed.
    audio.Close();
    fs::remove(cut);

    // Six channels are mixed down to two, each still holding the tone.
    const std::string six = (Movies().bundle / "six-channels.mkv").string();
    TestMovieSpec spec;
    spec.seconds = {kTestMovieColours[0]};
    spec.audioLevels = {0.5f};
    spec.audioCodec = "pcm_s16le";
    spec.audioChannels = 6;
    ASSERT_TRUE(WriteTestMovie(six, spec));
    ASSERT_TRUE(audio.Open(six, &error)) << error;
    EXPECT_EQ(2, audio.GetChannels());
    std::vector<float> stereo(size_t(2 * 44100));
    ASSERT_EQ(44100, audio.Read(stereo.data(), 44100));
    for (size_t channel = 0; channel < 2; ++channel)
        EXPECT_GT(Loudness(&stereo[channel], 44100, 2), 0.1f) << "channel " << channel;
    audio.Close();
    fs::remove(six);
}

// The movies' sound on an audio kit of the test's own, whose mixer renders in step with the
// host's clock (as the player's does headless), refresh by refresh.
class MovieAudioTest : public VideoPlayerTest
{
protected:
    // The output and clock defaults are set before the system is created, so that it makes no
    // sound and renders by the test's clock. The host is passed as the user pointer because the
    // clock callback captures nothing.
    void SetUp() override
    {
        VideoPlayerTest::SetUp();
        AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
        AudioKit::SetDefaultClock([](void* user) { return static_cast<TestVideoHost*>(user)->clock; }, &host);
        ASSERT_EQ(AudioKit::kOK, AudioKit::System_Create(&s_Kit));
        ASSERT_EQ(AudioKit::kOK, s_Kit->init(32, AudioKit::kInitNormal, nullptr));
        ASSERT_EQ(AudioKit::kOK, s_Kit->getMasterChannelGroup(&m_Master));
        std::vector<float> none(1);
        m_Master->getWaveData(none.data(), 1, 0); // the tap records from now on
        SetMovieAudioSystemSource([] { return s_Kit; });
        m_Clock = s_Kit->GetDSPClock64();
    }
    // The reverse of SetUp. The player and a full-screen movie may hold channels, so both go while
    // the kit still exists. The source is cleared before the kit is released, and the default
    // clock last, as it points at this fixture's host.
    void TearDown() override
    {
        player.unloadPlayer();
        VideoPlayerTest::TearDown();
        SetMovieAudioSystemSource(nullptr);
        s_Kit->release();
        s_Kit = nullptr;
        AudioKit::SetDefaultClock(nullptr, nullptr);
    }
    // Refreshes of a sixtieth of a second: the movie services, then the rest of the frame's mix
    // (the game's audio update), whose left channel is kept.
    void Refresh(double seconds)
    {
        // Rounded, so that a product just under a whole number does not lose a refresh.
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i)
        {
            ++m_Refreshes;
            // Worked out from the total count instead of adding a sixtieth each time, so rounding
            // does not build up: refresh 60 lands on exactly one second.
            host.clock = m_Start + m_Refreshes * kSecond / 60;
            ServiceMoviePlayback();
            s_Kit->update();
            // Whatever was mixed since the last refresh, about 44100 / 60 = 735 samples, is
            // fetched and appended. Nothing is skipped or taken twice, so an index into m_Mix
            // divided by 44100 is the time since the refreshes began.
            const uint64_t now = s_Kit->GetDSPClock64();
            std::vector<float> left(size_t(now - m_Clock));
            m_Master->getWaveData(left.data(), int(left.size()), 0);
            m_Mix.insert(m_Mix.end(), left.begin(), left.end());
            m_Clock = now;
        }
    }
    // The mix's loudness from a to b seconds after the refreshes began.
    float MixLoudness(double a, double b) const
    {
        // The end is held to what has been mixed so far. An empty window gives -1, which no real
        // loudness can be.
        const size_t first = size_t(a * 44100), last = std::min(m_Mix.size(), size_t(b * 44100));
        return first < last ? Loudness(&m_Mix[first], last - first) : -1.0f;
    }
    // The update first lets the mixer catch up with the new clock. Those samples are left out
    // because m_Clock is read afterwards, so index 0 of the mix belongs to the given time.
    void StartRefreshes(uint64_t clock)
    {
        m_Start = host.clock = clock;
        s_Kit->update();
        m_Clock = s_Kit->GetDSPClock64();
        m_Mix.clear();
        m_Refreshes = 0;
    }

    // Static because the source function installed in SetUp captures nothing and could not reach a
    // member of the fixture.
    static AudioKit::System* s_Kit;
    AudioKit::ChannelGroup* m_Master = nullptr;
    uint64_t m_Start = 0, m_Clock = 0;
    uint64_t m_Refreshes = 0;
    std::vector<float> m_Mix;
};
AudioKit::System* MovieAudioTest::s_Kit = nullptr;

TEST_F(MovieAudioTest, AFullScreenMoviesSoundPlaysInStepWithItsFramesAndStopsWithIt)
{
    StartRefreshes(10 * kSecond);
    EXPECT_TRUE(PlayFullScreenMovie("tones.mp4", ColorRGBA32{0, 0, 0, 255}, 1, 1));
    host.RunTurn(); // the movie starts now, at the refreshes' time 0
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    ASSERT_TRUE(context && context->moviePlayer);
    EXPECT_TRUE(context->moviePlayer->audio().HasAudio());
    // The game is paused under the movie: the movie's own service mixes up to the clock.
    host.clock = m_Start + kSecond / 4;
    ServiceMoviePlayback();
    // A quarter of a second is 11025 samples, mixed without a call to the kit's own update.
    ASSERT_EQ(m_Clock + 11025, s_Kit->GetDSPClock64());
    // Does by hand what Refresh would have done for that quarter of a second, 15 refreshes, so
    // that the calls below go on without a gap.
    m_Mix.resize(11025);
    m_Master->getWaveData(m_Mix.data(), 11025, 0);
    m_Clock = s_Kit->GetDSPClock64();
    m_Refreshes = 15;
    Refresh(2.25);
    const MovieFrame* frame = context->moviePlayer->currentFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(NearColour(frame->pixels.data(), kTestMovieColours[2], true)) << "2.5 s in: the third second's frame";
    // Each second sounds its own tone, heard when its frames are shown.
    const float first = MixLoudness(0.05, 0.95);
    EXPECT_GT(first, 0.2f);
    EXPECT_LT(MixLoudness(1.05, 1.95), 0.01f * first);
    EXPECT_NEAR(0.5f, MixLoudness(2.05, 2.45) / first, 0.05f);
    // The sound changes within a refresh of where the frames change.
    EXPECT_GT(MixLoudness(0.95, 0.98), 0.5f * first);
    EXPECT_LT(MixLoudness(1.02, 1.05), 0.1f * first);

    StopFullScreenMovie();
    const size_t stopped = m_Mix.size();
    Refresh(0.5);
    // The mix so far gives the time of the stop, and 0.02 s is left for the sound to die away.
    EXPECT_LT(MixLoudness(double(stopped) / 44100 + 0.02, 3.0), 1e-4f) << "silent once the movie stopped";
    // Its channel goes with the movie's view.
    host.RunTurns(3);
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    // Starts at -1, so a call that filled in nothing would not pass for zero channels.
    int playing = -1;
    s_Kit->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
}

// The refreshes go on through pauses and seeks, so times in the mix and times in the movie drift
// apart. The windows below are given in mix time.
TEST_F(MovieAudioTest, AVideoPlayersSoundPausesJumpsAndTakesTheVolumeWithIt)
{
    StartRefreshes(20 * kSecond);
    Load("file://" + Movies().pcmTones);
    VideoPlayerView view;
    ASSERT_TRUE(player.playToView(&view));
    ASSERT_TRUE(player.audio().HasAudio());
    Refresh(0.5);
    const float playing = MixLoudness(0.05, 0.5);
    EXPECT_GT(playing, 0.2f);

    player.pause();
    Refresh(0.5);
    EXPECT_LT(MixLoudness(0.52, 1.0), 1e-4f) << "paused";
    double at = 0;
    bool sounding = true;
    ASSERT_TRUE(player.audio().GetChannelState(&at, &sounding));
    EXPECT_FALSE(sounding);
    // The channel stays where the pause caught it, within one refresh of 0.5 s, although another
    // half second has been mixed since.
    EXPECT_NEAR(0.5, at, 1.0 / 60);

    // Resumed where it paused: the rest of the first second, then the silent second.
    player.resume();
    // The mix runs from 1.0 to 1.7 s while the movie runs from 0.5 to 1.2 s. The movie's silent
    // second therefore begins at 1.5 s in the mix.
    Refresh(0.7);
    EXPECT_NEAR(playing, MixLoudness(1.02, 1.48), 0.02f * playing);
    EXPECT_LT(MixLoudness(1.52, 1.7), 1e-3f);

    // A seek takes the sound along: the last second's louder tone.
    player.seekTo(3);
    Refresh(0.5);
    // Second 3 has level 0.9 against 0.6 in second 0, a ratio of 1.5. At half the volume it
    // becomes 0.75.
    EXPECT_NEAR(1.5f, MixLoudness(1.72, 2.2) / playing, 0.05f);
    // Half the volume, half the loudness.
    ASSERT_TRUE(player.setAudioVolume(0.5f));
    Refresh(0.3);
    EXPECT_NEAR(0.75f, MixLoudness(2.22, 2.5) / playing, 0.05f);

    // Unloaded, it is silent, and its channel has gone.
    player.unloadPlayer();
    EXPECT_FALSE(player.audio().HasAudio());
    // The mixer runs on without the movie, which shows that the silence is in the mix and not just
    // that nothing was rendered.
    Refresh(0.3);
    EXPECT_LT(MixLoudness(2.52, 2.8), 1e-4f);
    int channels = -1;
    s_Kit->getChannelsPlaying(&channels);
    EXPECT_EQ(0, channels);
}

// Lack of sound must not stop the picture or print anything. The log is captured from the start,
// so the last check covers both the movie without a track and the one played without a kit.
TEST_F(MovieAudioTest, MoviesWithoutSoundOrWithoutAnAudioKitPlaySilent)
{
    StartRefreshes(30 * kSecond);
    LogCapture log;
    Load("file://" + Movies().colours);
    VideoPlayerView view;
    ASSERT_TRUE(player.playToView(&view));
    EXPECT_FALSE(player.audio().HasAudio());
    Refresh(0.3);
    EXPECT_LT(MixLoudness(0.0, 0.3), 1e-6f);
    player.unloadPlayer();

    // No kit (the player's audio is off): a movie with sound plays silent too, and says nothing.
    SetMovieAudioSystemSource(nullptr);
    Load("file://" + Movies().tones);
    ASSERT_TRUE(player.playToView(&view));
    // This movie does have a track; without a system to play it on, the player reports no audio.
    EXPECT_FALSE(player.audio().HasAudio());
    Refresh(0.3);
    EXPECT_LT(MixLoudness(0.3, 0.6), 1e-6f);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ("", log.AllText());
}

// ---- the camera roll

std::vector<std::string> gPlatformLogLines;
// The sink is a plain function with no room for a user pointer, so the lines are kept in a global
// that the tests clear before use.
void RecordPlatformLog(const char* text, std::size_t length)
{
    gPlatformLogLines.emplace_back(text, length);
}

TEST_F(VideoTest, CameraRollPromptLogsThePhotoCountOrTheDenial)
{
    const fs::path roll = Movies().bundle / "CameraRoll";
    // The other camera roll test uses the same folder, so it is emptied first to make the count of
    // 3 certain.
    fs::remove_all(roll);
    fs::create_directories(roll / "Album");
    for (const char* name : {"a.png", "b.jpg", "c.mov"})
        std::ofstream(roll / name) << "x";
    struct Case
    {
        const char* access;
        std::string folder;
        std::string line;
    };
    // The folder Album inside the roll is not counted among the three files. An empty access
    // setting acts like "authorised", and a folder that is empty or does not exist counts 0. When
    // access is refused the count is replaced by the denial's line.
    const Case cases[] = {
        {"", roll.string(), "3\n"},
        {"authorised", (roll / "Album").string(), "0\n"},
        {"", (roll / "missing").string(), "0\n"},
        {"denied", roll.string(), "user denied access, code: -3311\n"},
        {"restricted", roll.string(), "Other error code: -3310\n"},
    };
    // The former sink is kept and put back at the end, because the sink is shared by the whole
    // program.
    PlatformLogSink previous = SetPlatformLogSink(RecordPlatformLog);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        setenv("ORBEL_PHOTO_LIBRARY_ACCESS", c.access, 1);
        setenv("XDG_PICTURES_DIR", c.folder.c_str(), 1);
        gPlatformLogLines.clear();
        displayCameraRollPermissionMessage();
        EXPECT_TRUE(gPlatformLogLines.empty()) << "the answer comes on a later turn";
        host.RunTurn();
        EXPECT_EQ(std::vector<std::string>{c.line}, gPlatformLogLines);
    }
    SetPlatformLogSink(previous);
    unsetenv("ORBEL_PHOTO_LIBRARY_ACCESS");
    unsetenv("XDG_PICTURES_DIR");
}

// The status numbers used here are 0 for not yet asked, 1 restricted, 2 denied and 3 authorised.
// The prompt's answer is remembered across calls, so the test forgets it at the start, between the
// two ways of asking, and at the end.
TEST_F(VideoTest, AnUndeterminedLibraryIsAuthorisedOnceThePromptIsAnswered)
{
    // The movies' folder lives for the whole program: a roll another test filled starts empty.
    const fs::path roll = Movies().bundle / "CameraRoll";
    fs::remove_all(roll);
    fs::create_directories(roll);
    std::ofstream(roll / "a.png") << "x";
    setenv("ORBEL_PHOTO_LIBRARY_ACCESS", "notdetermined", 1);
    setenv("XDG_PICTURES_DIR", roll.string().c_str(), 1);
    ForgetPhotoLibraryAnswer();
    PlatformLogSink previous = SetPlatformLogSink(RecordPlatformLog);
    gPlatformLogLines.clear();
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 0);
    displayCameraRollPermissionMessage();
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 0) << "not asked before the run loop's turn";
    host.RunTurn();
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 3);
    EXPECT_EQ(std::vector<std::string>{"1\n"}, gPlatformLogLines) << "the answer was yes: the photos are counted";
    {
        // The answer reaches the game's prompt object as a script message.
        ScriptMessageQueue& queue = GetScriptMessageQueue();
        // The queue is shared under this mutex. The block ends before the library is asked again,
        // so the lock is not held during that call.
        std::lock_guard<std::mutex> lock(queue.mutex);
        ASSERT_FALSE(queue.messages.empty());
        // The newest message is the one looked at, since earlier tests may have left others in the
        // queue.
        const QueuedScriptMessage& answer = queue.messages.back();
        EXPECT_EQ("CameraRollPrompt", answer.objectName);
        EXPECT_EQ("OnPermissionAnswer", answer.methodName);
        EXPECT_EQ("1", answer.text);
        queue.messages.clear();
    }
    // A first save asks the same way.
    ForgetPhotoLibraryAnswer();
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 0);
    // Asking this way returns the answer directly, without waiting for a turn of the run loop.
    EXPECT_EQ(RequestPhotoLibraryAccess(), 3);
    EXPECT_EQ(GetPhotoLibraryAuthorizationStatus(), 3);
    // Denied and restricted stay so whatever was asked.
    setenv("ORBEL_PHOTO_LIBRARY_ACCESS", "denied", 1);
    // The yes from the call above is still remembered, so this shows that a denial in the
    // environment outweighs it.
    EXPECT_EQ(RequestPhotoLibraryAccess(), 2);
    setenv("ORBEL_PHOTO_LIBRARY_ACCESS", "restricted", 1);
    EXPECT_EQ(RequestPhotoLibraryAccess(), 1);
    SetPlatformLogSink(previous);
    ForgetPhotoLibraryAnswer();
    unsetenv("ORBEL_PHOTO_LIBRARY_ACCESS");
    unsetenv("XDG_PICTURES_DIR");
}
} // namespace
