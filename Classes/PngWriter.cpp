/*
 * Encodes a bottom-up RGBA image as an 8-bit PNG through libpng, flipping it by handing over row
 * pointers in reverse order rather than copying pixels. Failures to open, encode or close the file
 * all end in a logged error and false.
 */
#include "PngWriter.h"

#include "Foundation/Logging/LogAssert.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WriteRGBAToPNG(const std::string& path, const uint8_t* rgba, unsigned width, unsigned height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        ErrorStringMsg("Could not write the screenshot '%s'", path.c_str());
        return false;
    }
    // With no error callbacks given, libpng reports an error by jumping to the setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so a jump back out of libpng does not skip the vector's destructor.
    std::vector<png_bytep> rows(height);
    bool ok = png && info;
    // A libpng error in the block returns here with a non-zero value and lands in the else branch.
    // The clean-up below therefore runs on both paths.
    if (ok && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // PNG stores the top row first. With height 3 and width 2, y = 0 points at source row 2,
        // byte offset 2 * 2 * 4 = 16, and y = 2 at offset 0.
        for (unsigned y = 0; y < height; ++y)
            rows[y] = const_cast<png_bytep>(rgba + std::size_t(height - 1 - y) * width * 4);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    }
    else
    {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose flushes buffered data, so a full disk may show up only here. It stands first in the
    // expression so that the file is closed even when ok is already false.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        ErrorStringMsg("Could not write the screenshot '%s'", path.c_str());
    return ok;
}
