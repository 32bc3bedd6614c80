/*
 * Opens a movie through FFmpeg and turns its packets into BGRA pictures or interleaved float
 * samples. Two independent decoders share MovieInput, which owns the container and the deadline
 * that FFmpeg polls while it waits. In both, opening picks a stream, sets up its codec and
 * converter, and on failure releases whatever was built. Reading then asks the codec for output
 * first and feeds it a packet when it has none, until a null packet drains it at the end. Seeking
 * lands at or before the time asked for, and the reading code discards what comes too early.
 */
#include "Video/MovieDecoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// How long opening, and then each frame, may wait for data before the movie counts as broken.
const std::chrono::seconds kOpenPatience(8);
// Set anew by each call that reads or seeks, so it bounds the whole call, with all the packets and
// skipped frames in it, not a single packet.
const std::chrono::seconds kReadPatience(5);

// av_strerror fills the buffer with a generic text when it does not know the code, so the result
// can go straight into a message.
std::string DecoderErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The log level belongs to the whole process and both decoders' Open calls come here, possibly
// from different threads; call_once keeps the setting to a single run.
void QuietenLibraries()
{
    // Damaged files make the libraries print a line per broken packet; the decoder reports the
    // outcome itself.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}
}

// A movie's container opened with the decoders' patience: opening and each read give up once the
// deadline has passed.
struct MovieInput
{
    AVFormatContext* format = nullptr;
    // A steady clock, so a change of the system's time neither cuts a wait short nor prolongs it.
    std::chrono::steady_clock::time_point deadline;

    // FFmpeg calls this while it blocks; 1 makes the pending operation fail. The opaque pointer is
    // the MovieInput itself, so the object has to stay at its address while the container is open.
    static int Interrupt(void* opaque)
    {
        const MovieInput* self = static_cast<const MovieInput*>(opaque);
        return std::chrono::steady_clock::now() > self->deadline ? 1 : 0;
    }

    // The container and its streams' information; false with the reason.
    bool OpenInput(const std::string& location, std::string& reason)
    {
        if (location.empty())
        {
            reason = "no movie was named";
            return false;
        }
        // File addresses are reduced to their path here; a network address goes to FFmpeg
        // unchanged.
        const std::string source = IsFileMovieURL(location) ? MovieURLFilePath(location) : location;
        format = avformat_alloc_context();
        if (format == nullptr)
        {
            reason = "out of memory";
            return false;
        }
        // The context is allocated by hand so that the callback is already in place during
        // avformat_open_input, which may itself block on a slow address.
        format->interrupt_callback.callback = &MovieInput::Interrupt;
        format->interrupt_callback.opaque = this;
        // One deadline covers both the open and the search for stream information below.
        deadline = std::chrono::steady_clock::now() + kOpenPatience;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "rw_timeout", "5000000", 0);
        int result = avformat_open_input(&format, source.c_str(), nullptr, &options);
        // The open leaves the entries it did not use in the dictionary, so it is freed on success
        // and failure alike.
        av_dict_free(&options);
        if (result < 0)
        {
            format = nullptr; // freed by the failed open
            reason = "the movie cannot be opened: " + DecoderErrorText(result);
            return false;
        }
        result = avformat_find_stream_info(format, nullptr);
        if (result < 0)
        {
            // The container stays open here; the caller's Fail closes it through Release.
            reason = "the movie cannot be read: " + DecoderErrorText(result);
            return false;
        }
        return true;
    }

    // Also sets format to null, and does nothing when it is null already, so it can run after a
    // failed open or twice in a row.
    void CloseInput() { avformat_close_input(&format); }
};

