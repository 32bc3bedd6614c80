#include "Mono/Bindings/ScriptReleaseQueue.h"

#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"

void RunQueuedScriptReleases()
{
    if (!IsMonoRuntimeInitialized())
        return;
    ScriptingClassPtr queue =
        GetScriptingHost().assemblies.GetScriptClassFromAssembly("MainThreadReleaseQueue", "OrbelEngineInternal", "OrbelEngine.dll");
    if (queue == nullptr)
        return;
    ScriptingInvocation invocation(queue, "ReleaseQueued");
    invocation.Invoke();
}
