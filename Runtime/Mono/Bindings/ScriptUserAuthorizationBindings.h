#pragma once
// Native side of the script Application's user-authorization members: requests for the web
// camera and microphone, the granted permissions and the answer, on the process's
// UserAuthorizationManager. The same file fills the GUI manager's dialog slot.
#include "Mono/ScriptingTypes.h"

// A new managed AsyncOperation on the manager's operation for the mode.
ScriptingObjectPtr ScriptApplication_RequestUserAuthorization(int mode);
bool ScriptApplication_HasUserAuthorization(int mode);
// The manager applies `reply` only; `remember` is the dialog's "always" answer.
void ScriptApplication_ReplyToUserAuthorizationRequest(bool reply, bool remember);
int ScriptApplication_GetUserAuthorizationRequestMode();
