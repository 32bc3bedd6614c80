#pragma once
// Movies the tests and benchmarks write with the video libraries' own encoders: one solid colour
// per second (or per frame), so a frame read back shows where in the movie it came from; and
// optionally an audio track of one tone loudness per second, so the sound heard shows it too.
#include <cstdint>
#include <string>
#include <vector>

struct TestMovieColour
{
    uint8_t r, g, b;
};

struct TestMovieSpec
{
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    // One colour per second of the movie, in order.
    std::vector<TestMovieColour> seconds;
    // "mpeg4" (compressed, planar colour) or "rawvideo" (BGRA as it is); the container follows
    // the file's extension.
    std::string codec = "mpeg4";
    // With levels, an audio track: a sine of toneHz at each second's peak level (0..1), the same
    // in every channel. "aac" or "pcm_s16le" (which the container must take).
    std::vector<float> audioLevels;
    int audioRate = 44100;
    int audioChannels = 2;
    double toneHz = 500;
    std::string audioCodec = "aac";
};

// False, with the reason printed, when the movie could not be written.
bool WriteTestMovie(const std::string& path, const TestMovieSpec& spec);

// The colours tests use: second i of a movie has colour i.
extern const std::vector<TestMovieColour> kTestMovieColours;
