/*
 * Records pushed RGBA frames and captured sound into one movie file, H.264 and AAC, and can copy
 * the finished movie into the camera roll. A start opens the file; frames and sound buffers then
 * arrive on their own threads and are handed to one serial queue, whose jobs work on the shared
 * writer. Each side sets up its track at its first buffer, and the first frame that finds both
 * ready writes the header and becomes time zero for both tracks. A stop ends the capture, queues
 * the finish behind the waiting buffers and saves the closed file from the same job.
 */
#include "ScreenRecorder/MP4RecorderProcessor.h"

#include "ScreenRecorder/SerialQueue.h"

#include "Audio/AudioCapture.h"
#include "PlatformInput/MotionSensors.h"
#include "Video/CameraRoll.h"

// These are C headers without linkage guards of their own; without this block their functions
// would be looked up under C++ names and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The libraries' objects of one movie file. Status as the writer's: not started, writing,
// finished, failed.
struct MovieWriterStreams
{
    // Streams can join only under kUnknown, because the container header lists them. The first
    // frame written moves the status on, and kFailed makes later frames and sound be ignored.
    enum Status { kUnknown, kWriting, kCompleted, kFailed };
    AVFormatContext* format = nullptr;
    Status status = kUnknown;
    std::string error;
    // One packet serves both tracks: av_interleaved_write_frame takes over its contents and leaves
    // it blank for the next use.
    AVPacket* packet = nullptr;

    AVCodecContext* video = nullptr;
    AVStream* videoStream = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* videoFrame = nullptr;
    // Capture clock at the frame that started the file; video and sound stamps both count from
    // here.
    int64_t sessionStartMillisec = 0;
    // Starts below zero so that the first frame may have stamp 0.
    int64_t lastVideoPts = -1;

    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    SwrContext* resample = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* audioFrame = nullptr;
    // In samples, not milliseconds; -1 means no sound has been placed on the track yet.
    int64_t audioNextPts = -1;

    ~MovieWriterStreams()
    {
        // The file handle hangs on the format context, so it is closed before the context is
        // freed. After a normal finish it is already null, and nothing is closed twice.
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        sws_freeContext(scale);
        av_frame_free(&videoFrame);
        avcodec_free_context(&audio);
        swr_free(&resample);
        if (fifo)
            av_audio_fifo_free(fifo);
        av_frame_free(&audioFrame);
    }
};

namespace
{
std::string MovieLibraryErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Sends one frame (null: the end) to the encoder and writes every packet it gives back. A packet
// without a duration lasts `defaultDuration` (codec time base): the container counts the last
// frame's time only when it has one.
int EncodeAndWrite(MovieWriterStreams& writer, AVCodecContext* codec, AVStream* stream, AVFrame* frame,
                   int64_t defaultDuration = 0)
{
    int result = avcodec_send_frame(codec, frame);
    if (result < 0)
        return result;
    // The encoder is emptied after each frame, so it has room to take the next one.
    while ((result = avcodec_receive_packet(codec, writer.packet)) == 0)
    {
        if (writer.packet->duration <= 0 && defaultDuration > 0)
            writer.packet->duration = defaultDuration;
        // Writing the header may change the stream's time base. With a stream base of 1/16000,
        // stamp 33 in milliseconds becomes 528.
        av_packet_rescale_ts(writer.packet, codec->time_base, stream->time_base);
        writer.packet->stream_index = stream->index;
        result = av_interleaved_write_frame(writer.format, writer.packet);
        if (result < 0)
            return result;
    }
    // EAGAIN means the encoder wants more input and EOF that it is fully flushed; both are the
    // normal end of the loop.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}
} // namespace

MP4RecorderProcessor::MP4RecorderProcessor(const std::string& fileName, int width, int height, double bitrate,
                                           int64_t videoDelayMillisec)
    : m_Width(width), m_Height(height), m_Bitrate(bitrate), m_VideoDelayMillisec(videoDelayMillisec)
{
    const std::string name = fileName.empty() ? movieName() : fileName;
    std::string folder = GetRecorderBaseFolder();
    // A trailing slash is dropped so that the joined path has exactly one.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    m_MoviePath = folder + "/" + name;
    std::error_code error;
    if (fs::exists(m_MoviePath, error) && !fs::remove(m_MoviePath, error))
        RecorderPrint("Could not delete old recording file at path:  %s", m_MoviePath.c_str());
    RecorderPrint("ScreenRecorder Texture size [%d, %d]\n", width, height);
    // Taller than wide is portrait (1); wider or square is landscape (3). So 1080x1920 gives 1 and
    // 1920x1080 gives 3.
    m_ReferenceOrientation = width < height ? 1 : 3;
    const int orientation = GetDeviceOrientation();
    // A device answer outside 1 to 4 counts as 1, whose angle is 0.
    m_VideoOrientation = orientation >= 1 && orientation <= 4 ? orientation : 1;
}

MP4RecorderProcessor::~MP4RecorderProcessor()
{
    // The order matters: the capture is stopped first so it posts no more jobs, then the queue
    // goes while the members its jobs use through `this` are still alive.
    if (m_CaptureSession)
        m_CaptureSession->Stop();
    // The queued writer work still runs: the finish and the save of a stopped recording.
    m_MovieWritingQueue.reset();
    m_CaptureSession.reset();
}

std::string MP4RecorderProcessor::movieName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char date[64];
    std::strftime(date, sizeof(date), "%Y-%m-%d-%H-%M-%S", &local);
    return std::string("VR-") + date + ".mp4";
}

