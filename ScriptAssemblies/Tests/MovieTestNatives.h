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
