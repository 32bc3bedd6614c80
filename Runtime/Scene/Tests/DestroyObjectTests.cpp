/*
 * Builds small hierarchies of live game objects, destroys them at once, after a delay or by
 * instance ID, and compares what is left; a last test covers lookups by tag. The fixture runs the
 * scene on a fake clock. A recorder component writes both its destruction notice and its
 * destructor call into one shared event list, so a test can check the order of the two phases
 * across a hierarchy. SetUp empties that list and the captured log, and within a test time moves
 * only when Frame is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

namespace
{
// Records its destruction notice and its destruction, by name of its game object.
std::vector<std::string> gDestroyEvents;

class DestroyRecorder : public Component
{
    ORBEL_CLASS(DestroyRecorder, Component, 29)
    DestroyRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // Uses the name saved by the notice and never touches the game object. A recorder freed
    // without a notice would log "free " with no name after it.
    ~DestroyRecorder() override { gDestroyEvents.push_back("free " + m_Owner); }
    void WillDestroyComponent() override
    {
        // The name must be copied while the game object can still be reached; the destructor
        // depends on this copy. Without a game object the name is empty.
        m_Owner = GetGameObjectPtr() ? GetGameObjectPtr()->GetName() : "";
        gDestroyEvents.push_back("notice " + m_Owner);
        // Runs after the event is stored, so whatever the callback triggers is logged behind this
        // notice. The test for an empty function matters because calling an empty std::function
        // throws.
        if (onNotice)
            onNotice();
    }
    std::string m_Owner;
    std::function<void()> onNotice;
};
} // namespace

ORBEL_IMPLEMENT_CLASS(DestroyRecorder)

namespace
{
double gNow = 0;
double FakeClock() { return gNow; }

class DestroyObjectTest : public ::testing::Test
{
protected:
    // The clock source is installed before the managers exist, so their first reading is already
    // 5.0. Classes are registered before the two managers are created from their class IDs.
    void SetUp() override
    {
        gDestroyEvents.clear();
        gNow = 5.0;
        SetTimeSinceStartupSource(&FakeClock);
        log = std::make_unique<LogCapture>();
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_DestroyRecorder, &RegisterClass_TimeManager,
                           &RegisterClass_DelayedCallManager});
        InitManagerContext();
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, time);
        SetManagerInContext(kDelayedCallManagerIndex, calls);
        // Both updates read the same clock value, 5.0, so the first Frame(dt) of a test moves the
        // clock by exactly dt from the last value read.
        time->Update();
        time->Update();
        LogCapture::s_Entries.clear();
    }
    void TearDown() override
    {
        // The delayed calls go before the runtime that they belong to, and the log capture is
        // released last so that it exists during the whole shutdown.
        DeleteObjectNow(calls);
        StopSceneRuntime();
        SetTimeSinceStartupSource(nullptr);
        log.reset();
    }
    // Recorders are added before the parent is set. EXPECT is used because a fatal ASSERT returns
    // without a value and can't stand in a function that returns a reference.
    GameObject& Make(const char* name, Transform* parent = nullptr, int recorders = 1)
    {
        GameObject& go = *CreateGameObjectWithTransform(name);
        for (int i = 0; i < recorders; ++i)
            EXPECT_TRUE(AddComponentByClassID(go, DestroyRecorder::kClassID, nullptr));
        if (parent)
            TransformOf(go).SetParent(parent);
        return go;
    }
    static Transform& TransformOf(GameObject& go) { return *static_cast<Transform*>(go.GetTransformPtr()); }
    static std::string LastError()
    {
        return LogCapture::s_Entries.empty() ? std::string() : LogCapture::s_Entries.back().message;
    }
    // The order matters: the clock moves, the time manager reads it, and only then do delayed
    // calls run against the new time.
    void Frame(double dt)
    {
        gNow += dt;
        time->Update();
        calls->Update(kRunDynamicFrameRate);
    }

    std::unique_ptr<LogCapture> log;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
};

TEST_F(DestroyObjectTest, HierarchyGoesInOneBatchChildrenFirstAndLeavesTheParentList)
{
    GameObject& holder = Make("Holder", nullptr, 0);
    GameObject& root = Make("Root", &TransformOf(holder));
    const char* names[] = {"A", "B", "C"};
    // IDs are kept because the references dangle once the hierarchy is destroyed, while a lookup
    // by ID can still be made.
    std::vector<int> ids = {root.GetInstanceID()};
    for (const char* name : names)
    {
        GameObject& child = Make(name, &TransformOf(root), 2);
        ids.push_back(child.GetInstanceID());
    }
    const int before = GetLiveObjectCount();

    DestroyObjectWithChecks(&root, false);

    // 4 game objects, 4 transforms, 7 recorders.
    EXPECT_EQ(before - 15, GetLiveObjectCount());
    for (int id : ids)
        EXPECT_EQ(nullptr, FindObjectByInstanceID(id));
    EXPECT_EQ(0, TransformOf(holder).GetChildCount());
    // Notices run from the parent down, frees from the children up: Root is notified first and
    // freed last. The holder has no recorder and adds no event.
    const std::vector<std::string> expected = {
        "notice Root", "notice A", "notice A", "notice B", "notice B", "notice C", "notice C",
        "free A", "free A", "free B", "free B", "free C", "free C", "free Root"};
    EXPECT_EQ(expected, gDestroyEvents);
}

TEST_F(DestroyObjectTest, RefusalsLeaveTheObjectAlive)
{
    GameObject& go = Make("Solid");
    Component* transform = go.GetTransformPtr();
    DestroyObjectWithChecks(transform, false);
    EXPECT_EQ("Can't destroy Transform component of 'Solid'. If you want to destroy the game object, please call "
              "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
              LastError());
    EXPECT_EQ(transform, go.GetTransformPtr());

    // The setting is made through a free function and not held by the fixture, so it is put back
    // right after the one call it is meant for.
    SetImmediateDestroyForbidden(1);
    DestroyObjectWithChecks(&go, false);
    SetImmediateDestroyForbidden(0);
    EXPECT_NE(std::string::npos, LastError().find("Destroying GameObjects immediately is not permitted"));
    EXPECT_TRUE(FindObjectByInstanceID(go.GetInstanceID()));
}

TEST_F(DestroyObjectTest, ComponentDestroyedFromItsOwnNoticeIsRefusedAsDestroyedTwice)
{
    GameObject& go = Make("Twice");
    DestroyRecorder* recorder = static_cast<DestroyRecorder*>(go.FindComponentOfExactClass(DestroyRecorder::kClassID));
    // The callback re-enters destruction while the outer call is still sending notices. The inner
    // call is refused with an error, and the outer one still finishes, so the game object is gone
    // at the end.
    recorder->onNotice = [recorder] { DestroyObjectWithChecks(recorder, false); };
    const int id = go.GetInstanceID();
    DestroyObjectWithChecks(&go, false);
    EXPECT_EQ("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.",
              LastError());
    EXPECT_EQ(nullptr, FindObjectByInstanceID(id));
}

TEST_F(DestroyObjectTest, ComponentOfAnInactiveGameObjectIsNotifiedRemovedAndFreed)
{
    GameObject& go = Make("Sleeper");
    go.Deactivate();
    Component* recorder = go.FindComponentOfExactClass(DestroyRecorder::kClassID);
    DestroyObjectWithChecks(recorder, false);
    EXPECT_EQ(std::vector<std::string>({"notice Sleeper", "free Sleeper"}), gDestroyEvents);
    // The one component left is the transform. The recorder pointer dangles from here on.
    EXPECT_EQ(1, go.GetComponentCount());
}

TEST_F(DestroyObjectTest, DelayedDestroyRunsInTheNextPassOrAfterTheDelay)
{
    GameObject& now = Make("Now");
    GameObject& later = Make("Later");
    const int nowID = now.GetInstanceID(), laterID = later.GetInstanceID();
    ScheduleDelayedDestroy(&now, 0.0F);
    ScheduleDelayedDestroy(&later, 1.0F);
    EXPECT_TRUE(FindObjectByInstanceID(nowID));
    Frame(0.1);
    EXPECT_FALSE(FindObjectByInstanceID(nowID));
    EXPECT_TRUE(FindObjectByInstanceID(laterID));
    // Both calls were scheduled at 5.0, so Later is due at 6.0. The first frame reached 5.1 and
    // these three reach 5.85, still too early; the fourth step of 0.25 gives 6.1 and destroys it.
    for (int i = 0; i < 3; ++i)
        Frame(0.25);
    EXPECT_TRUE(FindObjectByInstanceID(laterID));
    Frame(0.25);
    EXPECT_FALSE(FindObjectByInstanceID(laterID));
}

TEST_F(DestroyObjectTest, DeleteByInstanceIDSkipsIDsThatAreGone)
{
    GameObject& a = Make("A", nullptr, 0);
    const int ids[] = {a.GetInstanceID(), 123456, 0};
    const int before = GetLiveObjectCount();
    DeleteObjectsByInstanceID(ids, 3);
    // A also has a transform, so a drop of one shows that only the named object is deleted, not
    // its components. The other two IDs are passed over.
    EXPECT_EQ(before - 1, GetLiveObjectCount());
}

TEST_F(DestroyObjectTest, TaggedLookupsSeeOnlyActiveTaggedObjectsInListOrder)
{
    GameObject& first = Make("First", nullptr, 0);
    GameObject& second = Make("Second", nullptr, 0);
    GameObject& hidden = Make("Hidden", nullptr, 0);
    GameObject& plain = Make("Plain", nullptr, 0);
    first.SetTag(7);
    second.SetTag(7);
    hidden.SetTag(7);
    hidden.Deactivate();
    EXPECT_EQ(&first, FindTaggedGameObject(7));
    // Plain is active and was never given a tag, yet a lookup for tag 0 finds nothing.
    EXPECT_EQ(nullptr, FindTaggedGameObject(0));
    std::vector<GameObject*> found;
    FindTaggedGameObjects(7, found);
    EXPECT_EQ(std::vector<GameObject*>({&first, &second}), found);
    found.clear();
    FindTaggedGameObjects(0, found);
    EXPECT_TRUE(found.empty());
    (void)plain;
}
} // namespace
