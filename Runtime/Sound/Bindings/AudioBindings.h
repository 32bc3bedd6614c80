#pragma once
// Native side of OrbelEngine.AudioSettings and OrbelEngine.AudioClip: the kit's output settings
// through the audio manager, a clip's samples, and clips made by scripts.
#include "Mono/ScriptingTypes.h"

#include <string>

class AudioClip;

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
