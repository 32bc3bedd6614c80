#include "Video/MovieAudio.h"

#include "Video/MovieDecoder.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
MovieAudioSystemSource gMovieAudioSource = nullptr;

AudioKit::System* CurrentMovieAudioSystem()
{
    return gMovieAudioSource ? gMovieAudioSource() : nullptr;
}
} // namespace

void SetMovieAudioSystemSource(MovieAudioSystemSource source)
{
    gMovieAudioSource = source;
}

struct MovieAudioTrack::Impl
{
    MovieAudioDecoder decoder; // read on the kit's stream thread once the sound is made
    std::string location;
    AudioKit::System* system = nullptr;
    AudioKit::Sound* sound = nullptr;
    AudioKit::Channel* channel = nullptr;
    float volume = 1;
    bool fresh = true; // the stream still begins at frame 0

    // The kit's stream thread: the next samples of the track, silence past its end.
    static AudioKit::Result ReadPCM(AudioKit::Sound* sound, void* data, unsigned int length)
    {
        void* user = nullptr;
        sound->getUserData(&user);
        Impl& self = *static_cast<Impl*>(user);
        const int channels = self.decoder.GetChannels();
        float* samples = static_cast<float*>(data);
        const int64_t frames = int64_t(length / sizeof(float)) / channels;
        const int64_t got = self.decoder.Read(samples, frames);
        std::fill(samples + got * channels, samples + frames * channels, 0.0f);
        return AudioKit::kOK;
    }
    static AudioKit::Result SetPCMPosition(AudioKit::Sound* sound, int, unsigned int position, AudioKit::TimeUnit unit)
    {
        void* user = nullptr;
        sound->getUserData(&user);
        if (unit == AudioKit::kTimeUnitPCM)
            static_cast<Impl*>(user)->decoder.SeekFrame(int64_t(position));
        return AudioKit::kOK;
    }

    bool MakeSound(AudioKit::System& kit)
    {
        AudioKit::CreateSoundExInfo info;
        info.numChannels = decoder.GetChannels();
        info.defaultFrequency = decoder.GetSampleRate();
        info.format = AudioKit::kFormatPCMFloat;
        const int64_t bytes = decoder.GetLengthFrames() * info.numChannels * int64_t(sizeof(float));
        info.length = bytes > 0 && bytes <= int64_t(UINT32_MAX) ? unsigned(bytes) : 0; // 0: ends with the movie
        info.pcmReadCallback = &Impl::ReadPCM;
        info.pcmSetPosCallback = &Impl::SetPCMPosition;
        info.userData = this;
        const AudioKit::Result result =
            kit.createStream(nullptr, AudioKit::kOpenUser | AudioKit::kCreateStream | AudioKit::k2D | AudioKit::kLoopOff, &info, &sound);
        if (result != AudioKit::kOK)
        {
            ErrorStringMsg("The movie %s plays without sound: %s", location.c_str(), AudioKit::GetErrorText(result));
            sound = nullptr;
            return false;
        }
        system = &kit;
        fresh = true;
        return true;
    }

    // The kit's objects are let go: released when the kit is still the one they came from,
    // forgotten when it went (it freed them).
    void DropSound()
    {
        if (sound && system && system == CurrentMovieAudioSystem())
            sound->release(); // ends its channel, and the stream thread reads no more of it
        sound = nullptr;
        channel = nullptr;
        system = nullptr;
    }

    bool ChannelAlive()
    {
        bool paused = false;
        if (channel && channel->getPaused(&paused) != AudioKit::kOK)
            channel = nullptr; // ended, or taken by a more important sound
        return channel != nullptr;
    }

