#pragma once
// Audio for the C# audio tests: the audio manager on the no-sound output, its mixer in lock-step
// with a clock the tests step, so what plays is read back through the listener's output data.
#include <cstdint>
#include <string>

// Starts the audio manager once (later calls keep it).
void AudioTest_Start();
// Steps the mixer's clock by that many frames at 44100 Hz and runs the audio update.
void AudioTest_Mix(int frames);
// Steps the mixer's clock only: what is due is mixed by whoever asks the kit next.
void AudioTest_Advance(int frames);
// The sound inputs (record drivers), in the form of ORBEL_AUDIO_INPUTS.
void AudioTest_SetInputs(const std::string& inputs);
// The sound inputs a window lists: the sound card's capture devices, through SDL's disk driver
// reading its capture from the file (raw samples in the format a recording opens it with).
void AudioTest_SetSoundCardInputs(const std::string& captureFile);
// The mixer's clock, in nanoseconds.
uint64_t AudioTest_Nanoseconds();

class WebCamTexture;
// The cameras (ORBEL_WEBCAMS's form), on a camera clock the tests step.
void WebCamTest_SetCameras(const std::string& cameras);
bool WebCamTest_NextFrame(WebCamTexture* texture);
