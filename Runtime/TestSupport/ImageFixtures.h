#pragma once

// Encoded images made at test time straight through libpng and the JPEG library (not through
// the engine's codecs), and independent decodes of encoded bytes: the fixtures of the codec
// tests and the starting corpus of the image-loading fuzzer.

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> ByteArray;

// A PNG to write: samples are given top row first, as the file stores them, packed as libpng
// takes them for the colour type and bit depth (sub-byte samples packed high bit first).
struct PNGFixture
{
    int width = 1, height = 1;
    int colorType = 2;   // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0;    // a gAMA chunk when positive
    std::vector<uint8_t> palette;   // RGB triples for colour type 3
    std::vector<uint8_t> transparency;   // tRNS alpha entries for colour type 3
    std::vector<uint8_t> rows;      // height rows of packed samples
};
ByteArray MakePNG(const PNGFixture& fixture);

// A JPEG of width x height from samples top row first: 1 component (grey), 3 (RGB) or 4 (CMYK).
ByteArray MakeJPEG(int width, int height, int components, const std::vector<uint8_t>& samples, int quality = 90,
                   bool progressive = false);

// A decoded image: RGBA rows top row first (grey expanded), and what the header said.
struct DecodedImage
{
    bool ok = false;
    int width = 0, height = 0;
    int colorType = -1;   // PNG colour type, or JPEG component count
    std::vector<uint8_t> rgba;
};
DecodedImage DecodePNG(const ByteArray& bytes);
DecodedImage DecodeJPEG(const ByteArray& bytes);

// width x height RGB samples of a smooth colour ramp with a little noise (deterministic).
std::vector<uint8_t> MakeRGBRamp(int width, int height, uint32_t seed = 1);

// Writes the fuzzer's starting corpus (one file per kind of image) into the folder.
bool WriteImageCorpus(const std::string& folder);
