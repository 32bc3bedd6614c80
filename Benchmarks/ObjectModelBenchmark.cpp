// Creating, finding and deleting objects through the class registry and the instance-ID map, each
// beside the same work done plainly: blocks of the object's size made with new, numbered and kept
// in a std::unordered_map from ID to block (erased and deleted again), look-ups in that map, and a
// derivation test as one bit of a class-by-class table.
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace
{
struct ObjectRuntime
{
    // The order counts: the thread and its memory are set up before the object runtime starts, and
    // the class is registered before RunClassRegistrations processes the registrations.
    ObjectRuntime()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        RunClassRegistrations();
    }
};

// The function-local static runs the set-up on the first call only, so each benchmark can call
// this whatever order or filter they run under.
void EnsureRuntime()
{
    static ObjectRuntime s_Runtime;
}

// The caller has to pass each returned object to DeleteObjectNow; the vector holds plain pointers.
std::vector<Object*> CreateObjects(int count)
{
    std::vector<Object*> objects;
    objects.reserve(count);
    for (int i = 0; i < count; ++i)
        objects.push_back(Object::CreateObjectOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    return objects;
}

void BM_CreateAndDeleteObjects(benchmark::State& state)
{
    EnsureRuntime();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::vector<Object*> objects = CreateObjects(count);
        for (Object* o : objects)
            DeleteObjectNow(o);
        benchmark::DoNotOptimize(objects.data());
    }
    // One item is a creation together with its deletion, and the time includes filling the vector,
    // as it does in the plain version.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDeleteObjects)->Arg(1000)->Arg(100000);

// A plain object: a polymorphic block of the engine object's size that knows its ID.
struct PlainObject
{
    explicit PlainObject(int32_t id) : id(id) {}
    virtual ~PlainObject() = default;
    int32_t id;
    // Takes off the virtual table pointer and 8 bytes for the ID and padding. With 8-byte pointers
    // and an engine object of 64 bytes this is 48, and 8 + 4 + 48 = 60 is rounded up to 64. For a
    // very small engine object it falls back to 1, since an array cannot have zero length.
    unsigned char rest[sizeof(EditorExtension) > sizeof(void*) + 8 ? sizeof(EditorExtension) - sizeof(void*) - 8 : 1];
};

struct PlainObjects
{
    std::unordered_map<int32_t, PlainObject*> byID;
    // IDs run 2, 4, 6 and are not reused after a deletion: with 1,000 objects the first round ends
    // at 2000 and the second starts at 2002.
    int32_t nextID = 2;

    std::vector<PlainObject*> Create(int count)
    {
        std::vector<PlainObject*> objects;
        objects.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            PlainObject* object = new PlainObject(nextID);
            nextID += 2;
            byID.emplace(object->id, object);
            objects.push_back(object);
        }
        return objects;
    }
    void Delete(PlainObject* object)
    {
        // The map entry goes first because its key is read from the object, which is gone after
        // the delete.
        byID.erase(object->id);
        delete object;
    }
};

void BM_PlainCreateAndDeleteObjects(benchmark::State& state)
{
    EnsureRuntime();
    const int count = static_cast<int>(state.range(0));
    // Lives outside the timed loop, so the map keeps its bucket array between rounds; after the
    // first round, mostly the nodes and objects are allocated anew.
    PlainObjects plain;
    for (auto _ : state)
    {
        std::vector<PlainObject*> objects = plain.Create(count);
        for (PlainObject* o : objects)
            plain.Delete(o);
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainCreateAndDeleteObjects)->Arg(1000)->Arg(100000);

void BM_FindObjectByInstanceID(benchmark::State& state)
{
    EnsureRuntime();
    const int count = static_cast<int>(state.range(0));
    std::vector<Object*> objects = CreateObjects(count);
    std::vector<int> ids;
    // The IDs are gathered beforehand so that the timed loop does nothing but look-ups, all of
    // them for living objects and in creation order.
    for (Object* o : objects)
        ids.push_back(o->GetInstanceID());
    for (auto _ : state)
    {
        for (int id : ids)
            benchmark::DoNotOptimize(FindObjectByInstanceID(id));
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Deletion waits until the timing is over, as the look-ups need the objects alive; it also
    // leaves none behind for the next run.
    for (Object* o : objects)
        DeleteObjectNow(o);
}
BENCHMARK(BM_FindObjectByInstanceID)->Arg(1000)->Arg(100000);

void BM_PlainFindByID(benchmark::State& state)
{
    EnsureRuntime();
    const int count = static_cast<int>(state.range(0));
    PlainObjects plain;
    std::vector<PlainObject*> objects = plain.Create(count);
    std::vector<int32_t> ids;
    for (PlainObject* o : objects)
        ids.push_back(o->id);
    for (auto _ : state)
    {
        for (int32_t id : ids)
        {
            const auto it = plain.byID.find(id);
            benchmark::DoNotOptimize(it == plain.byID.end() ? nullptr : it->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    for (PlainObject* o : objects)
        plain.Delete(o);
}
BENCHMARK(BM_PlainFindByID)->Arg(1000)->Arg(100000);

void BM_IsDerivedFrom(benchmark::State& state)
{
    EnsureRuntime();
    // A single object is enough, since the test depends on its class; the 0 passed below is the ID
    // of the base class asked about.
    Object* o = Object::CreateObjectOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    for (auto _ : state)
        benchmark::DoNotOptimize(o->IsDerivedFrom(0));
    DeleteObjectNow(o);
}
BENCHMARK(BM_IsDerivedFrom);

// The same test as one bit of a table of 4,096 classes by 4,096, for the object's class.
void BM_PlainDerivationBit(benchmark::State& state)
{
    EnsureRuntime();
    const int kClasses = 4096;
    // 4096 x 4096 bits fill 262,144 words, or 2 MiB, all zero at first.
    std::vector<uint64_t> bits(size_t(kClasses) * kClasses / 64);
    const int classID = EditorExtension::kClassID;
    // Each class has a row of 4,096 bits, with one column per possible base, here column 0. A
    // class ID of 5 would give bit 20480, which is bit 0 of word 320. The ID has to be below 4096
    // to stay within the table.
    bits[(size_t(classID) * kClasses + 0) / 64] |= uint64_t(1) << ((size_t(classID) * kClasses + 0) % 64);
    // Here the ID field carries the class ID, which selects the row, and not an instance ID.
    const PlainObject object(classID);
    // The pointer itself is volatile, so it is loaded again in each iteration and the compiler
    // cannot work out the class ID and the bit position in advance.
    const PlainObject* volatile seen = &object;
    for (auto _ : state)
    {
        const size_t bit = size_t(seen->id) * kClasses + 0;
        benchmark::DoNotOptimize((bits[bit / 64] >> (bit % 64)) & 1);
    }
}
BENCHMARK(BM_PlainDerivationBit);
}
