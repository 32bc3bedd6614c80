#pragma once
// The engine's console and log as the C# tests observe them.
#include <string>

void LogTest_BeginCapture();
std::string LogTest_EndCapture();
int LogTest_ErrorCount();
std::string LogTest_Error(int index);
// The warning entries kept by the last capture, oldest first.
int LogTest_WarningCount();
std::string LogTest_Warning(int index);
// The error entries of every thread (the loading thread's among them) kept by the last capture,
// in the order they were logged.
int LogTest_AnyThreadErrorCount();
std::string LogTest_AnyThreadError(int index);
// The file and line the script host attached to the last entry the last capture kept (empty and
// -1 without one).
std::string LogTest_ScriptEntryFile();
int LogTest_ScriptEntryLine();
