#pragma once
// Internal calls of the core library that the engine supplies to the embedded runtime.
#include "Mono/ScriptingTypes.h"

// Registers them in the runtime's own internal-call table (once the root domain exists).
void RegisterRuntimeAdditionInternalCalls();

// The socket-security flag reported to the core library; off unless the engine sets it.
void SetScriptingSocketSecurityEnabled(bool enabled);

ScriptingStringPtr ScriptingEnvironment_GetEmbeddingHostName();
bool ScriptingEnvironment_GetSocketSecurityEnabled();
// Writes the text unchanged to standard output and flushes it.
void ScriptingLogWriter_WriteStringToLog(ScriptingStringPtr text);