// The decoding state of one video stream. A non-null codec is what marks the decoder as open.
struct MovieDecoder::Impl : MovieInput
{
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    // Seconds per tick of the stream's timestamps; with startTime it turns them into movie time.
    double timeBase = 0;
    int64_t startTime = 0;
    double frameInterval = 0;
    double duration = 0;
    // Time of the last converted frame, -1 when there is none; used to place a frame that has no
    // timestamp.
    double lastTime = -1;
    double skipBefore = -1; // frames before this time are dropped after a seek
    MovieDecoder::OpenFailure failure = MovieDecoder::kOpenedFine;
    // Set once the null packet has been sent: the codec then gives out what it holds and takes no
    // more input until it is flushed.
    bool draining = false;
    bool ended = false;

    // Works from any half-built state, because the free functions accept null and clear their
    // pointers. It leaves failure alone, so the reason outlives the cleanup.
    void Release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        CloseInput();
        stream = -1;
        draining = ended = false;
        lastTime = skipBefore = -1;
        duration = frameInterval = 0;
    }

    // Returns false so that Open can fail in one statement. The reason is a finished string before
    // Release frees the stream data it may have been built from.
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
        // The size is checked per frame, because a stream can change it after Open looked at the
        // parameters. The limit also keeps the products small: 8192 x 8192 x 4 is 268435456 bytes.
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0 || w > kMaxMovieSide || h > kMaxMovieSide)
            return false;
        // The cached context is reused while size and format stay the same and replaced when they
        // change. Input and output sizes are equal, so this converts the pixel format without
        // resizing.
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                      nullptr, nullptr, nullptr);
        if (scaler == nullptr)
            return false;
        out.pixels.resize_uninitialized(size_t(w) * size_t(h) * 4);
        uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
        // Rows are packed without padding: a frame 1920 wide has a stride of 7680 bytes.
        int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
        out.width = w;
        out.height = h;
        // With a time base of 1/90000 and a start of 9000, timestamp 12000 gives 3000 / 90000,
        // about 0.033 seconds. Without a timestamp the frame is placed one interval after the
        // last, or at 0 when there is no last.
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

// A reopened decoder is emptied first, so nothing of the former movie survives a failure. The
// codec, whose presence means open, is released again by each failing step after it.
bool MovieDecoder::Open(const std::string& location, std::string* error)
{
    QuietenLibraries();
    Impl& d = *m_Impl;
    d.Release();
    d.failure = kOpenedFine;
    std::string reason;
    if (!d.OpenInput(location, reason))
        return d.Fail(error, reason);
    int result = 0;
    const AVCodec* decoder = nullptr;
    // A negative result is an error code, which tells a missing decoder from a missing stream;
    // Release puts the index back to -1.
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d.stream < 0)
        return d.Fail(error,
                      d.stream == AVERROR_DECODER_NOT_FOUND ? "the movie's video cannot be decoded" : "the movie has no video track",
                      kNotPlayable);
    const AVStream* stream = d.format->streams[d.stream];
    const AVCodecParameters* parameters = stream->codecpar;
    // Refuses a bad size before a codec is set up for it, and as kNotPlayable, since the container
    // itself could be read.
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
    // The interval is the inverse of the rate: 30000/1001 frames per second gives about 0.0334
    // seconds.
    d.frameInterval = rate.num > 0 && rate.den > 0 ? double(rate.den) / double(rate.num) : 0;
    // The two durations use different units: the stream's own is in its time base, the container's
    // in AV_TIME_BASE units, so 12500000 there is 12.5 seconds.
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

