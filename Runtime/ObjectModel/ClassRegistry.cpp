/*
 * Maps class IDs and names to class records and answers which class derives from which.
 * InitClassRegistry must make the record table first; modules then enter callbacks, and
 * RunClassRegistrations runs the register ones, which create the records, before it turns the base
 * chains into a bit table. Init, post-init and cleanup callbacks run later from the same callback
 * array. Object creation looks up a record's factory, while object searches walk the instance-ID
 * map and test the class of what they find. The tables are file-level variables, and the code here
 * takes no lock on them.
 */
#include "ObjectModel/ClassRegistry.h"

#include "ObjectModel/IntPointerHashMap.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

IntPointerHashMap* GetInstanceIDMap();

namespace
{
// Class IDs fit the 12 bits of an object's flags word.
const int kMaxClassID = 4095;

// An entry with four null functions counts as free, which is why new entries must be zeroed before
// use.
struct ClassCallbacks
{
    ClassCallbackFunc registerFunc;
    ClassCallbackFunc initFunc;
    ClassCallbackFunc postInitFunc;
    ClassCallbackFunc cleanupFunc;

    bool InUse() const { return registerFunc || initFunc || postInitFunc || cleanupFunc; }
};

struct NameEntry
{
    const char* name;
    int classID;
};

// Records indexed by class ID (kMaxClassID + 1 slots) and the name map sorted by name.
ClassRecord** gRecords = nullptr;
int gRecordCount = 0;
NameEntry* gNames = nullptr;
int gNameCount = 0;
int gNameCapacity = 0;

// Per-class callbacks, indexed by class ID.
ClassCallbacks* gCallbacks = nullptr;
int gCallbackCount = 0;

// registered bit c; derivation bit (c * kClassCount + b).
uint32_t gRegisteredBits[(kClassCount + 31) / 32];
uint32_t gDerivationBits[(kClassCount * kClassCount + 31) / 32];

struct ModuleEntry
{
    ModuleRegistrationFunc classRegistration;
    ModuleRegistrationFunc scriptBindingRegistration;
};
const int kMaxModules = 10;
ModuleEntry gModules[kMaxModules];
int gModuleCount = 0;
ModuleRegistrationFunc gRegisterModules = nullptr;

// The word is index / 32, the bit index % 32. For class 141 and base 6 the derivation index is 141
// * 236 + 6 = 33282, so bit 2 of word 1040.
bool TestBit(const uint32_t* bits, int index)
{
    return (bits[index >> 5] >> (index & 31)) & 1u;
}

void SetBit(uint32_t* bits, int index)
{
    bits[index >> 5] |= 1u << (index & 31);
}

// Binary search for the first entry not less than the name. It returns the end position when there
// is none, so callers must test for the end before they read the entry.
NameEntry* LowerBoundName(const char* name)
{
    return std::lower_bound(gNames, gNames + gNameCount, name,
                            [](const NameEntry& e, const char* n) { return std::strcmp(e.name, n) < 0; });
}

void EnterName(const char* name, int classID)
{
    NameEntry* pos = LowerBoundName(name);
    // A name already present is pointed at the newer class ID, so a lookup by name finds the last
    // class registered under it.
    if (pos != gNames + gNameCount && std::strcmp(pos->name, name) == 0)
    {
        pos->name = name;
        pos->classID = classID;
        return;
    }
    // Kept as an index because the reallocation below may move the array and leave pos dangling.
    const int index = static_cast<int>(pos - gNames);
    if (gNameCount == gNameCapacity)
    {
        gNameCapacity = gNameCapacity ? gNameCapacity * 2 : 256;
        gNames = static_cast<NameEntry*>(ReallocWithLabel(gNames, sizeof(NameEntry) * gNameCapacity, 16, kMemBaseObject, 0, "", __LINE__));
    }
    std::memmove(gNames + index + 1, gNames + index, sizeof(NameEntry) * (gNameCount - index));
    gNames[index] = {name, classID};
    ++gNameCount;
}

bool ValidClassID(int classID)
{
    return classID >= 0 && classID <= kMaxClassID;
}
}

