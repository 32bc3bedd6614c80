#include "Mono/MonoRuntime.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/Coroutine.h"
#include "Mono/ScriptRandom.h"
#include "Mono/ScriptBindingRegistry.h"
#include "Mono/ScriptComponentRules.h"
#include "Mono/ScriptGradientBindings.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/ScriptingRuntimeAdditions.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/Object.h"

#include <ctime>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>

#include <algorithm>
#include <cstdlib>

void ScriptingSetMainThread();

// Exported by the runtime without a public declaration.
extern "C" void mono_set_defaults(int verboseLevel, unsigned int optimizations);
extern "C" unsigned int mono_parse_default_optimizations(const char* text);

namespace
{
std::vector<std::string>* gPlatformFolders = nullptr;
MonoDomain* gRootDomain = nullptr;
void (*gShutdownHook)() = nullptr;
bool gStartAttempted = false;
ScriptingHost* gScriptingHost = nullptr; // lives as long as the runtime's classes
}

ScriptingHost& GetScriptingHost()
{
    if (gScriptingHost == nullptr)
        gScriptingHost = new ScriptingHost();
    return *gScriptingHost;
}

bool IsMonoRuntimeInitialized()
{
    return gRootDomain != nullptr;
}

bool InitializeMonoRuntime(const std::vector<std::string>& searchFolders, const std::string& configFolder)
{
    if (gRootDomain)
        return true;
    if (gStartAttempted || searchFolders.empty())
        return false;
    gStartAttempted = true;

    // The default hybrid suspension can abort the process when native code formats managed
    // values; preemptive suspension is also the faster one.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);

    gPlatformFolders = new std::vector<std::string>();
    for (std::size_t i = 0; i < searchFolders.size(); ++i)
        ScriptingConsolePrintf("Mono path[%d] = '%s'\n", static_cast<int>(i), searchFolders[i].c_str());
    ScriptingConsolePrintf("Mono config path = '%s'\n", configFolder.c_str());

    // The system class libraries serve the core library; the data folder holds the scripts.
    mono_set_dirs("/usr/lib", "/etc");
    std::string joined;
    for (const std::string& folder : searchFolders)
        joined += (joined.empty() ? "" : ":") + folder;
    mono_set_assemblies_path(joined.c_str());
    *gPlatformFolders = searchFolders;

    mono_config_parse(nullptr);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    mono_debug_init(MONO_DEBUG_FORMAT_MONO); // source files and lines in script stack traces

    // Crashes in native code go on to the handlers installed before (the crash reporter).
    mono_set_signal_chaining(1);
    gRootDomain = mono_jit_init_version("Orbel Root Domain", "v4.0.30319");
    if (gRootDomain == nullptr)
        return false;
    mono_thread_set_main(mono_thread_current());
    ScriptingSetMainThread();
    InstallScriptingObjectHooks();
    InstallScriptComponentRules();

    SetScriptingSocketSecurityEnabled(false);
    // Scripts' random numbers differ from run to run unless a script sets the seed.
    SeedRandom(uint32_t(std::time(nullptr)));
    RegisterRuntimeAdditionInternalCalls();
    RegisterScriptBindings();
    return true;
}

void CollectScriptHeap()
{
    if (gRootDomain != nullptr)
        mono_gc_collect(mono_gc_max_generation());
}

void AttachThreadToScriptRuntime()
{
    if (gRootDomain != nullptr)
        AttachCurrentThreadToScripting(gRootDomain);
}

void DetachThreadFromScriptRuntime()
{
    if (gRootDomain != nullptr)
        DetachCurrentThreadFromScripting();
}

ScopedScriptRuntimeThread::ScopedScriptRuntimeThread()
{
    if (IsScriptingThreadAttached())
        return;
    if (gRootDomain == nullptr)
        m_WhyNot = "no script runtime runs";
    else if (AttachCurrentThreadToScripting(gRootDomain) == 0)
        m_WhyNot = "every attachment the script runtime keeps for other threads is taken";
    else
        m_Attached = true;
}

ScopedScriptRuntimeThread::~ScopedScriptRuntimeThread()
{
    if (m_Attached)
        DetachCurrentThreadFromScripting();
}

void SetScriptRuntimeShutdownHook(void (*hook)())
{
    gShutdownHook = hook;
}