// Skipped frames are converted into out as well, so its contents can change even when the call
// returns false. Once the end is reached, further calls return false until a Seek or a new Open.
bool MovieDecoder::ReadFrame(MovieFrame& out)
{
    Impl& d = *m_Impl;
    if (d.codec == nullptr || d.ended)
        return false;
    d.deadline = std::chrono::steady_clock::now() + kReadPatience;
    for (;;)
    {
        // Output is taken before input is given: a packet is sent only after the codec has said it
        // needs one, so it has room for it.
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
            // The target is met, so later frames are returned whatever their time. The small
            // tolerance in the test above lets 1.9999999 count as 2.0 after rounding.
            d.skipBefore = -1;
            return true;
        }
        // While draining, the codec has had its last input, so anything but a frame means the end.
        // Without this test the loop would go on reading past the end of the file.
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
        // av_read_frame hands over a reference for packets of all streams, so it is dropped for
        // those of other streams too.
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
    // The inverse of the time computed in Convert: 10 seconds at 1/90000 is 900000 ticks after
    // startTime.
    const int64_t target = d.startTime + int64_t(seconds / d.timeBase);
    // When the target cannot be reached, the start of the stream is tried. ReadFrame then decodes
    // from there and drops frames up to the time, which is slower but ends at the same frame.
    if (av_seek_frame(d.format, d.stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(d.format, d.stream, d.startTime, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Discards frames from the old place and ends draining; without it the codec would refuse
    // packets after the end had been reached.
    avcodec_flush_buffers(d.codec);
    d.draining = d.ended = false;
    d.lastTime = -1;
    // With a key frame at 1.6 and a seek to 2.0, the frames from 1.6 on are decoded, for the
    // references they hold, but the first one returned is at 2.0.
    d.skipBefore = seconds;
    return true;
}

// ---- the audio track

struct MovieAudioDecoder::Impl : MovieInput
{
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    int stream = -1;
    // Channels of the output, 1 or 2 while open, not those of the source.
    int channels = 0;
    int rate = 0;
    double timeBase = 0;
    double origin = 0;       // seconds of the stream's clock that are the movie's time 0
    int64_t lengthFrames = 0;
    int64_t position = -1;   // the frame the pending samples begin at; -1 until the first decoded frame places them
    // Counted in sample frames of the movie's clock. TakeFrame compares a decoded frame's start
    // with it while position is -1.
    int64_t wanted = 0;      // the frame the next read begins at
    std::vector<float> pending; // decoded samples not read yet
    size_t pendingStart = 0;    // floats of pending already read
    bool draining = false;
    bool ended = false;

    void Release()
    {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        CloseInput();
        stream = -1;
        channels = rate = 0;
        lengthFrames = 0;
        Restart(0);
    }

    // Forgets the buffered samples and has the next decoded frame placed by its timestamp against
    // this frame number.
    void Restart(int64_t at)
    {
        pending.clear();
        pendingStart = 0;
        position = -1;
        wanted = at;
        draining = ended = false;
    }

    bool Fail(std::string* error, const std::string& reason)
    {
        if (error)
            *error = reason;
        Release();
        return false;
    }

    // A sample frame is one float per channel, so 1048 unread floats in stereo are 524 frames.
    // Needs channels to be at least 1, which a successful Open guarantees.
    int64_t PendingFrames() const { return int64_t(pending.size() - pendingStart) / channels; }

    // The decoded frame converted and appended, placed by its time on the first frame after an
    // open or a seek: silence before it when it starts after the wanted frame, its head dropped
    // when it starts before.
    void TakeFrame()
    {
        // An upper bound that includes samples the converter still holds; swr_convert returns the
        // real number, and the buffer is cut to it.
        const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
        if (capacity <= 0)
            return;
        std::vector<float> converted(size_t(capacity) * size_t(channels));
        // The output is interleaved, so one plane holds all channels.
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(converted.data())};
        const int got = swr_convert(resampler, out, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (got <= 0)
            return;
        converted.resize(size_t(got) * size_t(channels));
        if (position < 0)
        {
            const int64_t ts = frame->best_effort_timestamp;
            // With a time base of 1/1000, an origin of 0.5 and a rate of 48000, timestamp 1500
            // starts at frame 48000. A frame without a timestamp is taken to start exactly where
            // wanted.
            int64_t start = ts == AV_NOPTS_VALUE ? wanted : int64_t(std::llround((double(ts) * timeBase - origin) * rate));
            if (start > wanted)
            {
                // The track begins after the time asked for.
                pending.assign(size_t(start - wanted) * size_t(channels), 0.0f);
                // If frame 0 is wanted and the track starts at 4800, stereo gets 9600 zero floats
                // before its first sample.
                pendingStart = 0;
                start = wanted;
            }
            else
                pendingStart = size_t(std::min<int64_t>(wanted - start, got)) * size_t(channels);
            position = start;
            // With 48000 wanted and 1024 frames starting at 47500, 500 frames are skipped and 524
            // remain. Starting at 46000, the skip is capped at 1024, the whole frame, and nothing
            // is kept.
            if (pendingStart == size_t(got) * size_t(channels) && pending.empty())
            {
                // All of this frame lies before the time: the next one is placed again.
                position = -1;
                pendingStart = 0;
                return;
            }
        }
        // Read calls for more only after it has emptied pending, so what stands before these
        // samples can only be the silence added above.
        pending.insert(pending.end(), converted.begin(), converted.end());
    }

    // One more decoded frame into pending; false at the end.
    bool DecodeMore()
    {
        // The same receive, then feed, then drain order as in MovieDecoder::ReadFrame, but the
        // caller sets the deadline.
        for (;;)
        {
            int result = avcodec_receive_frame(codec, frame);
            if (result == 0)
            {
                TakeFrame();
                av_frame_unref(frame);
                // True even when TakeFrame kept nothing of the frame; Read sees that nothing is
                // pending and asks again.
                return true;
            }
            if (result != AVERROR(EAGAIN) || draining)
                return false;
            result = av_read_frame(format, packet);
            if (result < 0)
            {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet); // a damaged packet is dropped by the decoder
            av_packet_unref(packet);
        }
    }
};

MovieAudioDecoder::MovieAudioDecoder() : m_Impl(ORBEL_NEW(Impl, kMemDefault)()) {}

MovieAudioDecoder::~MovieAudioDecoder()
{
    m_Impl->Release();
    ORBEL_DELETE(m_Impl, kMemDefault);
}

bool MovieAudioDecoder::Open(const std::string& location, std::string* error)
{
    QuietenLibraries();
    Impl& d = *m_Impl;
    d.Release();
    std::string reason;
    if (!d.OpenInput(location, reason))
        return d.Fail(error, reason);
    const AVCodec* decoder = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (d.stream < 0)
        return d.Fail(error, d.stream == AVERROR_DECODER_NOT_FOUND ? "the movie's audio cannot be decoded" : "the movie has no audio track");
    const AVStream* stream = d.format->streams[d.stream];
    d.codec = avcodec_alloc_context3(decoder);
    if (d.codec == nullptr || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0)
        return d.Fail(error, "out of memory");
    int result = avcodec_open2(d.codec, decoder, nullptr);
    if (result < 0)
        return d.Fail(error, "the movie's audio cannot be decoded: " + DecoderErrorText(result));
    const int sourceChannels = d.codec->ch_layout.nb_channels;
    if (d.codec->sample_rate < 1 || d.codec->sample_rate > 384000 || sourceChannels < 1)
        return d.Fail(error, "the movie's audio has " + std::to_string(sourceChannels) + " channels at " +
                                 std::to_string(d.codec->sample_rate) + " Hz");
    // Some streams give a number of channels but not which they are. The converter needs a layout
    // to mix from, so the usual one for that number is assumed.
    if (d.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&d.codec->ch_layout, sourceChannels);
    // Six channels become two, while mono stays mono.
    d.channels = std::min(sourceChannels, 2);
    d.rate = d.codec->sample_rate;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, d.channels);
    // The rate is the same on both sides, so only the sample format and the channels are converted
    // and frame counts keep matching the stream's clock.
    result = swr_alloc_set_opts2(&d.resampler, &layout, AV_SAMPLE_FMT_FLT, d.rate, &d.codec->ch_layout, d.codec->sample_fmt,
                                 d.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (result < 0 || swr_init(d.resampler) < 0)
        return d.Fail(error, "the movie's audio cannot be converted");
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (d.packet == nullptr || d.frame == nullptr)
        return d.Fail(error, "out of memory");
    d.timeBase = av_q2d(stream->time_base);
    // The movie's time 0 is the start of its video (the frames' clock), else of the audio.
    const int video = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVStream* timing = video >= 0 ? d.format->streams[video] : stream;
    // Timing from the video's start keeps the sound in step with MovieDecoder, whose frame times
    // are counted from that same start.
    d.origin = timing->start_time == AV_NOPTS_VALUE ? 0 : double(timing->start_time) * av_q2d(timing->time_base);
    double seconds = 0;
    // The length runs from the movie's time 0 to the track's end: 10 seconds of audio starting at
    // 0.5 with an origin of 0.2 make 10.3 seconds, or 494400 frames at 48000 Hz.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        seconds = double(stream->duration) * d.timeBase + (stream->start_time == AV_NOPTS_VALUE ? 0 : double(stream->start_time) * d.timeBase) - d.origin;
    else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        seconds = double(d.format->duration) / AV_TIME_BASE;
    d.lengthFrames = seconds > 0 ? int64_t(std::llround(seconds * d.rate)) : 0;
    d.Restart(0);
    return true;
}

void MovieAudioDecoder::Close() { m_Impl->Release(); }
bool MovieAudioDecoder::IsOpen() const { return m_Impl->codec != nullptr; }
int MovieAudioDecoder::GetChannels() const { return m_Impl->channels; }
int MovieAudioDecoder::GetSampleRate() const { return m_Impl->rate; }
int64_t MovieAudioDecoder::GetLengthFrames() const { return m_Impl->lengthFrames; }

// A request may span several decoded frames: for 1000 with 600 pending, it copies 600, decodes
// 1024 more, copies 400 and leaves 624 for the next call.
int64_t MovieAudioDecoder::Read(float* destination, int64_t frames)
{
    Impl& d = *m_Impl;
    if (d.codec == nullptr || frames <= 0)
        return 0;
    d.deadline = std::chrono::steady_clock::now() + kReadPatience;
    int64_t done = 0;
    while (done < frames)
    {
        if (d.PendingFrames() == 0)
        {
            d.pending.clear();
            d.pendingStart = 0;
            if (d.ended || !d.DecodeMore())
            {
                // Remembered so that later reads return at once instead of asking the drained
                // codec again; SeekFrame clears it through Restart.
                d.ended = true;
                break;
            }
            continue;
        }
        const int64_t take = std::min(frames - done, d.PendingFrames());
        const size_t floats = size_t(take) * size_t(d.channels);
        std::memcpy(destination + size_t(done) * size_t(d.channels), d.pending.data() + d.pendingStart, floats * sizeof(float));
        d.pendingStart += floats;
        done += take;
    }
    // Advances by what was delivered, leading silence included, so it stays the movie position of
    // the next sample.
    d.wanted += done;
    return done;
}

bool MovieAudioDecoder::SeekFrame(int64_t frame)
{
    Impl& d = *m_Impl;
    if (d.codec == nullptr)
        return false;
    if (frame < 0)
        frame = 0;
    d.deadline = std::chrono::steady_clock::now() + kReadPatience;
    // The reverse of the placement in TakeFrame: frame 48000 at 48000 Hz with an origin of 0.5 is
    // 1.5 seconds, or tick 1500 at 1/1000.
    const int64_t target = int64_t((double(frame) / d.rate + d.origin) / d.timeBase);
    // Either seek may land well before the frame; TakeFrame drops the samples in between. If both
    // fail, the buffered samples and flags stay as they were.
    if (av_seek_frame(d.format, d.stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(d.codec);
    // The converter can hold samples from the old place, which would otherwise be heard at the
    // start of the new one.
    swr_init(d.resampler); // drops what the converter held
    d.Restart(frame);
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
