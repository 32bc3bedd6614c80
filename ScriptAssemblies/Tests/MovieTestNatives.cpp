/*
 * Plays full-screen movies under a test's control by installing a VideoHost that queues main-loop
 * calls and logs pause requests. MovieTest_Begin installs the host, MovieTest_BeginWithSound adds
 * the stepped audio clock and a movie file with tones, and MovieTest_End takes all of it down. In
 * between, a test reads the current request, or plays for a while and gets the loudness of the mix
 * back as text. The host and the path of the written file are the shared state.
 */
#include "MovieTestNatives.h"

#include "AudioTestNatives.h"
#include "TestSupport/TestMovieWriter.h"

#include "Application/DeferredCallQueue.h"
#include "Audio/AudioKit.h"
#include "Sound/AudioManager.h"
#include "Video/FullScreenMovie.h"
#include "Video/MovieAudio.h"
#include "Video/VideoHost.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{
class MovieTestHost final : public VideoHost
{
public:
    void PerformOnMainRunLoop(std::function<void()> call) override { calls.Push(std::move(call)); }
    // Without sound the clock stands still at 0; with sound it is the audio tests' clock, so
    // picture and tones move by the same steps.
    uint64_t GetClockNanoseconds() override { return withSound ? AudioTest_Nanoseconds() : 0; }
    void SetPlayerPaused(bool paused) override { pauses += std::string(pauses.empty() ? "" : " ") + (paused ? "1" : "0"); }

    DeferredCallQueue calls;
    std::string pauses;
    bool withSound = false;
};

MovieTestHost* gMovieTestHost = nullptr;
std::string gToneMoviePath;
} // namespace

void MovieTest_Begin()
{
    // A host left by an earlier MovieTest_Begin is replaced, so its queued calls and logged pauses
    // do not carry over.
    delete gMovieTestHost;
    gMovieTestHost = new MovieTestHost();
    SetVideoHost(gMovieTestHost);
}

void MovieTest_End()
{
    // The stop comes first because it runs calls from the host's queue; only then can the host be
    // detached and deleted.
    MovieTest_StopAndPauses();
    SetVideoHost(nullptr);
    delete gMovieTestHost;
    gMovieTestHost = nullptr;
    SetMovieAudioSystemSource(nullptr);
    // The path is empty when no sound movie was asked for. The error code overload keeps a file
    // that cannot be removed from throwing.
    if (!gToneMoviePath.empty())
    {
        std::error_code ignored;
        std::filesystem::remove(gToneMoviePath, ignored);
        gToneMoviePath.clear();
    }
}

std::string MovieTest_BeginWithSound()
{
    MovieTest_Begin();
    // Must follow MovieTest_Begin, which makes a new host with the flag off.
    gMovieTestHost->withSound = true;
    AudioTest_Start();
    SetMovieAudioSystemSource(&GetAudioManagerKit);
    // The process ID keeps test processes running at the same time from writing the same file.
    gToneMoviePath = (std::filesystem::temp_directory_path() / ("orbel-tones-" + std::to_string(getpid()) + ".mp4")).string();
    TestMovieSpec spec;
    spec.seconds.assign(kTestMovieColours.begin(), kTestMovieColours.begin() + 4);
    spec.audioLevels = {0.6f, 0.0f, 0.3f, 0.9f};
    return WriteTestMovie(gToneMoviePath, spec) ? "file://" + gToneMoviePath : "";
}

std::string MovieTest_PlayFor(float seconds)
{
    AudioKit::ChannelGroup* master = GetAudioManagerPtr() ? GetAudioManager().GetMasterGroup() : nullptr;
    AudioKit::System* kit = GetAudioManagerKit();
    if (!gMovieTestHost || !master || !kit)
        return "";
    float none = 0;
    master->getWaveData(&none, 1, 0); // the group's tap records from here on
    gMovieTestHost->calls.RunTurn();
    uint64_t clock = kit->GetDSPClock64();
    std::vector<float> mix;
    for (int refresh = 0; refresh < int(std::lround(seconds * 60)); ++refresh)
    {
        // 735 samples are one sixtieth of a second at 44100 Hz, matching the 22050 samples taken
        // as half a second below.
        AudioTest_Advance(735);
        ServiceMoviePlayback();
        // Without a movie over it the game runs, and its audio update mixes.
        if (!IsFullScreenMoviePlaying())
            GetAudioManager().Update();
        // Reads just as many samples as the DSP clock moved in this refresh, so the pieces join
        // without gaps or overlap. The clock may not have moved, and then nothing is read.
        const uint64_t now = kit->GetDSPClock64();
        std::vector<float> left(size_t(now - clock));
        if (!left.empty())
            master->getWaveData(left.data(), int(left.size()), 0);
        mix.insert(mix.end(), left.begin(), left.end());
        clock = now;
    }
    std::string text;
    const size_t half = 22050;
    for (size_t first = 0; first < mix.size(); first += half)
    {
        // The last block may be short and is averaged over its own length: 55125 samples give
        // three values, the last over 11025.
        const size_t count = std::min(half, mix.size() - first);
        double sum = 0;
        for (size_t i = first; i < first + count; ++i)
            sum += double(mix[i]) * mix[i];
        char value[16];
        std::snprintf(value, sizeof value, "%.3f", std::sqrt(sum / double(count)));
        text += (text.empty() ? "" : " ") + std::string(value);
    }
    return text;
}

std::string MovieTest_Request()
{
    const MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    if (!context)
        return "";
    char text[96];
    // Colour parts are scaled from 0..1 to 0..255 and rounded, so 0.5 becomes 128.
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld %d %d %s", std::lround(context->backgroundColor[0] * 255),
                  std::lround(context->backgroundColor[1] * 255), std::lround(context->backgroundColor[2] * 255),
                  std::lround(context->backgroundColor[3] * 255), context->movieControlMode, context->scalingMode,
                  context->cancelOnTouch ? "cancel" : "nocancel");
    return text;
}

std::string MovieTest_RequestURL()
{
    const MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    return context ? context->movieURL : "";
}

std::string MovieTest_StopAndPauses()
{
    if (!gMovieTestHost)
        return "";
    StopFullScreenMovie();
    gMovieTestHost->calls.RunTurn();
    gMovieTestHost->calls.RunTurn();
    // Read after both turns, so pauses requested by the queued calls are included, then cleared so
    // the next call reports only new ones.
    std::string pauses = gMovieTestHost->pauses;
    gMovieTestHost->pauses.clear();
    return pauses;
}
