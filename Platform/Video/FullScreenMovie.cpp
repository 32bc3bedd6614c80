/*
 * Plays one movie at a time over the game and keeps the game paused meanwhile. A start request
 * checks the path against the bundle, creates a context and queues the actual start on the run
 * loop; after that the service call moves the player along by the clock. The end of the movie
 * (through a notification), a touch on the cancel view and an outside stop all meet in finish(),
 * which stops playback at once and queues the release of the controller and the context. Two
 * globals record the movie in progress, and a new start is refused while the flag is set.
 */
#include "Video/FullScreenMovie.h"

#include "Video/MovieDecoder.h"
#include "Video/VideoHost.h"

#include "Application/NotificationCenter.h"
#include "GameView/SplashScreen.h"
#include "Keyboard/Keyboard.h"
#include "PlatformInput/ScriptedInput.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <filesystem>

const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
const char* const kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

namespace
{
// initAndPlay() sets both; finish() clears the pointer first and then reads a flag still set with
// no pointer as the sign that its own movie is the one ending.
bool gMoviePlaying = false;
MoviePlayerContext* gCurrentMovieContext = nullptr;

// Platform control style of each script control mode, and whether a touch ends the movie.
struct MovieControlMapping
{
    int controlStyle;
    bool cancelOnTouch;
};
const MovieControlMapping kMovieControls[4] = {{2, false}, {1, false}, {0, true}, {0, false}};

const MovieControlMapping& MovieControlsFor(int controlMode)
{
    // Modes outside the script API's range get full-screen controls, as mode 0.
    return kMovieControls[controlMode >= 0 && controlMode < 4 ? controlMode : 0];
}

// Whether the file lies outside the folder (both canonical): the folder's parts must begin it.
bool PathLeavesFolder(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    // Compares whole parts, not characters: against /app/game, the file /app/game2/a.mp4 is
    // outside although its text begins alike.
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f)
    {
        if (part->empty())
            continue; // the empty last part of a folder written with a trailing '/'
        if (f == file.end() || *f != *part)
            return true;
    }
    // The folder itself names no file in it and counts as outside.
    return f == file.end();
}
} // namespace

// ---- the movie player

bool FullScreenMoviePlayer::Open(const std::string& url, std::string* error)
{
    if (!m_Decoder.Open(url, error))
        return false;
    // Audio is optional: its outcome is not looked at, and the movie opens on the decoder's word
    // alone.
    m_Audio.Open(url);
    return true;
}

double FullScreenMoviePlayer::currentPlaybackTime(uint64_t now) const
{
    // A clock reading from before the base holds the base time, as the unsigned difference would
    // wrap. With base time 2.0 and base clock 5000000000, a reading of 5500000000 gives 2.5.
    if (m_Rate == 0 || now < m_BaseClock)
        return m_BaseTime;
    return m_BaseTime + double(now - m_BaseClock) * 1e-9;
}

void FullScreenMoviePlayer::play()
{
    if (m_Rate != 0 || m_Ended)
        return;
    // stop() has already put the base time at 0; the decoder and the two buffered frames must go
    // back too, or old pictures would be shown at the new start.
    if (m_Stopped)
    {
        m_Stopped = false;
        m_Decoder.Seek(0);
        m_HasFrame = m_HasNext = false;
    }
    // Rebasing the clock here keeps the time spent paused out of the movie time.
    m_BaseClock = GetVideoHost().GetClockNanoseconds();
    m_Rate = 1;
    m_Audio.Follow(m_BaseTime, true);
}

void FullScreenMoviePlayer::pause()
{
    // Read while m_Rate is still 1; with the rate cleared first, the time would fall back to the
    // old base.
    m_BaseTime = currentPlaybackTime(GetVideoHost().GetClockNanoseconds());
    m_Rate = 0;
    m_Audio.Follow(m_BaseTime, false);
}

void FullScreenMoviePlayer::stop()
{
    pause();
    m_BaseTime = 0;
    m_Stopped = true;
}

const MovieFrame* FullScreenMoviePlayer::currentFrame() const
{
    return m_HasFrame ? &m_Frames[m_Shown] : nullptr;
}

void FullScreenMoviePlayer::Service(uint64_t now)
{
    if (m_Rate == 0 || m_Ended)
        return;
    const double time = currentPlaybackTime(now);
    m_Audio.Follow(time, true);
    if (!m_HasFrame)
        m_HasFrame = m_Decoder.ReadFrame(m_Frames[m_Shown]);
    if (m_HasFrame && !m_HasNext)
        m_HasNext = m_Decoder.ReadFrame(m_Frames[1 - m_Shown]);
    // Catches up in one call: with frames at 0, 0.04, 0.08 and 0.12 and a time of 0.10, the loop
    // ends with 0.08 on screen and 0.12 waiting.
    while (m_HasNext && m_Frames[1 - m_Shown].time <= time)
    {
        m_Shown = 1 - m_Shown;
        m_HasNext = m_Decoder.ReadFrame(m_Frames[1 - m_Shown]);
    }
    if (m_HasNext)
        return;
    // The last frame stays up for its interval (or to the movie's stated end).
    double end = m_HasFrame ? m_Frames[m_Shown].time + m_Decoder.GetFrameInterval() : 0;
    // The later of the two ends wins: a last frame at 9.96 with an interval of 0.04 ends at 10.0,
    // but a stated duration of 10.5 holds it until then.
    if (m_Decoder.GetDuration() > end)
        end = m_Decoder.GetDuration();
    if (time + 1e-9 < end)
        return;
    // Set before posting: from now on Service() and play() return at once, so the end is posted
    // once.
    m_Ended = true;
    pause();
    // Last: an observer may finish the movie and release this player.
    NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
}

