#pragma once

#include <cstdint>

// Decodes one image of a compressed texture format the GPU cannot sample into 8-bit RGBA
// pixels (bytes R, G, B, A): the four PVRTC formats (30-33), ETC1 (34, through the ETC2 colour
// decoder) and the three ETC2 formats (45-47). The source holds CalculateImageSize bytes of the
// format. Destination rows are dstRowLength pixels apart; width pixels of each of height rows
// are written (the block decoders also clip to dstRows rows). True for those codes (also for a
// zero size, which writes nothing); false for any other code, with the destination untouched.
bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int dstRowLength,
                                   int dstRows, uint8_t* destination);
