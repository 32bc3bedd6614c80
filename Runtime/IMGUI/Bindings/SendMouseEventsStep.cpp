// The player loop's mouse-event step: after the GUI took the frame's input events, the script
// API's SendMouseEvents tells the game objects under the pointer, when the build settings say the
// game's scripts use mouse events.
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "IMGUI/GUIManager.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/PlayerLoopSteps.h"

namespace
{
void SendMouseEventsStep()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (settings == nullptr || !settings->usesOnMouseEvents)
        return;
    ScriptingMethodPtr method = GetScriptingHost().common.Method(kCommonDoSendMouseEvents);
    if (method == nullptr)
        return;
    const GUIManager* gui = GetGUIManagerPtr();
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddInt(gui != nullptr && gui->GetMouseUsed() ? 1 : 0);
    // Cameras that render into textures never take pointer events.
    invocation.Arguments().AddInt(1);
    invocation.Invoke();
}

void InstallSendMouseEventsStep() { SetPlayerLoopStep(kStepSendMouseEvents, &SendMouseEventsStep); }

void UninstallSendMouseEventsStep()
{
    if (GetPlayerLoopStep(kStepSendMouseEvents) == &SendMouseEventsStep)
        SetPlayerLoopStep(kStepSendMouseEvents, nullptr);
}

RegisterRuntimeInitializeAndCleanup s_SendMouseEventsStep(InstallSendMouseEventsStep, UninstallSendMouseEventsStep);
} // namespace
