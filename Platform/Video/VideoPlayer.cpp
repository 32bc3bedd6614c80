/*
 * Plays a movie from a URL, working out its position from the host's clock instead of counting
 * frames. loadVideo defers prepareAsset, which opens the movie, records the item and defers
 * itemStatusChanged; once both ready flags are set, the delegate is told and play may start the
 * clock. curFrameTexture then decodes up to the current time into a pair of textures, while
 * ServiceVideoPlayers keeps the sound in step and detects the end. Deferred calls and the service
 * loop consult the list of live players before touching one.
 */
#include "Video/VideoPlayer.h"

#include "Video/FullScreenMovie.h"
#include "Video/VideoHost.h"

#include "Application/NotificationCenter.h"
#include "GfxDevice/GLES/MovieFramesGLES.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::vector<VideoPlayer*>& LiveVideoPlayers()
{
    static std::vector<VideoPlayer*> players;
    return players;
}

// Compares addresses without dereferencing, so it can be asked about a player that has been
// destroyed.
bool IsLiveVideoPlayer(const VideoPlayer* player)
{
    const std::vector<VideoPlayer*>& live = LiveVideoPlayers();
    return std::find(live.begin(), live.end(), player) != live.end();
}

// VideoTime counts nanoseconds: 1.5 seconds becomes 1500000000, rounded to the nearest.
VideoTime VideoTimeFromSeconds(double seconds)
{
    return VideoTime(std::llround(seconds * 1e9));
}
} // namespace

// ---- texture sampling

void VideoSamplingPrepare(CMVideoSampling* sampling)
{
    CreateMovieTexturesGLES(sampling->glTex);
}

void VideoSamplingRelease(CMVideoSampling* sampling)
{
    DeleteMovieTexturesGLES(sampling->glTex);
}

// Fills the back texture, then swaps, so the returned name is also what
// VideoSamplingCurrentTexture gives until the next upload.
unsigned VideoSamplingUploadFrame(CMVideoSampling* sampling, const MovieFrame& frame, int width, int height)
{
    const unsigned name = sampling->glTex[1];
    // The frame's own size: a frame that differs from the track's stated size is never read past
    // its pixels.
    if (frame.width != width || frame.height != height)
    {
        width = frame.width;
        height = frame.height;
    }
    UploadMovieTextureGLES(name, width, height, frame.pixels.data());
    std::swap(sampling->glTex[0], sampling->glTex[1]);
    return name;
}

unsigned VideoSamplingCurrentTexture(const CMVideoSampling* sampling)
{
    return sampling->glTex[0];
}

// ---- the player

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return IsFileMovieURL(url);
}

VideoPlayer::VideoPlayer()
{
    LiveVideoPlayers().push_back(this);
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
    std::vector<VideoPlayer*>& live = LiveVideoPlayers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void VideoPlayer::reportError(const std::string& description, const std::string& reason, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, description.c_str());
    ConsolePrintf("%s\n", reason.c_str());
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, text);
}

bool VideoPlayer::loadVideo(const std::string& url)
{
    if (url.empty())
        return false;
    m_AssetURL = url;
    // The deferred call carries its own number. Two loads in one turn, numbered 1 and 2, leave
    // only the second to be prepared, since 1 no longer matches. True therefore means queued, not
    // opened.
    const unsigned load = ++m_LoadSerial;
    // The movie's tracks are looked at on a later turn, as the platform loads them.
    GetVideoHost().PerformOnMainRunLoop([this, load] {
        if (IsLiveVideoPlayer(this))
            prepareAsset(load);
    });
    return true;
}

