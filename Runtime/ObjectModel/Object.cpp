/*
 * Tracks live objects in one table from instance ID to pointer and carries them from construction
 * to freeing. The constructor leaves the ID at 0; an object can be found once it is registered in
 * the table, which InitObjectRuntime has to build first. Destruction has two steps: PrepareDestroy
 * fires the callbacks and takes the object out of the table, then FreeObjectAfterPrepare runs the
 * destructor and returns the memory. One mutex covers the table, and several functions leave
 * taking it to their caller. Scripting and persistence are reached through hook structs whose
 * entries may be null.
 */
#include "ObjectModel/Object.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/IntPointerHashMap.h"
#include "ObjectModel/SharedNameString.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Utilities/RuntimeInitialize.h"

#include <algorithm>
#include <atomic>

namespace
{
// Guards gInstanceIDToObject and gLowestRuntimeInstanceID. Built before main, alive to exit.
Mutex& ObjectTableMutex()
{
    // A function-local static is built on the first call, so static initialisers in other source
    // files can take the lock whatever order they run in.
    static Mutex s_Mutex;
    return s_Mutex;
}
const int kInitialRuntimeInstanceID = -10;
const int kReservedRuntimeInstanceID = -10000;
const unsigned kExpectedObjectCount = 131072;

// True when the allocator serving `label` keeps a header for the block at `p`.
bool MemoryLabelHasHeader(MemoryLabel label, const void* p)
{
    BaseAllocator* allocator = GetEngineMemoryManager().GetAllocator(label);
    return allocator != nullptr && allocator->HeaderOf(p) != nullptr;
}

IntPointerHashMap* gInstanceIDToObject = nullptr;
std::atomic<uint32_t> gObjectDestructionCount{0};
// Holds the last ID given out, not the next one: it is lowered by 2 before use, so the first
// run-time ID is -12.
int gLowestRuntimeInstanceID = kInitialRuntimeInstanceID;
int gImmediateDestroyForbidden = 0;
ScriptingObjectHooks gScriptingHooks = {};
PersistentObjectHooks gPersistentHooks = {};

// Make sure the lock exists from static initialisation on.
struct ObjectTableLockInit
{
    ObjectTableLockInit() { ObjectTableMutex(); }
} gObjectTableLockInit;
}

void LockObjectTable()
{
    ObjectTableMutex().Lock();
}

void UnlockObjectTable()
{
    ObjectTableMutex().Unlock();
}

void SetScriptingObjectHooks(const ScriptingObjectHooks* hooks)
{
    // The struct is copied, so the caller's need not outlive the call. Null resets every hook to
    // null, which is why each use tests its pointer first.
    gScriptingHooks = hooks ? *hooks : ScriptingObjectHooks{};
}

void SetPersistentObjectHooks(const PersistentObjectHooks* hooks)
{
    gPersistentHooks = hooks ? *hooks : PersistentObjectHooks{};
}

void InitInstanceIDMap()
{
    if (gInstanceIDToObject != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(IntPointerHashMap), 16, kMemSTL, 0, "", __LINE__);
    // Placement new on labelled memory: CleanupInstanceIDMap has to pair it with an explicit
    // destructor call and FreeWithLabel under the same kMemSTL label.
    gInstanceIDToObject = new (memory) IntPointerHashMap(-1, -2, true, kExpectedObjectCount, kMemSTL);
    gInstanceIDToObject->KeepHighWaterBuckets();
}

void CleanupInstanceIDMap()
{
    if (gInstanceIDToObject == nullptr)
        return;
    gInstanceIDToObject->~IntPointerHashMap();
    FreeWithLabel(gInstanceIDToObject, kMemSTL);
    gInstanceIDToObject = nullptr;
    // Numbering starts over with the next map, so IDs kept from before the clean-up may later name
    // different objects.
    gLowestRuntimeInstanceID = kInitialRuntimeInstanceID;
}

IntPointerHashMap* GetInstanceIDMap()
{
    return gInstanceIDToObject;
}

