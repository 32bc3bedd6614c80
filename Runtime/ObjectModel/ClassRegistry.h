#pragma once

#include "ObjectModel/Object.h"

#include <cstddef>
#include <new>

// One record per registered class.
struct ClassRecord
{
    const ClassRecord* base; // null for Object, or when the base was not registered first
    ObjectFactory factory;   // null for abstract classes
    int classID;
    const char* name;
    int instanceSize;
    bool isAbstract;
};

// Class IDs below this take part in the derivation bit table.
enum { kClassCount = 236 };

typedef void (*ClassCallbackFunc)();

// Per-class callbacks, run in class-ID order at fixed points of start-up and shutdown.
void RegisterClassCallbacks(int classID, ClassCallbackFunc registerFunc, ClassCallbackFunc initFunc,
                            ClassCallbackFunc postInitFunc, ClassCallbackFunc cleanupFunc);
void RunClassRegistrations();
void RunClassInitCallbacks();
void RunClassPostInitCallbacks();
void RunClassCleanupCallbacks();

// The derivation test: class c is class b or derives from it. False for IDs outside the table.
bool IsDerivedFrom(int classID, int baseClassID);
bool IsClassRegistered(int classID);
// Number of records in the registry.
int GetRegisteredClassCount();

// Modules enter their classes through this table (at most 10 entries).
typedef void (*ModuleRegistrationFunc)();
void RegisterModule(ModuleRegistrationFunc classRegistration, ModuleRegistrationFunc scriptBindingRegistration);
// Sets the function that fills the module table when it is first needed.
void SetModuleRegistrationFunction(ModuleRegistrationFunc registerModules);
void RegisterAllModuleClasses();
void RegisterAllModuleScriptBindings();

// The object runtime's tables: instance-ID map, class records and names.
void InitObjectRuntime();
void CleanupObjectRuntime();

void* AllocateObjectMemory(size_t size, MemoryLabel label);

// Allocates an object of T with the label and 16-byte alignment and runs its constructor;
// the object is returned unregistered.
template<class T>
Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = AllocateObjectMemory(sizeof(T), label);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(label, mode);
}

// Makes an engine object of T from engine code: allocated under the label at 16-byte
// alignment, given a new run-time instance ID, reset to its defaults and awoken with the mode.
// Scripts get no wrapper until they ask for one.
template<class T>
T* CreateObjectFromCode(int awakeMode = kDidCopyOrCreate, MemoryLabel label = kMemBaseObject)
{
    Object* object = ProduceObjectOfClass<T>(label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->AssignNewInstanceID();
    object->Reset();
    object->OnLoadedOrCreated(awakeMode);
    return static_cast<T*>(object);
}

// Registers T after making sure its base is registered.
template<class T>
void RegisterClassRecordOf()
{
    if (Object::FindClassRecord(T::Super::kClassID) == nullptr)
        T::Super::RegisterThisClass();
    ObjectFactory factory = nullptr;
    if constexpr (!T::kIsAbstract)
        factory = &ProduceObjectOfClass<T>;
    Object::RegisterClass(T::kClassID, T::Super::kClassID, T::kClassName, static_cast<int>(sizeof(T)), factory, T::kIsAbstract);
}

// In the class's .cpp: defines its register function and the per-class entry function
// `RegisterClass_TYPE()`, which enters the callbacks; declare it elsewhere with
// ORBEL_DECLARE_CLASS_ENTRY(TYPE) (Object.h) to call it from a registration list.
#define ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TYPE, INIT, POSTINIT, CLEANUP)                       \
    void TYPE::RegisterThisClass() { RegisterClassRecordOf<TYPE>(); }                              \
    void RegisterClass_##TYPE()                                                                     \
    {                                                                                               \
        RegisterClassCallbacks(TYPE::kClassID, &TYPE::RegisterThisClass, INIT, POSTINIT, CLEANUP); \
    }

#define ORBEL_IMPLEMENT_CLASS(TYPE) ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TYPE, nullptr, nullptr, nullptr)
