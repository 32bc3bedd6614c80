#pragma once

// PNG and JPEG encoding of images and decoding of image bytes into 2D textures, over libpng and
// the JPEG library. Both directions run synchronously on the calling thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageBuffer;
class Texture2D;

// Appends one PNG stream of the image (8-bit RGB for RGB24, RGB565 and BGR24, RGBA for every
// other uncompressed format; compression level 1; the image's last row first, as PNG stores its
// top row first) to output. True when output is not empty afterwards; a library error answers
// false, output keeping what was appended before it.
bool EncodeImageToPNG(const ImageBuffer& source, std::vector<uint8_t>& output);
// Encodes the image and writes the whole PNG to the path (created or replaced).
bool WriteImageToPNGFile(const ImageBuffer& source, const std::string& path);

// Appends one baseline JPEG stream of the image at quality 50 (alpha dropped) to output; false
// when the library fails.
bool EncodeImageToJPEG(const ImageBuffer& source, std::vector<uint8_t>& output);

// What the decoders hand back when they are asked for a compressed texture on a device that
// compresses at run time: the decoded pixels as RGBA32 for the whole mip chain, owned by the
// caller (free with FreeDecodedImageBuffer).
struct DecodedImageBuffer
{
    uint8_t* pixels = nullptr;
    size_t size = 0;
};
void FreeDecodedImageBuffer(DecodedImageBuffer& buffer);

// Decode image bytes into the texture: it takes the image's size and ARGB32 (PNG) or RGB24
// (JPEG), keeping its mip-map setting, and its level 0 holds the image with the file's top row
// last (textures keep their bottom row first). Sides above maxSide are refused from the header,
// before anything is allocated. False for bytes of another kind, library errors (the texture may
// then already hold the new shape with some rows written) and images the decoder does not take.
bool LoadPNGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressed, DecodedImageBuffer& temporary,
                        int maxSide);
bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressed, DecodedImageBuffer& temporary,
                         int maxSide);

// The largest side accepted from bytes that came over the network (4096 unless set); bytes from
// scripts and files take the texture limit of 10000.
int GetDownloadedImageSideLimit();
void SetDownloadedImageSideLimit(int side);
