/*
 * Turns each pushed RGBA frame into a JPEG file of its own. A start makes a dated folder; a push
 * then encodes its frame in memory through libjpeg and writes the bytes into that folder. An
 * encoder error jumps back into EncodeJPEGFrame, which answers false. The folder name decides
 * whether a push writes: before the first start it is empty and frames are dropped.
 */
#include "ScreenRecorder/JPEGRecorder.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/time.h>

namespace fs = std::filesystem;

std::string JPEGFrameName(const std::tm& local, int microseconds)
{
    char date[64];
    std::strftime(date, sizeof(date), "%d_%m_%Y_%H-%M-%S", &local);
    char name[96];
    // 123456 microseconds give ".123.456" and 7 give ".000.007"; the zero padding keeps names of
    // one second in time order.
    std::snprintf(name, sizeof(name), "%s.%03d.%03d", date, (microseconds / 1000) % 1000, microseconds % 1000);
    return name;
}

namespace
{
struct JPEGErrorExit
{
    // Must stay the first member: the error handler gets a pointer to this manager and casts it to
    // the whole struct to reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf recovery;
};

void JPEGRecorderErrorExit(j_common_ptr info)
{
    // libjpeg does not expect this handler to return, and its default one ends the process; the
    // jump lands at the setjmp in EncodeJPEGFrame.
    std::longjmp(reinterpret_cast<JPEGErrorExit*>(info->err)->recovery, 1);
}

// An APP1 block of one TIFF entry, little-endian: orientation (0x0112), a SHORT, value 3 (the
// picture is upside down).
const JOCTET kOrientation3Exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0, 1, 0,
                                    0x12, 0x01, 3, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
} // namespace

bool EncodeJPEGFrame(const PixelBuffer& buffer, float quality, std::vector<unsigned char>& out)
{
    jpeg_compress_struct info;
    JPEGErrorExit error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JPEGRecorderErrorExit;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    if (setjmp(error.recovery))
    {
        jpeg_destroy_compress(&info);
        std::free(memory);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(buffer.width);
    info.image_height = JDIMENSION(buffer.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    const float clamped = quality < 0 ? 0.0f : quality > 1 ? 1.0f : quality;
    // 0.5 becomes 50; 1.7 is clamped to 1 and becomes 100.
    jpeg_set_quality(&info, int(clamped * 100.0f + 0.5f), TRUE);
    jpeg_start_compress(&info, TRUE);
    // The marker must come after the start of compression and before the first scanline.
    jpeg_write_marker(&info, JPEG_APP0 + 1, kOrientation3Exif, sizeof(kOrientation3Exif));
    while (info.next_scanline < info.image_height)
    {
        // Rows are found by bytesPerRow, not width * 4, so padded rows are read correctly.
        JSAMPROW row = const_cast<JSAMPROW>(buffer.pixels.data() + size_t(info.next_scanline) * buffer.bytesPerRow);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The block was allocated by the library; it is copied out before it is freed. A failed encode
    // leaves `out` as it was.
    out.assign(memory, memory + size);
    std::free(memory);
    return true;
}

namespace ScreenRecorder
{
namespace
{
class JPEGRecorder : public VideoRecorder
{
public:
    JPEGRecorder(float quality, int width, int height) : m_Quality(quality), m_Width(width), m_Height(height) {}

    void startRecording(const std::string&, bool, bool, int64_t) override
    {
        const std::time_t now = std::time(nullptr);
        std::tm local;
        localtime_r(&now, &local);
        char date[64];
        std::strftime(date, sizeof(date), "%d_%m_%Y_%H-%M-%S", &local);
        m_OutputFolder = GetRecorderBaseFolder() + "JPEGVideo/" + date + "/";
        std::error_code error;
        fs::create_directories(m_OutputFolder, error);
        if (error)
            RecorderPrint("Create directory error: %s", error.message().c_str());
        m_Recording = true;
    }
    void stopRecording(bool) override { m_Recording = false; }
    // Answers 0 when no frame was taken and 1 once one was tried, even if encoding or writing it
    // failed.
    int pushPixelBuffer(const PixelBufferRef& buffer) override
    {
        // Frames go only into the folder of a start.
        if (!buffer || m_OutputFolder.empty())
            return 0;
        timeval now;
        gettimeofday(&now, nullptr);
        std::tm local;
        localtime_r(&now.tv_sec, &local);
        const std::string path = m_OutputFolder + "/" + JPEGFrameName(local, int(now.tv_usec)) + ".jpg";
        std::vector<unsigned char> bytes;
        if (!EncodeJPEGFrame(*buffer, m_Quality, bytes))
            return 1;
        // Written atomically: under a temporary name, then renamed.
        const std::string partial = path + ".partial";
        if (FILE* file = std::fopen(partial.c_str(), "wb"))
        {
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // fclose runs even after a short write, and its result counts too, since buffered
            // bytes may fail to reach the disk only then.
            if (std::fclose(file) == 0 && written)
                std::rename(partial.c_str(), path.c_str());
            else
                std::remove(partial.c_str());
        }
        return 1;
    }
    bool isRecording() override { return m_Recording; }
    bool isReadyToBeSessionStarted() override { return true; }

private:
    float m_Quality;
    int m_Width, m_Height;
    std::string m_OutputFolder;
    bool m_Recording = false;
};
} // namespace

std::unique_ptr<VideoRecorder> MakeJPEGRecorder(float quality, int width, int height)
{
    return std::unique_ptr<VideoRecorder>(new JPEGRecorder(quality, width, height));
}
} // namespace ScreenRecorder
