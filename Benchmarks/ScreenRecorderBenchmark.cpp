// Recording 672 x 448 frames: the recorder's grab (draw into a pixel buffer's texture, read it
// back) and its movie writer (H.264 on its own queue) for 60 frames, beside the same work done
// with GL and the video libraries directly on one thread (glReadPixels of the frame, conversion
// to planar colour, libx264 with the recorder's settings, the "mov" muxer). The ratio of the
// two times is the recorder's own cost.
#include "ScreenRecorder/ScreenGrabber.h"
#include "ScreenRecorder/ScreenRecorderCore.h"

#include "GLContext/GLContext.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const int kWidth = 672, kHeight = 448, kFrames = 60;

// Creates the context on the first call and makes it current on the calling thread. The outcome is
// kept either way, so after a failed attempt later calls return false without trying again.
bool EnsureRecorderContext()
{
    static GLContext* context = [] {
        GLContextSettings settings;
        settings.apiLevel = 2;
        // The surface can be smaller than a frame because the picture to record is a texture with
        // its own size.
        settings.width = 64;
        settings.height = 64;
        GLContext* made = CreateGLContext(settings);
        if (made)
            MakeGLContextCurrent(made);
        return made;
    }();
    return context != nullptr;
}

// The process ID in the name keeps two runs at the same time from writing to the same files. The
// folder is created on the first call and later calls return the same path.
std::string BenchmarkFolder()
{
    static const std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / ("orbel-recorder-benchmark-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

struct BenchmarkFolderRemover
{
    ~BenchmarkFolderRemover()
    {
        std::error_code error;
        std::filesystem::remove_all(BenchmarkFolder(), error);
    }
} gBenchmarkFolderRemover;

// A frame-sized picture with a gradient, as the game's render texture would hold.
GLuint MakeFrameTexture()
{
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            // The casts keep the low eight bits, so the gradient repeats every 256 pixels: at x =
            // 300, y = 100 the bytes are 44, 100, 144 and 255.
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y), p[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's default minifying filter reads mip levels, and only level 0 is uploaded here, so a
    // filter without mipmaps has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

void BM_RecorderPushFrames(benchmark::State& state)
{
    if (!EnsureRecorderContext())
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    SetRecorderBaseFolderForTests(BenchmarkFolder());
    const GLuint texture = MakeFrameTexture();
    for (auto _ : state)
    {
        // The grabber lives for one iteration, so making and destroying it, and starting and
        // stopping the recording, are timed along with the 60 grabs.
        ScreenGrabber grabber(kWidth, kHeight, 30, 1.3f, 0);
        grabber.GetRecorder()->startRecording("recorder.mp4", false, false, 0);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Every frame is written: the next buffer is drawn once the writer has let it go.
            const int next = grabber.IsPending() ? (grabber.GetIndex() + 1) % 3 : grabber.GetIndex();
            // A count above 1 means that someone besides the grabber still holds the buffer. The
            // index wraps over three buffers: with a grab pending at index 2, the wait is for
            // buffer 0.
            while (grabber.GetPixelBuffer(next).use_count() > 1)
                std::this_thread::yield();
            grabber.Grab(texture);
        }
        grabber.GetRecorder()->stopRecording(false);
    }
    glDeleteTextures(1, &texture);
    SetRecorderBaseFolderForTests("");
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// Sends one frame to the encoder and writes every packet that is ready, which may be none. A null
// frame tells the encoder that the input has ended, and the loop then drains what it still holds.
// Writing takes over the packet's data and leaves the packet blank, so the caller can pass the
// same one each time.
int WriteRawPackets(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet)
{
    int result = avcodec_send_frame(codec, frame);
    while (result >= 0 && (result = avcodec_receive_packet(codec, packet)) == 0)
    {
        packet->duration = 33;
        // The muxer may replace the stream's time base when it writes the header, so the times are
        // converted from the encoder's units for each packet.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        result = av_interleaved_write_frame(format, packet);
    }
    // EAGAIN means the encoder wants another frame and EOF that it is fully drained. Both are the
    // normal end of the loop, so they become 0, while other errors reach the caller.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}

void BM_RawReadPixelsAndX264(benchmark::State& state)
{
    if (!EnsureRecorderContext())
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    const GLuint texture = MakeFrameTexture();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    // The framebuffer stays bound through all iterations, and each glReadPixels below reads the
    // texture attached to it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    const std::string path = BenchmarkFolder() + "/raw.mp4";
    for (auto _ : state)
    {
        AVFormatContext* format = nullptr;
        avformat_alloc_output_context2(&format, nullptr, "mov", path.c_str());
        avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
        AVCodecContext* codec = avcodec_alloc_context3(x264);
        codec->width = kWidth;
        codec->height = kHeight;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // Times are counted in milliseconds, which is why frames lie 33 units apart and packets
        // last 33: frame 59 starts at 1947.
        codec->time_base = AVRational{1, 1000};
        // For 672 x 448 this is 301,056 pixels times 18.9, or about 5.69 million bits per second.
        codec->bit_rate = int64_t(kWidth * kHeight * (1.3 * 13 + 2));
        // A group of one picture makes each frame a key frame, so no frame depends on another.
        codec->gop_size = 1;
        codec->max_b_frames = 0;
        // Puts the stream's parameter sets in the codec's extradata, where this container wants
        // them, instead of in the packets. It has to be set before avcodec_open2, and the
        // parameters are copied to the stream only after that call has filled the extradata.
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        av_opt_set(codec->priv_data, "tune", "zerolatency", 0);
        avcodec_open2(codec, x264, nullptr);
        AVStream* stream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        if (avformat_write_header(format, nullptr) < 0)
        {
            state.SkipWithError("the raw movie could not start");
            break;
        }
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = kWidth;
        frame->height = kHeight;
        av_frame_get_buffer(frame, 0);
        AVPacket* packet = av_packet_alloc();
        SwsContext* scale = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGBA, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr);
        for (int i = 0; i < kFrames; ++i)
        {
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // The encoder may still hold a reference to the last picture's buffer. In that case
            // this call gives the frame a buffer of its own, so the conversion doesn't overwrite a
            // picture in use.
            av_frame_make_writable(frame);
            const uint8_t* source[1] = {pixels.data()};
            const int stride[1] = {kWidth * 4};
            sws_scale(scale, source, stride, 0, kHeight, frame->data, frame->linesize);
            frame->pts = i * 33;
            WriteRawPackets(codec, format, stream, frame, packet);
        }
        // Drains the encoder before the trailer is written, since no packet can follow the
        // trailer. The output is closed last because the trailer is written through it.
        WriteRawPackets(codec, format, stream, nullptr, packet);
        av_write_trailer(format);
        avio_closep(&format->pb);
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_free_context(format);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
} // namespace

// Wall time is used because the movie writer works on its own queue, and the CPU time of the
// benchmark's thread would leave that work out. The direct version uses the same clock so that the
// two can be compared.
BENCHMARK(BM_RecorderPushFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadPixelsAndX264)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
