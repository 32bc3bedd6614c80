/*
 * Drives a UserAuthorizationManager through request, wait and reply, checking the granted bits,
 * the pending mode and the reference counts at each step. Each test gets a fresh fixture, so a
 * manager with both permissions granted, and calls ResetForTests when it needs other bits. The
 * completion callbacks write to one shared list, which lets a test compare the order of calls as
 * well as their number. The last test follows the dialog's game object, which UpdateDialog both
 * makes and destroys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerTestData.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "Player/AsyncOperation.h"
#include "Player/UserAuthorizationManager.h"
#include "Scene/GameObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"

namespace
{
// Shared by the plain-function callbacks, which have no fixture to write to; SetUp empties it so
// no test sees an earlier one's calls.
std::vector<std::string> s_Calls;

void Resumed(Object* behaviour, void*)
{
    s_Calls.push_back("resumed " + std::string(behaviour->GetName()));
}

void CleanedUp(void*)
{
    s_Calls.push_back("cleanup");
}

// The pointers hold only until the next destruction, so the tests call this again after each step
// instead of keeping a list.
std::vector<GameObject*> AllGameObjects()
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, true);
    std::vector<GameObject*> objects;
    for (int id : ids)
        objects.push_back(static_cast<GameObject*>(FindObjectByInstanceID(id)));
    return objects;
}

AsyncOperationCallbacks& Callbacks(AsyncOperation& operation)
{
    // The operation must implement AsyncOperationCallbacks: the cast gives null for one that
    // doesn't, and the result is dereferenced at once.
    return *dynamic_cast<AsyncOperationCallbacks*>(&operation);
}

// A manager of its own (both permissions granted, as at start) beside the object runtime.
class UserAuthorizationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("authorization");
        InitObjectRuntime();
        m_Classes = new PlayerDataWriter(m_Folder);
        s_Calls.clear();
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp, while the object runtime is still up.
        delete m_Classes;
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
    }

    // As a member it is built before InitObjectRuntime and destroyed after CleanupObjectRuntime.
    UserAuthorizationManager m_Manager;
    std::string m_Folder;
    PlayerDataWriter* m_Classes = nullptr;
};
} // namespace

TEST_F(UserAuthorizationManagerTest, GrantedModesAreDoneAtOnceAndOthersWaitForTheAnswer)
{
    // At start both permissions are granted: nothing to ask.
    for (int mode : {0, 1, 2, 3})
    {
        AsyncOperation* operation = m_Manager.RequestUserAuthorization(mode);
        EXPECT_TRUE(operation->IsDone()) << mode;
        // Progress stays at 0 even though the operation is done, so completion has to be read from
        // IsDone.
        EXPECT_EQ(0.0f, operation->GetProgress()) << mode;
        EXPECT_EQ(1, operation->GetRefCount()) << "the caller's only";
        EXPECT_EQ(0, m_Manager.GetRequestMode()) << mode;
        operation->Release();
    }
    // Bits beyond the two follow the same rule: not granted, so they wait.
    struct
    {
        // A request waits when mode has a bit that granted lacks: for granted 3 and mode 5, bit 4
        // is missing, so the whole request waits, and GetRequestMode gives 5, not just the missing
        // 4.
        int granted, mode;
        bool waits;
    } cases[] = {{3, 4, true}, {3, 5, true}, {3, -1, true}, {0, 1, true}, {1, 2, true}, {1, 1, false}, {0, 0, false}};
    for (const auto& c : cases)
    {
        // Waiting cases are never answered, so this reset must also drop the pending request, or
        // the next case would be refused.
        m_Manager.ResetForTests(c.granted);
        AsyncOperation* operation = m_Manager.RequestUserAuthorization(c.mode);
        EXPECT_EQ(!c.waits, operation->IsDone()) << c.granted << " " << c.mode;
        EXPECT_EQ(c.waits ? c.mode : 0, m_Manager.GetRequestMode()) << c.granted << " " << c.mode;
        EXPECT_EQ(c.waits ? 2 : 1, operation->GetRefCount()) << "the manager keeps one while it waits";
        operation->Release();
    }
}

TEST_F(UserAuthorizationManagerTest, TheAnswerGrantsOrNotAndCompletesTheRequest)
{
    struct
    {
        // A yes adds the requested bits to those held (2 and 4 give 6); a no leaves them as they
        // were (2 stays 2, though 3 was asked).
        int granted, mode;
        bool reply;
        int grantedAfter;
    } cases[] = {{0, 1, false, 0}, {0, 1, true, 1}, {1, 2, true, 3}, {0, 3, true, 3}, {2, 4, true, 6}, {2, 3, false, 2}};
    for (const auto& c : cases)
    {
        m_Manager.ResetForTests(c.granted);
        GameObject& waiting = CreateGameObject("Waiting", nullptr);
        AsyncOperation* operation = m_Manager.RequestUserAuthorization(c.mode);
        Callbacks(*operation).SetCompletionCallback(waiting.GetInstanceID(), &Resumed, &CleanedUp, nullptr);
        // Emptied just before the reply, so the comparison below sees only the calls the reply
        // makes.
        s_Calls.clear();
        m_Manager.ReplyToUserAuthorizationRequest(c.reply);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1, operation->GetRefCount()) << "the manager let go";
        EXPECT_EQ(std::vector<std::string>({"resumed Waiting", "cleanup"}), s_Calls) << "the waiting script resumes";
        EXPECT_EQ(0, m_Manager.GetRequestMode());
        for (int bit : {1, 2, 4})
            EXPECT_EQ((c.grantedAfter & bit) != 0, m_Manager.HasUserAuthorization(bit)) << c.mode << " " << c.reply << " bit " << bit;
        operation->Release();
        // Destroyed only after the reply, since the callback finds the object by its instance ID
        // and reads its name.
        DestroyObjectWithChecks(&waiting, false);
    }
    // An answer without a request changes nothing.
    m_Manager.ResetForTests(1);
    m_Manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_FALSE(m_Manager.HasUserAuthorization(2));
}

TEST_F(UserAuthorizationManagerTest, ASecondRequestIsRefusedAndTheAnsweredOneStaysDone)
{
    m_Manager.ResetForTests(0);
    AsyncOperation* first = m_Manager.RequestUserAuthorization(1);
    AsyncOperation* second = nullptr;
    {
        LogCapture capture;
        second = m_Manager.RequestUserAuthorization(2);
        // Asserted rather than expected, because the next line reads message 0.
        ASSERT_EQ(1u, capture.Count());
        EXPECT_EQ("A RequestUserAuthorization is already pending.", capture.Message(0));
    }
    // The refused caller still gets an operation, already done, so a script waiting on it would
    // not hang.
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(first->IsDone()) << "the first still waits";
    EXPECT_EQ(1, m_Manager.GetRequestMode());
    m_Manager.ReplyToUserAuthorizationRequest(true);
    // A later request waits on its own; the answered one does not wait again.
    AsyncOperation* third = m_Manager.RequestUserAuthorization(2);
    EXPECT_FALSE(third->IsDone());
    EXPECT_TRUE(first->IsDone());
    // Even a refusal by the user completes the third request, so the manager holds no reference
    // when the loop releases the caller's.
    m_Manager.ReplyToUserAuthorizationRequest(false);
    for (AsyncOperation* operation : {first, second, third})
        operation->Release();
}

TEST_F(UserAuthorizationManagerTest, TheDialogObjectLivesWhileARequestWaits)
{
    EXPECT_EQ(nullptr, m_Manager.UpdateDialog()) << "nothing waits";
    m_Manager.ResetForTests(0);
    AsyncOperation* operation = m_Manager.RequestUserAuthorization(1);
    // Counted after the request, so the one extra object found later comes from UpdateDialog, not
    // from asking.
    const size_t before = AllGameObjects().size();
    Component* behaviour = nullptr;
    {
        // Without the script runtime the dialog's script cannot be added: reported, no behaviour.
        LogCapture capture;
        behaviour = m_Manager.UpdateDialog();
        EXPECT_TRUE(capture.Contains("Can't add component because class 'UserAuthorizationDialog' doesn't exist!"));
    }
    EXPECT_EQ(nullptr, behaviour);
    const std::vector<GameObject*> objects = AllGameObjects();
    ASSERT_EQ(before + 1, objects.size());
    GameObject* dialog = nullptr;
    // UpdateDialog returned null, so the dialog object has to be found by its empty name.
    for (GameObject* object : objects)
        if (std::string(object->GetName()).empty())
            dialog = object;
    ASSERT_NE(nullptr, dialog) << "the dialog has no name";
    EXPECT_EQ(1, dialog->GetHideFlags());
    EXPECT_NE(nullptr, dialog->FindComponentOfExactClass(Transform::kClassID));
    // The ID is kept because the pointer dangles once the dialog is destroyed, while a lookup by
    // ID then simply gives null.
    const int dialogID = dialog->GetInstanceID();
    m_Manager.UpdateDialog();
    EXPECT_EQ(before + 1, AllGameObjects().size()) << "made once";

    m_Manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_NE(nullptr, FindObjectByInstanceID(dialogID)) << "kept until the next GUI event";
    // With no request pending, this call is what removes the dialog; the reply alone left it in
    // place.
    EXPECT_EQ(nullptr, m_Manager.UpdateDialog());
    EXPECT_EQ(nullptr, FindObjectByInstanceID(dialogID)) << "destroyed";
    EXPECT_EQ(before, AllGameObjects().size());
    operation->Release();
}
