#include "MovieTestNatives.h"

#include "Application/DeferredCallQueue.h"
#include "Video/FullScreenMovie.h"
#include "Video/VideoHost.h"

#include <cmath>
#include <cstdio>

namespace
{
class MovieTestHost final : public VideoHost
{
public:
    void PerformOnMainRunLoop(std::function<void()> call) override { calls.Push(std::move(call)); }
    uint64_t GetClockNanoseconds() override { return 0; }
    void SetPlayerPaused(bool paused) override { pauses += std::string(pauses.empty() ? "" : " ") + (paused ? "1" : "0"); }

    DeferredCallQueue calls;
    std::string pauses;
};

MovieTestHost* gMovieTestHost = nullptr;
} // namespace

void MovieTest_Begin()
{
    delete gMovieTestHost;
    gMovieTestHost = new MovieTestHost();
    SetVideoHost(gMovieTestHost);
}

void MovieTest_End()
{
    MovieTest_StopAndPauses();
    SetVideoHost(nullptr);
    delete gMovieTestHost;
    gMovieTestHost = nullptr;
}

std::string MovieTest_Request()
{
    const MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    if (!context)
        return "";
    char text[96];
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
    std::string pauses = gMovieTestHost->pauses;
    gMovieTestHost->pauses.clear();
    return pauses;
}
