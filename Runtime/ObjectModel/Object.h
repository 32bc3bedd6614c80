#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <cstdint>
#include <vector>

class BinaryWriteTransfer;
class BinaryReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeBuilder;
class Object;
struct ClassRecord;

// How an object is made: 0 on the main thread (registers under the object-table lock),
// 1 on the loading thread (registered later, when the main thread integrates it),
// 2 by a caller that already holds the object-table lock.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0,
    kCreateObjectFromLoadingThread = 1,
    kCreateObjectNoLock = 2,
};

// Why an object's after-load hook runs.
enum AwakeFromLoadMode
{
    kDidCreateFromCode = 0,
    kDidLoadFromMainThread = 1,
    kDidLoadThreaded = 3,
    kDidCopyOrCreate = 4,
    kDidActivate = 8,
};

enum ObjectEventType
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventWillDestroy = 2,
    kObjectEventAnimatorClearBinding = 3,
};

typedef void (*ObjectEventCallback)(void* userData, Object* object, int eventType);
typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);

struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};

// Declares an engine class inside its body: its base, class ID and the registry hooks.
// What follows the macro is public. The class needs a constructor (MemoryLabel,
// ObjectCreationMode) that passes both to its base; its .cpp holds ORBEL_IMPLEMENT_CLASS.
#define ORBEL_CLASS_COMMON(TYPE, BASE, ID, ABSTRACT)                   \
public:                                                                \
    using Super = BASE;                                                \
    static constexpr int kClassID = ID;                                \
    static constexpr bool kIsAbstract = ABSTRACT;                      \
    static constexpr const char* kClassName = #TYPE;                   \
    int GetClassID() const override { return ID; }                     \
    static void RegisterThisClass();

// Declares the per-class entry function that enters the class's callbacks in the registry.
#define ORBEL_DECLARE_CLASS_ENTRY(TYPE) void RegisterClass_##TYPE()

// Declares, inside the class body, the class's transfer routine and the four transfer
// operations that run it; ORBEL_IMPLEMENT_OBJECT_SERIALIZE (ObjectSerialize.h) defines them.
#define ORBEL_DECLARE_OBJECT_SERIALIZE()                                 \
    template<class TransferFunction> void Transfer(TransferFunction& transfer); \
    void TransferWrite(BinaryWriteTransfer& transfer) override;          \
    void TransferRead(BinaryReadTransfer& transfer) override;            \
    void TransferRemap(ReferenceRemapTransfer& transfer) override;       \
    void TransferTypeTree(TypeTreeBuilder& transfer) override;

#define ORBEL_CLASS(TYPE, BASE, ID) ORBEL_CLASS_COMMON(TYPE, BASE, ID, false)
#define ORBEL_ABSTRACT_CLASS(TYPE, BASE, ID) ORBEL_CLASS_COMMON(TYPE, BASE, ID, true)

class Object
{
public:
    static constexpr int kClassID = 0;
    static constexpr bool kIsAbstract = true;
    static constexpr const char* kClassName = "Object";
    static void RegisterThisClass();

    // Flags word layout.
    enum
    {
        kMemLabelBits = 13,
        kMemLabelMask = (1u << kMemLabelBits) - 1,
        kAllocatorHeaderBit = 1u << 13,
        kHideFlagsShift = 15,
        kHideFlagsMask = 0xFu << kHideFlagsShift,
        kPersistentBit = 1u << 19,
        kClassIDShift = 20,
        kClassIDMask = 0xFFFu << kClassIDShift,
    };

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();

    // The virtual operations, in their fixed order; classes append theirs after these.
    virtual bool ReleaseRuntimeResources() { return false; }
    virtual void OnLoadedOrCreated(int awakeMode) { (void)awakeMode; }
    virtual void OnLoadedOnLoadingThread() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetForOwner() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual bool HasClassTrait() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual int GetMemorySize() const { return 0; }
    virtual int GetClassID() const { return 0; }
    virtual bool IsScriptBehaviour() const { return false; }
    virtual void TransferWrite(BinaryWriteTransfer& transfer) { (void)transfer; }
    virtual void TransferRead(BinaryReadTransfer& transfer) { (void)transfer; }
    virtual void TransferRemap(ReferenceRemapTransfer& transfer) { (void)transfer; }
    virtual void TransferTypeTree(TypeTreeBuilder& transfer) { (void)transfer; }
    // Object stores no field; a class's transfer routine calls Super::Transfer first.
    template<class TransferFunction> void Transfer(TransferFunction&) {}

