#include "Mono/Bindings/ScriptUserAuthorizationBindings.h"

#include "IMGUI/GUIManager.h"
#include "Mono/Bindings/ScriptPlayerBindings.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Player/UserAuthorizationManager.h"

namespace
{
// The dialog's script class and the skin class it makes by name are the engine's own, not the
// data's scripts: they get their script assets the first time a dialog is wanted, so the dialog
// can be added and its skins made by name.
void RegisterDialogScripts()
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return;
    for (const char* name : {"UserAuthorizationDialog", "GUISkin"})
    {
        ScriptingClassPtr klass = GetScriptingHost().types.GetType("OrbelEngine.dll", "OrbelEngine", name);
        if (klass != nullptr && FindMonoScriptByClass(manager->GetScripts(), klass) == nullptr)
            CreateMonoScriptForClass(manager->GetScripts(), klass);
    }
}

// The GUI manager's slot: the dialog's place among the GUI clients while a request waits.
GUIClientNode* PendingDialogClient()
{
    UserAuthorizationManager& authorization = GetUserAuthorizationManager();
    if (authorization.GetRequestMode() != 0)
        RegisterDialogScripts();
    auto* behaviour = dynamic_cast<MonoBehaviour*>(authorization.UpdateDialog());
    return behaviour != nullptr ? dynamic_cast<GUIClientNode*>(behaviour->GetGUIClient()) : nullptr;
}

struct InstallDialogSlot
{
    InstallDialogSlot() { GUIManager::SetUserAuthorizationDialog(&PendingDialogClient); }
};
const InstallDialogSlot kInstallDialogSlot;
} // namespace

ScriptingObjectPtr ScriptApplication_RequestUserAuthorization(int mode)
{
    return AsyncOperationToScriptingObject(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

bool ScriptApplication_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(mode);
}

void ScriptApplication_ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    (void)remember;
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply);
}

int ScriptApplication_GetUserAuthorizationRequestMode()
{
    return GetUserAuthorizationManager().GetRequestMode();
}
