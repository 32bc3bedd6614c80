/*
 * Encodes and decodes PNG and JPEG images in memory with libpng and libjpeg, and writes a small
 * set of sample files. Both libraries report fatal errors by a long jump back into the calling
 * function, which frees the codec and returns an empty array or a default DecodedImage. The
 * decoders bring their input to 8-bit RGBA rows from the top, so results of both formats can be
 * compared alike. WriteImageCorpus feeds the encoders with fixed fixtures and MakeRGBRamp's
 * repeatable samples.
 */
#include "TestSupport/ImageFixtures.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <fstream>

#include <jpeglib.h>

namespace
{
void AppendPNG(png_structp png, png_bytep data, png_size_t length)
{
    ByteArray* out = static_cast<ByteArray*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

// The read position in a byte array that the caller keeps alive; ReadPNG moves it forward as
// libpng asks for data.
struct PNGInput
{
    const ByteArray* bytes;
    size_t position;
};
void ReadPNG(png_structp png, png_bytep out, png_size_t length)
{
    PNGInput* input = static_cast<PNGInput*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in DecodePNG, so input cut short ends
    // there instead of being read past its end.
    if (input->position + length > input->bytes->size())
        png_error(png, "short");
    std::memcpy(out, input->bytes->data() + input->position, length);
    input->position += length;
}
void QuietPNG(png_structp, png_const_charp) {}

// pub must stay the first member, because libjpeg hands back a pointer to it and JPEGFail casts
// that to the whole struct.
struct JPEGErrors
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};
// libjpeg's own error_exit ends the process; jumping out instead turns a bad image into a failed
// result.
void JPEGFail(j_common_ptr info) { longjmp(reinterpret_cast<JPEGErrors*>(info->err)->jump, 1); }
void JPEGQuiet(j_common_ptr, int) {}

// Bytes in one packed row, rounded up to a whole byte. Four palette pixels of 2 bits give (4 * 1 *
// 2 + 7) / 8 = 1; two grey-alpha pixels of 16 bits give (2 * 2 * 16 + 7) / 8 = 8.
int RowBytes(const PNGFixture& f)
{
    const int channels = f.colorType == 2 ? 3 : f.colorType == 4 ? 2 : f.colorType == 6 ? 4 : 1;
    return (f.width * channels * f.bitDepth + 7) / 8;
}
} // namespace

ByteArray MakePNG(const PNGFixture& f)
{
    ByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendPNG, NoFlush);
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triples only: 12 bytes make 4 entries, and 7 bytes make 2 with the last byte
    // ignored.
    for (size_t i = 0; i + 2 < f.palette.size(); i += 3)
        palette.push_back({f.palette[i], f.palette[i + 1], f.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!f.transparency.empty())
        png_set_tRNS(png, info, f.transparency.data(), int(f.transparency.size()), nullptr);
    if (f.gamma > 0)
        png_set_gAMA(png, info, f.gamma);
    png_write_info(png, info);
    // PNG stores the high byte first, so the fixture bytes 0x34, 0x12 stand for 0x1234 and are
    // written as 0x12, 0x34.
    if (f.bitDepth == 16)
        png_set_swap(png);   // the fixture's 16-bit samples are little-endian words
    std::vector<png_bytep> rows(size_t(f.height));
    // f.rows must hold height times RowBytes bytes, the rows following each other without padding.
    // The cast is needed only for libpng's pointer type.
    for (int y = 0; y < f.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(f.rows.data() + size_t(y) * size_t(RowBytes(f)));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

ByteArray MakeJPEG(int width, int height, int components, const std::vector<uint8_t>& samples, int quality, bool progressive)
{
    jpeg_compress_struct info = {};
    JPEGErrors errors;
    // The error handler must be in place before jpeg_create_compress, which can itself report an
    // error.
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JPEGFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // Given a null buffer, libjpeg allocates one and grows it as needed. The pointer and size are
    // final only after jpeg_finish_compress, and the memory is then the caller's to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Must follow the input colour space, from which it picks the file's own, and come before the
    // quality and progression calls, whose settings it would overwrite.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(y) * size_t(width) * size_t(components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    ByteArray out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

DecodedImage DecodePNG(const ByteArray& bytes)
{
    DecodedImage image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPNG, QuietPNG);
    png_infop info = png_create_info_struct(png);
    PNGInput input = {&bytes, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodedImage();
    }
    png_set_read_fn(png, &input, ReadPNG);
    png_read_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    // Read before the conversions below are applied, so it keeps the file's own colour type, such
    // as 3 for a palette image.
    image.colorType = png_get_color_type(png, info);
    // These calls bring each colour type to four 8-bit channels: palettes and small grey samples
    // are expanded, transparency becomes alpha, 16-bit samples keep their high byte (0x1234
    // becomes 0x12), grey is repeated over RGB and a missing alpha is filled with 255. The row
    // size of width * 4 below depends on all of them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Seven passes for an interlaced image, otherwise one. Each pass adds to the same rows, so the
    // buffers must stay in place between passes.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = image.rgba.data() + size_t(y) * size_t(image.width) * 4;
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows.data(), nullptr, png_uint_32(image.height));
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image.ok = true;
    return image;
}

DecodedImage DecodeJPEG(const ByteArray& bytes)
{
    DecodedImage image;
    jpeg_decompress_struct info = {};
    JPEGErrors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JPEGFail;
    errors.pub.emit_message = JPEGQuiet;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return DecodedImage();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Takes effect only between reading the header and starting to decompress. It makes a row
    // three bytes per pixel, also for a grey file; one that libjpeg cannot convert to RGB ends in
    // the error branch above.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = int(info.output_width);
    image.height = int(info.output_height);
    // For a JPEG this holds the number of components in the file, not a PNG colour type: 1 for
    // grey, 3 for colour.
    image.colorType = info.num_components;
    std::vector<uint8_t> row(size_t(image.width) * 3);
    image.rgba.reserve(size_t(image.width) * size_t(image.height) * 4);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rowPointer = row.data();
        jpeg_read_scanlines(&info, &rowPointer, 1);
        for (int x = 0; x < image.width; ++x)
            image.rgba.insert(image.rgba.end(), {row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2], 255});
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image.ok = true;
    return image;
}