    int GetInstanceID() const { return m_InstanceID; }
    uint32_t GetFlags() const { return m_Flags; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Flags & kMemLabelMask); }
    bool HasAllocatorHeader() const { return (m_Flags & kAllocatorHeaderBit) != 0; }
    int GetHideFlags() const { return static_cast<int>((m_Flags & kHideFlagsMask) >> kHideFlagsShift); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetPersistent(bool persistent);
    // The class ID stored in the flags when the object was registered (0 before).
    int GetRegisteredClassID() const { return static_cast<int>(m_Flags >> kClassIDShift); }
    bool IsDerivedFrom(int classID) const;
    template<class T> bool Is() const { return IsDerivedFrom(T::kClassID); }

    // Instance IDs.
    void AssignNewInstanceID();
    void RegisterInstanceID();       // caller holds the object-table lock
    void RegisterInstanceIDLocked(); // takes the lock
    void RegisterLoadedObject();
    // Gives the object a chosen ID without registering it (file-backed objects).
    void SetInstanceIDNoRegister(int instanceID) { m_InstanceID = instanceID; }
    void StoreClassIDInFlags();

    // Events.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    void FireEventCallbacks(int eventType);

    // Script wrapper link.
    void SetCachedScriptingObject(void* wrapper);
    void* GetCachedScriptingObject() const { return m_ScriptingWrapper; }
    uint32_t GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

    static void PrepareDestroy(Object* object);

    // Class registry.
    static void RegisterClass(int classID, int baseClassID, const char* name, int instanceSize, ObjectFactory factory, bool isAbstract);
    static const ClassRecord* FindClassRecord(int classID);
    static const char* ClassNameOfID(int classID);
    static int ClassIDOfName(const char* name);
    static const char* GetClassName(const Object* object);
    static int GetSuperClassID(int classID);
    // Appends, ascending, every registered class deriving from `classID` (itself
    // included); mode 1 leaves abstract classes out.
    static void CollectDerivedClassIDs(int classID, std::vector<int>& out, int mode);
    static int FindAllDerivedObjects(int classID, std::vector<int>* outInstanceIDs, bool sort);
    static int CollectDerivedObjects(int classID, std::vector<Object*>& outObjects, bool sort);
    static Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode);

private:
    void AssignNewInstanceIDNoLock();

    int32_t m_InstanceID;
    uint32_t m_Flags;
    ObjectEventEntry* m_EventList;
    uint32_t m_ScriptingGCHandle;
    void* m_ScriptingWrapper;
};

// The object-table lock guards the instance-ID map and the run-time ID counter.
void LockObjectTable();
void UnlockObjectTable();

struct ObjectTableLock
{
    ObjectTableLock() { LockObjectTable(); }
    ~ObjectTableLock() { UnlockObjectTable(); }
    ObjectTableLock(const ObjectTableLock&) = delete;
    ObjectTableLock& operator=(const ObjectTableLock&) = delete;
};

void ReserveRuntimeInstanceIDs();
// Makes room in the instance-ID map for `count` more objects at once (a file about to be read
// whole), instead of growing it step by step while they register; takes the lock.
void ReserveObjectTableRoom(unsigned count);

// Lookups answer null for IDs that are not live.
Object* FindObjectByInstanceID(int instanceID);       // main thread or lock held
Object* FindObjectByInstanceIDLocked(int instanceID); // takes the lock
bool IsObjectAvailable(int instanceID);
// Grows by one with every object that leaves the instance-ID table: a caller that finds it
// unchanged across a call knows that no object went meanwhile (without looking itself up).
uint32_t GetObjectDestructionCount();
void ClearLiveInstanceIDs(int* instanceIDs, int count); // lock held
// Starts loading the instance-ID map's memory for an ID about to be looked up or registered
// (objects registered one after another land far apart in the map); lock held.
void PrefetchInstanceIDSlot(int instanceID);
// Live objects in the instance-ID map.
int GetLiveObjectCount();
// The instance-ID table itself, for a pass over every live object (main thread or lock held; the
// table must not change while it is walked). Null before the object runtime starts.
class IntPointerHashMap* GetInstanceIDMap();

void DeleteObjectNow(Object* object);
void DeleteObjectByInstanceID(int instanceID);
void DeleteObjectLocked(Object* object);
void DestroyAndFreeObject(Object* object); // caller holds the lock
// The same for each non-null object of a list, in order (caller holds the lock). Each object and
// its instance-ID entry are fetched a few objects ahead, so a long list does not wait on memory at
// every object.
void DestroyAndFreeObjects(Object* const* objects, int count);
void FreeObjectAfterPrepare(Object* object);

void SetImmediateDestroyForbidden(int forbidden);
int IsImmediateDestroyForbidden();

// Slots the script host fills: keeping a wrapper alive and detaching it from its object.
struct ScriptingObjectHooks
{
    uint32_t (*gcHandleNew)(void* wrapper);
    void (*gcHandleFree)(uint32_t handle);
    void (*setCachedPtr)(void* wrapper, Object* object);
};
void SetScriptingObjectHooks(const ScriptingObjectHooks* hooks);

// Slots the persistent manager fills; without it no object is file-backed.
struct PersistentObjectHooks
{
    bool (*isObjectObtainable)(int instanceID);
    void (*forgetObjectFileMapping)(int instanceID, bool destroyInFile);
};
void SetPersistentObjectHooks(const PersistentObjectHooks* hooks);