// ---- the view controller and the cancel view

void OrbelVideoViewController::Initialize()
{
    // The platform adds the rotation methods to the class once; nothing to add here.
}

OrbelVideoViewController::OrbelVideoViewController(const std::string& url)
{
    m_Player = ORBEL_NEW(FullScreenMoviePlayer, kMemDefault)();
    std::string error;
    if (!m_Player->Open(url, &error))
    {
        ErrorStringMsg("The movie %s cannot be played: %s", url.c_str(), error.c_str());
        ORBEL_DELETE(m_Player, kMemDefault);
        // The null player is how actuallyStartTheMovie() learns of the failure.
        m_Player = nullptr;
        return;
    }
    ConsolePrintf("Movie: playing %s (%d x %d) full screen\n", url.c_str(), m_Player->width(), m_Player->height());
}

OrbelVideoViewController::~OrbelVideoViewController()
{
    if (m_Player)
        ORBEL_DELETE(m_Player, kMemDefault);
}

void OrbelVideoViewController::viewDidDisappear()
{
    GetVideoHost().SetPlayerPaused(false);
}

void CancelMovieView::touchesEnded()
{
    inWindow = false;
    // Last: stopping the movie releases this view.
    if (moviePlayerContext)
        moviePlayerContext->stop();
}

// ---- the context of one movie

bool MoviePlayerContext::isPlaying() { return gMoviePlaying; }
MoviePlayerContext* MoviePlayerContext::currentPlayingContext() { return gCurrentMovieContext; }

MoviePlayerContext::~MoviePlayerContext()
{
    if (movieController)
        finish();
}

void MoviePlayerContext::initAndPlay(const std::string& url, const float colour[4], int controlStyle, int scaling, bool cancel)
{
    gMoviePlaying = true;
    gCurrentMovieContext = this;
    GetVideoHost().SetPlayerPaused(true);
    movieController = nullptr;
    moviePlayer = nullptr;
    auxView = nullptr;
    for (int i = 0; i < 4; ++i)
        backgroundColor[i] = colour[i];
    movieControlMode = controlStyle;
    scalingMode = scaling;
    cancelOnTouch = cancel;
    movieURL = url;
    // The queued call holds a bare pointer to this context. A stop before it runs queues the
    // delete after it, so the call still finds the context alive, sees that it is no longer
    // current and returns.
    GetVideoHost().PerformOnMainRunLoop([this, url] { actuallyStartTheMovie(url); });
}

void MoviePlayerContext::actuallyStartTheMovie(const std::string& url)
{
    // Stopped before it started (the application resigned meanwhile): nothing to show.
    if (gCurrentMovieContext != this)
        return;
    OrbelVideoViewController::Initialize();
    movieController = ORBEL_NEW(OrbelVideoViewController, kMemDefault)(url);
    moviePlayer = movieController->moviePlayer();
    if (moviePlayer == nullptr)
    {
        // Ends as a finished movie would, so the dismissed controller resumes the player.
        finish();
        return;
    }
    for (int i = 0; i < 4; ++i)
        moviePlayer->backgroundColor[i] = backgroundColor[i];
    moviePlayer->controlStyle = movieControlMode;
    moviePlayer->scalingMode = scalingMode;
    NotificationCenter& centre = NotificationCenter::Default();
    // Both playback observers listen to this player alone, the route change to any sender. They
    // share this as observer, so the single RemoveObserver() in finish() drops them.
    centre.AddObserver(this, kMoviePlayerPlaybackDidFinishNotification, moviePlayer,
                       [this](const PlatformNotification&) { moviePlayBackDidFinish(); });
    centre.AddObserver(this, kMoviePlayerDidExitFullscreenNotification, moviePlayer,
                       [this](const PlatformNotification&) { moviePlayBackDidFinish(); });
    centre.AddObserver(this, kAudioSessionRouteChangeNotification, nullptr,
                       [this](const PlatformNotification&) { audioRouteChanged(); });
    presented = true;
    moviePlayer->play();
    if (cancelOnTouch)
        auxView = ORBEL_NEW(CancelMovieView, kMemDefault)(this);
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
    const PlatformValueRef& info = GetBundleInfo();
    const PlatformValueRef hidden = info ? info->Get("UIStatusBarHidden") : nullptr;
    GetVideoHost().SetStatusBarHidden(hidden && hidden->boolValue());
}

// play() returns at once while the movie runs, so this matters for a paused one, which goes on
// from where it was held.
void MoviePlayerContext::audioRouteChanged()
{
    if (moviePlayer)
        moviePlayer->play();
}

