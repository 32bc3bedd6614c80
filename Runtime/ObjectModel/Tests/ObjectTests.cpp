/*
 * Checks the life of a runtime object: how it gets an instance ID, enters the ID map, carries
 * label, class and hide bits in its flags, sends events and leaves the map on deletion. The tests
 * share the global object table, the ID counter and the gTestThingDestroyed count, and their
 * numbers assume a fresh runtime whose first generated ID is -12. Callbacks and hooks record into
 * EventLog or file-level globals, which a test reads after the deletion. Each test deletes what it
 * made and unsets the hooks it installed.
 */
#include "ObjectTestClasses.h"

#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using ObjectLifetime = ObjectRuntimeTest;

// Run-time IDs step down by 2 from -12. The first reservation moves the counter so that the next
// ID is -10002; the second changes nothing, so d follows c directly at -10004.
TEST_F(ObjectLifetime, RuntimeIDsCountDownByTwoAndReserveOnce)
{
    Object* a = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    Object* b = Object::CreateObjectOfClass(10, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(a->GetInstanceID(), -12);
    EXPECT_EQ(b->GetInstanceID(), -14);
    ReserveRuntimeInstanceIDs();
    Object* c = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectNoLock);
    EXPECT_EQ(c->GetInstanceID(), -10002);
    ReserveRuntimeInstanceIDs();
    Object* d = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(d->GetInstanceID(), -10004);
    for (Object* o : {a, b, c, d})
        DeleteObjectNow(o);
}

TEST_F(ObjectLifetime, CreatedObjectCarriesLabelAndClassInItsFlags)
{
    Object* o = Object::CreateObjectOfClass(10, 0, kMemSerialization, kCreateObjectDefault);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetMemoryLabel(), kMemSerialization);
    EXPECT_EQ(o->GetRegisteredClassID(), 10);
    EXPECT_EQ(o->GetClassID(), 10);
    EXPECT_TRUE(o->Is<TestThing>());
    EXPECT_FALSE(o->Is<TestShape>());
    EXPECT_STREQ(Object::GetClassName(o), "TestLeaf");
    EXPECT_FALSE(o->IsPersistent());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(o) % 16, 0u);
    DeleteObjectNow(o);
}

TEST_F(ObjectLifetime, HideFlagsRoundTripWithoutTouchingOtherBits)
{
    Object* o = Object::CreateObjectOfClass(10, 0, kMemBaseObject, kCreateObjectDefault);
    o->SetPersistent(true);
    // Taken after SetPersistent, so that at least one bit outside the hide flags is set and its
    // loss would show.
    const uint32_t others = o->GetFlags() & ~static_cast<uint32_t>(Object::kHideFlagsMask);
    for (int flags = 0; flags < 16; ++flags)
    {
        // 0x30 lies above the four hide bits and must be masked off: with flags 5 the call gets
        // 0x35, and 5 is read back.
        o->SetHideFlags(flags | 0x30);
        EXPECT_EQ(o->GetHideFlags(), flags);
        EXPECT_EQ(o->GetFlags() & ~static_cast<uint32_t>(Object::kHideFlagsMask), others);
    }
    o->SetPersistent(false);
    EXPECT_FALSE(o->IsPersistent());
    EXPECT_EQ(o->GetRegisteredClassID(), 10);
    DeleteObjectNow(o);
}

TEST_F(ObjectLifetime, FindAndDeleteByInstanceID)
{
    std::vector<int> ids;
    for (int i = 0; i < 100; ++i)
        ids.push_back(Object::CreateObjectOfClass(i % 2 ? 7 : 10, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID());
    EXPECT_EQ(GetLiveObjectCount(), 100);

    // Delete every third object, by pointer or by ID.
    for (int i = 0; i < 100; i += 3)
    {
        // The multiples of 3 up to 99 give 34 deletions, odd ones by pointer and even ones by ID.
        // Both ways must remove the map entry and run the destructor.
        if (i % 2)
            DeleteObjectNow(FindObjectByInstanceID(ids[i]));
        else
            DeleteObjectByInstanceID(ids[i]);
    }
    EXPECT_EQ(gTestThingDestroyed, 34);
    for (int i = 0; i < 100; ++i)
    {
        Object* found = FindObjectByInstanceIDLocked(ids[i]);
        if (i % 3 == 0)
        {
            EXPECT_EQ(found, nullptr) << "deleted ID " << ids[i];
            EXPECT_FALSE(IsObjectAvailable(ids[i]));
        }
        else
        {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetInstanceID(), ids[i]);
            EXPECT_TRUE(IsObjectAvailable(ids[i]));
        }
    }
    // Deleting a dead ID, an ID never given and null change nothing.
    DeleteObjectByInstanceID(ids[0]);
    DeleteObjectByInstanceID(12345);
    DeleteObjectNow(nullptr);
    EXPECT_EQ(GetLiveObjectCount(), 66);

    // IDs of deleted objects are not given out again.
    Object* fresh = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    // 100 IDs from -12 to -210 are used up, so the next is -212 although 34 of them are dead.
    EXPECT_EQ(fresh->GetInstanceID(), -12 - 2 * 100);

    // ClearLiveInstanceIDs zeroes the entries whose object still exists and leaves the others:
    // ids[0] was deleted and 777 was never given, so both stay.
    int live[] = {ids[0], ids[1], ids[2], 777};
    ClearLiveInstanceIDs(live, 4);
    EXPECT_EQ(live[0], ids[0]);
    EXPECT_EQ(live[1], 0);
    EXPECT_EQ(live[2], 0);
    EXPECT_EQ(live[3], 777);

    DeleteObjectNow(fresh);
    // Passes the dead IDs again without effect; 100 objects and fresh make 101 destructor runs.
    for (int i = 0; i < 100; ++i)
        DeleteObjectByInstanceID(ids[i]);
    EXPECT_EQ(GetLiveObjectCount(), 0);
    EXPECT_EQ(gTestThingDestroyed, 101);
}

