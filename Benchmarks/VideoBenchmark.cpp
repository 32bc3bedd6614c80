// Playing a 640 x 480 movie into textures: the video player's frame query (decoding the next
// frame into BGRA and uploading it into one of its two textures, by the clock one frame later
// each time) beside the same work done with the libraries and GL directly (decode, convert to
// BGRA, glTexImage2D). Both start again at the end of the movie. The ratio of the two rates is
// the player's own cost.
#include "TestSupport/TestMovieWriter.h"

#include "Video/VideoHost.h"
#include "Video/VideoPlayer.h"

#include "Application/DeferredCallQueue.h"
#include "GLContext/GLContext.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kWidth = 640, kHeight = 480, kFramesPerSecond = 30;
const uint64_t kFrameNanoseconds = 1000000000ull / kFramesPerSecond;

bool EnsureContext()
{
    static GLContext* context = [] {
        GLContextSettings settings;
        settings.width = 64;
        settings.height = 64;
        GLContext* made = CreateGLContext(settings);
        if (made)
            MakeGLContextCurrent(made);
        return made;
    }();
    return context != nullptr;
}

// Two seconds of changing colours, written once per run.
const std::string& BenchmarkMovie()
{
    static const std::string path = [] {
        std::string file = (std::filesystem::temp_directory_path() / ("orbel-video-benchmark-" + std::to_string(getpid()) + ".mp4")).string();
        TestMovieSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.framesPerSecond = kFramesPerSecond;
        spec.seconds = {kTestMovieColours[0], kTestMovieColours[1]};
        return WriteTestMovie(file, spec) ? file : std::string();
    }();
    return path;
}

struct MovieFileRemover
{
    ~MovieFileRemover()
    {
        if (!BenchmarkMovie().empty())
            std::remove(BenchmarkMovie().c_str());
    }
} gMovieFileRemover;

class BenchmarkVideoHost : public VideoHost
{
public:
    void PerformOnMainRunLoop(std::function<void()> call) override { calls.Push(std::move(call)); }
    uint64_t GetClockNanoseconds() override { return clock; }
    void SetPlayerPaused(bool) override {}
    DeferredCallQueue calls;
    uint64_t clock = 0;
};

bool Prepare(benchmark::State& state)
{
    if (!EnsureContext())
    {
        state.SkipWithError("no GL context");
        return false;
    }
    if (BenchmarkMovie().empty())
    {
        state.SkipWithError("the movie could not be written");
        return false;
    }
    return true;
}

void BM_VideoPlayerFrameToTexture(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    BenchmarkVideoHost host;
    SetVideoHost(&host);
    {
        VideoPlayer player;
        player.loadVideo("file://" + BenchmarkMovie());
        host.calls.RunTurn();
        host.calls.RunTurn();
        if (!player.readyToPlay() || !player.playToTexture())
        {
            state.SkipWithError("the movie did not become ready");
            SetVideoHost(nullptr);
            return;
        }
        for (auto _ : state)
        {
            host.clock += kFrameNanoseconds;
            unsigned texture = player.curFrameTexture();
            if (texture == 0)
            {
                // The end of the movie: from the start again.
                player.rewind();
                host.clock += kFrameNanoseconds;
                texture = player.curFrameTexture();
            }
            glFinish();
            benchmark::DoNotOptimize(texture);
        }
    }
    SetVideoHost(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_VideoPlayerFrameToTexture)->Unit(benchmark::kMillisecond);

void BM_RawDecodeAndTexImage(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, BenchmarkMovie().c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0)
    {
        state.SkipWithError("the movie cannot be opened");
        return;
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> bgra(size_t(kWidth) * kHeight * 4);
    GLuint textures[2];
    glGenTextures(2, textures);
    int next = 0;
    for (auto _ : state)
    {
        // The next decoded frame, starting over at the end.
        while (avcodec_receive_frame(codec, frame) != 0)
        {
            if (av_read_frame(format, packet) < 0)
            {
                av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(codec);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), kWidth, kHeight,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        uint8_t* planes[4] = {bgra.data(), nullptr, nullptr, nullptr};
        int strides[4] = {kWidth * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        av_frame_unref(frame);
        glBindTexture(GL_TEXTURE_2D, textures[next]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bgra.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        next = 1 - next;
        glFinish();
    }
    glDeleteTextures(2, textures);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RawDecodeAndTexImage)->Unit(benchmark::kMillisecond);
} // namespace