void MoviePlayerContext::stop()
{
    finish();
}

// Can be called again before the queued release: by then the pointers are null, and either no
// movie is playing or another one is current, so nothing is queued twice.
void MoviePlayerContext::finish()
{
    if (gCurrentMovieContext == this)
        gCurrentMovieContext = nullptr;
    if (auxView)
    {
        auxView->moviePlayerContext = nullptr;
        ORBEL_DELETE(auxView, kMemDefault);
        auxView = nullptr;
    }
    if (moviePlayer)
    {
        moviePlayer->pause();
        moviePlayer->stop();
        // The observers capture this, so they must go before the queued delete of the context.
        NotificationCenter::Default().RemoveObserver(this);
        moviePlayer = nullptr;
    }
    // The dismissed controller disappears on a later turn and the player resumes then; the
    // controller is released there too, as a player that is finishing may still be on the stack.
    // A request stopped before its controller was made resumes the player the same way, or it
    // would stay paused for good.
    const bool resume = movieController != nullptr || (gMoviePlaying && gCurrentMovieContext == nullptr);
    OrbelVideoViewController* controller = movieController;
    movieController = nullptr;
    presented = false;
    if (resume)
        GetVideoHost().PerformOnMainRunLoop([controller] {
            OrbelVideoViewController::viewDidDisappear();
            if (controller)
            {
                OrbelVideoViewController* released = controller;
                ORBEL_DELETE(released, kMemDefault);
            }
        });
    if (gMoviePlaying && gCurrentMovieContext == nullptr)
    {
        gMoviePlaying = false;
        // The context goes once nothing of this turn refers to it any more.
        MoviePlayerContext* context = this;
        GetVideoHost().PerformOnMainRunLoop([context] {
            MoviePlayerContext* released = context;
            ORBEL_DELETE(released, kMemDefault);
        });
    }
}

// ---- entry points

std::string GetMovieBundleFolder()
{
    const std::string parent = PathParent(GetDataFolder());
    return parent.empty() ? "/" : parent;
}

std::string MovieURLFromPath(const std::string& resolvedPath, bool isURL)
{
    if (isURL)
        return resolvedPath;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path bundle = fs::weakly_canonical(GetMovieBundleFolder(), error);
    if (error)
        return std::string();
    // The root is dropped because joining an absolute path would replace the bundle: "/Data/a.mp4"
    // becomes "Data/a.mp4".
    const fs::path relative = fs::path(resolvedPath).relative_path();
    for (const fs::path& part : relative)
        if (part == "..")
            return std::string();
    // Links are followed: the file they lead to must still be in the bundle.
    const fs::path file = fs::weakly_canonical(bundle / relative, error);
    // A missing file passes, as weakly_canonical() accepts an end that does not exist; it is left
    // to the player's Open() to find that out. A path of just "/" has nothing left after its root
    // and is refused.
    if (error || relative.empty() || PathLeavesFolder(bundle, file))
        return std::string();
    return "file://" + file.string();
}

void StartFullScreenMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode, bool isURL)
{
    if (MoviePlayerContext::isPlaying() || path.empty())
        return;
    // An address is kept, as is a path from the bundle's root; "intro.mp4" becomes
    // "Data/Raw/intro.mp4".
    const std::string resolved = isURL || path[0] == '/' ? path : "Data/Raw/" + path;
    const std::string url = MovieURLFromPath(resolved, isURL);
    if (url.empty())
    {
        WarningStringMsg("The movie '%s' is not a file of the application's bundle; it is not played.", path.c_str());
        return;
    }
    const float floats[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
    KeyboardHide();
    const MovieControlMapping& controls = MovieControlsFor(controlMode);
    // No owner is kept here: finish() queues the delete of the context.
    MoviePlayerContext* context = ORBEL_NEW(MoviePlayerContext, kMemDefault)();
    context->initAndPlay(url, floats, controls.controlStyle, scalingMode, controls.cancelOnTouch);
}

bool PlayFullScreenMovie(const std::string& pathOrURL, const ColorRGBA32& colour, int controlMode, int scalingMode)
{
    // A "://" anywhere in the text makes it an address, which skips the bundle check.
    StartFullScreenMovie(pathOrURL, colour, controlMode, scalingMode, pathOrURL.find("://") != std::string::npos);
    return true;
}

void StopFullScreenMovie()
{
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext())
        context->stop();
}

void ServiceFullScreenMovie(uint64_t now)
{
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    if (context && context->presented && context->moviePlayer)
        context->moviePlayer->Service(now);
}

bool IsFullScreenMoviePlaying()
{
    return MoviePlayerContext::isPlaying();
}

void DeliverTouchEndedToMovie()
{
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    if (context && context->auxView)
        context->auxView->touchesEnded();
}

bool DeliverScriptedMovieEvent(const ScriptedInputEvent& event)
{
    if (event.kind != ScriptedInputEvent::kTouch)
        return false;
    // Other touch phases are swallowed: answered true without doing anything.
    if (event.phase == kTouchEnded)
        DeliverTouchEndedToMovie();
    return true;
}