// Radians from portrait: 1 gives 0, 2 a half turn, 3 and 4 a quarter turn either way. Any other
// value gives 0.
double MP4RecorderProcessor::angleOffsetFromPortraitOrientationToOrientation(int orientation)
{
    switch (orientation)
    {
    case 2: return M_PI;
    case 3: return -M_PI / 2;
    case 4: return M_PI / 2;
    default: return 0;
    }
}

// How far the device was turned from the orientation the texture is drawn for. A 1920x1080 texture
// (reference 3, -90 degrees) gives 0 with the device at 3, 180 at 4 and 90 at 1.
double MP4RecorderProcessor::trackRotation() const
{
    return angleOffsetFromPortraitOrientationToOrientation(m_VideoOrientation) -
           angleOffsetFromPortraitOrientationToOrientation(m_ReferenceOrientation);
}

void MP4RecorderProcessor::showError(const std::string& description, const std::string& reason)
{
    // The device would show an alert; the player logs it and its one button is chosen.
    RecorderPrint("Alert \"%s\": %s [OK]", description.c_str(), reason.c_str());
}

void MP4RecorderProcessor::startRecording(bool recordAudio, bool orientationCorrection)
{
    m_OrientationMode = orientationCorrection;
    // A teardown discards the queue, so the next start makes a new one.
    if (!m_MovieWritingQueue)
        m_MovieWritingQueue.reset(new SerialQueue("Movie Writing Queue"));
    // Without sound the audio side counts as ready at once, and frames need not wait for a capture
    // buffer. With sound, buffers that come before the job below has opened the file find no
    // writer and are dropped.
    if (recordAudio)
        setupAndStartCaptureSession();
    else
        m_ReadyToRecordAudio = true;
    m_MovieWritingQueue->Async([this] {
        // A second start while one is pending or running does nothing, so it cannot delete the
        // file being written.
        if (m_RecordingWillBeStarted || m_Recording)
            return;
        m_RecordingWillBeStarted = true;
        std::error_code error;
        // Checked again although the constructor did it: a file may have appeared at the path
        // since, such as an earlier recording of this same object.
        if (fs::exists(m_MoviePath, error) && !fs::remove(m_MoviePath, error))
            showError("The operation couldn't be completed.", error.message());
        createAssetWriter();
    });
}

bool MP4RecorderProcessor::createAssetWriter()
{
    // Built in a local and moved to m_Writer only once the file is open, so the jobs' null check
    // on m_Writer also tells whether there is a file to write to. On failure the local's
    // destructor cleans up.
    std::unique_ptr<MovieWriterStreams> writer(new MovieWriterStreams);
    // A QuickTime container, although the name ends in ".mp4".
    int result = avformat_alloc_output_context2(&writer->format, nullptr, "mov", m_MoviePath.c_str());
    if (result >= 0)
        result = avio_open(&writer->format->pb, m_MoviePath.c_str(), AVIO_FLAG_WRITE);
    if (result < 0)
    {
        const std::string text = MovieLibraryErrorText(result);
        RecorderPrint("[[AVAssetWriter alloc] initWithURL] failed with with error: %s, code = %d", text.c_str(), result);
        showError("The operation couldn't be completed.", text);
        return false;
    }
    writer->packet = av_packet_alloc();
    m_Writer = std::move(writer);
    return true;
}

