/*
 * Answers three internal calls of the core library: the host name, the socket-security flag and
 * raw log text. Registration binds the managed method names to these functions, while the engine
 * sets the flag separately.
 */
#include "Mono/ScriptingRuntimeAdditions.h"

#include "Mono/ScriptingAPI.h"

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace
{
// Atomic because the engine's setter and the managed getter may run on different threads.
std::atomic<bool> gSocketSecurityEnabled{false};
ScriptingGCHandle gHostNameHandle = 0;
}

void SetScriptingSocketSecurityEnabled(bool enabled)
{
    gSocketSecurityEnabled.store(enabled);
}

ScriptingStringPtr ScriptingEnvironment_GetEmbeddingHostName()
{
    // Made once and kept alive by a handle, so every call answers the same string.
    if (gHostNameHandle == 0)
        gHostNameHandle = ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew("mono")));
    return reinterpret_cast<ScriptingStringPtr>(ScriptingGCHandleGetTarget(gHostNameHandle));
}

bool ScriptingEnvironment_GetSocketSecurityEnabled()
{
    return gSocketSecurityEnabled.load();
}

void ScriptingLogWriter_WriteStringToLog(ScriptingStringPtr text)
{
    const std::string utf8 = ScriptingStringToStdString(text);
    // Written by length, so embedded NUL characters go out too and no line break is added.
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void RegisterRuntimeAdditionInternalCalls()
{
    // The runtime matches this text exactly against the managed declaration, so renaming either
    // side alone leaves the call unresolved.
    mono_add_internal_call("System.Environment::get_EmbeddingHostName",
                           reinterpret_cast<const void*>(&ScriptingEnvironment_GetEmbeddingHostName));
    mono_add_internal_call("System.Environment::get_SocketSecurityEnabled",
                           reinterpret_cast<const void*>(&ScriptingEnvironment_GetSocketSecurityEnabled));
    mono_add_internal_call("System.IO.OrbelLogWriter::WriteStringToOrbelLog",
                           reinterpret_cast<const void*>(&ScriptingLogWriter_WriteStringToLog));
}
