#pragma once

#include <cstddef>
#include <cstdint>

// Software decoders of 4x4-block texture formats into RGBA32 pixels.

// One 64-bit ETC2 colour block (the block's two 32-bit words as stored, each read big-endian)
// into 16 RGB triples in row-major order and, when alphaOut is given, 16 alpha bytes. With
// punchThrough the differential bit is the opaque bit (ETC2_RGBA1).
void DecodeETC2Block(uint32_t highWord, uint32_t lowWord, uint8_t* rgbOut, uint8_t* alphaOut, bool punchThrough);

// Whole-image decoders into a destination of destWidth x destHeight RGBA32 pixels (rows of
// destWidth * 4 bytes). Each 4x4 block lands at its place, clipped to the destination; nothing else
// is touched. sourceLength is the source's byte count: below CalculateImageSize nothing is decoded
// (false); bytes missing from the last whole block read as zeros.
bool DecompressETC2_RGB(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                        int destWidth, int destHeight);
bool DecompressETC2_RGBA1(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                          int destWidth, int destHeight);
bool DecompressETC2_RGBA8(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                          int destWidth, int destHeight);
// S3TC: DXT1 as opaque RGB (its three-colour blocks give black for index 3), DXT3 with explicit
// and DXT5 with interpolated alpha.
bool DecompressDXT1(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                    int destWidth, int destHeight);
bool DecompressDXT3(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                    int destWidth, int destHeight);
bool DecompressDXT5(uint8_t* destination, const uint8_t* source, size_t sourceLength, int width, int height,
                    int destWidth, int destHeight);

// The same by format code for every code with a decoder here (DXT1, DXT3, DXT5, ETC1_RGB4 through
// the ETC2 colour decoder, ETC2_RGB, ETC2_RGBA1, ETC2_RGBA8); false for other codes, with the
// destination untouched.
bool DecompressBlockImage(int format, uint8_t* destination, const uint8_t* source, size_t sourceLength, int width,
                          int height, int destWidth, int destHeight);
// One block of such a code into 16 RGBA32 pixels, row-major.
bool DecodeBlockRGBA(int format, const uint8_t* block, uint8_t* rgba);
