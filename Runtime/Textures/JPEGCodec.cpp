/*
 * Decodes JPEG bytes into a texture and encodes images to JPEG through libjpeg, with the library's
 * input, output and error handling replaced by callbacks. The two public functions set up the
 * error manager and the setjmp recovery point, then hand the work to JPEGDecodeRows or
 * JPEGEncodeRows. A library error jumps straight back to that point, so memory must belong either
 * to the library's pools, which the destroy calls release, or to an owner outside the jumped-over
 * code. Rows are flipped both ways, since JPEG starts at the top and textures at the bottom.
 */
#include "Textures/ImageCodecs.h"

#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"

// The JPEG library's header needs size_t and FILE declared first.
#include <cstdio>
#include <csetjmp>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
const size_t kScratchSize = 65535;
// Progressive images need one pass over the coefficients a scan; hostile files can hold
// thousands of tiny scans, so more than this many end the decode.
const int kMaxProgressiveScans = 500;

// The standard error manager with its error exit replaced, followed by where that exit returns.
struct JPEGErrorManager
{
    // Must stay the first member: the library holds a pointer to pub, and the callbacks cast it
    // back to the whole struct to reach jump.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// libjpeg requires that this callback does not return. It prints the library's message, then jumps
// with value 1, which tells the recovery point apart from its first pass, where setjmp gives 0.
void JPEGErrorExit(j_common_ptr info)
{
    JPEGErrorManager* manager = reinterpret_cast<JPEGErrorManager*>(info->err);
    (*info->err->output_message)(info);
    longjmp(manager->jump, 1);
}

// Ends decodes of progressive images with too many scans through the error exit.
void JPEGLimitScans(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    j_decompress_ptr decompressor = reinterpret_cast<j_decompress_ptr>(info);
    // Scan 500 still passes and scan 501 ends the decode. The library calls this as its progress
    // monitor, so the count is tested while the scans are being read.
    if (decompressor->input_scan_number > kMaxProgressiveScans)
    {
        ErrorStringMsg("JPEG image has more than %d scans", kMaxProgressiveScans);
        longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1);
    }
}

// ---- Memory source: the data, then a fake end-of-image marker for as long as more is asked.
struct JPEGMemorySource
{
    // First for the same reason as in the error manager: info->src is cast back to this struct.
    jpeg_source_mgr pub;
    JOCTET fakeEnd[2];
};

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

// Reached when the data has run out. It warns and supplies an end-of-image marker, so a picture
// cut off within its pixel data can still finish decoding. The two bytes live in the source struct
// because the library reads them after this returns.
boolean SourceFill(j_decompress_ptr info)
{
    JPEGMemorySource* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    WARNMS(info, JWRN_JPEG_EOF);
    source->fakeEnd[0] = JOCTET(0xFF);
    source->fakeEnd[1] = JOCTET(JPEG_EOI);
    source->pub.next_input_byte = source->fakeEnd;
    source->pub.bytes_in_buffer = 2;
    return TRUE;
}

void SourceSkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    // A skip may run past the real data, and each refill then adds two marker bytes. With 5 to
    // skip and 3 left, 2 remain after the refill and use it up, so the next read refills again.
    while (count > long(source->bytes_in_buffer))
    {
        count -= long(source->bytes_in_buffer);
        SourceFill(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

// ---- Memory destination: a scratch block appended to the output each time it fills.
struct JPEGMemoryDestination
{
    jpeg_destination_mgr pub;
    JOCTET* scratch;
    size_t scratchSize;
    size_t bytesLeft;
    size_t* total;
    int emptyCount;
    std::vector<uint8_t>* output;
};

void DestinationInit(j_compress_ptr info)
{
    JPEGMemoryDestination* destination = reinterpret_cast<JPEGMemoryDestination*>(info->dest);
    destination->pub.next_output_byte = destination->scratch;
    destination->pub.free_in_buffer = destination->scratchSize;
    // Set by DestinationTerm at the end of the stream, when the rest of the scratch block is
    // known.
    destination->bytesLeft = 0;
    destination->emptyCount = 0;
}

// The library calls this when the block is full, so the whole block is appended whatever
// free_in_buffer says, and writing starts again at its beginning.
boolean DestinationEmpty(j_compress_ptr info)
{
    JPEGMemoryDestination* destination = reinterpret_cast<JPEGMemoryDestination*>(info->dest);
    destination->output->insert(destination->output->end(), destination->scratch, destination->scratch + destination->scratchSize);
    destination->pub.next_output_byte = destination->scratch;
    destination->pub.free_in_buffer = destination->scratchSize;
    ++destination->emptyCount;
    return TRUE;
}

void DestinationTerm(j_compress_ptr info)
{
    JPEGMemoryDestination* destination = reinterpret_cast<JPEGMemoryDestination*>(info->dest);
    // Works out how much of the last block is filled but does not append it; JPEGEncodeRows does
    // that. A 70000-byte stream sends one full block of 65535 and leaves 4465 bytes here.
    destination->bytesLeft = destination->scratchSize - destination->pub.free_in_buffer;
    if (destination->total != nullptr)
        *destination->total += destination->bytesLeft;
}

// Call it after jpeg_create_decompress, which sets up the memory manager used here. The bytes are
// not copied, so data must stay valid until the decode ends.
void SetJPEGMemorySource(j_decompress_ptr info, const void* data, size_t size)
{
    if (info->src == nullptr)
        info->src = static_cast<jpeg_source_mgr*>((*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT,
                                                                             sizeof(JPEGMemorySource)));
    jpeg_source_mgr* source = info->src;
    source->init_source = SourceInit;
    source->fill_input_buffer = SourceFill;
    source->skip_input_data = SourceSkip;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = SourceTerm;
    source->next_input_byte = static_cast<const JOCTET*>(data);
    source->bytes_in_buffer = size;
}

// The decode after the decompressor exists; a library error returns to the caller's recovery
// point. Nothing here owns memory outside the library's pools.
bool JPEGDecodeRows(jpeg_decompress_struct& info, Texture2D& texture, bool compressed, DecodedImageBuffer& temporary, int maxSide)
{
    jpeg_read_header(&info, TRUE);
    // The header's size is checked before the library or the texture allocates for it.
    if (maxSide < 1 || info.image_width > JDIMENSION(maxSide) || info.image_height > JDIMENSION(maxSide))
    {
        ErrorStringMsg("JPEG image of %u x %u is larger than the %d pixels a side allowed", unsigned(info.image_width),
                       unsigned(info.image_height), maxSide);
        return false;
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    // One component is grayscale and three are colour; other layouts, such as four-component CMYK,
    // are refused. The early returns here leave the clean-up to the caller's destroy call.
    if (components != 1 && components != 3)
        return false;
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, JDIMENSION(width * components), 1);

    const int format = compressed ? int(kTexFormatDXT1) : int(kTexFormatRGB24);
    // A texture that already has the right size, format and pixels is reused; otherwise it is set
    // up again with its mip-map setting kept.
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format ||
        texture.GetRawImageData() == nullptr)
    {
        if (!texture.InitTexture(width, height, format, texture.HasMipMap() ? Texture2D::kMipmapMask : 0, 1))
            return false;
    }
    ImageBuffer destination;
    if (compressed)
    {
        const int64_t chain = texture.HasMipMap() ? CalculateFullMipChainSize(width, height, kTexFormatRGBA32)
                                                  : CalculateImageSize(width, height, kTexFormatRGBA32);
        if (chain <= 0)
            return false;
        temporary.size = size_t(chain);
        // Stored in the caller's struct at once, so that if a library error jumps out later the
        // caller still holds the pointer and can free it.
        temporary.pixels = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, temporary.size, 16));
        if (temporary.pixels == nullptr)
            return false;
        // Covers level 0 at the start of the buffer. The smaller levels have room after it but are
        // not filled here.
        destination = ImageBuffer(width, height, width * 4, kTexFormatRGBA32, temporary.pixels);
    }
    else if (!texture.GetImageReference(destination, 0, 0))
        return false;

    const int outBytes = compressed ? 4 : 3;
    // The file's first row goes to the highest row index, and the index counts down as rows
    // arrive.
    int destinationRow = height - 1;
    while (info.output_scanline < info.output_height)
    {
        jpeg_read_scanlines(&info, row, 1);
        uint8_t* out = destination.GetRowPtr(destinationRow--);
        const JSAMPLE* in = row[0];
        for (int x = 0; x < width; ++x, out += outBytes)
        {
            // Colour is copied channel by channel, while a gray sample is repeated in all three.
            // The RGBA output gets full alpha, since JPEG carries none.
            if (components == 3)
            {
                out[0] = in[x * 3 + 0];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3 + 2];
            }
            else
                out[0] = out[1] = out[2] = in[x];
            if (compressed)
                out[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Expects an RGB24 image, matching the three input components declared below, and a scratch block
// of kScratchSize bytes that the caller frees.
bool JPEGEncodeRows(jpeg_compress_struct& info, const Image& image, std::vector<uint8_t>& output, JOCTET* scratch)
{
    if (info.dest == nullptr)
        info.dest = static_cast<jpeg_destination_mgr*>((*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT,
                                                                                 sizeof(JPEGMemoryDestination)));
    JPEGMemoryDestination* destination = reinterpret_cast<JPEGMemoryDestination*>(info.dest);
    size_t total = 0;
    destination->scratch = scratch;
    destination->scratchSize = kScratchSize;
    destination->total = &total;
    destination->output = &output;
    destination->pub.init_destination = DestinationInit;
    destination->pub.empty_output_buffer = DestinationEmpty;
    destination->pub.term_destination = DestinationTerm;

    info.image_width = JDIMENSION(image.GetWidth());
    info.image_height = JDIMENSION(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call, and the
    // quality after it, since the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, FALSE);
    jpeg_start_compress(&info, TRUE);
    // Walks from the last row to the first, because the last row in memory is the top of the
    // picture.
    for (int y = image.GetHeight() - 1; y >= 0; --y)
    {
        JSAMPROW row = image.GetRowPtr(y);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Must follow jpeg_finish_compress, which flushes the stream and has DestinationTerm set
    // bytesLeft. Full blocks were appended earlier, so this adds just the tail.
    output.insert(output.end(), scratch, scratch + destination->bytesLeft);
    return true;
}
} // namespace

bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressed, DecodedImageBuffer& temporary,
                         int maxSide)
{
    // Zeroed so that the destroy call in the recovery branch also works if creation itself fails.
    jpeg_decompress_struct info = {};
    JPEGErrorManager errors;
    // The error manager is installed and the recovery point set before the decompressor is
    // created, because creation can already report an error.
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JPEGErrorExit;
    jpeg_progress_mgr progress;
    progress.progress_monitor = JPEGLimitScans;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after creation, since jpeg_create_decompress clears the struct apart from the error
    // manager and client data.
    info.progress = &progress;
    SetJPEGMemorySource(&info, data, size);
    const bool ok = JPEGDecodeRows(info, texture, compressed, temporary, maxSide);
    jpeg_destroy_decompress(&info);
    return ok;
}

bool EncodeImageToJPEG(const ImageBuffer& source, std::vector<uint8_t>& output)
{
    if (source.IsEmpty())
        return false;
    // The library stores red first here, so the image goes in as RGB24.
    Image image(source.GetWidth(), source.GetHeight(), kTexFormatRGB24);
    if (image.IsEmpty())
        return false;
    ImageBuffer::BlitImage(image, source, kBlitCopy);
    // Allocated before the recovery point and freed after it, so success and failure share one
    // release.
    JOCTET* scratch = static_cast<JOCTET*>(ORBEL_MALLOC_ALIGNED(kMemTexture, kScratchSize, 16));
    if (scratch == nullptr)
        return false;
    jpeg_compress_struct info = {};
    JPEGErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    // The library's own error exit ends the process: its errors return here instead.
    errors.pub.error_exit = JPEGErrorExit;
    // Stays false when an error jumps back, because it is assigned only once JPEGEncodeRows has
    // returned. Blocks appended before the error remain in output.
    bool ok = false;
    if (setjmp(errors.jump) == 0)
    {
        jpeg_create_compress(&info);
        ok = JPEGEncodeRows(info, image, output, scratch);
    }
    jpeg_destroy_compress(&info);
    ORBEL_FREE(kMemTexture, scratch);
    return ok;
}
