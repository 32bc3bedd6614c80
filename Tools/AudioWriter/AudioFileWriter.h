#pragma once

// Sound files written by our own code for the data builder and the audio tests: PCM WAV by our
// own writer, Ogg Vorbis with the system's Vorbis encoder, MPEG audio (layer II) with the
// system's MPEG encoder.
#include <cstdint>
#include <vector>

// frames x channels interleaved values in [-1, 1].
std::vector<float> MakeTone(int frames, int channels, int rate, double hertz, float amplitude);
// bits 8, 16, 24 or 32 (integer PCM) or 0 (32-bit float).
std::vector<uint8_t> WriteWavBytes(const std::vector<float>& samples, int channels, int rate, int bits);
std::vector<uint8_t> WriteOggBytes(const std::vector<float>& samples, int channels, int rate);
// Empty when the encoder is missing.
std::vector<uint8_t> WriteMpegBytes(const std::vector<float>& samples, int channels, int rate);
