#pragma once
// Full-screen movies over the game: a file of the application's bundle or an address, shown with
// a background colour, a control mode and a scaling mode while the player is paused. The movie
// view controller stands in for the platform's movie player view: it plays the movie's frames by
// the platform clock, and the app shell draws the current one over the game view. At most one
// movie plays at a time. Main thread only.
#include "Foundation/Math/Color.h"
#include "Video/MovieAudio.h"
#include "Video/MovieDecoder.h"

#include <string>

struct ScriptedInputEvent;

// Notifications of the platform's movie player (sender: the player) and of the audio session
// (sender: the session, any).
extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerDidExitFullscreenNotification;
extern const char* const kAudioSessionRouteChangeNotification;

// Always true; see StartFullScreenMovie.
bool PlayFullScreenMovie(const std::string& pathOrURL, const ColorRGBA32& colour, int controlMode, int scalingMode);
// Nothing happens while a movie plays, for an empty path, or for a path that leaves the bundle.
// A path is a file of the bundle: under "Data/Raw/", or from the bundle's root when it starts
// with "/". The player is paused at once and the movie starts on the next run-loop turn.
void StartFullScreenMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode, bool isURL);
// The address of a resolved path: the text itself for an address, else a "file://" address of the
// file in the bundle. Empty when the file would lie outside the bundle ("..", links leading out).
std::string MovieURLFromPath(const std::string& resolvedPath, bool isURL);
// The bundle: the folder holding the data folder ("Data/" paths name files of the data folder).
std::string GetMovieBundleFolder();
void StopFullScreenMovie();

// Advances the shown movie to the clock (nanoseconds); the end of the movie finishes it.
void ServiceFullScreenMovie(uint64_t now);
// Whether a movie was asked for and has not finished (the game is covered and paused).
bool IsFullScreenMoviePlaying();
// Draws the shown movie's current frame over the whole target (the background colour around it
// as its scaling mode leaves room) into the bound framebuffer; false when no movie is on screen.
bool DrawFullScreenMovie(int targetWidth, int targetHeight);
// The movie drawing's GL program from the two stage texts, with the attribute locations the
// drawing uses (0 the position, 1 the texture coordinate); 0 when a stage fails to compile or
// the program to link, each failure logged with the GL's error text.
unsigned MakeMovieProgram(const char* vertexSource, const char* fragmentSource);
// A touch that ended while the movie was on screen (anywhere: the cancel view covers the screen).
void DeliverTouchEndedToMovie();
// A line of the scripted input file while the movie covers the game: a touch that ends lands on
// the movie. Answers whether the event was a touch.
bool DeliverScriptedMovieEvent(const ScriptedInputEvent& event);

// The platform's movie player of the movie view: plays the decoded frames by the clock, and the
// movie's audio track through the audio kit in step with them.
class FullScreenMoviePlayer
{
public:
    // False, with the reason, when the movie cannot be played.
    bool Open(const std::string& url, std::string* error);
    int width() const { return m_Decoder.GetWidth(); }
    int height() const { return m_Decoder.GetHeight(); }

    float backgroundColor[4] = {0, 0, 0, 1};
    int controlStyle = 2;
    int scalingMode = 1;

    void play();
    void pause();
    void stop();
    bool isPlaying() const { return m_Rate != 0; }
    // Seconds into the movie by the clock.
    double currentPlaybackTime(uint64_t now) const;
    // Decodes up to the clock; at the end of the movie posts the end of playback once.
    void Service(uint64_t now);
    const MovieFrame* currentFrame() const;
    const MovieAudioTrack& audio() const { return m_Audio; }

private:
    MovieDecoder m_Decoder;
    MovieAudioTrack m_Audio;
    MovieFrame m_Frames[2];
    int m_Shown = 0; // m_Frames[m_Shown] is on screen, the other one comes next
    bool m_HasFrame = false;
    bool m_HasNext = false;
    bool m_Ended = false;
    bool m_Stopped = false;
    int m_Rate = 0;
    double m_BaseTime = 0;      // movie seconds at m_BaseClock
    uint64_t m_BaseClock = 0;
};

// The movie player's view controller (presented over the root view controller).
class OrbelVideoViewController
{
public:
    static void Initialize();
    // The movie is opened here; a movie that cannot be played leaves the controller without a
    // player (the reason is logged).
    explicit OrbelVideoViewController(const std::string& url);
    ~OrbelVideoViewController();
    FullScreenMoviePlayer* moviePlayer() const { return m_Player; }
    // The dismissed controller has gone from the screen: the player resumes.
    static void viewDidDisappear();

private:
    FullScreenMoviePlayer* m_Player = nullptr;
};

class MoviePlayerContext;

// An invisible view over the whole screen that ends the movie on a touch.
class CancelMovieView
{
public:
    explicit CancelMovieView(MoviePlayerContext* context) : moviePlayerContext(context) {}
    void touchesEnded();
    MoviePlayerContext* moviePlayerContext; // not owned
    bool inWindow = true;
};

class MoviePlayerContext
{
public:
    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    MoviePlayerContext() = default;
    ~MoviePlayerContext();
    void initAndPlay(const std::string& url, const float colour[4], int controlStyle, int scaling, bool cancelOnTouch);
    void actuallyStartTheMovie(const std::string& url);
    void moviePlayBackDidFinish();
    void audioRouteChanged();
    void stop();
    void finish();

    FullScreenMoviePlayer* moviePlayer = nullptr;      // the controller's, not owned
    OrbelVideoViewController* movieController = nullptr;
    CancelMovieView* auxView = nullptr;
    int movieControlMode = 0;
    float backgroundColor[4] = {0, 0, 0, 0};
    int scalingMode = 0;
    bool cancelOnTouch = false;
    bool presented = false;
    std::string movieURL; // what the start opens
};