// ---------------------------------------------------------------------------------------------
Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0), m_Flags(0), m_EventList(nullptr), m_ScriptingGCHandle(0), m_ScriptingWrapper(nullptr)
{
    // The label is packed into the low bits of m_Flags, where the other setters mask around it;
    // freeing the object later depends on it. The header test passes `this` as the block address,
    // so Object has to sit at the very start of the allocation.
    m_Flags = static_cast<uint32_t>(label) & kMemLabelMask;
    if (MemoryLabelHasHeader(label, this))
        m_Flags |= kAllocatorHeaderBit;
}

Object::~Object()
{
    // Runs the release path of SetCachedScriptingObject, so the wrapper does not keep a pointer to
    // a dead object.
    if (m_ScriptingWrapper != nullptr)
        SetCachedScriptingObject(nullptr);
}

void Object::SetHideFlags(int flags)
{
    // Four bits are kept and the rest of the word is untouched: flags of 0x13 are stored as 0x3.
    m_Flags = (m_Flags & ~static_cast<uint32_t>(kHideFlagsMask)) | ((static_cast<uint32_t>(flags) & 0xFu) << kHideFlagsShift);
}

void Object::SetPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~static_cast<uint32_t>(kPersistentBit);
}

void Object::StoreClassIDInFlags()
{
    // The class ID gets twelve bits, so values up to 4095 survive; class 115 is stored whole.
    m_Flags = (m_Flags & ~static_cast<uint32_t>(kClassIDMask)) | ((static_cast<uint32_t>(GetClassID()) & 0xFFFu) << kClassIDShift);
}

bool Object::IsDerivedFrom(int classID) const
{
    // The leading :: is needed, because the member of the same name hides the free function that
    // compares two class IDs.
    return ::IsDerivedFrom(GetRegisteredClassID(), classID);
}

void Object::AssignNewInstanceID()
{
    ObjectTableLock lock;
    AssignNewInstanceIDNoLock();
}

void Object::AssignNewInstanceIDNoLock()
{
    // Steps of 2 keep run-time IDs negative and even: -12, -14, -16. The caller must hold the
    // table lock, as both the counter and the map change here.
    gLowestRuntimeInstanceID -= 2;
    m_InstanceID = gLowestRuntimeInstanceID;
    StoreClassIDInFlags();
    RegisterInstanceID();
}

void Object::RegisterInstanceID()
{
    if (gInstanceIDToObject == nullptr)
    {
        ErrorStringObject("Object registered before the object runtime was initialised", m_InstanceID);
        return;
    }
    // Room is made first because the insert that follows does not grow the map.
    gInstanceIDToObject->ResizeDelta(1);
    gInstanceIDToObject->InsertNoResize(m_InstanceID, this, nullptr);
}

void Object::RegisterInstanceIDLocked()
{
    // In this name "Locked" means that the function takes the lock itself, not that the caller
    // already holds it.
    ObjectTableLock lock;
    RegisterInstanceID();
}

void Object::RegisterLoadedObject()
{
    StoreClassIDInFlags();
    RegisterInstanceID();
}

void ReserveRuntimeInstanceIDs()
{
    ObjectTableLock lock;
    // Moves the counter down only if it is still above -10000, so a repeated call cannot bring
    // back used IDs. From -10 it jumps to -10000 and the next object gets -10002; from -10500 it
    // stays put.
    if (gLowestRuntimeInstanceID >= kReservedRuntimeInstanceID + 1)
        gLowestRuntimeInstanceID = kReservedRuntimeInstanceID;
}

void ReserveObjectTableRoom(unsigned count)
{
    ObjectTableLock lock;
    // A file's count is bounded by its size; the cap keeps a damaged one from sizing the map
    // past what its bucket count can hold.
    const unsigned kLargestReservation = 1u << 24;
    if (gInstanceIDToObject != nullptr && count != 0)
        gInstanceIDToObject->ResizeDelta(count < kLargestReservation ? count : kLargestReservation);
}

// ---------------------------------------------------------------------------------------------
Object* FindObjectByInstanceID(int instanceID)
{
    // Before initialisation and after clean-up each lookup finds nothing. No lock is taken here;
    // FindObjectByInstanceIDLocked does that.
    if (gInstanceIDToObject == nullptr)
        return nullptr;
    return static_cast<Object*>(gInstanceIDToObject->Lookup(instanceID));
}