void VideoPlayer::prepareAsset(unsigned load)
{
    if (load != m_LoadSerial)
        return; // unloaded or loaded again meanwhile
    // This decoder serves only to check the movie and read its duration and size; frames come from
    // m_Reader, opened in prepareReader. A failed open returns before the previous item is
    // changed.
    MovieDecoder asset;
    std::string error;
    if (!asset.Open(m_AssetURL, &error))
    {
        if (asset.GetOpenFailure() == MovieDecoder::kUnreadable)
            reportError("The operation could not be completed", error, "prepareAsset");
        else
            reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    // A new item replaces the one there was.
    m_ItemURL = m_AssetURL;
    m_HasItem = true;
    const unsigned item = ++m_ItemSerial;
    m_ItemDuration = VideoTimeFromSeconds(asset.GetDuration());
    m_ItemSize.width = float(asset.GetWidth());
    m_ItemSize.height = float(asset.GetHeight());
    m_Audio.Open(m_AssetURL);
    m_Audio.SetVolume(m_Volume);
    // The item's status becomes "ready to play" on the next turn.
    GetVideoHost().PerformOnMainRunLoop([this, item] {
        if (IsLiveVideoPlayer(this))
            itemStatusChanged(item);
    });
    // Done once per player: a later load keeps the rate and the observer, so a running player goes
    // on running with the new item from time zero.
    if (!m_HasPlayer)
    {
        m_HasPlayer = true;
        m_Rate = 0;
        m_BaseTime = 0;
        NotificationCenter::Default().AddObserver(this, kAudioSessionRouteChangeNotification, nullptr,
                                                  [this](const PlatformNotification&) { audioRouteChanged(); });
    }
    if (m_PlayerItem != item)
    {
        m_PlayerItem = item;
        m_BaseTime = 0;
        m_BaseClock = GetVideoHost().GetClockNanoseconds();
        m_EndReached = false;
        currentItemChanged();
    }
    else
        seekToTimestamp(0);
}

void VideoPlayer::currentItemChanged()
{
    m_ItemReady = true;
    readinessCheck();
}

void VideoPlayer::itemStatusChanged(unsigned item)
{
    // Two cases are dropped here: an unload clears m_HasItem, and a newer item has raised
    // m_ItemSerial.
    if (!m_HasItem || item != m_ItemSerial)
        return;
    m_VideoSize = m_ItemSize;
    m_Duration = m_ItemDuration;
    m_AssetReady = true;
    readinessCheck();
}

// After an unload has cleared the flags, m_ItemReady is set first and m_AssetReady a turn later,
// so the size and duration are in place when the delegate is called.
void VideoPlayer::readinessCheck()
{
    if (!m_AssetReady || !m_ItemReady)
        return;
    m_PlayerReady = true;
    if (delegate)
        delegate->onPlayerReady();
}

// Position is the base time plus the clock's advance since the base was taken. With base 2 s taken
// at clock 10 s, clock 13 s gives 5 s, or 4 s if the movie lasts 4 s. An unknown duration of zero
// sets no limit, and a clock behind the base adds nothing, where the unsigned subtraction would
// wrap.
VideoTime VideoPlayer::currentTime() const
{
    if (!m_HasPlayer)
        return 0;
    VideoTime time = m_BaseTime;
    const uint64_t now = GetVideoHost().GetClockNanoseconds();
    if (m_Rate != 0 && now > m_BaseClock)
        time += VideoTime(now - m_BaseClock);
    return m_Duration > 0 && time > m_Duration ? m_Duration : time;
}

void VideoPlayer::setRate(int rate)
{
    if (!m_HasPlayer || rate == m_Rate)
        return;
    // The position must be read under the old rate and base before either changes. Started from 0
    // at clock 10 s and paused at 13 s, the base becomes 3 s, and a resume at 20 s continues from
    // there.
    m_BaseTime = currentTime();
    m_BaseClock = GetVideoHost().GetClockNanoseconds();
    m_Rate = rate;
    followAudio();
}

void VideoPlayer::followAudio()
{
    m_Audio.Follow(double(currentTime()) * 1e-9, isPlaying() && !m_EndReached);
}

bool VideoPlayer::isPlaying() const
{
    return m_PlayerReady && m_Rate != 0;
}

void VideoPlayer::pause()
{
    if (m_PlayerReady && m_Rate != 0)
        setRate(0);
}

void VideoPlayer::resume()
{
    if (m_PlayerReady && m_Rate == 0)
        setRate(1);
}

void VideoPlayer::rewind()
{
    seekToTimestamp(0);
}

// Rounds to whole seconds: 2.6 seeks to 3 s, 2.4 to 2 s.
void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(VideoTime(std::llround(double(seconds))) * 1000000000ll);
}

void VideoPlayer::seekToTimestamp(VideoTime time)
{
    if (m_HasPlayer)
    {
        m_BaseTime = time;
        m_BaseClock = GetVideoHost().GetClockNanoseconds();
        // Clearing the flag lets the sound and the end detection work again after a finished
        // movie.
        m_EndReached = false;
        followAudio();
    }
    m_CurFrameTimestamp = m_LastFrameTimestamp = time;
    // The reader goes to the time as well, so frames after a seek back are those of the new time
    // (a reader left where it was would show a later frame until the time caught up).
    if (m_ReaderStatus != 0 && m_Reader.Seek(double(time) * 1e-9))
    {
        // A reader that had run out released its textures: it gets them again.
        if (m_ReaderStatus == 2)
            VideoSamplingPrepare(&m_VideoSampling);
        m_ReaderStatus = 1;
        m_HasSample = false;
    }
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    // Kept apart from m_Audio so that prepareAsset can apply it to the next movie's sound.
    m_Volume = volume;
    m_Audio.SetVolume(volume);
    return true;
}