    void Follow(double seconds, bool playing)
    {
        AudioKit::System* kit = CurrentMovieAudioSystem();
        if (system && kit != system)
            DropSound();
        if (!decoder.IsOpen() || !kit)
            return;
        if (!ChannelAlive() && !playing)
            return;
        if (!playing)
        {
            channel->setPaused(true);
            return;
        }
        const int rate = decoder.GetSampleRate();
        const int64_t frame = std::max<int64_t>(0, std::llround(seconds * rate));
        const int64_t length = decoder.GetLengthFrames();
        if (length > 0 && frame >= length)
        {
            if (channel)
                channel->setPaused(true); // past the end of the track: the movie goes on silent
            return;
        }
        if (!sound && !MakeSound(*kit))
            return;
        if (!channel)
        {
            // The mix up to now first, so that the channel starts at this moment of the clock.
            kit->update();
            if (kit->playSound(AudioKit::kChannelFree, sound, true, &channel) != AudioKit::kOK)
            {
                channel = nullptr;
                return;
            }
            channel->setVolume(volume);
            if (!fresh || frame != 0)
                channel->setPosition(unsigned(frame), AudioKit::kTimeUnitPCM);
            fresh = false;
            channel->setPaused(false);
            return;
        }
        unsigned int position = 0;
        if (channel->getPosition(&position, AudioKit::kTimeUnitPCM) == AudioKit::kOK &&
            std::fabs(double(position) / rate - seconds) > kMovieAudioSlack)
            channel->setPosition(unsigned(frame), AudioKit::kTimeUnitPCM);
        channel->setPaused(false);
    }
};

namespace
{
std::vector<MovieAudioTrack::Impl*>& OpenMovieAudioTracks()
{
    static std::vector<MovieAudioTrack::Impl*> tracks;
    return tracks;
}
} // namespace

MovieAudioTrack::MovieAudioTrack() : m_Impl(ORBEL_NEW(Impl, kMemDefault)())
{
    OpenMovieAudioTracks().push_back(m_Impl);
}

MovieAudioTrack::~MovieAudioTrack()
{
    Close();
    std::vector<Impl*>& tracks = OpenMovieAudioTracks();
    tracks.erase(std::remove(tracks.begin(), tracks.end(), m_Impl), tracks.end());
    ORBEL_DELETE(m_Impl, kMemDefault);
}

bool MovieAudioTrack::Open(const std::string& location)
{
    Close();
    if (!CurrentMovieAudioSystem())
        return false;
    std::string error;
    if (!m_Impl->decoder.Open(location, &error))
        return false; // a movie without (decodable) audio plays silent, as it would on the device
    m_Impl->location = location;
    return true;
}

void MovieAudioTrack::Close()
{
    // The sound first: the stream thread stops reading the decoder before it closes.
    m_Impl->DropSound();
    m_Impl->decoder.Close();
    m_Impl->fresh = true;
}

bool MovieAudioTrack::HasAudio() const
{
    return m_Impl->decoder.IsOpen();
}

void MovieAudioTrack::Follow(double movieSeconds, bool playing)
{
    m_Impl->Follow(movieSeconds, playing);
}

void MovieAudioTrack::SetVolume(float volume)
{
    m_Impl->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (m_Impl->ChannelAlive())
        m_Impl->channel->setVolume(m_Impl->volume);
}

bool MovieAudioTrack::GetChannelState(double* seconds, bool* playing) const
{
    if (!m_Impl->ChannelAlive() || m_Impl->system != CurrentMovieAudioSystem())
        return false;
    unsigned int position = 0;
    bool paused = true;
    m_Impl->channel->getPosition(&position, AudioKit::kTimeUnitPCM);
    m_Impl->channel->getPaused(&paused);
    if (seconds)
        *seconds = double(position) / m_Impl->decoder.GetSampleRate();
    if (playing)
        *playing = !paused;
    return true;
}

void UpdateMovieAudio()
{
    AudioKit::System* kit = CurrentMovieAudioSystem();
    if (!kit)
        return;
    for (MovieAudioTrack::Impl* track : OpenMovieAudioTracks())
        if (track->system == kit && track->ChannelAlive())
        {
            kit->update();
            return;
        }
}
