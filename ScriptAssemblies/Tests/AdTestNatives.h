#pragma once
// The advertisement layer and the platform objects behind the tests of the managed classes.
#include <string>

// A 1024 x 768 pad view and screen whose run-loop turns the test runs; queued platform events
// reach the scripts' static methods.
void AdTest_Begin();
void AdTest_End();
void AdTest_RunTurn();
void AdTest_DeliverFrameEvents();
// "<x> <y>" of the newest banner's last manual placement, as fractions.
std::string AdTest_NewestBannerMove();
int AdTest_LiveBannerCount();
// The pauses the advertisements asked for, "1" pause and "0" resume, in order.
std::string AdTest_Pauses();
// An 'ad' line of an input file; answers its parse error or "".
std::string AdTest_Line(const std::string& line);

void* PlatformObjectTest_NewError(int code, const std::string& description, bool withReason, const std::string& reason);
void* PlatformObjectTest_NewNotification(const std::string& name);
int PlatformObjectTest_RetainCount(void* object);
void PlatformObjectTest_Release(void* object);