Object* FindObjectByInstanceIDLocked(int instanceID)
{
    ObjectTableLock lock;
    return FindObjectByInstanceID(instanceID);
}

uint32_t GetObjectDestructionCount()
{
    return gObjectDestructionCount.load(std::memory_order_relaxed);
}

bool IsObjectAvailable(int instanceID)
{
    if (FindObjectByInstanceID(instanceID) != nullptr)
        return true;
    // An object that is not in memory still counts as available if the persistence hook says it
    // can be obtained; without the hook the answer is false.
    return gPersistentHooks.isObjectObtainable != nullptr && gPersistentHooks.isObjectObtainable(instanceID);
}

void ClearLiveInstanceIDs(int* instanceIDs, int count)
{
    if (gInstanceIDToObject == nullptr || gInstanceIDToObject->empty())
        return;
    // The looks of a long list go to memory several at a time.
    const int kAhead = 8;
    for (int i = 0; i < count && i < kAhead; ++i)
        gInstanceIDToObject->Prefetch(instanceIDs[i]);
    for (int i = 0; i < count; ++i)
    {
        if (i + kAhead < count)
            gInstanceIDToObject->Prefetch(instanceIDs[i + kAhead]);
        // Live IDs become 0 and the others stay, so what remains names objects not in memory: with
        // only 40 live, {12, 40} turns into {12, 0}.
        if (gInstanceIDToObject->Find(instanceIDs[i]) != gInstanceIDToObject->end())
            instanceIDs[i] = 0;
    }
}

void PrefetchInstanceIDSlot(int instanceID)
{
    if (gInstanceIDToObject != nullptr)
        gInstanceIDToObject->Prefetch(instanceID);
}

int GetLiveObjectCount()
{
    return gInstanceIDToObject ? static_cast<int>(gInstanceIDToObject->size()) : 0;
}

// ---------------------------------------------------------------------------------------------
void Object::PrepareDestroy(Object* object)
{
    if (object->m_EventList != nullptr)
    {
        // Callbacks run while the object is still in the table under its ID, so they can look it
        // up. The entries are freed only after the whole list has fired.
        object->FireEventCallbacks(kObjectEventWillDestroy);
        ObjectEventEntry* entry = object->m_EventList;
        while (entry != nullptr)
        {
            ObjectEventEntry* next = entry->next;
            FreeWithLabel(entry, kMemPoolAlloc);
            entry = next;
        }
        object->m_EventList = nullptr;
    }
    // Only the object's own entry goes: an object that lost its ID to an earlier one with
    // the same ID must not take that one out of the map.
    if (gInstanceIDToObject != nullptr)
        gInstanceIDToObject->EraseIfValue(object->m_InstanceID, object);
    // Relaxed order makes the count itself exact but orders no other memory, so a changed count
    // does not publish other data to a reader.
    gObjectDestructionCount.fetch_add(1, std::memory_order_relaxed);
    object->m_InstanceID = 0;
}

