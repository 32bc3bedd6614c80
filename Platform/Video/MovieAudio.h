#pragma once
// The audio tracks of movies, played through the engine's audio kit: each playing movie gets a
// stream of its own, decoded on the kit's stream thread, whose channel follows the movie's clock
// (it starts, pauses and jumps with the movie). Without an audio kit (none given, or the player's
// audio is off) movies play silent. Main thread only.
#include <cstdint>
#include <string>

namespace AudioKit
{
class System;
}

// The audio kit movies play on, asked each time a movie needs it: the app shell answers the
// engine's (null while there is none).
typedef AudioKit::System* (*MovieAudioSystemSource)();
void SetMovieAudioSystemSource(MovieAudioSystemSource source);

// How far the channel may drift from the movie's time before it is put back to it.
const double kMovieAudioSlack = 0.2;

class MovieAudioTrack
{
public:
    MovieAudioTrack();
    ~MovieAudioTrack();
    MovieAudioTrack(const MovieAudioTrack&) = delete;
    MovieAudioTrack& operator=(const MovieAudioTrack&) = delete;

    // The movie's audio; false (the movie then plays silent) when it has none that can be
    // decoded, or there is no audio kit.
    bool Open(const std::string& location);
    // Ends the channel and frees the track.
    void Close();
    bool HasAudio() const;
    // The channel in step with the movie: playing from the movie's time when it plays, paused when
    // it does not. A channel further than the slack from that time is moved to it.
    void Follow(double movieSeconds, bool playing);
    void SetVolume(float volume);
    // Seconds into the track the channel has reached, and whether it is playing (false without a
    // channel).
    bool GetChannelState(double* seconds, bool* playing) const;

    struct Impl; // the decoder and the kit's objects (UpdateMovieAudio walks the open tracks)

private:
    Impl* m_Impl;
};

// While movies have channels, the kit renders up to the clock (headless the mixer renders only
// when asked, and a full-screen movie pauses the game that would ask). The movie services call it
// once per refresh.
void UpdateMovieAudio();