// Red rises from left to right and green from top to bottom, while blue carries small noise. The
// same size and seed give the same samples, as unsigned arithmetic wraps in a defined way.
std::vector<uint8_t> MakeRGBRamp(int width, int height, uint32_t seed)
{
    std::vector<uint8_t> samples(size_t(width) * size_t(height) * 3);
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 29);   // 0..7
            uint8_t* p = &samples[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // At width 8, x = 0, 3 and 7 give 0, 109 and 255. The lower bound of 1 avoids dividing
            // by zero for a single column, and likewise for a single row below.
            p[0] = uint8_t((x * 255) / std::max(width - 1, 1));
            p[1] = uint8_t((y * 255) / std::max(height - 1, 1));
            p[2] = uint8_t(128 + noise);
        }
    return samples;
}

// The folder must already exist, since opening a file doesn't create it. Writing stops at the
// first failure and leaves the earlier files in place.
bool WriteImageCorpus(const std::string& folder)
{
    std::vector<std::pair<std::string, ByteArray>> files;
    PNGFixture rgb;
    rgb.width = rgb.height = 8;
    rgb.rows = MakeRGBRamp(8, 8);
    files.push_back({"rgb.png", MakePNG(rgb)});
    PNGFixture interlaced = rgb;
    interlaced.interlaced = true;
    interlaced.gamma = 0.45455;
    files.push_back({"interlaced-gamma.png", MakePNG(interlaced)});
    PNGFixture palette;
    palette.width = 4;
    palette.colorType = 3;
    palette.bitDepth = 2;
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    palette.transparency = {128, 255};
    // 0x1B is 00 01 10 11 in bits, so the four pixels use entries 0 to 3: red, green, blue and
    // white. Only red is half transparent; entries beyond the transparency list are opaque.
    palette.rows = {0x1B};
    files.push_back({"palette.png", MakePNG(palette)});
    PNGFixture greyAlpha;
    greyAlpha.width = 2;
    greyAlpha.colorType = 4;
    greyAlpha.bitDepth = 16;
    // Little-endian pairs of grey and alpha: 0x1234 with 0xFFFF, then 0x8000 with 0x1000.
    greyAlpha.rows = {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x10};
    files.push_back({"grey-alpha-16.png", MakePNG(greyAlpha)});
    files.push_back({"baseline.jpg", MakeJPEG(16, 16, 3, MakeRGBRamp(16, 16))});
    files.push_back({"progressive.jpg", MakeJPEG(16, 16, 3, MakeRGBRamp(16, 16), 75, true)});
    files.push_back({"grey.jpg", MakeJPEG(8, 8, 1, std::vector<uint8_t>(64, 90))});
    files.push_back({"cmyk.jpg", MakeJPEG(8, 8, 4, std::vector<uint8_t>(256, 40))});
    for (const auto& [name, bytes] : files)
    {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // An encoder that failed returned an empty array, which is caught here along with stream
        // errors.
        if (!out || bytes.empty())
            return false;
    }
    return true;
}
