#pragma once
// The process-wide text copy buffer of the GUI's text fields: one string, empty at start-up,
// not connected to the platform's pasteboard. Main thread only.
#include <string>

std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);
