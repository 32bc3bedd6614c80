#pragma once
// The real player loop for the C# tests of the game's scripts: a script manager, a stepped clock
// of 0.02 s a frame, the input frames of the scripted input file (InputTestNatives.h) and the
// local Game Center file.
#include <string>

// Starts the loop's managers and the stepped clock; time starts at 0.
void PlayerTest_Begin();
// Each frame: the platform's input frame, the run loop's posted calls (the services' and the
// movie layer's), the clock one step on, one player-loop step without graphics that runs the
// end-of-frame calls (and ends with one queued Game Center result).
void PlayerTest_Step(int frames);
// One such frame that lasts the given time (a stall, when long).
void PlayerTest_StepFrameOf(double seconds);
// Back to the wall clock; the loop's manager slots are emptied.
void PlayerTest_End();
// Keeps the local Game Center store in that file with the demo's catalogue (empty: the
// application's store and catalogue).
void PlayerTest_UseGameCenterFile(const std::string& path);
