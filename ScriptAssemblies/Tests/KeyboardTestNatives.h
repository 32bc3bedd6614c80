#pragma once
// The platform behind the keyboard and device tests of the managed API.
#include <string>

void KeyboardTest_Start(float viewW, float viewH, int targetW, int targetH, float dpi);
void KeyboardTest_Settle();
bool KeyboardTest_Feed(const std::string& inputFile);
std::string KeyboardTest_Describe();
float KeyboardTest_BoxHeight();
