#pragma once
// Reading movies: the first video stream of a file or a network address, decoded frame by frame
// into 32-bit BGRA pixels with their presentation times; and, by a decoder of its own, the movie's
// audio track as interleaved float samples. Opening and reading give up after a few seconds
// without progress, so an address that does not answer ends like a broken file. One decoder is
// used by one thread at a time.
#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <string>

struct MovieFrame
{
    dynamic_array<uint8_t> pixels{kMemTexture}; // rows top first, width * 4 bytes each, B G R A
    int width = 0;
    int height = 0;
    double time = 0; // presentation time in seconds from the start of the movie
};

// Movies with a side above this are refused (no texture of the platform would hold a frame).
const int kMaxMovieSide = 8192;

class MovieDecoder
{
public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // A path or an address ("file://" addresses are opened as their path). False, with the
    // reason in error, when it cannot be opened, has no video stream, or its frames are of a size
    // that cannot be shown.
    bool Open(const std::string& location, std::string* error);
    // Why the last Open failed: the movie could not be read at all, or it was read but holds
    // nothing that can be shown.
    enum OpenFailure
    {
        kOpenedFine,
        kUnreadable,
        kNotPlayable
    };
    OpenFailure GetOpenFailure() const;
    void Close();
    bool IsOpen() const;

    int GetWidth() const;
    int GetHeight() const;
    // Seconds; 0 when the movie does not say.
    double GetDuration() const;
    // Seconds between frames by the stream's frame rate; 0 when unknown.
    double GetFrameInterval() const;

    // The next frame; false at the end of the stream, or when the rest cannot be read (a
    // truncated or damaged file ends there).
    bool ReadFrame(MovieFrame& frame);
    // Repositions the stream: the next frame read is the first at or after the time.
    bool Seek(double seconds);

private:
    struct Impl;
    Impl* m_Impl;
};

// The best audio stream of a movie, decoded into interleaved 32-bit float samples at the stream's
// own rate, mono or stereo (more channels are mixed down to two). Sample 0 is the movie's time 0
// (the start of its video stream): audio that starts later is preceded by silence.
class MovieAudioDecoder
{
public:
    MovieAudioDecoder();
    ~MovieAudioDecoder();
    MovieAudioDecoder(const MovieAudioDecoder&) = delete;
    MovieAudioDecoder& operator=(const MovieAudioDecoder&) = delete;

    // False, with the reason, when the movie cannot be opened or has no audio it can decode.
    bool Open(const std::string& location, std::string* error);
    void Close();
    bool IsOpen() const;
    int GetChannels() const;
    int GetSampleRate() const;
    // Sample frames in the track; 0 when the movie does not say.
    int64_t GetLengthFrames() const;
    // Up to frames sample frames into destination (frames * channels floats); fewer only at the
    // end of the track (or of what could be read of it).
    int64_t Read(float* destination, int64_t frames);
    // The next sample read is the one at the frame.
    bool SeekFrame(int64_t frame);

private:
    struct Impl;
    Impl* m_Impl;
};

// Whether the address names a file: a plain path or a "file://" address; and that file's path.
bool IsFileMovieURL(const std::string& url);
std::string MovieURLFilePath(const std::string& url);
