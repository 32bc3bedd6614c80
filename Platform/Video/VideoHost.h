#pragma once
// What the movie layer needs of the app shell: the main run loop, the platform clock movies
// play by, the player's pause, and the screen the full-screen movie is drawn on. Main thread only.
#include <cstdint>
#include <functional>

class VideoHost
{
public:
    // Runs the call on a later turn of the main run loop.
    virtual void PerformOnMainRunLoop(std::function<void()> call) = 0;
    // The platform clock in nanoseconds (the run loop's clock: stepped headless, real in a window).
    virtual uint64_t GetClockNanoseconds() = 0;
    // Pauses (true) or resumes (false) the player while a movie covers the game.
    virtual void SetPlayerPaused(bool paused) = 0;
    // The status bar's visibility after a full-screen movie.
    virtual void SetStatusBarHidden(bool hidden) { (void)hidden; }

protected:
    ~VideoHost() = default;
};

// Null restores the built-in host: a clock the test sets (SetBuiltinVideoClock), the player's pause
// only recorded (IsPlayerPausedByBuiltinVideoHost), deferred calls kept until RunVideoDeferredCalls.
void SetVideoHost(VideoHost* host);
VideoHost& GetVideoHost();
int RunVideoDeferredCalls();
void SetBuiltinVideoClock(uint64_t nanoseconds);
bool IsPlayerPausedByBuiltinVideoHost();

// The platform's movie services between two frames: the full-screen movie's frames and end, the
// video players' ends of playback, by the host's clock, and the movies' sound mixed up to it. The
// app shell calls it once per refresh.
void ServiceMoviePlayback();
