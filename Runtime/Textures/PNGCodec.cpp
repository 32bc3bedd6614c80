/*
 * Turns pixel images into PNG bytes or files and PNG bytes into textures, through libpng with
 * memory buffers in place of files. Encoding and loading each create the library's structs, hand
 * the work to a helper that holds the setjmp point, and destroy the structs on success and failure
 * alike. What a helper allocates hangs on objects its caller owns, because a library error jumps
 * out past ordinary clean-up. Both directions treat an image's last row as the top of the picture.
 */
#include "Textures/ImageCodecs.h"

#include "Textures/Texture2D.h"

#include "Foundation/Files/File.h"
#include "Foundation/Memory/Allocation.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"

#include <png.h>

#include <cstring>

namespace
{
// A cursor over the caller's bytes, which are not copied and must stay valid until decoding ends.
struct PNGMemoryReader
{
    const uint8_t* pointer;
    size_t remaining;
};

// A read past the end raises the library's error: decoding stale bytes would hide the damage.
void PNGReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    PNGMemoryReader* reader = static_cast<PNGMemoryReader*>(png_get_io_ptr(png));
    if (length > reader->remaining)
        png_error(png, "Read past the end of the PNG data");
    std::memcpy(out, reader->pointer, length);
    reader->pointer += length;
    reader->remaining -= length;
}

void PNGAppendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    std::vector<uint8_t>* output = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    output->insert(output->end(), data, data + length);
}

void PNGFlush(png_structp) {}

void PNGIgnoreWarning(png_structp, png_const_charp) {}

// The format a source is written from: RGB for the 24-bit and 16-bit colour formats (BGR24 is
// swapped into red-first order on the way), RGBA for everything else.
int PNGSourceFormat(int format)
{
    return format == kTexFormatRGB24 || format == kTexFormatRGB565 || format == kTexFormatBGR24 ? int(kTexFormatRGB24)
                                                                                                : int(kTexFormatRGBA32);
}

bool EncodeRows(png_structp png, png_infop info, const ImageBuffer& source, std::vector<uint8_t>& output, Image& temporary)
{
    // Library errors land here, so this must come before the first call that can raise one, and in
    // a function still running when it happens. The Image is the caller's so that a jump cannot
    // skip its destructor.
    if (setjmp(png_jmpbuf(png)))
        return false;
    output.reserve(output.size() + 4096);
    png_set_write_fn(png, &output, PNGAppendToBuffer, PNGFlush);
    png_set_compression_level(png, 1);
    temporary.SetDimensions(source.GetWidth(), source.GetHeight(), PNGSourceFormat(source.GetFormat()));
    if (temporary.IsEmpty())
        png_error(png, "Out of memory for the PNG image");
    ImageBuffer::BlitImage(temporary, source, kBlitCopy);
    const int colorType = temporary.GetFormat() == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, png_uint_32(source.GetWidth()), png_uint_32(source.GetHeight()), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG wants the top row first: with height 4, rows 3, 2, 1 and 0 are written in that order.
    for (int row = temporary.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, temporary.GetRowPtr(row));
    png_write_end(png, info);
    return true;
}

// The rows of the decoded image, from the destination's last row to its first; false (after the
// library's error) when the table cannot be made.
struct RowTable
{
    ~RowTable() { delete[] rows; }
    png_bytep* rows = nullptr;
};

bool DecodeInto(png_structp png, png_infop info, PNGMemoryReader& reader, Texture2D& texture, bool compressed,
                DecodedImageBuffer& temporary, int maxSide, RowTable& table)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader, PNGReadFromMemory);
    // Oversized headers fail in png_read_info, before anything of the image's size exists.
    const png_uint_32 limit = png_uint_32(maxSide > 0 ? maxSide : 1);
    // A maxSide of zero or less becomes 1, so then only a 1 by 1 image gets through.
    png_set_user_limits(png, limit, limit);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    // From here to png_read_update_info, the requests bring the PNG kinds to four 8-bit channels:
    // 16-bit samples are cut to 8, palettes and small greys expanded, tRNS turned into alpha, and
    // grey spread over red, green and blue.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth <= 7)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // ARGB32 wants alpha first, so alpha is swapped to the front and the filler goes before the
    // colour; the buffer for compression stays RGBA. An opaque pixel 10, 20, 30 becomes 255, 10,
    // 20, 30 in the first case and 10, 20, 30, 255 in the second.
    if (!compressed)
        png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, compressed ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    // Gives 7 for an interlaced image and 1 otherwise. It must be asked before
    // png_read_update_info, which fixes the row layout from the requests above.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int format = compressed ? int(kTexFormatDXT5) : int(kTexFormatARGB32);
    if (texture.GetDataWidth() != int(width) || texture.GetDataHeight() != int(height) || texture.GetTextureFormat() != format ||
        texture.GetRawImageData() == nullptr)
    {
        if (!texture.InitTexture(int(width), int(height), format, texture.HasMipMap() ? Texture2D::kMipmapMask : 0, 1))
            png_error(png, "The texture cannot take the PNG's size");
    }
    ImageBuffer destination;
    if (compressed)
    {
        // There is room for the full mip chain when the texture has mips, though only the top
        // level, at the start of the buffer, is decoded here.
        const int64_t chain = texture.HasMipMap() ? CalculateFullMipChainSize(int(width), int(height), kTexFormatRGBA32)
                                                  : CalculateImageSize(int(width), int(height), kTexFormatRGBA32);
        if (chain <= 0)
            png_error(png, "The PNG is too large");
        temporary.size = size_t(chain);
        temporary.pixels = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, temporary.size, 16));
        if (temporary.pixels == nullptr)
            png_error(png, "Out of memory for the PNG image");
        destination = ImageBuffer(int(width), int(height), int(width) * 4, kTexFormatRGBA32, temporary.pixels);
    }
    else if (!texture.GetImageReference(destination, 0, 0))
        return false;
    // The library's first row maps to the destination's last: with height 4, rows[0] points at row
    // 3.
    table.rows = new png_bytep[height];
    for (png_uint_32 i = 0; i < height; ++i)
        table.rows[i] = destination.GetRowPtr(int(height - 1 - i));
    // Later passes fill in pixels of the same rows, so each pass gets the whole table again.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, table.rows, nullptr, height);
    // An error in what follows the pixels still fails the load, even though the texture or buffer
    // has been written by then.
    png_read_end(png, nullptr);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageBuffer& source, std::vector<uint8_t>& output)
{
    if (source.IsEmpty())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr)
    {
        Image temporary;
        ok = EncodeRows(png, info, source, output, temporary);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok && !output.empty();
}

bool WriteImageToPNGFile(const ImageBuffer& source, const std::string& path)
{
    std::vector<uint8_t> bytes;
    return EncodeImageToPNG(source, bytes) && WriteWholeFile(bytes.data(), bytes.size(), path);
}

bool LoadPNGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressed, DecodedImageBuffer& temporary,
                        int maxSide)
{
    if (data == nullptr || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PNGIgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr)
    {
        // Starts at the first byte again, since png_read_info reads the signature itself.
        PNGMemoryReader reader = {static_cast<const uint8_t*>(data), size};
        RowTable table;
        ok = DecodeInto(png, info, reader, texture, compressed, temporary, maxSide, table);
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    return ok;
}
