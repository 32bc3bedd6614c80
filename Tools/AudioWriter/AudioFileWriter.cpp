/*
 * Turns interleaved float samples into the bytes of a complete sound file, held in memory. The WAV
 * writer lays out its header and samples by hand, while the Ogg and MPEG writers feed libvorbis
 * and libavcodec block by block and collect what comes out. Both encoders hold samples back, so
 * each needs an explicit end of input and a last round of collecting. An encoder that cannot be
 * set up gives an empty result.
 */
#include "AudioWriter/AudioFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Lowest byte first, as WAV stores numbers: Put(out, 0x1234, 2) appends 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

std::vector<float> MakeTone(int frames, int channels, int rate, double hertz, float amplitude)
{
    std::vector<float> samples(size_t(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[size_t(f) * channels + c] = float(amplitude * std::sin(6.283185307179586 * hertz * (c + 1) * f / rate));
    return samples;
}

std::vector<uint8_t> WriteWavBytes(const std::vector<float>& samples, int channels, int rate, int bits)
{
    const int bytes = bits == 0 ? 4 : bits / 8;
    const uint32_t dataBytes = uint32_t(samples.size() * bytes);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows it: 4 bytes for "WAVE", 8 + 16 for the format chunk and 8 for
    // the data chunk's header make 36.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    // Format tag 3 is IEEE float and 1 is integer PCM.
    Put(out, bits == 0 ? 3 : 1, 2);
    Put(out, uint32_t(channels), 2);
    Put(out, uint32_t(rate), 4);
    Put(out, uint32_t(rate * channels * bytes), 4);
    Put(out, uint32_t(channels * bytes), 2);
    Put(out, uint32_t(bits == 0 ? 32 : bits), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (float v : samples)
    {
        const double x = std::clamp(double(v), -1.0, 1.0);
        // Eight-bit WAV is unsigned with silence at 128: -1 gives 0, 0 gives 128, and 1 would give
        // 256 but is clamped to 255. The wider formats are signed, and there too 1.0 is clamped
        // one step down, to 32767 at 16 bits.
        if (bits == 8)
            out.push_back(uint8_t(std::clamp(std::lrint(x * 128.0), -128L, 127L) + 128));
        else if (bits == 16)
            Put(out, uint32_t(std::clamp(std::lrint(x * 32768.0), -32768L, 32767L)), 2);
        else if (bits == 24)
            Put(out, uint32_t(std::clamp(std::lrint(x * 8388608.0), -8388608L, 8388607L)), 3);
        else if (bits == 32)
            Put(out, uint32_t(std::clamp<long long>(std::llrint(x * 2147483648.0), -2147483648LL, 2147483647LL)), 4);
        else
        {
            uint32_t raw;
            // Floats are stored bit for bit from `v`, not from the clamped `x`, so values beyond 1
            // survive.
            std::memcpy(&raw, &v, 4);
            Put(out, raw, 4);
        }
    }
    return out;
}

std::vector<uint8_t> WriteOggBytes(const std::vector<float>& samples, int channels, int rate)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
        return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A Vorbis stream begins with these three packets, in this order.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto append = [&] {
        // The page's pointers lead into the stream's own buffers, which later calls reuse, so the
        // bytes are copied at once.
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // Flushing ends the page after the headers, so that audio starts on a new one.
    while (ogg_stream_flush(&stream, &page))
        append();
    const int frames = int(samples.size() / channels);
    auto analyse = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                // Gives out full pages alone; a partly filled one waits for more packets or for
                // the flush at the end.
                while (ogg_stream_pageout(&stream, &page))
                    append();
            }
        }
    };
    for (int start = 0; start < frames; start += 1024)
    {
        // 2500 frames go in as 1024, 1024 and 452.
        const int count = std::min(1024, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int f = 0; f < count; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = samples[size_t(start + f) * channels + c];
        vorbis_analysis_wrote(&dsp, count);
        analyse();
    }
    // Zero frames tell the encoder that the input has ended, which releases the blocks it was
    // holding back.
    vorbis_analysis_wrote(&dsp, 0);
    analyse();
    while (ogg_stream_flush(&stream, &page))
        append();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> WriteMpegBytes(const std::vector<float>& samples, int channels, int rate)
{
    std::vector<uint8_t> out;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!codec)
        return out;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->bit_rate = 128000;
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    if (avcodec_open2(context, codec, nullptr) < 0)
    {
        avcodec_free_context(&context);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const int frameSize = context->frame_size;
    const int frames = int(samples.size() / channels);
    auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0)
        {
            out.insert(out.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    // The encoder takes frames of its own fixed size. With 2500 frames and a size of 1152 there
    // are three, the last holding 196 real frames and 956 of silence.
    for (int start = 0; start < frames; start += frameSize)
    {
        // The unref at the loop's end resets the fields and the buffer, so they are set anew for
        // each frame. The encoder may still hold a reference to the buffer sent before.
        frame->nb_samples = frameSize;
        frame->format = context->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        av_frame_get_buffer(frame, 0);
        int16_t* data = reinterpret_cast<int16_t*>(frame->data[0]);
        for (int f = 0; f < frameSize; ++f)
            for (int c = 0; c < channels; ++c)
            {
                const int at = start + f;
                const float v = at < frames ? samples[size_t(at) * channels + c] : 0.0f;
                data[f * channels + c] = int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            }
        avcodec_send_frame(context, frame);
        drain();
        av_frame_unref(frame);
    }
    // A null frame puts the encoder into draining, and the last packets follow.
    avcodec_send_frame(context, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return out;
}
