#pragma once

#include <cstdint>

class ImageBuffer;

// Fills levels 1 .. n - 1 of a mip chain in place from level 0 (n = CalculateMipMapCount), each level
// right after the previous one. 2D (depth < 2): every level is the bilinear half-size blit of the one
// above. 3D: each destination slice is the byte-wise mean of the half-size blits of source slices
// 2k and 2k + 1 (an odd last slice is left out; a level one slice deep halves as a 2D image).
// Formats without pixel layouts (compressed) are left alone.
void BuildMipMaps(uint8_t* pixels, int width, int height, int depth, int format);

// Extends the valid top-left validWidth x validHeight area over the whole image: each valid row
// repeats its last valid pixel to the right, each row below repeats the last valid row. Answers the
// number of rows of the image (0 when nothing could be done).
int PadImageByEdgeRepeat(const ImageBuffer& destination, int validWidth, int validHeight);

// Copies the 4x4 blocks of a width x height image to the start of the matching block rows of a
// larger destination grid; with zeroFill the rest of each such row and every block row below the
// source are zeroed. Block bytes are 8 for DXT1, ETC1_RGB4, ATC_RGB4, EAC_R, EAC_R_SIGNED, ETC2_RGB
// and ETC2_RGBA1, 16 otherwise. Source rows wider than the destination's are cut to fit.
void CopyBlocksIntoLargerGrid(int format, const uint8_t* source, int width, int height, uint8_t* destination,
                              int destinationWidth, int destinationHeight, bool zeroFill);

// Each DXT1 block becomes a DXT5 block at the same grid position: 8 bytes 0xFF (opaque alpha), then
// the DXT1 block unchanged.
void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth);
