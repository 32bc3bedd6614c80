#pragma once
// The full-screen movies behind the tests of the script movie calls.
#include <string>

// A run loop whose turns the test runs; the movie's start waits for one.
void MovieTest_Begin();
void MovieTest_End();
// The movie asked for: "<r> <g> <b> <a> <control style> <scaling mode> cancel|nocancel" with its
// background colour as bytes; "" when none is asked for.
std::string MovieTest_Request();
std::string MovieTest_RequestURL();
// Stops the movie and runs the turns its view takes to go; answers the pauses asked for, "1"
// pause and "0" resume, in order.
std::string MovieTest_StopAndPauses();
// The same with sound: the audio manager on the audio tests' clock, which the movie's clock follows,
// movies playing their sound on its kit, and a movie of our own writer in the temporary folder
// (removed by MovieTest_End): four seconds whose tones have peak levels 0.6, 0, 0.3 and 0.9.
// Answers the movie's address, "" when it could not be written.
std::string MovieTest_BeginWithSound();
// Refreshes of a sixtieth of a second for that long (the movie's start waits for the first): the
// movie services move the movie and mix its sound while the game is paused (without a movie the
// game's audio update mixes). Answers the mix's
// loudness (root mean square of the left channel) in each half second, "%.3f" separated by spaces.
std::string MovieTest_PlayFor(float seconds);