// ---------------------------------------------------------------------------------------------
void InitClassRegistry()
{
    if (gRecords != nullptr)
        return;
    const size_t bytes = sizeof(ClassRecord*) * (kMaxClassID + 1);
    gRecords = static_cast<ClassRecord**>(MallocWithLabel(bytes, 16, kMemBaseObject, 0, "", __LINE__));
    // A null slot means the class ID is free; registration and lookups rely on that.
    std::memset(gRecords, 0, bytes);
    gRecordCount = 0;
}

// Frees the records together with their names, since both share one block, then the name array.
// The callback array is left alone: RunClassCleanupCallbacks frees it.
void CleanupClassRegistry()
{
    if (gRecords != nullptr)
    {
        for (int i = 0; i <= kMaxClassID; ++i)
        {
            if (gRecords[i] != nullptr)
                FreeWithLabel(gRecords[i], kMemBaseObject);
        }
        FreeWithLabel(gRecords, kMemBaseObject);
        gRecords = nullptr;
    }
    gRecordCount = 0;
    if (gNames != nullptr)
        FreeWithLabel(gNames, kMemBaseObject);
    gNames = nullptr;
    gNameCount = gNameCapacity = 0;
    std::memset(gRegisteredBits, 0, sizeof(gRegisteredBits));
    std::memset(gDerivationBits, 0, sizeof(gDerivationBits));
}

void* AllocateObjectMemory(size_t size, MemoryLabel label)
{
    return MallocWithLabel(size, 16, label, 0, "", __LINE__);
}

void Object::RegisterThisClass()
{
    Object::RegisterClass(kClassID, -1, kClassName, static_cast<int>(sizeof(Object)), nullptr, true);
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, int instanceSize, ObjectFactory factory, bool isAbstract)
{
    if (gRecords == nullptr)
    {
        ErrorString("Class registry used before the object runtime was initialised");
        return;
    }
    if (!ValidClassID(classID))
    {
        ErrorStringMsg("ClassID: %d is out of range", classID);
        return;
    }
    // A repeat is ignored and the first record stays. This is normal: RegisterClassRecordOf may
    // register a base early, and the base's own callback then comes here again.
    if (gRecords[classID] != nullptr)
        return;

    // The record and a private copy of its name in one block.
    const size_t nameLength = std::strlen(name);
    void* memory = MallocWithLabel(sizeof(ClassRecord) + nameLength + 1, 16, kMemBaseObject, 0, "", __LINE__);
    ClassRecord* record = static_cast<ClassRecord*>(memory);
    // record + 1 is the first byte after the struct; the extra byte in the allocation holds the
    // terminator.
    char* nameCopy = reinterpret_cast<char*>(record + 1);
    std::memcpy(nameCopy, name, nameLength + 1);
    // The base is linked only here, so it has to be registered before its derived class; otherwise
    // the pointer stays null.
    record->base = ValidClassID(baseClassID) ? gRecords[baseClassID] : nullptr;
    record->factory = isAbstract ? nullptr : factory;
    record->classID = classID;
    record->name = nameCopy;
    record->instanceSize = instanceSize;
    record->isAbstract = isAbstract;
    gRecords[classID] = record;
    ++gRecordCount;
    EnterName(nameCopy, classID);
}

const ClassRecord* Object::FindClassRecord(int classID)
{
    if (gRecords == nullptr || !ValidClassID(classID))
        return nullptr;
    return gRecords[classID];
}

const char* Object::ClassNameOfID(int classID)
{
    static const char kEmpty[] = "";
    const ClassRecord* record = FindClassRecord(classID);
    return record ? record->name : kEmpty;
}

int Object::ClassIDOfName(const char* name)
{
    if (name == nullptr || gNames == nullptr)
        return -1;
    NameEntry* pos = LowerBoundName(name);
    if (pos != gNames + gNameCount && std::strcmp(pos->name, name) == 0)
        return pos->classID;
    return -1;
}

const char* Object::GetClassName(const Object* object)
{
    return ClassNameOfID(object->GetRegisteredClassID());
}

// 0 is returned for an unknown class, for the root and for a class whose base was not linked, so
// the caller cannot tell these apart.
int Object::GetSuperClassID(int classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return (record && record->base) ? record->base->classID : 0;
}

int GetRegisteredClassCount()
{
    return gRecordCount;
}