void MP4RecorderProcessor::releaseAssetWriter()
{
    m_Writer.reset();
}

void MP4RecorderProcessor::setupAndStartCaptureSession()
{
    if (!m_CaptureSession)
    {
        m_CaptureSession = OpenDefaultAudioCaptureDevice();
        // Without a capture device no buffer would ever make the sound side ready, and the writer
        // would drop every frame: silence stands in, so the movie is written with a silent track.
        if (!m_CaptureSession)
            m_CaptureSession = MakeSilentAudioCaptureDevice();
    }
    // The callback keeps a bare `this`, which is why the capture is stopped before the queue and
    // the object go away.
    m_CaptureSession->Start([this](const AudioCaptureBuffer& buffer) { onAudioBuffer(buffer); });
}

void MP4RecorderProcessor::onAudioBuffer(const AudioCaptureBuffer& buffer)
{
    // On the capture thread: the samples are copied and the rest runs on the writing queue.
    if (!m_MovieWritingQueue || !buffer.samples || buffer.frames <= 0 || buffer.channels <= 0)
        return;
    // Frames times channels floats: 480 stereo frames are 960 values. They are held by a shared
    // pointer, so copying the job does not copy the samples.
    std::shared_ptr<std::vector<float>> samples(
        new std::vector<float>(buffer.samples, buffer.samples + size_t(buffer.frames) * buffer.channels));
    const int frames = buffer.frames, channels = buffer.channels, rate = buffer.sampleRate;
    const uint64_t time = buffer.timeNanoseconds;
    m_MovieWritingQueue->Async([this, samples, frames, channels, rate, time] {
        if (!m_Writer)
            return;
        const bool wasReady = m_ReadyToRecordAudio;
        // The rate and channel count are known only from a real buffer, so the first one sets up
        // the audio track. If that fails, the next buffer tries again.
        if (!wasReady)
        {
            m_ReadyToRecordAudio = setupAssetWriterAudioInput(rate, channels);
            if (!m_ReadyToRecordAudio)
                return;
        }
        // Still writes nothing until a frame has started the file, since writeSampleBuffer checks
        // for kWriting.
        if (m_ReadyToRecordVideo)
            writeSampleBuffer(samples->data(), frames, channels, time);
        // Whichever side becomes ready last marks the recording as running: here when it was the
        // sound, in pushPixelBuffer when it was the video.
        if (!wasReady && m_ReadyToRecordVideo)
        {
            m_RecordingWillBeStarted = false;
            m_Recording = true;
        }
    });
}

void MP4RecorderProcessor::pushPixelBuffer(const PixelBufferRef& buffer)
{
    if (!m_MovieWritingQueue || !buffer)
        return;
    // Taken at the push and not inside the job, so a busy queue does not shift the frame's stamp.
    // It is the clock that sound buffer times are compared with.
    const int64_t milliseconds = int64_t(GetAudioCaptureClockNanoseconds() / 1000000ull);
    PixelBufferRef held = buffer;
    m_MovieWritingQueue->Async([this, held, milliseconds] {
        if (!m_Writer)
            return;
        // The states before this frame, kept to notice below that this job completed the pair.
        const bool audioWasReady = m_ReadyToRecordAudio, videoWasReady = m_ReadyToRecordVideo;
        if (!videoWasReady)
            m_ReadyToRecordVideo = setupAssetWriterVideoInput();
        // Frames are dropped until the sound side is ready, because the header must not be written
        // before both tracks exist.
        if (m_ReadyToRecordVideo && m_ReadyToRecordAudio)
            writePixelBuffer(held, milliseconds);
        if (m_ReadyToRecordAudio && m_ReadyToRecordVideo && (!audioWasReady || !videoWasReady))
        {
            m_RecordingWillBeStarted = false;
            m_Recording = true;
        }
    });
}

