#pragma once
// Native side of OrbelEngine.AudioSettings, AudioClip, AudioSource and AudioListener: the kit's
// output settings through the audio manager, a clip's samples, clips made by scripts, sources and
// what the listener hears.
#include "Mono/ScriptingTypes.h"

#include <string>

class AudioClip;
class AudioSource;

int ScriptAudioSettings_GetDriverCaps();
int ScriptAudioSettings_GetSpeakerMode();
void ScriptAudioSettings_SetSpeakerMode(int mode);
double ScriptAudioSettings_GetDSPTime();
int ScriptAudioSettings_GetOutputSampleRate();
void ScriptAudioSettings_SetOutputSampleRate(int rate);
void ScriptAudioSettings_SetDSPBufferSize(int bufferLength, int numBuffers);
void ScriptAudioSettings_GetDSPBufferSize(int* bufferLength, int* numBuffers);

// data.Length / channels frames from offsetSamples on.
void ScriptAudioClip_GetData(AudioClip* self, ScriptingArrayPtr data, int offsetSamples);
// Refuses offsets outside the clip and empty data with ArgumentException.
void ScriptAudioClip_SetData(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples);
AudioClip* ScriptAudioClip_Construct();
void ScriptAudioClip_Init(AudioClip* self, const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                          bool stream);

float ScriptAudioListener_GetVolume();
void ScriptAudioListener_SetVolume(float volume);
bool ScriptAudioListener_GetPause();
void ScriptAudioListener_SetPause(bool pause);
void ScriptAudioListener_GetOutputDataHelper(ScriptingArrayPtr samples, int channel);
void ScriptAudioListener_GetSpectrumDataHelper(ScriptingArrayPtr samples, int channel, int window);

void ScriptAudioSource_SetPitch(AudioSource* self, float pitch);
// Logs that the property is not supported any more; 0.
float ScriptAudioSource_Removed(const char* property);
void ScriptAudioSource_Play(AudioSource* self, unsigned long long delay);
void ScriptAudioSource_PlayDelayed(AudioSource* self, float delay);
void ScriptAudioSource_PlayScheduled(AudioSource* self, double time);
void ScriptAudioSource_SetScheduledStartTime(AudioSource* self, double time);
void ScriptAudioSource_SetScheduledEndTime(AudioSource* self, double time);
void ScriptAudioSource_Stop(AudioSource* self);
void ScriptAudioSource_Pause(AudioSource* self);
void ScriptAudioSource_PlayOneShot(AudioSource* self, AudioClip* clip, float volumeScale);
void ScriptAudioSource_GetOutputDataHelper(AudioSource* self, ScriptingArrayPtr samples, int channel);
void ScriptAudioSource_GetSpectrumDataHelper(AudioSource* self, ScriptingArrayPtr samples, int channel, int window);
void ScriptAudioSource_DestroyWhenFinished(AudioSource* self);