void FreeObjectAfterPrepare(Object* object)
{
    // The label lives in the object's own flags, so it has to be read before the destructor ends
    // the object's life.
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void DestroyAndFreeObject(Object* object)
{
    Object::PrepareDestroy(object);
    FreeObjectAfterPrepare(object);
}

void DestroyAndFreeObjects(Object* const* objects, int count)
{
    // Objects are fetched eight ahead; their instance-ID entries four ahead, once the object that
    // names the entry has arrived.
    const int kObjectsAhead = 8;
    const int kEntriesAhead = 4;
    // Null entries are skipped. Other pointers must be distinct and stay valid until their turn,
    // since IDs are read ahead: object 12 is fetched at i = 4, its table entry at i = 8, and it is
    // destroyed at i = 12.
    for (int i = 0; i < count; ++i)
    {
        if (i + kObjectsAhead < count && objects[i + kObjectsAhead] != nullptr)
            __builtin_prefetch(objects[i + kObjectsAhead], 1);
        if (i + kEntriesAhead < count && objects[i + kEntriesAhead] != nullptr && gInstanceIDToObject != nullptr)
            gInstanceIDToObject->Prefetch(objects[i + kEntriesAhead]->GetInstanceID());
        if (Object* object = objects[i])
            DestroyAndFreeObject(object);
    }
}

void DeleteObjectNow(Object* object)
{
    if (object == nullptr)
        return;
    // The mapping is dropped first because the hook needs the instance ID, which PrepareDestroy
    // sets to 0. The hook also runs before this function takes the table lock.
    if (object->IsPersistent() && gPersistentHooks.forgetObjectFileMapping != nullptr)
        gPersistentHooks.forgetObjectFileMapping(object->GetInstanceID(), true);
    ObjectTableLock lock;
    DestroyAndFreeObject(object);
}

void DeleteObjectByInstanceID(int instanceID)
{
    // The hook is called even if no object with this ID is in memory.
    if (gPersistentHooks.forgetObjectFileMapping != nullptr)
        gPersistentHooks.forgetObjectFileMapping(instanceID, false);
    Object* object = FindObjectByInstanceID(instanceID);
    if (object == nullptr)
        return;
    ObjectTableLock lock;
    DestroyAndFreeObject(object);
}

void DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    ObjectTableLock lock;
    DestroyAndFreeObject(object);
}

void SetImmediateDestroyForbidden(int forbidden)
{
    gImmediateDestroyForbidden = forbidden;
}

int IsImmediateDestroyForbidden()
{
    return gImmediateDestroyForbidden;
}

// ---------------------------------------------------------------------------------------------
void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    void* memory = MallocWithLabel(sizeof(ObjectEventEntry), 16, kMemPoolAlloc, 0, "", __LINE__);
    ObjectEventEntry* entry = static_cast<ObjectEventEntry*>(memory);
    entry->userData = userData;
    entry->callback = callback;
    // New entries go to the front, so callbacks fire newest first. The same pair can be added
    // twice and then fires twice.
    entry->next = m_EventList;
    m_EventList = entry;
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    // Walking the links rather than the entries lets the head and later entries be unlinked alike.
    // One match is removed per call, the newest.
    for (ObjectEventEntry** link = &m_EventList; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            FreeWithLabel(entry, kMemPoolAlloc);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void Object::FireEventCallbacks(int eventType)
{
    ObjectEventEntry* entry = m_EventList;
    while (entry != nullptr)
    {
        // The next pointer is read before the call, so a callback may remove its own entry, which
        // frees it.
        ObjectEventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventType);
        entry = next;
    }
}

// ---------------------------------------------------------------------------------------------
void Object::SetCachedScriptingObject(void* wrapper)
{
    if (wrapper != nullptr)
    {
        m_ScriptingGCHandle = gScriptingHooks.gcHandleNew ? gScriptingHooks.gcHandleNew(wrapper) : 0;
        m_ScriptingWrapper = wrapper;
        return;
    }
    if (m_ScriptingWrapper == nullptr)
        return;
    // The wrapper's pointer back to this object is cleared while the GC handle still exists; only
    // then is the handle freed.
    if (gScriptingHooks.setCachedPtr)
        gScriptingHooks.setCachedPtr(m_ScriptingWrapper, nullptr);
    if (gScriptingHooks.gcHandleFree)
        gScriptingHooks.gcHandleFree(m_ScriptingGCHandle);
    m_ScriptingGCHandle = 0;
    m_ScriptingWrapper = nullptr;
}

// ---------------------------------------------------------------------------------------------
void InitClassRegistry();
void CleanupClassRegistry();

void InitObjectRuntime()
{
    // The instance ID map comes first, as objects cannot be registered without it.
    // CleanupObjectRuntime undoes the three steps in reverse.
    InitInstanceIDMap();
    InitClassRegistry();
    InitCommonStrings();
}

void CleanupObjectRuntime()
{
    CleanupCommonStrings();
    CleanupClassRegistry();
    CleanupInstanceIDMap();
}

// The tables exist from the runtime initialise callbacks to the runtime clean-up callbacks.
static RegisterRuntimeInitializeAndCleanup s_ObjectRuntimeCallbacks(&InitObjectRuntime, &CleanupObjectRuntime, 0);
