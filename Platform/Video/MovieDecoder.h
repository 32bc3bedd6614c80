#pragma once
// Reading movies: the first video stream of a file or a network address, decoded frame by frame
// into 32-bit BGRA pixels with their presentation times. Audio and other streams are skipped.
// Opening and reading give up after a few seconds without progress, so an address that does not
// answer ends like a broken file. One decoder is used by one thread at a time.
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

// Whether the address names a file: a plain path or a "file://" address; and that file's path.
bool IsFileMovieURL(const std::string& url);
std::string MovieURLFilePath(const std::string& url);