bool IsDerivedFrom(int classID, int baseClassID)
{
    // Two IDs below 236 are answered from the bits, which reflect the records as they were when
    // RunClassRegistrations last ran. Before that run the answer is false, even for a class and
    // itself.
    if (classID >= 0 && classID < kClassCount && baseClassID >= 0 && baseClassID < kClassCount)
        return TestBit(gDerivationBits, classID * kClassCount + baseClassID);
    // A class registered above the bit table's range (any ID the flags word holds is valid)
    // follows its records' base chain, so it is found as its bases' kind like any other.
    if (!ValidClassID(classID) || !ValidClassID(baseClassID) || gRecords == nullptr)
        return false;
    // The walk starts at the class itself, so a registered class counts as derived from itself.
    for (const ClassRecord* r = gRecords[classID]; r != nullptr; r = r->base)
        if (r->classID == baseClassID)
            return true;
    return false;
}

bool IsClassRegistered(int classID)
{
    if (classID < 0 || classID >= kClassCount)
        return false;
    return TestBit(gRegisteredBits, classID);
}

// Appends in ascending ID order without clearing the vector, and the class itself is a candidate
// too. Mode 1 leaves abstract classes out.
void Object::CollectDerivedClassIDs(int classID, std::vector<int>& out, int mode)
{
    if (gRecords == nullptr)
        return;
    for (int c = 0; c <= kMaxClassID; ++c)
    {
        const ClassRecord* record = gRecords[c];
        if (record == nullptr || !::IsDerivedFrom(c, classID))
            continue;
        if (mode == 1 && record->isAbstract)
            continue;
        out.push_back(c);
    }
}

namespace
{
// Scans the whole map in the map's own order, hence the optional sort in the callers. The visitors
// used here append to a vector or do nothing, so the map does not change during the walk.
template<class Visit>
int VisitDerivedObjects(int classID, Visit visit)
{
    IntPointerHashMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return 0;
    int count = 0;
    for (IntPointerHashMap::iterator it = map->begin(); it != map->end(); ++it)
    {
        Object* object = static_cast<Object*>(it->value);
        if (object != nullptr && object->IsDerivedFrom(classID))
        {
            visit(object);
            ++count;
        }
    }
    return count;
}
}

int Object::FindAllDerivedObjects(int classID, std::vector<int>* outInstanceIDs, bool sort)
{
    if (outInstanceIDs == nullptr)
        return VisitDerivedObjects(classID, [](Object*) {});
    // Only the appended part is sorted. With 9 already in the vector and IDs 5 and 2 found, the
    // result is 9, 2, 5.
    const size_t first = outInstanceIDs->size();
    int count = VisitDerivedObjects(classID, [&](Object* o) { outInstanceIDs->push_back(o->GetInstanceID()); });
    if (sort)
        std::sort(outInstanceIDs->begin() + first, outInstanceIDs->end());
    return count;
}

