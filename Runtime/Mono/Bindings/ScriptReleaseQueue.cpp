#include "Mono/Bindings/ScriptReleaseQueue.h"

#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingMainThreadQueue.h"

void RunQueuedScriptReleases()
{
    if (IsMonoRuntimeInitialized())
    {
        ScriptingClassPtr queue =
            GetScriptingHost().assemblies.GetScriptClassFromAssembly("MainThreadReleaseQueue", "OrbelEngineInternal", "OrbelEngine.dll");
        if (queue != nullptr)
        {
            ScriptingInvocation invocation(queue, "ReleaseQueued");
            invocation.Invoke();
        }
    }
    // The native records finalisers handed over (curves, path records, coroutine records,
    // operations) go in this same step, so they never wait longer than the frame's end.
    RunQueuedMainThreadTasks();
}