void CleanupMonoRuntime()
{
    if (gRootDomain == nullptr)
        return;
    SetScriptingObjectHooks(nullptr);
    RemoveScriptComponentRules();
    // Whatever keeps managed class pointers (the animation binding's script field tables) lets
    // them go before the classes are unloaded.
    InvokeGlobalCallbacks(kGlobalCallbackAnimation);
    // The runtime's finaliser thread runs the objects' native clean-ups (which look their classes
    // up in the host's tables) until the runtime's clean-up has stopped it, so the tables are
    // cleared only after that.
    mono_jit_cleanup(mono_get_root_domain());
    gRootDomain = nullptr;
    GetScriptingHost().methods.Clear();
    GetScriptingHost().types.Clear();
    GetScriptingHost().common.Clear();
    GetScriptingHost().assemblies.UnloadAll();
    // Coroutine records kept for managed objects outlive those objects now.
    CleanupCoroutineRecords();
    if (gShutdownHook != nullptr)
        gShutdownHook();
    ReleaseQueuedGradientRecords();
    ForgetScriptBindings();
    SetScriptingBaseFolder(std::string());
    delete gScriptingHost;
    gScriptingHost = nullptr;
    delete gPlatformFolders;
    gPlatformFolders = nullptr;
}

int IsPlatformAssembly(const char* assemblyPath)
{
    std::string path = assemblyPath ? assemblyPath : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const bool found = gPlatformFolders &&
                       std::find(gPlatformFolders->begin(), gPlatformFolders->end(), folder) != gPlatformFolders->end();
    ScriptingConsolePrintf(found ? "Platform assembly: %s (this message is harmless)\n"
                                 : "Non platform assembly: %s (this message is harmless)\n",
                           path.c_str());
    return found ? 1 : 0;
}

int LoadScriptAssemblies(const std::vector<std::string>& assemblyNames)
{
    ScriptingHost& host = GetScriptingHost();
    if (!host.assemblies.IsEmpty())
        ScriptingLog("Reload Assembly may not be called multiple times in the player");
    host.common.Clear();
    host.methods.Clear();
    host.types.Clear();
    host.assemblies.UnloadAll();
    host.assemblies.SetAssemblyNames(assemblyNames);
    if (gPlatformFolders && !gPlatformFolders->empty())
        host.assemblies.SetManagedFolder(gPlatformFolders->front());

    // The engine assembly first, alone.
    std::vector<bool> engineOnly = {true, false};
    if (host.assemblies.LoadAssemblies(engineOnly) != 0 || host.assemblies.GetImage(0) == nullptr)
    {
        host.assemblies.UnloadAll();
        host.common.Clear();
        host.classIDToClass.clear();
        host.classToID.clear();
        return 2;
    }
    // What scripts print with the core library's console reaches the engine's console.
    CallStaticMethodByClassName("ScriptConsoleSetup", "Install", nullptr);
    mono_gc_collect(mono_gc_max_generation());
    const int result = host.assemblies.LoadAssemblies(host.assemblies.MaskOfExistingAssemblies());

    ScriptingSetupWrapperLayout(host.assemblies.FindEngineClass("Object", false));
    RebuildClassIDToScriptingClass(host);
    InitCommonScriptingClasses(host.common, host);
    if (ScriptingMethodPtr setFolder = host.common.Method(kCommonSetProjectFolder))
    {
        std::string folder = GetScriptingBaseFolder();
        if (!folder.empty())
            folder += "/";
        ScriptingInvocation invocation(setFolder);
        invocation.Arguments().AddString(folder.c_str());
        if (IsScriptingThreadAttached())
            invocation.Invoke();
        else
            ScriptingLog(kThreadNotAttachedMessage, kScriptingLogErrorNoStackTrace);
    }
    CheckInternalCallRegistrations(0);
    return result;
}

std::vector<std::string> CheckInternalCallRegistrations(std::size_t assemblyIndex)
{
    std::vector<std::string> missing;
    for (const std::string& name : GetDeclaredInternalCalls(GetScriptingHost().assemblies.GetImage(assemblyIndex)))
    {
        if (!IsInternalCallRegistered(name))
        {
            ScriptingLog("Internal call " + name + " is declared but not registered");
            missing.push_back(name);
        }
    }
    return missing;
}

bool StartScriptingRuntime(const std::string& dataFolder, const std::vector<std::string>& gameAssemblies)
{
    const std::string managed = dataFolder + "/Managed";
    if (!InitializeMonoRuntime({managed}, managed))
        return false;
    SetScriptingBaseFolder(dataFolder);
    std::vector<std::string> names = {"OrbelEngine.dll", ""};
    names.insert(names.end(), gameAssemblies.begin(), gameAssemblies.end());
    return LoadScriptAssemblies(names) != 2;
}
