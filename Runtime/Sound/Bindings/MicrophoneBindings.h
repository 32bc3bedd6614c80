#pragma once
// Native side of OrbelEngine.Microphone: each call turns the device name into a record driver
// through the audio manager (a name not listed selects the first).
#include <string>
#include <vector>

class AudioClip;

std::vector<std::string> ScriptMicrophone_GetDevices();
AudioClip* ScriptMicrophone_Start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
void ScriptMicrophone_End(const std::string& deviceName);
bool ScriptMicrophone_IsRecording(const std::string& deviceName);
int ScriptMicrophone_GetPosition(const std::string& deviceName);
void ScriptMicrophone_GetDeviceCaps(const std::string& deviceName, int* minFreq, int* maxFreq);
