#pragma once
// A stepped platform for the notification tests of the managed API.
#include <string>

void NotificationTest_Start();
void NotificationTest_Advance(double seconds);
bool NotificationTest_Feed(const std::string& inputFile);
int NotificationTest_PostedCount(const std::string& name);
std::string NotificationTest_PostedKeys(const std::string& name);
