// A 1024 x 1024 PNG (RGB, written by libpng) and JPEG (RGB, quality 90) decoded into a 2D texture
// through Texture2D::LoadImage (no device: nothing is uploaded), beside plain libpng and
// libjpeg loops that decode the same bytes into a buffer of the same layout.
#include "TestSupport/ImageFixtures.h"

#include "Textures/Texture2D.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace
{
// Times full decodes of one PNG and one JPEG along two routes: the texture's own loader and bare
// library loops. Both routes read the same encoded bytes, which are built once and kept in
// function statics, so encoding stays outside the timed loops. The loader benchmarks share one
// lazily created texture and reset it every round, while the bare loops allocate a new pixel
// buffer every round and fill it bottom row first.
const int kSide = 1024;


const ByteArray& PNGBytes()
{
    static ByteArray bytes;
    if (bytes.empty())
    {
        PNGFixture f;
        f.width = f.height = kSide;
        f.rows = MakeRGBRamp(kSide, kSide);
        bytes = MakePNG(f);
    }
    return bytes;
}

const ByteArray& JPEGBytes()
{
    static ByteArray bytes;
    if (bytes.empty())
        bytes = MakeJPEG(kSide, kSide, 3, MakeRGBRamp(kSide, kSide), 90);
    return bytes;
}

// The first call starts the object runtime before creating the texture: thread and memory setup,
// then class registration, then the init callbacks. Later calls return the same object, so a
// benchmark must reset its shape rather than rely on what the previous one left.
Texture2D* BenchTexture(benchmark::State& state)
{
    static Texture2D* texture = nullptr;
    if (!texture)
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RunClassRegistrations();
        RunClassInitCallbacks();
        texture = CreateObjectFromCode<Texture2D>();
    }
    (void)state;
    return texture;
}

void BM_LoadImagePNG(benchmark::State& state)
{
    Texture2D* texture = BenchTexture(state);
    if (!texture)
        return;
    const ByteArray& bytes = PNGBytes();
    for (auto _ : state)
    {
        // A fresh shape each time, so every decode also makes the texture's pixels.
        texture->InitTexture(1, 1, kTexFormatRGB24, 0, 1);
        // The width test also catches a load that reports success but leaves the 1 x 1 shape set
        // just above.
        if (!texture->LoadImage(bytes.data(), bytes.size(), false, false) || texture->GetDataWidth() != kSide)
            state.SkipWithError("the PNG did not load");
    }
}
BENCHMARK(BM_LoadImagePNG)->Unit(benchmark::kMillisecond);

void BM_LoadImageJPEG(benchmark::State& state)
{
    Texture2D* texture = BenchTexture(state);
    if (!texture)
        return;
    const ByteArray& bytes = JPEGBytes();
    for (auto _ : state)
    {
        texture->InitTexture(1, 1, kTexFormatARGB32, 0, 1);
        if (!texture->LoadImage(bytes.data(), bytes.size(), false, false) || texture->GetDataWidth() != kSide)
            state.SkipWithError("the JPEG did not load");
    }
}
BENCHMARK(BM_LoadImageJPEG)->Unit(benchmark::kMillisecond);

struct RawInput
{
    const uint8_t* data;
    size_t left;
};
// Feeds libpng from memory, moving the cursor on by each request. A request larger than what is
// left ends in png_error, which does not return, so the copy below never runs past the input.
void RawRead(png_structp png, png_bytep out, png_size_t length)
{
    RawInput* input = static_cast<RawInput*>(png_get_io_ptr(png));
    if (length > input->left)
        png_error(png, "short");
    std::memcpy(out, input->data, length);
    input->data += length;
    input->left -= length;
}

void BM_RawLibpng(benchmark::State& state)
{
    const ByteArray& bytes = PNGBytes();
    for (auto _ : state)
    {
        std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        RawInput input = {bytes.data(), bytes.size()};
        // setjmp returns 0 on the direct call; a png_error during decoding jumps back here with a
        // nonzero value, which skips to the destroy call.
        if (setjmp(png_jmpbuf(png)) == 0)
        {
            png_set_read_fn(png, &input, RawRead);
            png_read_info(png, info);
            png_set_swap_alpha(png);
            // The file has no alpha, so a filler byte goes before each RGB triple: FF R G B,
            // matching the 4 bytes per pixel allocated above.
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
            png_read_update_info(png, info);
            std::vector<png_bytep> rows(kSide);
            // PNG rows run top down, so row 0 is pointed at byte 1023 * 4096 = 4190208, the last
            // row of the buffer, and row 1023 at byte 0.
            for (int y = 0; y < kSide; ++y)
                rows[size_t(y)] = pixels.data() + size_t(kSide - 1 - y) * kSide * 4;
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RawLibpng)->Unit(benchmark::kMillisecond);

void BM_RawLibjpeg(benchmark::State& state)
{
    const ByteArray& bytes = JPEGBytes();
    for (auto _ : state)
    {
        std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        // The error manager must be in place before jpeg_create_decompress, which can already
        // report errors.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            // jpeg_read_scanlines advances output_scanline, so the target is worked out anew each
            // time: scanline 0 lands at byte 1023 * 3072 = 3142656.
            JSAMPROW row = pixels.data() + size_t(kSide - 1 - info.output_scanline) * kSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RawLibjpeg)->Unit(benchmark::kMillisecond);
} // namespace
