#pragma once
// The app shell's reusable video player: loads a movie from an address, tells its delegate when
// it is ready and when playback reached the end, and plays either into a view or into GL
// textures frame by frame (two textures uploaded in turn). Loading takes two run-loop turns: the
// movie is looked at on the first, and its item becomes ready to play on the next. The player's
// time runs on the platform clock; the item's audio track plays through the audio kit in step with
// it, at the player's audio volume. Main thread only.
#include "Video/MovieAudio.h"
#include "Video/MovieDecoder.h"

#include <cstdint>
#include <string>

// Player times in nanoseconds from the start of the movie.
typedef int64_t VideoTime;

struct VideoSize
{
    float width = 0, height = 0;
};

class VideoPlayerDelegate
{
public:
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;

protected:
    ~VideoPlayerDelegate() = default;
};

class VideoPlayer;

// A view showing a player.
class VideoPlayerView
{
public:
    ~VideoPlayerView() { player = nullptr; }
    VideoPlayer* player = nullptr;
};

// Texture state of texture playback: two GL texture names, the newest frame's first.
struct CMVideoSampling
{
    unsigned glTex[2] = {0, 0};
};
void VideoSamplingPrepare(CMVideoSampling* sampling);
void VideoSamplingRelease(CMVideoSampling* sampling);
// Uploads the frame (at its own size: never past its pixels) into the older texture, which then
// becomes the newest; answers its name.
unsigned VideoSamplingUploadFrame(CMVideoSampling* sampling, const MovieFrame& frame, int width, int height);
unsigned VideoSamplingCurrentTexture(const CMVideoSampling* sampling);

class VideoPlayer
{
public:
    // Whether the address names a file (only files play into textures).
    static bool CanPlayToTexture(const std::string& url);

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    VideoPlayerDelegate* delegate = nullptr; // not owned

    // False for an empty address; the outcome of loading is printed or told to the delegate.
    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    // The texture of the frame at the player's time; 0 when not playing to a texture.
    unsigned curFrameTexture();
    bool readyToPlay() const { return m_PlayerReady; }
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    // A whole number of seconds: the time is rounded to the nearest second.
    void seekTo(float seconds);
    void seekToTimestamp(VideoTime time);
    bool setAudioVolume(float volume);
    VideoSize videoSize() const { return m_VideoSize; }
    VideoTime duration() const { return m_Duration; }
    float durationSeconds() const;
    void unloadPlayer();
    // The player's time by the clock (0 without a player).
    VideoTime currentTime() const;
    const MovieAudioTrack& audio() const { return m_Audio; }

    // "[<category>]Error: <description>", then the reason on a line of its own.
    static void reportError(const std::string& description, const std::string& reason, const char* category);
    static void reportErrorWithString(const char* text, const char* category);

    // The platform's playback between frames: the end of the item reached by the clock.
    void ServicePlayback(uint64_t now);

private:
    void prepareAsset(unsigned load);
    void itemStatusChanged(unsigned item);
    void currentItemChanged();
    void readinessCheck();
    bool play(VideoPlayerView* view);
    void prepareReader();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void playerItemDidReachEnd();
    void audioRouteChanged() { m_RouteChanged = true; }
    void setRate(int rate);
    // The audio track's channel to the player's time and rate.
    void followAudio();

    // The asset being loaded and the player's item.
    std::string m_AssetURL;
    unsigned m_LoadSerial = 0;
    std::string m_ItemURL;
    unsigned m_ItemSerial = 0;
    bool m_HasItem = false;
    VideoTime m_ItemDuration = 0;
    VideoSize m_ItemSize;
    // The player: its item, rate and time.
    bool m_HasPlayer = false;
    unsigned m_PlayerItem = 0;
    int m_Rate = 0;
    VideoTime m_BaseTime = 0;
    uint64_t m_BaseClock = 0;
    bool m_EndReached = false;
    float m_Volume = 1;
    MovieAudioTrack m_Audio; // the item's audio track
    // The reader of texture playback and its last sample.
    MovieDecoder m_Reader;
    int m_ReaderStatus = 0; // 0 none, 1 reading, 2 completed
    MovieFrame m_Sample;
    bool m_HasSample = false;
    CMVideoSampling m_VideoSampling;
    VideoTime m_CurTime = 0;
    VideoTime m_CurFrameTimestamp = 0;
    VideoTime m_LastFrameTimestamp = 0;
    VideoSize m_VideoSize;
    VideoTime m_Duration = 0;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    // An audio route change was seen since the last frame query.
    bool m_RouteChanged = false;
};

// Every live player's ServicePlayback.
void ServiceVideoPlayers(uint64_t now);
