#pragma once
// The platform's input as the C# tests of the script input classes drive it: a scripted input
// file played frame by frame on a 480 x 320 point view over the host's 960 x 640 screen, and the
// layouts of the native records the managed value types mirror.
#include <string>

// Starts over with no keys, touches, samples or readings, a running accelerometer and an input
// manager with the default axes (made on the first call); then plays the file from its frame 0.
// Answers the parse error, or an empty text.
std::string InputTest_Play(const std::string& scriptedInput);
// One input frame as the player runs it: the end of the last frame's keys, the file's events of
// the frame, the motion sample, the touch frame step and the axes' step.
void InputTest_StepFrame();
// The platform's half of an input frame (the file's events, the motion sample, the touch frame
// step), for frames whose player-loop step runs the input manager itself.
void InputTest_FeedPlatformFrame();
// "<size> <offset of each field in declaration order>" of "Touch", "AccelerationEvent" or
// "LocationInfo"; empty for another name.
std::string InputTest_NativeLayout(const std::string& record);
// "<accuracy> <distance>" the location provider was last told to use.
std::string InputTest_LocationSettings();
// The input manager's pointer position, screen pixels from the bottom left.
void InputTest_SetMousePosition(float x, float y);
// The input method's composition string, as a platform input method would set it (the input
// manager is made when missing).
void InputTest_SetCompositionString(const std::string& composition);
