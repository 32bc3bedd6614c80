#pragma once
// The movie writer: H.264 video from the frames it is handed and, when asked, AAC sound from the
// capture device, in a QuickTime ("mov") file in the recorder's base folder. All writer work runs on
// its "Movie Writing Queue"; captured sound arrives on the device's thread ("Audio Capture Queue")
// and moves there. Finishing the file and saving it to the camera roll run on that queue as well;
// destroying the processor waits for them.
#include "ScreenRecorder/ScreenRecorderCore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class SerialQueue;
class AudioCaptureDevice;
struct AudioCaptureBuffer;
struct MovieWriterStreams;

class MP4RecorderProcessor
{
public:
    MP4RecorderProcessor(const std::string& fileName, int width, int height, double bitrate, int64_t videoDelayMillisec);
    ~MP4RecorderProcessor();
    MP4RecorderProcessor(const MP4RecorderProcessor&) = delete;
    MP4RecorderProcessor& operator=(const MP4RecorderProcessor&) = delete;

    void setVideoFrameRate(double rate) { m_VideoFrameRate = rate; }
    double videoFrameRate() const { return m_VideoFrameRate; }
    void startRecording(bool recordAudio, bool orientationCorrection);
    void pushPixelBuffer(const PixelBufferRef& buffer);
    bool isRecording() const { return m_Recording; }
    void stopAndTearDownCaptureSession(bool saveToCameraRoll);
    // The movie's path.
    const std::string& movieURL() const { return m_MoviePath; }
    int referenceOrientation() const { return m_ReferenceOrientation; }
    int videoOrientation() const { return m_VideoOrientation; }
    // The rotation (radians) the video track is given with orientation correction.
    double trackRotation() const;

    // Waits until the queued writer work (including a finish and a save) has run.
    void waitUntilIdle();

    // "VR-<local date yyyy-MM-dd-HH-mm-ss>.mp4".
    static std::string movieName();
    // 0 when the movie was saved, -1 when the camera roll cannot take it (not a movie with video).
    static int saveMovieToCameraRollWithFileUrl(const std::string& path);
    // The platform's alert: logged with its title, message and its one button "OK".
    static void showError(const std::string& description, const std::string& reason);
    // Orientation codes 1 to 4 as angles: 0, π, −π/2, π/2; other codes 0.
    static double angleOffsetFromPortraitOrientationToOrientation(int orientation);

private:
    void setupAndStartCaptureSession();
    void onAudioBuffer(const AudioCaptureBuffer& buffer);
    void stopRecording();
    void saveMovieToCameraRoll();
    bool setupAssetWriterVideoInput();
    bool setupAssetWriterAudioInput(int sampleRate, int channels);
    void writePixelBuffer(const PixelBufferRef& buffer, int64_t milliseconds);
    void writeSampleBuffer(const float* samples, int frames, int channels, uint64_t timeNanoseconds);
    bool createAssetWriter();
    int64_t VideoFrameDuration() const;
    void releaseAssetWriter();

    std::string m_MoviePath;
    double m_VideoFrameRate = 0;
    int m_ReferenceOrientation = 1;
    int m_VideoOrientation = 1;
    int m_Width, m_Height;
    double m_Bitrate;
    int64_t m_VideoDelayMillisec;
    bool m_OrientationMode = false;
    bool m_NeedsToBeSavedToCameraRoll = false;

    // Writer state, changed on the writing queue only (the flags are read from other threads).
    std::unique_ptr<MovieWriterStreams> m_Writer;
    std::atomic<bool> m_ReadyToRecordAudio{false};
    std::atomic<bool> m_ReadyToRecordVideo{false};
    std::atomic<bool> m_RecordingWillBeStarted{false};
    std::atomic<bool> m_RecordingWillBeStopped{false};
    std::atomic<bool> m_Recording{false};

    std::unique_ptr<AudioCaptureDevice> m_CaptureSession;
    std::unique_ptr<SerialQueue> m_MovieWritingQueue;
};