float VideoPlayer::durationSeconds() const
{
    return m_Duration > 0 ? float(double(m_Duration) * 1e-9) : 0.0f;
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return play(view);
}

bool VideoPlayer::playToTexture()
{
    return play(nullptr);
}

bool VideoPlayer::play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view)
        view->player = this;
    else
        prepareReader();
    // A newly opened reader starts at the first frame, so both stamps go back to zero and
    // curFrameTexture reads forward from there.
    m_LastFrameTimestamp = m_CurFrameTimestamp = 0;
    setRate(1);
    return true;
}

void VideoPlayer::prepareReader()
{
    if (!m_PlayerReady)
        return;
    cleanupAssetReader();
    if (!IsFileMovieURL(m_ItemURL))
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    if (!m_Reader.Open(m_ItemURL, &error))
    {
        reportError("The operation could not be completed", error, "prepareReader");
        return;
    }
    // Status 0 means no reader, 1 reading, 2 run out of frames.
    m_ReaderStatus = 1;
    cleanupCVTextureCache();
    VideoSamplingPrepare(&m_VideoSampling);
}

unsigned VideoPlayer::curFrameTexture()
{
    if (m_ReaderStatus == 0)
        return 0;
    const unsigned result = VideoSamplingCurrentTexture(&m_VideoSampling);
    const VideoTime now = currentTime();
    // A route change (headphones out) pauses the platform's player: it plays on, once.
    if (m_RouteChanged)
    {
        m_RouteChanged = false;
        if (m_HasPlayer && m_Rate == 0)
            setRate(1);
    }
    if (now != m_CurTime && m_ReaderStatus == 1)
    {
        m_CurTime = now;
        // Reads until a frame lies past the current time. With frames every 0.04 s and the clock
        // at 0.10 s, those up to 0.08 are passed over and the one at 0.12 is uploaded; at 0.11 s
        // nothing is read and the same texture is returned.
        while (m_ReaderStatus == 1 && m_CurFrameTimestamp <= m_CurTime)
        {
            m_HasSample = m_Reader.ReadFrame(m_Sample);
            if (!m_HasSample)
            {
                m_ReaderStatus = 2;
                cleanupCVTextureCache();
                // The textures have just been deleted, so the name held in result must not be
                // returned.
                return 0;
            }
            m_CurFrameTimestamp = VideoTimeFromSeconds(m_Sample.time);
        }
        if (m_LastFrameTimestamp < m_CurFrameTimestamp)
        {
            m_LastFrameTimestamp = m_CurFrameTimestamp;
            return VideoSamplingUploadFrame(&m_VideoSampling, m_Sample, int(m_VideoSize.width), int(m_VideoSize.height));
        }
    }
    return result;
}

void VideoPlayer::ServicePlayback(uint64_t now)
{
    (void)now;
    if (m_HasPlayer && m_Rate != 0 && !m_EndReached)
        followAudio();
    if (!m_HasPlayer || m_Rate == 0 || m_EndReached || m_Duration <= 0 || currentTime() < m_Duration)
        return;
    // The item ends: the platform's player stops at its end.
    m_EndReached = true;
    setRate(0);
    // Comes last because the delegate may destroy this player, and because a rewind and resume
    // made there would be undone if the flag and rate were set afterwards.
    playerItemDidReachEnd();
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (delegate)
        delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::cleanupCVTextureCache()
{
    m_HasSample = false;
    VideoSamplingRelease(&m_VideoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    m_Reader.Close();
    m_ReaderStatus = 0;
}

void VideoPlayer::cleanupPlayer()
{
    if (m_HasPlayer)
    {
        // The observer's callback holds this player's address, so it has to be removed before the
        // player goes away; the destructor gets here through unloadPlayer.
        NotificationCenter::Default().RemoveObserver(this);
        m_HasPlayer = false;
        m_Rate = 0;
        m_PlayerItem = 0;
    }
    m_Audio.Close();
    m_HasItem = false;
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    ++m_LoadSerial; // a load still in progress is dropped
    m_VideoSize = VideoSize();
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_BaseTime = 0;
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    m_RouteChanged = false;
}

// Walks a copy, as a player destroyed by a delegate erases itself from the real list. Players
// created meanwhile wait for the next call.
void ServiceVideoPlayers(uint64_t now)
{
    // A delegate may unload or destroy players meanwhile.
    const std::vector<VideoPlayer*> players = LiveVideoPlayers();
    for (VideoPlayer* player : players)
        if (IsLiveVideoPlayer(player))
            player->ServicePlayback(now);
}
