/*
 * Answers script calls about the application, from settings and reachability to deliberate crashes
 * and the log callback. URL and screenshot requests are checked here and then passed to an
 * optional player service; without that service the call only logs a message. The log path runs
 * the other way: SetLogCallbackDefined records the domain and installs HandToLogCallback, which
 * carries engine entries into managed code, attaching the logging thread for the call where
 * needed.
 */
#include "Mono/ScriptApplicationBindings.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/PlatformFacts.h"
#include "Foundation/Utilities/Word.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"

#include <mono/metadata/object.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kWebPlayerPlatforms[] = {3, 5};
constexpr int kMaximumSuperSize = 16;
// The log mode of a fatal error: an error entry.
constexpr int kLogModeFatal = 0x10;

// The domain other threads attach to when they log.
std::atomic<MonoDomain*> gLogDomain{nullptr};

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return text.size() >= length && StrICmp(text.substr(0, length).c_str(), prefix) == 0;
}

bool HasParentComponent(const std::string& path)
{
    // Compares whole components between slashes: "shots/../a.png" splits into "shots", ".." and
    // "a.png" and is caught, while "a..b.png" is one component and passes.
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = path.find('/', start);
        const std::string component = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (component == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

void HandToLogCallback(const char* message, const char* stackTrace, int logType)
{
    if (!IsMonoRuntimeInitialized())
        return;
    ScriptingMethodPtr callback = GetScriptingHost().common.Method(kCommonApplicationCallLogCallback);
    if (callback == nullptr)
        return;
    bool attached = false;
    if (!IsScriptingThreadAttached())
    {
        // Managed code can run only on an attached thread. The domain is the one current when the
        // callback was last switched on.
        MonoDomain* domain = gLogDomain.load();
        if (domain == nullptr || AttachCurrentThreadToScripting(domain) == 0)
            return; // no attachment free: the entry does not reach the callback
        attached = true;
    }
    ScriptingInvocation invocation(callback);
    invocation.Arguments().AddString(message);
    invocation.Arguments().AddString(stackTrace);
    invocation.Arguments().AddInt(logType);
    invocation.Invoke();
    // Only an attachment made here is undone; a thread that arrived attached may still have
    // managed frames below this call.
    if (attached)
        DetachCurrentThreadFromScripting();
}
} // namespace

bool ScriptApplication_IsWebPlayer()
{
    const int platform = GetRuntimePlatformCode();
    return std::find(std::begin(kWebPlayerPlatforms), std::end(kWebPlayerPlatforms), platform) != std::end(kWebPlayerPlatforms);
}

float ScriptApplication_GetStreamProgressForLevelByName(const std::string&)
{
    return 1.0f;
}

std::string ScriptApplication_GetSrcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->srcValue : std::string();
}

std::string ScriptApplication_GetAbsoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->absoluteURL : std::string();
}

int ScriptApplication_GetBuildVersion()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings ? settings->versionNumber : 0;
}

int ScriptApplication_GetNumericVersion(const std::string& version)
{
    return int(VersionStringToNumber(version.c_str()));
}

void ScriptApplication_ExternalCall(const std::string& script)
{
    ScriptingLog("External Call: " + script, kScriptingLogPlain);
}

void ScriptApplication_OpenURL(const std::string& url)
{
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
    {
        ScriptingLog("OpenURL opens only http and https addresses; '" + url + "' was not opened.", kScriptingLogError);
        return;
    }
    if (IURLOpener* opener = GetURLOpener())
        opener->OpenURL(url);
    else
        ScriptingLog("OpenURL: this player opens no addresses; '" + url + "' was not opened.", kScriptingLogWarning);
}

void ScriptApplication_CaptureScreenshot(const std::string& filename, int superSize)
{
    // Only a plain relative name is joined to the documents folder.
    if (filename.empty() || filename[0] == '/' || HasParentComponent(filename))
    {
        ScriptingLog("Failed to capture screen shot", kScriptingLogError);
        return;
    }
    const std::string documents = GetPersistentDataPath();
    if (documents.empty())
    {
        ScriptingLog("CaptureScreenshot: there is no documents folder; '" + filename + "' was not written.", kScriptingLogError);
        return;
    }
    const std::string path = JoinPath(documents, filename);
    // A request of -2 becomes 0 and one of 40 becomes 16.
    const int size = std::clamp(superSize, 0, kMaximumSuperSize);
    if (IScreenshotQueue* queue = GetScreenshotQueue())
        queue->QueueScreenshot(path, size);
    else
        ScriptingLog("CaptureScreenshot: this player takes no screenshots; '" + path + "' was not written.",
                     kScriptingLogWarning);
}

int ScriptApplication_GetInternetReachability()
{
    INetworkReachability* reachability = GetNetworkReachability();
    unsigned flags = 0;
    // A missing service, a failed query and an unreachable network all count as not reachable; the
    // flags are read only after a successful query.
    if (reachability == nullptr || !reachability->GetReachabilityFlags(&flags) || !(flags & INetworkReachability::kReachable))
        return 0;
    // Cellular is tested first, so a reachable cellular route gives 1 even if a connection must
    // still be set up; on another route that same flag turns 2 into 0.
    if (flags & INetworkReachability::kCellular)
        return 1;
    return (flags & INetworkReachability::kConnectionRequired) ? 0 : 2;
}

void ScriptApplication_CommitSuicide(int mode)
{
    switch (mode)
    {
    case 0:
        ConsolePrintf("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // The signal ends the process without flushing stdio, so a buffered line would be lost.
        std::fflush(stdout);
        // The runtime's own handler would turn the fault into a managed exception.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
        break;
    case 1:
        ScriptingLog("Intentionally caused fatal error", kLogModeFatal);
        break;
    case 2:
        // With the default action restored, no installed SIGABRT handler runs first. The abort
        // does not return, so the case needs no break.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    default:
        break;
    }
}

void ScriptApplication_SetLogCallbackDefined(bool defined, bool threaded)
{
    // Stored before the handler goes in, so that the first entry from another thread already finds
    // a domain. Removal leaves it set, so an entry still on its way to the callback can attach.
    if (defined)
        gLogDomain.store(GetCurrentScriptingDomain());
    SetLogEntryHandler(defined ? &HandToLogCallback : nullptr, threaded);
}

void ScriptWeakListener_InvokeCallbacks(ScriptingObjectPtr target, void* handle, ScriptingArrayPtr parameters)
{
    if (target == nullptr || handle == nullptr)
        return;
    // The handle leads to a managed array whose elements are native method pointers, not objects,
    // which is why they are copied out as bytes below. A handle whose target is gone ends the call
    // quietly.
    auto* methods = reinterpret_cast<ScriptingArrayPtr>(ScriptingGCHandleGetTarget(ScriptingGCHandle(uintptr_t(handle))));
    if (methods == nullptr)
        return;
    const int count = ScriptingArrayLength(methods);
    for (int i = 0; i < count; ++i)
    {
        ScriptingMethodPtr method = nullptr;
        std::memcpy(&method, ScriptingArrayElementAddress(methods, i, sizeof(method)), sizeof(method));
        if (method == nullptr)
            continue;
        // Starts as null for each method, so one method's exception is not reported again for the
        // next.
        MonoObject* exception = nullptr;
        mono_runtime_invoke_array(method->monoMethod, target, parameters, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, "Error Invoking OrbelEvent");
    }
}
