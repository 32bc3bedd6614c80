/*
 * Encodes a synthetic movie with FFmpeg: solid-colour BGRA frames are converted to the encoder's
 * pixel format, encoded and muxed, followed by an optional sine track. WriteTestMovie owns all the
 * contexts and drives the order the libraries need: open the encoders, copy their parameters to
 * the streams, open the file, write the header, send the frames, flush, write the trailer. Both
 * tracks pass through SendAndWrite, which drains the encoder after each frame. FFmpeg's negative
 * error codes travel up as return values and are printed where the step is known.
 */
#include "TestSupport/TestMovieWriter.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>

// Any two entries differ by at least 160 in some channel, so a frame that went through lossy
// compression can still be matched to its second with a wide tolerance.
const std::vector<TestMovieColour> kTestMovieColours = {
    {220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {230, 220, 40}, {200, 40, 200}, {40, 210, 210}};

namespace
{
// Returns false in every case, so that a caller can print and fail in one statement.
bool WriterFail(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    std::printf("test movie: %s failed: %s\n", what, text);
    return false;
}

// Sends one frame, then writes out every packet the encoder has ready; one frame may yield none or
// several. A null frame starts the flush, after which the encoder accepts no more frames. Returns
// 0 or a negative FFmpeg error.
int SendAndWrite(AVCodecContext* codec, AVFrame* frame, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    int result = avcodec_send_frame(codec, frame);
    if (result < 0)
        return result;
    while ((result = avcodec_receive_packet(codec, packet)) == 0)
    {
        // Each video frame lasts one frame interval, the last one included (the container's
        // length counts it); audio packets keep the encoder's own durations.
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO)
            packet->duration = 1;
        // Encoder times count in the codec's time base, but the muxer may have picked another for
        // the stream when the header was written. With 1/10 and 1/1000, a pts of 7 becomes 700.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        result = av_interleaved_write_frame(format, packet);
        if (result < 0)
            return result;
    }
    // EAGAIN means the encoder wants another frame and EOF that the flush is complete; both are
    // the normal end of the loop.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}

// The audio encoder of the test movie's audio track, its stream made in the container; null when it cannot be
// opened (the reason printed).
AVCodecContext* OpenTestAudio(AVFormatContext* format, const TestMovieSpec& spec, AVStream** stream)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(spec.audioCodec.c_str());
    if (encoder == nullptr)
    {
        std::printf("test movie: no encoder %s\n", spec.audioCodec.c_str());
        return nullptr;
    }
    *stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->sample_rate = spec.audioRate;
    av_channel_layout_default(&codec->ch_layout, spec.audioChannels);
    // This choice fixes the sample layout that WriteTestAudio fills: planar floats for aac,
    // interleaved 16-bit integers otherwise.
    codec->sample_fmt = spec.audioCodec == "aac" ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    codec->time_base = AVRational{1, spec.audioRate};
    codec->bit_rate = 192000;
    // Such containers keep the codec's setup data in their header rather than in the packets. The
    // encoder must know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int result = avcodec_open2(codec, encoder, nullptr);
    if (result < 0)
    {
        WriterFail("opening the audio encoder", result);
        avcodec_free_context(&codec);
        return nullptr;
    }
    // Copied only after opening, because the encoder fills in parts of its parameters, such as the
    // extra data, while it opens.
    avcodec_parameters_from_context((*stream)->codecpar, codec);
    (*stream)->time_base = codec->time_base;
    return codec;
}

// The whole tone track, frame by frame of the encoder's size.
int WriteTestAudio(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet, const TestMovieSpec& spec)
{
    // One second of samples per level: two levels at 44100 Hz make 88200 samples. In chunks of
    // 1024 that is 86 full frames and a last one of 136.
    const int64_t total = int64_t(spec.audioLevels.size()) * spec.audioRate;
    // PCM encoders report a frame size of 0, meaning any size will do, so 1024 is used for them.
    const int chunk = codec->frame_size > 0 ? codec->frame_size : 1024;
    AVFrame* frame = av_frame_alloc();
    int result = 0;
    for (int64_t at = 0; at < total && result >= 0; at += chunk)
    {
        const int count = int(std::min<int64_t>(chunk, total - at));
        frame->nb_samples = count;
        frame->format = codec->sample_fmt;
        frame->sample_rate = codec->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        if ((result = av_frame_get_buffer(frame, 0)) < 0)
            break;
        for (int i = 0; i < count; ++i)
        {
            const int64_t n = at + i;
            // The integer division picks the level of the second the sample lies in: at 44100 Hz,
            // sample 50000 uses level 1. The phase runs on from the start of the track, so it does
            // not restart when the level changes.
            const double value = spec.audioLevels[size_t(n / spec.audioRate)] * std::sin(2.0 * M_PI * spec.toneHz * double(n) / spec.audioRate);
            for (int c = 0; c < spec.audioChannels; ++c)
            {
                // Planar audio has one buffer per channel, indexed by sample. Interleaved audio
                // shares one buffer: in stereo, sample 3 of channel 1 is at index 7. A value of
                // 0.5 is stored there as 16384.
                if (codec->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(frame->extended_data[c])[i] = float(value);
                else
                    reinterpret_cast<int16_t*>(frame->data[0])[i * spec.audioChannels + c] = int16_t(std::lround(value * 32767.0));
            }
        }
        // The time base is one sample, so the index of the frame's first sample is its timestamp.
        frame->pts = at;
        result = SendAndWrite(codec, frame, format, stream, packet);
        av_frame_unref(frame);
    }
    if (result >= 0)
        result = SendAndWrite(codec, nullptr, format, stream, packet);
    av_frame_free(&frame);
    return result;
}
}

bool WriteTestMovie(const std::string& path, const TestMovieSpec& spec)
{
    // The encoders' statistics lines are not the tests' output; failures are printed below.
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* format = nullptr;
    int result = avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str());
    if (result < 0)
        return WriterFail("choosing the container", result);
    const AVCodec* encoder = avcodec_find_encoder_by_name(spec.codec.c_str());
    if (encoder == nullptr)
    {
        avformat_free_context(format);
        std::printf("test movie: no encoder %s\n", spec.codec.c_str());
        return false;
    }
    // Raw video keeps the BGRA pixels as they are; any other codec is given planar YUV with halved
    // chroma, which the scaler produces.
    const bool raw = spec.codec == "rawvideo";
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = spec.width;
    codec->height = spec.height;
    codec->time_base = AVRational{1, spec.framesPerSecond};
    codec->framerate = AVRational{spec.framesPerSecond, 1};
    codec->pix_fmt = raw ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P;
    // At most one second of frames lies between key frames.
    codec->gop_size = spec.framesPerSecond;
    codec->bit_rate = 2000000;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    bool ok = false;
    // Runs once; a break at any failure leads to the shared cleanup below, whose free calls accept
    // pointers that are still null.
    do
    {
        if ((result = avcodec_open2(codec, encoder, nullptr)) < 0)
        {
            WriterFail("opening the encoder", result);
            break;
        }
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        // The audio stream has to exist before the header is written, since the header describes
        // every stream.
        if (!spec.audioLevels.empty() && (audio = OpenTestAudio(format, spec, &audioStream)) == nullptr)
            break;
        if (!(format->oformat->flags & AVFMT_NOFILE) && (result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        {
            WriterFail("opening the file", result);
            break;
        }
        if ((result = avformat_write_header(format, nullptr)) < 0)
        {
            WriterFail("writing the header", result);
            break;
        }
        frame->format = codec->pix_fmt;
        frame->width = spec.width;
        frame->height = spec.height;
        av_frame_get_buffer(frame, 0);
        std::vector<uint8_t> bgra(size_t(spec.width) * size_t(spec.height) * 4);
        scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width, spec.height, codec->pix_fmt,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
        const int frames = int(spec.seconds.size()) * spec.framesPerSecond;
        result = 0;
        for (int i = 0; i < frames && result >= 0; ++i)
        {
            // With 10 frames per second, frame 17 belongs to second 1 and takes the second colour.
            const TestMovieColour& c = spec.seconds[size_t(i / spec.framesPerSecond)];
            for (size_t p = 0; p < bgra.size(); p += 4)
            {
                bgra[p] = c.b;
                bgra[p + 1] = c.g;
                bgra[p + 2] = c.r;
                bgra[p + 3] = 255;
            }
            // The encoder may still hold a reference to the previous frame's buffer; this gives
            // the frame a buffer of its own before the pixels are overwritten.
            av_frame_make_writable(frame);
            const uint8_t* src[4] = {bgra.data(), nullptr, nullptr, nullptr};
            const int srcStride[4] = {spec.width * 4, 0, 0, 0};
            sws_scale(scaler, src, srcStride, 0, spec.height, frame->data, frame->linesize);
            frame->pts = i;
            result = SendAndWrite(codec, frame, format, stream, packet);
        }
        // A null frame drains the pictures the encoder has delayed; without it the end of the
        // movie could be lost.
        if (result >= 0)
            result = SendAndWrite(codec, nullptr, format, stream, packet);
        if (result >= 0 && audio)
            result = WriteTestAudio(audio, format, audioStream, packet, spec);
        if (result < 0)
        {
            WriterFail("encoding", result);
            break;
        }
        // The trailer completes the container and needs the file still open, so it comes before
        // avio_closep. Only a movie that got this far counts as written.
        av_write_trailer(format);
        ok = true;
    } while (false);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avcodec_free_context(&audio);
    if (format->pb && !(format->oformat->flags & AVFMT_NOFILE))
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}
