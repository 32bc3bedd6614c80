#pragma once
// The user's permissions for the web camera and the microphone: which are granted, the one
// request that may wait for the user's answer, and the hidden dialog that asks it. Scripts ask
// through RequestUserAuthorization and get an operation that completes when the user answers;
// while a request waits, the GUI layer hands its passes to the dialog UpdateDialog keeps alive.
// One per process; main thread.
class AsyncOperation;
class Component;

class UserAuthorizationManager
{
public:
    // The permission bits of a mode.
    enum
    {
        kWebCam = 1,
        kMicrophone = 2,
    };

    class UserAuthorizationManagerOperation;
    class UserAuthorizationManagerErrorOperation;

    UserAuthorizationManager() = default;
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    // An operation holding one reference for the caller: done at once when a request is already
    // waiting (logged) or every bit of the mode is granted; otherwise the new request, which
    // completes with the user's answer.
    AsyncOperation* RequestUserAuthorization(int mode);
    // The user's answer to the waiting request: granted adds its bits to the granted ones. The
    // request is cleared and its operation completed (a waiting script resumes) either way.
    void ReplyToUserAuthorizationRequest(bool granted);
    // Whether every bit of the mode is granted (true for 0).
    bool HasUserAuthorization(int mode) const { return (m_GrantedMode & mode) == mode; }
    // The bits of the waiting request; 0 when none waits.
    int GetRequestMode() const { return m_PendingMode; }
    // The GUI layer's call before each GUI event: makes the hidden dialog game object while a
    // request waits (destroys it once none does) and answers its script behaviour, or null.
    Component* UpdateDialog();

    // Test hook: no request waiting (a waiting operation completes as refused) and `granted` as
    // the granted bits.
    void ResetForTests(int granted);

private:
    int m_GrantedMode = kWebCam | kMicrophone;
    int m_PendingMode = 0;
    UserAuthorizationManagerOperation* m_PendingOperation = nullptr;
    int m_Dialog = 0; // the dialog game object's instance ID; 0 when none
};

UserAuthorizationManager& GetUserAuthorizationManager();
