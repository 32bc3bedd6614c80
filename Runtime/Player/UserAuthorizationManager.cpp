/*
 * Runs one permission request at a time, from the script's ask to the user's answer.
 * RequestUserAuthorization stores the asked bits and an operation, UpdateDialog sees the non-zero
 * mode and keeps a dialog object alive, and ReplyToUserAuthorizationRequest settles the bits and
 * finishes the operation. The reply leaves the dialog alone: the next UpdateDialog finds mode 0
 * and destroys it.
 */
#include "Player/UserAuthorizationManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Player/AsyncOperation.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"

// A request waiting for the user. It is done once the request is answered; a later request
// does not make it wait again.
class UserAuthorizationManager::UserAuthorizationManagerOperation : public AsyncOperation, public AsyncOperationCallbacks
{
public:
    bool IsDone() override { return m_Answered; }
    float GetProgress() override { return 0.0f; }
    void MarkAnswered() { m_Answered = true; }

private:
    bool m_Answered = false;
};

// Nothing to wait for: done from the start.
class UserAuthorizationManager::UserAuthorizationManagerErrorOperation : public AsyncOperation, public AsyncOperationCallbacks
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 0.0f; }
};

namespace
{
const char* const kDialogComponents[] = {"Transform", "UserAuthorizationDialog", nullptr};
// Hidden from the scene's listing.
const unsigned kDialogHideFlags = 1;
} // namespace

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int mode)
{
    if (m_PendingOperation != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return ORBEL_NEW(UserAuthorizationManagerErrorOperation, kMemManager)();
    }
    // Mode 0 ends here too, so a stored request has a non-zero mode, which UpdateDialog relies on.
    // With 1 granted, asking for 3 gives 1 & 3 = 1, not 3, and a request is made.
    if (HasUserAuthorization(mode))
        return ORBEL_NEW(UserAuthorizationManagerErrorOperation, kMemManager)();
    m_PendingMode = mode;
    m_PendingOperation = ORBEL_NEW(UserAuthorizationManagerOperation, kMemManager)();
    m_PendingOperation->Retain(); // the manager's, released at the answer
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted)
{
    // With 1 granted and 2 pending, a grant gives 3. When nothing waits the pending mode is 0 and
    // the OR adds no bits.
    if (granted)
        m_GrantedMode |= m_PendingMode;
    m_PendingMode = 0;
    if (UserAuthorizationManagerOperation* operation = m_PendingOperation)
    {
        // Cleared before the completion runs, so a callback that asks again finds the slot free
        // and its new request is not wiped afterwards. Release comes last because the operation is
        // used until then.
        m_PendingOperation = nullptr;
        operation->MarkAnswered();
        operation->InvokeCompletion(true);
        operation->Release();
    }
}

Component* UserAuthorizationManager::UpdateDialog()
{
    // Looked up by ID on each call, so no pointer is kept between calls; if the lookup gives null
    // while a request waits, a new dialog is made below.
    GameObject* dialog = dynamic_cast<GameObject*>(FindObjectByInstanceID(m_Dialog));
    if (m_PendingMode == 0)
    {
        m_Dialog = 0;
        if (dialog != nullptr)
            DestroyObjectWithChecks(dialog, false);
        return nullptr;
    }
    if (dialog == nullptr)
    {
        dialog = &CreateGameObjectWithHideFlags("", true, kDialogHideFlags, kDialogComponents);
        m_Dialog = dialog->GetInstanceID();
    }
    return dialog->FindComponentOfExactClass(kScriptComponentClassID);
}

void UserAuthorizationManager::ResetForTests(int granted)
{
    if (m_PendingOperation != nullptr)
        ReplyToUserAuthorizationRequest(false);
    m_GrantedMode = granted;
    m_PendingMode = 0;
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager s_Manager;
    return s_Manager;
}