int Object::CollectDerivedObjects(int classID, std::vector<Object*>& outObjects, bool sort)
{
    const size_t first = outObjects.size();
    int count = VisitDerivedObjects(classID, [&](Object* o) { outObjects.push_back(o); });
    if (sort)
    {
        std::sort(outObjects.begin() + first, outObjects.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
Object* Object::CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;
    // A nonzero ID is taken over as given and registered with or without the lock according to the
    // mode; in other modes the object is returned unregistered and the caller has to register it.
    // ID 0 asks for a new one.
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->StoreClassIDInFlags();
        if (mode == kCreateObjectDefault)
            object->RegisterInstanceIDLocked();
        else if (mode == kCreateObjectNoLock)
            object->RegisterInstanceID();
    }
    else if (mode == kCreateObjectNoLock)
    {
        object->AssignNewInstanceIDNoLock();
    }
    else
    {
        object->AssignNewInstanceID();
    }
    return object;
}

// ---------------------------------------------------------------------------------------------
void RegisterClassCallbacks(int classID, ClassCallbackFunc registerFunc, ClassCallbackFunc initFunc,
                            ClassCallbackFunc postInitFunc, ClassCallbackFunc cleanupFunc)
{
    if (!ValidClassID(classID))
    {
        ErrorStringMsg("ClassID: %d is out of range", classID);
        return;
    }
    if (classID >= gCallbackCount)
    {
        const int newCount = classID + 1;
        gCallbacks = static_cast<ClassCallbacks*>(ReallocWithLabel(gCallbacks, sizeof(ClassCallbacks) * newCount, 16, kMemPermanent, 0, "", __LINE__));
        // Zeroes the new tail so that skipped IDs read as unused. Growing from 10 entries for
        // class 141 gives 142 entries, 132 of them cleared.
        std::memset(gCallbacks + gCallbackCount, 0, sizeof(ClassCallbacks) * (newCount - gCallbackCount));
        gCallbackCount = newCount;
    }
    ClassCallbacks& entry = gCallbacks[classID];
    if (entry.InUse())
        ErrorStringMsg("ClassID: %d is already registered. ClassID's have to be unique", classID);
    entry = {registerFunc, initFunc, postInitFunc, cleanupFunc};
}

namespace
{
// Calls one function of every entry in class-ID order; the bounds are read again after
// every call, so a callback may add entries.
void RunCallbacks(ClassCallbackFunc ClassCallbacks::*which)
{
    for (int i = 0; i < gCallbackCount; ++i)
    {
        // Indexed afresh through gCallbacks because a callback may have moved the array. An entry
        // added at an index already passed is not run in this pass.
        ClassCallbackFunc f = gCallbacks[i].*which;
        if (f)
            f();
    }
}
}

void RunClassRegistrations()
{
    if (gCallbacks == nullptr)
        return;
    RunCallbacks(&ClassCallbacks::registerFunc);

    std::memset(gRegisteredBits, 0, sizeof(gRegisteredBits));
    std::memset(gDerivationBits, 0, sizeof(gDerivationBits));
    if (gRecords == nullptr)
        return;
    for (int c = 0; c < kClassCount; ++c)
    {
        if (gRecords[c] == nullptr)
            continue;
        SetBit(gRegisteredBits, c);
        for (const ClassRecord* r = gRecords[c]; r != nullptr; r = r->base)
        {
            // A base ID of 236 or more would spill into another row: base 300 for class c would
            // land in row c + 1, column 64. For BuildSettings the loop sets the bits for 141, 6, 9
            // and then Object.
            if (r->classID < kClassCount && gRecords[r->classID] == r)
                SetBit(gDerivationBits, c * kClassCount + r->classID);
        }
    }
}

void RunClassInitCallbacks()
{
    if (gCallbacks)
        RunCallbacks(&ClassCallbacks::initFunc);
}

void RunClassPostInitCallbacks()
{
    if (gCallbacks)
        RunCallbacks(&ClassCallbacks::postInitFunc);
}

void RunClassCleanupCallbacks()
{
    if (gCallbacks == nullptr)
        return;
    RunCallbacks(&ClassCallbacks::cleanupFunc);
    // Freed last, since the cleanup functions are read from this array. The null pointer and zero
    // count let a later registration start over.
    FreeWithLabel(gCallbacks, kMemPermanent);
    gCallbacks = nullptr;
    gCallbackCount = 0;
}

// ---------------------------------------------------------------------------------------------
void RegisterModule(ModuleRegistrationFunc classRegistration, ModuleRegistrationFunc scriptBindingRegistration)
{
    if (gModuleCount >= kMaxModules)
    {
        ErrorString("Too many modules registered");
        return;
    }
    gModules[gModuleCount++] = {classRegistration, scriptBindingRegistration};
}

void SetModuleRegistrationFunction(ModuleRegistrationFunc registerModules)
{
    gRegisterModules = registerModules;
}

void RegisterAllModuleClasses()
{
    // The fill function runs only while the table is empty, so whichever of the two RegisterAll
    // functions comes first fills it and the other reuses it.
    if (gModuleCount == 0 && gRegisterModules != nullptr)
        gRegisterModules();
    for (int i = 0; i < gModuleCount; ++i)
    {
        if (gModules[i].classRegistration)
            gModules[i].classRegistration();
    }
}

void RegisterAllModuleScriptBindings()
{
    if (gModuleCount == 0 && gRegisterModules != nullptr)
        gRegisterModules();
    for (int i = 0; i < gModuleCount; ++i)
    {
        if (gModules[i].scriptBindingRegistration)
            gModules[i].scriptBindingRegistration();
    }
}