// Tried again at each pushed frame until it succeeds. The writer receives the encoder only at the
// end, so the failure paths above that point free it themselves.
bool MP4RecorderProcessor::setupAssetWriterVideoInput()
{
    MovieWriterStreams& writer = *m_Writer;
    RecorderPrint("Set video bitrate to:%f", m_Bitrate);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (context)
    {
        // x264 refuses odd sizes for 4:2:0 video, in which colour is stored at half the width and
        // height.
        context->width = m_Width;
        context->height = m_Height;
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        // Millisecond stamps.
        context->time_base = AVRational{1, 1000};
        context->bit_rate = int64_t(m_Bitrate);
        // Every frame a key frame.
        context->gop_size = 1;
        context->keyint_min = 1;
        context->max_b_frames = 0;
        av_opt_set(context->priv_data, "preset", "veryfast", 0);
        // Frames are real time: no look-ahead holding them back.
        av_opt_set(context->priv_data, "tune", "zerolatency", 0);
        // This container keeps the encoder's parameter sets in its header instead of in the
        // packets, and the flag must be set before the encoder is opened.
        if (writer.format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // No context means the library was built without x264. A status past kUnknown means the header
    // is already written and no track can be added.
    if (!context || writer.status != MovieWriterStreams::kUnknown || avcodec_open2(context, codec, nullptr) < 0)
    {
        avcodec_free_context(&context);
        RecorderPrint("Couldn't apply video output settings.");
        return false;
    }
    AVStream* stream = avformat_new_stream(writer.format, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, context) < 0)
    {
        avcodec_free_context(&context);
        RecorderPrint("Couldn't add asset writer video input.");
        return false;
    }
    stream->time_base = context->time_base;
    if (m_OrientationMode)
    {
        const double reference = angleOffsetFromPortraitOrientationToOrientation(m_ReferenceOrientation);
        const double video = angleOffsetFromPortraitOrientationToOrientation(m_VideoOrientation);
        RecorderPrint("R:%f, V:%f\n", reference, video);
        // The rotation is only metadata: players turn the picture, and the pixels stay as pushed.
        // It must be on the stream before the header is written.
        uint8_t* matrix = av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t));
        if (matrix)
            av_display_rotation_set(reinterpret_cast<int32_t*>(matrix), trackRotation() * 180.0 / M_PI);
    }
    writer.video = context;
    writer.videoStream = stream;
    writer.videoFrame = av_frame_alloc();
    writer.videoFrame->format = AV_PIX_FMT_YUV420P;
    writer.videoFrame->width = m_Width;
    writer.videoFrame->height = m_Height;
    av_frame_get_buffer(writer.videoFrame, 0);
    // Source and target have the same size, so this only converts RGBA to planar YUV.
    writer.scale = sws_getContext(m_Width, m_Height, AV_PIX_FMT_RGBA, m_Width, m_Height, AV_PIX_FMT_YUV420P,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    return true;
}

