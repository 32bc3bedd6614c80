#pragma once
// Start-up and shut-down of the embedded script runtime.
#include <string>
#include <vector>

// Starts the runtime once per process: search folders (the data folder's "Managed" folder),
// the root domain and the registration of every internal call. False when it cannot start.
bool InitializeMonoRuntime(const std::vector<std::string>& searchFolders, const std::string& configFolder);
void CleanupMonoRuntime();
// Run by CleanupMonoRuntime once the runtime is gone and the finalisers' main-thread work is done:
// the script bindings give back what managed handles that were never finalised still hold.
void SetScriptRuntimeShutdownHook(void (*hook)());
// A full collection of the script heap (nothing without a running runtime).
void CollectScriptHeap();
bool IsMonoRuntimeInitialized();
// A loading thread's start and end: it joins the runtime's domain (nothing while no runtime
// runs) and leaves it again.
void AttachThreadToScriptRuntime();
void DetachThreadFromScriptRuntime();

// A thread outside the runtime that must make or read script objects for a while (a behaviour's
// stored fields read on a thread the loading hooks did not join) joins the runtime's domain for
// the scope and leaves it at the scope's end; a thread already joined stays as it is. When the
// thread cannot join, Joined() is false and WhyNot() says why: no runtime runs, or every
// attachment the runtime keeps for other threads is taken.
class ScopedScriptRuntimeThread
{
public:
    ScopedScriptRuntimeThread();
    ~ScopedScriptRuntimeThread();
    ScopedScriptRuntimeThread(const ScopedScriptRuntimeThread&) = delete;
    ScopedScriptRuntimeThread& operator=(const ScopedScriptRuntimeThread&) = delete;
    bool Joined() const { return m_WhyNot == nullptr; }
    const char* WhyNot() const { return m_WhyNot; }

private:
    bool m_Attached = false;
    const char* m_WhyNot = nullptr;
};

// The runtime's platform-assembly question: is the assembly's folder one of the search folders?
int IsPlatformAssembly(const char* assemblyPath);

// What the app shell calls before the engine starts: the runtime with "<dataFolder>/Managed",
// then the engine's script assembly ("OrbelEngine.dll") and the given game assemblies (index 2
// and up; a game assembly whose file is missing is skipped). False when the runtime or the
// engine assembly fails; the shell then prints "mono intialization failed" and exits with 1.
bool StartScriptingRuntime(const std::string& dataFolder, const std::vector<std::string>& gameAssemblies = {});

// Loads the assemblies named for the host (index 0 the engine's, index 1 never loaded), fills the
// wrapper layout and the common classes; 0 success, 1 a script assembly failed, 2 the engine
// assembly failed.
int LoadScriptAssemblies(const std::vector<std::string>& assemblyNames);

// Internal calls that an assembly declares without a registration; each one is logged.
std::vector<std::string> CheckInternalCallRegistrations(std::size_t assemblyIndex);
