#pragma once
// The screen recorder's entry points, exported under their plain names for the game's scripts
// (imported from the program itself). Gated ones answer -2, after printing why, when the phone
// system's major version is 4 or lower.
#include <cstdint>

extern "C"
{
int InitScreenRecorder(int width, int height, int frameRate, float quality, int jpegMode);
int StartScreenRecorder(const char* movieFileName, int withAudio, int orientationCorrection);
int StopScreenRecorder(bool saveToCameraRoll);
int ReleaseScreenRecorder();
int ScreenRecorderPushFrame(int textureName);
int DoScreenRecorderPushFrame(int textureName);
int ScreenRecorderBaseFolder(char* destination);
int IsStartedScreenRecorder();
int32_t AvailableDiscSpace();
int SaveMovieToCameraRoll(const char* moviePath);
const char* ScreenRecorderVersion(char* destination, int size);
int ScreenRecorderMajorVersion();
int ScreenRecorderMinorVersion();
int ScreenRecorderBuildNumber();
}