bool MP4RecorderProcessor::setupAssetWriterAudioInput(int sampleRate, int channels)
{
    MovieWriterStreams& writer = *m_Writer;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    // A buffer with no rate or no channels yields no context and ends in the failure below.
    AVCodecContext* context = codec && sampleRate > 0 && channels > 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (context)
    {
        context->sample_fmt = AV_SAMPLE_FMT_FLTP;
        context->sample_rate = sampleRate;
        av_channel_layout_default(&context->ch_layout, channels);
        // 64 kbit/s per channel, so stereo gets 128000.
        context->bit_rate = int64_t(64000) * channels;
        // One tick is one sample, which lets the stamps simply count samples.
        context->time_base = AVRational{1, sampleRate};
        if (writer.format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (!context || avcodec_open2(context, codec, nullptr) < 0)
    {
        avcodec_free_context(&context);
        RecorderPrint("Couldn't apply audio output settings.");
        return false;
    }
    // Inputs join a writer only before it starts.
    AVStream* stream = writer.status == MovieWriterStreams::kUnknown ? avformat_new_stream(writer.format, nullptr) : nullptr;
    if (!stream || avcodec_parameters_from_context(stream->codecpar, context) < 0)
    {
        avcodec_free_context(&context);
        RecorderPrint("Couldn't add asset writer audio input.");
        return false;
    }
    stream->time_base = context->time_base;
    writer.audio = context;
    writer.audioStream = stream;
    // Same rate and layout on both sides: this only splits interleaved floats into one plane per
    // channel, as the AAC encoder wants them.
    swr_alloc_set_opts2(&writer.resample, &context->ch_layout, AV_SAMPLE_FMT_FLTP, sampleRate, &context->ch_layout,
                        AV_SAMPLE_FMT_FLT, sampleRate, 0, nullptr);
    swr_init(writer.resample);
    // Capture buffers rarely match the encoder's frame size, so samples collect here. The size is
    // only a start; the FIFO grows when more is written.
    writer.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, context->frame_size * 2);
    writer.audioFrame = av_frame_alloc();
    writer.audioFrame->format = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_copy(&writer.audioFrame->ch_layout, &context->ch_layout);
    writer.audioFrame->sample_rate = sampleRate;
    writer.audioFrame->nb_samples = context->frame_size;
    av_frame_get_buffer(writer.audioFrame, 0);
    return true;
}

void MP4RecorderProcessor::writePixelBuffer(const PixelBufferRef& buffer, int64_t milliseconds)
{
    MovieWriterStreams& writer = *m_Writer;
    if (writer.status == MovieWriterStreams::kUnknown)
    {
        // Fixes the list of tracks, so the callers let no frame in here until both sides are
        // ready.
        const int result = avformat_write_header(writer.format, nullptr);
        if (result < 0)
        {
            writer.status = MovieWriterStreams::kFailed;
            writer.error = MovieLibraryErrorText(result);
            showError("The operation couldn't be completed.", writer.error);
        }
        else
        {
            writer.status = MovieWriterStreams::kWriting;
            writer.sessionStartMillisec = milliseconds;
        }
    }
    if (writer.status != MovieWriterStreams::kWriting)
        return;
    // The converter and encoder are set up for one size; a frame of another size is skipped.
    if (buffer->width != m_Width || buffer->height != m_Height)
        return;
    // Two frames pushed within one millisecond: the later one takes the next stamp.
    int64_t pts = milliseconds - writer.sessionStartMillisec;
    // With a session start of 1000, pushes at 1033, 1033 and 1034 get stamps 33, 34 and 35: each
    // must be above the one before.
    if (pts <= writer.lastVideoPts)
        pts = writer.lastVideoPts + 1;
    writer.lastVideoPts = pts;
    // The encoder may still hold the previous picture's buffer; this gives the frame a buffer of
    // its own before it is overwritten.
    av_frame_make_writable(writer.videoFrame);
    const uint8_t* source[1] = {buffer->pixels.data()};
    const int sourceStride[1] = {buffer->bytesPerRow};
    sws_scale(writer.scale, source, sourceStride, 0, m_Height, writer.videoFrame->data, writer.videoFrame->linesize);
    writer.videoFrame->pts = pts;
    const int result = EncodeAndWrite(writer, writer.video, writer.videoStream, writer.videoFrame, VideoFrameDuration());
    if (result < 0)
    {
        // The failure sticks: later frames and sound return early, and the alert is not repeated
        // for each of them.
        writer.status = MovieWriterStreams::kFailed;
        writer.error = MovieLibraryErrorText(result);
        showError("The operation couldn't be completed.", writer.error);
    }
}

int64_t MP4RecorderProcessor::VideoFrameDuration() const
{
    // One frame interval in milliseconds at the recorder's rate, at least one.
    const double interval = m_VideoFrameRate > 0 ? 1000.0 / m_VideoFrameRate : 1.0;
    return interval >= 1 ? int64_t(interval + 0.5) : 1;
}

void MP4RecorderProcessor::writeSampleBuffer(const float* samples, int frames, int channels, uint64_t timeNanoseconds)
{
    MovieWriterStreams& writer = *m_Writer;
    // The track keeps the channel count of its first buffer; a buffer with another count is
    // dropped.
    if (writer.status != MovieWriterStreams::kWriting || !writer.audio || channels != writer.audio->ch_layout.nb_channels)
        return;
    const int rate = writer.audio->sample_rate;
    // Only the first sound written is placed by its clock time. Later buffers follow on by sample
    // count.
    if (writer.audioNextPts < 0)
    {
        // The track starts where its first buffer was heard, counted from the session's start;
        // what was heard before the start is left out.
        const int64_t start = writer.sessionStartMillisec * 1000000;
        // At 48000 Hz, a buffer heard 5 ms after the start begins at sample 240.
        const int64_t offset = int64_t(timeNanoseconds) - start;
        if (offset < 0)
        {
            // Rounded up, so no sample from before the start is kept: 10 ms early at 48000 Hz
            // skips 480 samples. A buffer that lies wholly before the start is dropped, and the
            // next one is placed instead.
            const int64_t skip = (-offset * rate + 999999999) / 1000000000;
            if (skip >= frames)
                return;
            samples += skip * channels;
            frames -= int(skip);
            writer.audioNextPts = 0;
        }
        else
            writer.audioNextPts = offset * rate / 1000000000;
    }
    // One block holds all planes end to end; with 480 stereo frames the second channel starts at
    // float 480.
    std::vector<float> planar(size_t(frames) * channels);
    std::vector<uint8_t*> planes(channels);
    for (int c = 0; c < channels; ++c)
        planes[c] = reinterpret_cast<uint8_t*>(planar.data() + size_t(c) * frames);
    const uint8_t* input[1] = {reinterpret_cast<const uint8_t*>(samples)};
    const int converted = swr_convert(writer.resample, planes.data(), frames, input, frames);
    if (converted > 0)
        av_audio_fifo_write(writer.fifo, reinterpret_cast<void**>(planes.data()), converted);
    const int frameSize = writer.audio->frame_size;
    // The encoder takes whole frames only. With a frame size of 1024, three buffers of 480 make
    // 1440 samples: one frame goes out and 416 wait for the next buffer or the stop.
    while (av_audio_fifo_size(writer.fifo) >= frameSize)
    {
        av_frame_make_writable(writer.audioFrame);
        writer.audioFrame->nb_samples = frameSize;
        av_audio_fifo_read(writer.fifo, reinterpret_cast<void**>(writer.audioFrame->data), frameSize);
        writer.audioFrame->pts = writer.audioNextPts;
        writer.audioNextPts += frameSize;
        const int result = EncodeAndWrite(writer, writer.audio, writer.audioStream, writer.audioFrame);
        if (result < 0)
        {
            writer.status = MovieWriterStreams::kFailed;
            writer.error = MovieLibraryErrorText(result);
            showError("The operation couldn't be completed.", writer.error);
            return;
        }
    }
}

void MP4RecorderProcessor::stopAndTearDownCaptureSession(bool saveToCameraRoll)
{
    // Set before the finish job is posted, since that job reads it.
    m_NeedsToBeSavedToCameraRoll = saveToCameraRoll;
    // The capture stops first, so no buffer reaches the writer after its finish.
    if (m_CaptureSession)
        m_CaptureSession->Stop();
    // The finish lines up behind the buffers already queued, so they still get into the movie.
    stopRecording();
    m_MovieWritingQueue.reset();
    m_CaptureSession.reset();
}

void MP4RecorderProcessor::stopRecording()
{
    if (!m_MovieWritingQueue)
        return;
    m_MovieWritingQueue->Async([this] {
        // A recording in which the two sides never both became ready has nothing to finish, and a
        // finish already begun is not repeated.
        if (m_RecordingWillBeStopped || !m_Recording || !m_Writer)
            return;
        m_RecordingWillBeStopped = true;
        MovieWriterStreams& writer = *m_Writer;
        // A writer that failed earlier skips all finishing steps; the error branch then keeps its
        // first message rather than this general code.
        int result = writer.status == MovieWriterStreams::kWriting ? 0 : AVERROR(EINVAL);
        // A null frame makes the encoder give back what it still holds.
        if (result == 0)
            result = EncodeAndWrite(writer, writer.video, writer.videoStream, nullptr, VideoFrameDuration());
        if (result == 0 && writer.audio)
        {
            // The last, shorter frame of sound, then the encoder's tail.
            const int left = av_audio_fifo_size(writer.fifo);
            // Only the last frame of a track may be shorter than the frame size, so the remainder
            // is sent here and not earlier.
            if (left > 0)
            {
                av_frame_make_writable(writer.audioFrame);
                writer.audioFrame->nb_samples = left;
                av_audio_fifo_read(writer.fifo, reinterpret_cast<void**>(writer.audioFrame->data), left);
                writer.audioFrame->pts = writer.audioNextPts;
                writer.audioNextPts += left;
                result = EncodeAndWrite(writer, writer.audio, writer.audioStream, writer.audioFrame);
            }
            if (result == 0)
                result = EncodeAndWrite(writer, writer.audio, writer.audioStream, nullptr);
        }
        // The index of the container is written here; without it a player could not find the
        // frames.
        if (result == 0)
            result = av_write_trailer(writer.format);
        // Closing may report a late write error, so its result counts. It also sets the handle to
        // null, and the destructor will not close it again.
        if (result == 0)
            result = avio_closep(&writer.format->pb);
        if (result < 0)
        {
            writer.status = MovieWriterStreams::kFailed;
            writer.error = writer.error.empty() ? MovieLibraryErrorText(result) : writer.error;
            showError("The operation couldn't be completed.", writer.error);
            return;
        }
        writer.status = MovieWriterStreams::kCompleted;
        // Released before the save, and the ready flags with it: the next recording needs new
        // tracks in a new writer.
        releaseAssetWriter();
        m_ReadyToRecordVideo = false;
        m_ReadyToRecordAudio = false;
        if (m_NeedsToBeSavedToCameraRoll)
            saveMovieToCameraRoll();
    });
}

void MP4RecorderProcessor::waitUntilIdle()
{
    if (m_MovieWritingQueue)
        m_MovieWritingQueue->Drain();
}

namespace
{
// Whether the camera roll can take the file: the video library finds a video stream in it.
bool IsVideoCompatibleWithSavedPhotosAlbum(const std::string& path)
{
    AVFormatContext* format = nullptr;
    // On failure the library frees the context itself, so there is nothing to close.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return false;
    // Stays false when the stream information cannot be read, so such a file is refused.
    bool video = false;
    if (avformat_find_stream_info(format, nullptr) >= 0)
        for (unsigned i = 0; i < format->nb_streams; ++i)
            video = video || format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    avformat_close_input(&format);
    return video;
}

// Copies the movie into the camera roll under a name no saved file has yet; 0 or the library's
// error code. A first save to a library not yet determined asks the player, as a first access
// does.
int WriteVideoToSavedPhotosAlbum(const std::string& path, std::string& savedPath)
{
    // 1 and 2 are the refusals, each with its own error code; any other answer goes on to the
    // copy.
    switch (RequestPhotoLibraryAccess())
    {
    case 1: return kPhotoLibraryAccessGloballyDeniedError;
    case 2: return kPhotoLibraryAccessUserDeniedError;
    default: break;
    }
    const fs::path folder = GetCameraRollFolderPath();
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path source(path);
    const std::string stem = source.stem().string(), extension = source.extension().string();
    fs::path target = folder / source.filename();
    // If "a.mp4" is taken, "a-1.mp4" is tried, then "a-2.mp4" and so on.
    for (int n = 1; fs::exists(target, error); ++n)
        target = folder / (stem + "-" + std::to_string(n) + extension);
    // Copied under a hidden name and renamed, so the roll never shows half a movie.
    const fs::path partial = folder / ("." + target.filename().string() + ".partial");
    // Overwriting replaces a partial file left by a copy that was cut short.
    if (!fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error))
        return -1;
    fs::rename(partial, target, error);
    if (error)
    {
        fs::remove(partial, error);
        return -1;
    }
    savedPath = target.string();
    return 0;
}
} // namespace