// A given ID is used as it stands and does not draw on the run-time counter, which is why d below
// still gets -12.
TEST_F(ObjectLifetime, GivenInstanceIDsRegisterByModeAndKeepTheFirstObject)
{
    Object* a = Object::CreateObjectOfClass(7, 20002, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(a->GetInstanceID(), 20002);
    EXPECT_EQ(a->GetRegisteredClassID(), 7);
    EXPECT_EQ(FindObjectByInstanceID(20002), a);

    // A second object with the same ID does not take the entry over.
    Object* b = Object::CreateObjectOfClass(10, 20002, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(FindObjectByInstanceID(20002), a);

    // Loading-thread objects stay out of the map until integrated.
    Object* c = Object::CreateObjectOfClass(10, 20004, kMemBaseObject, kCreateObjectFromLoadingThread);
    EXPECT_EQ(c->GetInstanceID(), 20004);
    EXPECT_EQ(FindObjectByInstanceID(20004), nullptr);
    c->RegisterInstanceIDLocked();
    EXPECT_EQ(FindObjectByInstanceID(20004), c);

    // The loading thread's run-time IDs still come from the counter.
    Object* d = Object::CreateObjectOfClass(10, 0, kMemBaseObject, kCreateObjectFromLoadingThread);
    // Unlike c, an object with a generated ID is in the map at once, even from the loading thread.
    EXPECT_EQ(d->GetInstanceID(), -12);
    EXPECT_EQ(FindObjectByInstanceID(-12), d);

    // b never got the map entry: deleting it must leave a's entry in place.
    DeleteObjectLocked(b);
    EXPECT_EQ(FindObjectByInstanceID(20002), a);
    DeleteObjectNow(a);
    EXPECT_EQ(FindObjectByInstanceID(20002), nullptr);
    DeleteObjectNow(c);
    DeleteObjectNow(d);
    EXPECT_EQ(GetLiveObjectCount(), 0);
}

namespace
{
// Passed to the callbacks as user data, one log per entry, so the test can tell which entries were
// called.
struct EventLog
{
    std::vector<int> events;
    Object* self = nullptr;
    int idWhenDestroyed = -1;
};

void RecordEvent(void* user, Object* object, int type)
{
    EventLog* log = static_cast<EventLog*>(user);
    log->events.push_back(type);
    // Overwritten on each event, so after a deletion it is the ID seen at the destroy event. It
    // would be 0 if the object had been unregistered first.
    log->idWhenDestroyed = object->GetInstanceID();
}

// Takes its own entry out while the object is still going through its callbacks; that pass has to
// survive the change.
void RemoveSelf(void* user, Object* object, int type)
{
    RecordEvent(user, object, type);
    object->RemoveEventCallback(&RemoveSelf, user);
}
}

// The entry for b sits between a and c and removes itself during the first event, yet c must still
// be called. Event type 0 is the visible event, and 2 is sent on deletion.
TEST_F(ObjectLifetime, EventsReachEveryEntryAndDestroyIsSentOnce)
{
    Object* o = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    EventLog a, b, c;
    o->AddEventCallback(&RecordEvent, &a);
    o->AddEventCallback(&RemoveSelf, &b);
    o->AddEventCallback(&RecordEvent, &c);
    EXPECT_TRUE(o->HasEventCallback(&RemoveSelf, &b));
    // An entry is matched on function and user data together.
    EXPECT_FALSE(o->HasEventCallback(&RecordEvent, &b));

    o->FireEventCallbacks(kObjectEventBecameVisible);
    EXPECT_EQ(a.events, std::vector<int>{0});
    EXPECT_EQ(b.events, std::vector<int>{0});
    EXPECT_EQ(c.events, std::vector<int>{0});
    EXPECT_FALSE(o->HasEventCallback(&RemoveSelf, &b));

    o->RemoveEventCallback(&RecordEvent, &b); // no such entry: nothing changes
    const int id = o->GetInstanceID();
    DeleteObjectNow(o);
    EXPECT_EQ(a.events, (std::vector<int>{0, 2}));
    EXPECT_EQ(c.events, (std::vector<int>{0, 2}));
    EXPECT_EQ(b.events, std::vector<int>{0});
    // The object was still registered while told of its destruction.
    EXPECT_EQ(a.idWhenDestroyed, id);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
}

// Deletion in two steps: PrepareDestroy runs with the object table locked, takes the object out of
// the map and sets its ID to 0; FreeObjectAfterPrepare then runs the destructor with the lock
// released. The ID must be saved beforehand to look it up later.
TEST_F(ObjectLifetime, PrepareDestroyUnregistersBeforeTheDestructor)
{
    Object* o = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    const int id = o->GetInstanceID();
    LockObjectTable();
    Object::PrepareDestroy(o);
    UnlockObjectTable();
    EXPECT_EQ(o->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    EXPECT_EQ(gTestThingDestroyed, 0);
    FreeObjectAfterPrepare(o);
    EXPECT_EQ(gTestThingDestroyed, 1);
}

namespace
{
int gHandlesLive = 0;
std::vector<void*> gDetached;
uint32_t NewHandle(void*)
{
    ++gHandlesLive;
    return 77;
}
void FreeHandle(uint32_t handle)
{
    EXPECT_EQ(handle, 77u);
    --gHandlesLive;
}
// Deletion passes null here: the wrapper outlives the object and has to lose its pointer to it.
void SetCachedPtr(void* wrapper, Object* object)
{
    EXPECT_EQ(object, nullptr);
    gDetached.push_back(wrapper);
}
}

TEST_F(ObjectLifetime, DestroyingAnObjectDetachesItsScriptWrapper)
{
    const ScriptingObjectHooks hooks = {&NewHandle, &FreeHandle, &SetCachedPtr};
    SetScriptingObjectHooks(&hooks);
    int wrapper = 0;
    Object* o = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    // Attaching the wrapper makes a handle through NewHandle; the deletion must give that handle
    // back.
    o->SetCachedScriptingObject(&wrapper);
    EXPECT_EQ(o->GetScriptingGCHandle(), 77u);
    EXPECT_EQ(gHandlesLive, 1);
    DeleteObjectNow(o);
    SetScriptingObjectHooks(nullptr);
    EXPECT_EQ(gHandlesLive, 0);
    EXPECT_EQ(gDetached, std::vector<void*>{&wrapper});
}

namespace
{
std::vector<std::pair<int, bool>> gForgotten;
void Forget(int id, bool destroyInFile)
{
    gForgotten.emplace_back(id, destroyInFile);
}
// Decides for IDs with no object in memory: IsObjectAvailable says yes to 40000 although nothing
// was created under it.
bool Obtainable(int id)
{
    return id == 40000;
}
}

// The flag passed to Forget tells two cases apart: deleting a live persistent object reports true,
// deleting an ID with no object in memory reports false. A run-time object is not reported.
TEST_F(ObjectLifetime, FileBackedObjectsTellThePersistentManager)
{
    const PersistentObjectHooks hooks = {&Obtainable, &Forget};
    SetPersistentObjectHooks(&hooks);
    Object* persistent = Object::CreateObjectOfClass(7, 30000, kMemBaseObject, kCreateObjectDefault);
    persistent->SetPersistent(true);
    Object* runtime = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_TRUE(IsObjectAvailable(40000));
    EXPECT_FALSE(IsObjectAvailable(40002));
    DeleteObjectNow(persistent);
    DeleteObjectNow(runtime);
    DeleteObjectByInstanceID(50000);
    SetPersistentObjectHooks(nullptr);
    EXPECT_EQ(gForgotten, (std::vector<std::pair<int, bool>>{{30000, true}, {50000, false}}));
}

// Threads creating, finding and deleting objects at once: every ID is unique and every
// object is found until it is deleted.
TEST_F(ObjectLifetime, ConcurrentCreationAndDeletionKeepTheMapConsistent)
{
    const int kThreads = 4;
    const int kPerThread = 5000;
    // One list per thread, sized before the threads start, so each thread appends to its own
    // vector without a lock.
    std::vector<std::vector<int>> ids(kThreads);
    std::atomic<int> lost{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs; the rest is
        // shared by reference and lives until after the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                Object* o = Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault);
                const int id = o->GetInstanceID();
                if (FindObjectByInstanceIDLocked(id) != o)
                    ++lost;
                // Odd i is deleted at once, so 2,500 IDs per thread and 10,000 in all remain.
                if (i % 2)
                    DeleteObjectNow(o);
                else
                    ids[t].push_back(id);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(lost.load(), 0);
    std::vector<int> all;
    for (const std::vector<int>& list : ids)
        all.insert(all.end(), list.begin(), list.end());
    EXPECT_EQ(GetLiveObjectCount(), static_cast<int>(all.size()));
    std::sort(all.begin(), all.end());
    // After sorting, equal IDs lie side by side, so one pass finds a repeat.
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end()) << "an instance ID was given twice";
    for (int id : all)
    {
        ASSERT_NE(FindObjectByInstanceID(id), nullptr);
        DeleteObjectByInstanceID(id);
    }
    EXPECT_EQ(GetLiveObjectCount(), 0);
}
