#pragma once
// Native side of the script console writer and of the unhandled-exception handler.
#include <string>

// Prints the text unchanged as plain console output (no line break added); a null string
// arrives empty and prints nothing.
void ScriptConsole_WriteStringToOrbelLog(const std::string& text);
// After a script exception nothing caught was logged: on the main thread the process ends at
// once (abort, so a crash reporter records it); on any other thread nothing happens.
void ScriptConsole_NativeUnhandledExceptionHandler();