void MP4RecorderProcessor::saveMovieToCameraRoll()
{
    if (!IsVideoCompatibleWithSavedPhotosAlbum(m_MoviePath))
    {
        RecorderPrint("Video: %s is not compatible with photo album", m_MoviePath.c_str());
        return;
    }
    std::string saved;
    // The movie is copied, not moved, so the recording also stays at its own path.
    const int code = WriteVideoToSavedPhotosAlbum(m_MoviePath, saved);
    if (code != 0)
        showError("The operation couldn't be completed.", "The photo library refused the movie (" + std::to_string(code) + ").");
    else
        RecorderPrint("Movie %s saved to the camera roll as %s", m_MoviePath.c_str(), saved.c_str());
    // Reached whether or not the library took the movie, so a refusal does not block the next
    // start.
    m_RecordingWillBeStopped = false;
    m_Recording = false;
}

// Works on any file and leaves the recorder's state alone. It runs on the caller's thread, not on
// the writing queue.
int MP4RecorderProcessor::saveMovieToCameraRollWithFileUrl(const std::string& path)
{
    if (!IsVideoCompatibleWithSavedPhotosAlbum(path))
    {
        RecorderPrint("Video: %s is not compatible with photo album", path.c_str());
        return -1;
    }
    std::string saved;
    const int code = WriteVideoToSavedPhotosAlbum(path, saved);
    if (code != 0)
    {
        showError("The operation couldn't be completed.", "The photo library refused the movie (" + std::to_string(code) + ").");
        RecorderPrint("Error[%d] saving: %s into photo album", code, path.c_str());
    }
    else
        RecorderPrint("Movie %s saved to the camera roll as %s", path.c_str(), saved.c_str());
    // Also the answer when the library refused the copy; -1 is kept for a file without a video
    // stream.
    return 0;
}
