/*
 * Keeps the one host that movie code reaches through GetVideoHost, starting with a built-in host
 * made of a settable clock, a pause flag and a call queue. The clock, pause and deferred-call
 * helpers address the built-in host directly, even while another one is installed.
 */
#include "Video/VideoHost.h"

#include "Video/FullScreenMovie.h"
#include "Video/MovieAudio.h"
#include "Video/VideoPlayer.h"

#include "Application/DeferredCallQueue.h"

#include <utility>

namespace
{
class BuiltinVideoHost : public VideoHost
{
public:
    void PerformOnMainRunLoop(std::function<void()> call) override { m_Calls.Push(std::move(call)); }
    uint64_t GetClockNanoseconds() override { return m_Clock; }
    void SetPlayerPaused(bool paused) override { m_Paused = paused; }

    int RunCalls() { return m_Calls.RunTurn(); }
    uint64_t m_Clock = 0;
    bool m_Paused = false;

private:
    DeferredCallQueue m_Calls;
};

BuiltinVideoHost gBuiltinVideoHost;
VideoHost* gVideoHost = &gBuiltinVideoHost;
}

void SetVideoHost(VideoHost* host)
{
    // The pointer is borrowed, so a host must outlive its installation.
    gVideoHost = host ? host : &gBuiltinVideoHost;
}

VideoHost& GetVideoHost()
{
    return *gVideoHost;
}

int RunVideoDeferredCalls()
{
    return gBuiltinVideoHost.RunCalls();
}

void SetBuiltinVideoClock(uint64_t nanoseconds)
{
    gBuiltinVideoHost.m_Clock = nanoseconds;
}

bool IsPlayerPausedByBuiltinVideoHost()
{
    return gBuiltinVideoHost.m_Paused;
}

void ServiceMoviePlayback()
{
    const uint64_t now = GetVideoHost().GetClockNanoseconds();
    ServiceFullScreenMovie(now);
    ServiceVideoPlayers(now);
    UpdateMovieAudio();
}
