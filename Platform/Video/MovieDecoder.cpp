#include "Video/MovieDecoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "Foundation/Memory/Allocation.h"

#include <chrono>
#include <cstring>
#include <mutex>

namespace
{
// How long opening, and then each frame, may wait for data before the movie counts as broken.
const std::chrono::seconds kOpenPatience(8);
const std::chrono::seconds kReadPatience(5);

std::string DecoderErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

void QuietenLibraries()
{
    // Damaged files make the libraries print a line per broken packet; the decoder reports the
    // outcome itself.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}
}

struct MovieDecoder::Impl
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;
    int64_t startTime = 0;
    double frameInterval = 0;
    double duration = 0;
    double lastTime = -1;
    double skipBefore = -1; // frames before this time are dropped after a seek
    MovieDecoder::OpenFailure failure = MovieDecoder::kOpenedFine;
    bool draining = false;
    bool ended = false;
    std::chrono::steady_clock::time_point deadline;

    static int Interrupt(void* opaque)
    {
        const Impl* self = static_cast<const Impl*>(opaque);
        return std::chrono::steady_clock::now() > self->deadline ? 1 : 0;
    }

    void Release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        draining = ended = false;
        lastTime = skipBefore = -1;
        duration = frameInterval = 0;
    }

    bool Fail(std::string* error, const std::string& reason, MovieDecoder::OpenFailure kind = MovieDecoder::kUnreadable)
    {
        failure = kind;
        if (error)
            *error = reason;
        Release();
        return false;
    }

    bool Convert(MovieFrame& out)
    {
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0 || w > kMaxMovieSide || h > kMaxMovieSide)
            return false;
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                      nullptr, nullptr, nullptr);
        if (scaler == nullptr)
            return false;
        out.pixels.resize_uninitialized(size_t(w) * size_t(h) * 4);
        uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
        int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
        out.width = w;
        out.height = h;
        const int64_t ts = frame->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE)
            out.time = double(ts - startTime) * timeBase;
        else
            out.time = lastTime < 0 ? 0 : lastTime + frameInterval;
        lastTime = out.time;
        return true;
    }
};

MovieDecoder::MovieDecoder() : m_Impl(ORBEL_NEW(Impl, kMemDefault)()) {}

MovieDecoder::~MovieDecoder()
{
    m_Impl->Release();
    ORBEL_DELETE(m_Impl, kMemDefault);
}

bool MovieDecoder::Open(const std::string& location, std::string* error)
{
    QuietenLibraries();
    Impl& d = *m_Impl;
    d.Release();
    d.failure = kOpenedFine;
    if (location.empty())
        return d.Fail(error, "no movie was named");
    const std::string source = IsFileMovieURL(location) ? MovieURLFilePath(location) : location;
    d.format = avformat_alloc_context();
    if (d.format == nullptr)
        return d.Fail(error, "out of memory");
    d.format->interrupt_callback.callback = &Impl::Interrupt;
    d.format->interrupt_callback.opaque = &d;
    d.deadline = std::chrono::steady_clock::now() + kOpenPatience;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rw_timeout", "5000000", 0);
    int result = avformat_open_input(&d.format, source.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
    {
        d.format = nullptr; // freed by the failed open
        return d.Fail(error, "the movie cannot be opened: " + DecoderErrorText(result));
    }
    result = avformat_find_stream_info(d.format, nullptr);
    if (result < 0)
        return d.Fail(error, "the movie cannot be read: " + DecoderErrorText(result));
    const AVCodec* decoder = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d.stream < 0)
        return d.Fail(error,
                      d.stream == AVERROR_DECODER_NOT_FOUND ? "the movie's video cannot be decoded" : "the movie has no video track",
                      kNotPlayable);
    const AVStream* stream = d.format->streams[d.stream];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxMovieSide ||
        parameters->height > kMaxMovieSide)
        return d.Fail(error, "the movie's frames are " + std::to_string(parameters->width) + " x " +
                                 std::to_string(parameters->height) + ", outside 1 to " + std::to_string(kMaxMovieSide),
                      kNotPlayable);
    d.codec = avcodec_alloc_context3(decoder);
    if (d.codec == nullptr || avcodec_parameters_to_context(d.codec, parameters) < 0)
        return d.Fail(error, "out of memory");
    result = avcodec_open2(d.codec, decoder, nullptr);
    if (result < 0)
        return d.Fail(error, "the movie's video cannot be decoded: " + DecoderErrorText(result), kNotPlayable);
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (d.packet == nullptr || d.frame == nullptr)
        return d.Fail(error, "out of memory");
    d.timeBase = av_q2d(stream->time_base);
    d.startTime = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const AVRational rate = av_guess_frame_rate(d.format, const_cast<AVStream*>(stream), nullptr);
    d.frameInterval = rate.num > 0 && rate.den > 0 ? double(rate.den) / double(rate.num) : 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        d.duration = double(stream->duration) * d.timeBase;
    else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        d.duration = double(d.format->duration) / AV_TIME_BASE;
    return true;
}

void MovieDecoder::Close()
{
    m_Impl->Release();
}

MovieDecoder::OpenFailure MovieDecoder::GetOpenFailure() const { return m_Impl->failure; }
bool MovieDecoder::IsOpen() const { return m_Impl->codec != nullptr; }
int MovieDecoder::GetWidth() const { return m_Impl->codec ? m_Impl->codec->width : 0; }
int MovieDecoder::GetHeight() const { return m_Impl->codec ? m_Impl->codec->height : 0; }
double MovieDecoder::GetDuration() const { return m_Impl->duration; }
double MovieDecoder::GetFrameInterval() const { return m_Impl->frameInterval; }

bool MovieDecoder::ReadFrame(MovieFrame& out)
{
    Impl& d = *m_Impl;
    if (d.codec == nullptr || d.ended)
        return false;
    d.deadline = std::chrono::steady_clock::now() + kReadPatience;
    for (;;)
    {
        int result = avcodec_receive_frame(d.codec, d.frame);
        if (result == 0)
        {
            const bool converted = d.Convert(out);
            av_frame_unref(d.frame);
            if (!converted)
                break;
            // After a seek the stream restarts at a key frame before the time asked for.
            if (d.skipBefore >= 0 && out.time + 1e-6 < d.skipBefore)
                continue;
            d.skipBefore = -1;
            return true;
        }
        if (result != AVERROR(EAGAIN) || d.draining)
            break;
        result = av_read_frame(d.format, d.packet);
        if (result < 0)
        {
            // The end of the file, or of what could be read of it: the decoder gives what it holds.
            d.draining = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream)
            avcodec_send_packet(d.codec, d.packet); // a damaged packet is dropped by the decoder
        av_packet_unref(d.packet);
    }
    d.ended = true;
    return false;
}

bool MovieDecoder::Seek(double seconds)
{
    Impl& d = *m_Impl;
    if (d.codec == nullptr)
        return false;
    if (seconds < 0)
        seconds = 0;
    d.deadline = std::chrono::steady_clock::now() + kReadPatience;
    const int64_t target = d.startTime + int64_t(seconds / d.timeBase);
    if (av_seek_frame(d.format, d.stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(d.format, d.stream, d.startTime, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(d.codec);
    d.draining = d.ended = false;
    d.lastTime = -1;
    d.skipBefore = seconds;
    return true;
}

bool IsFileMovieURL(const std::string& url)
{
    return url.find("://") == std::string::npos || url.compare(0, 7, "file://") == 0;
}

std::string MovieURLFilePath(const std::string& url)
{
    return url.compare(0, 7, "file://") == 0 ? url.substr(7) : url;
}
