/*
 * Runs sound and camera capture on two separate clocks that move only when a test steps them.
 * AudioTest_Start comes before AudioTest_Mix, which does nothing without an audio manager. Cameras
 * need both: WebCamTest_NextFrame steps their clock, then waits in real time for the frame.
 */
#include "AudioTestNatives.h"

#include "Audio/AudioKit.h"
#include "ObjectModel/GameManager.h"
#include "Sound/AudioManager.h"
#include "Video/CameraCapture.h"
#include "VideoTextures/WebCamTexture.h"

#include <chrono>
#include <thread>

#include <cstdint>
#include <cstdlib>

namespace
{
uint64_t gAudioTestFrames = 0;
uint64_t gAudioTestNanoseconds = 0;

uint64_t AudioTestClock(void*)
{
    return gAudioTestNanoseconds;
}
} // namespace

void AudioTest_Start()
{
    if (GetAudioManagerPtr() != nullptr)
        return;
    // The output and the clock are defaults of the kit, so they must be set before the manager is
    // created.
    AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
    AudioKit::SetDefaultClock(&AudioTestClock, nullptr);
    SetManagerInContext(kAudioManagerIndex, CreateGameManagerFromCode(AudioManager::kClassID));
}

void AudioTest_Advance(int frames)
{
    if (frames <= 0)
        return;
    gAudioTestFrames += uint64_t(frames);
    // Worked out from the running total, so rounding does not pile up over many steps, and rounded
    // up so that the clock has reached the frame. 1 frame gives 22676 ns for a true 22675.7, and
    // 441 frames give exactly 10000000.
    gAudioTestNanoseconds = (gAudioTestFrames * 1000000000ull + 44099u) / 44100u;
}

uint64_t AudioTest_Nanoseconds()
{
    return gAudioTestNanoseconds;
}

void AudioTest_Mix(int frames)
{
    if (frames <= 0 || GetAudioManagerPtr() == nullptr)
        return;
    AudioTest_Advance(frames);
    GetAudioManager().Update();
}

void AudioTest_SetInputs(const std::string& inputs)
{
    // Listed inputs leave the sound card's test settings behind.
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILEIN", "SDL_DISKAUDIOFILE"})
        unsetenv(name);
    AudioKit::SetRecordDrivers(inputs.c_str());
}

void AudioTest_SetSoundCardInputs(const std::string& captureFile)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", captureFile.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    // The record drivers follow the output a window opens; the running system keeps its own.
    AudioKit::SetDefaultOutput(AudioKit::kOutputSoundCard, nullptr);
    // Null drops a listed set of inputs. This has to run while the sound card is the default
    // output, before the next line puts no-sound back.
    AudioKit::SetRecordDrivers(nullptr);
    AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
}

namespace
{
uint64_t gCameraNanoseconds = 0;
uint64_t CameraTestClock(void*)
{
    return gCameraNanoseconds;
}
} // namespace

void WebCamTest_SetCameras(const std::string& cameras)
{
    SetCameraClock(&CameraTestClock, nullptr);
    SetCameraDevices(cameras.c_str());
}

bool WebCamTest_NextFrame(WebCamTexture* texture)
{
    CameraCapture* capture = texture ? texture->GetCaptureForTests() : nullptr;
    if (!capture)
        return false;
    // One frame period, plus 1 ns because the cast cuts off the fraction: at 30 frames per second
    // the step is 33333334, just past the 33333333.3 of the period.
    gCameraNanoseconds += uint64_t(1e9 / capture->GetFrameRate()) + 1;
    // Gives up after 2000 waits of at least 1 ms each, so a camera that delivers nothing costs
    // about two seconds and answers false.
    for (int i = 0; i < 2000 && !capture->HasNewFrame(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read before the update, which may take the frame and clear the mark.
    const bool arrived = capture->HasNewFrame();
    BaseVideoTexture::UpdateVideoTextures();
    return arrived;
}
