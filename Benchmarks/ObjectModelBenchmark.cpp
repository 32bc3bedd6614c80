// Creating, finding and deleting objects through the class registry and the instance-ID map.
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
struct ObjectRuntime
{
    ObjectRuntime()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        RunClassRegistrations();
    }
};

void EnsureRuntime()
{
    static ObjectRuntime s_Runtime;
}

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
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDeleteObjects)->Arg(1000)->Arg(100000);

void BM_FindObjectByInstanceID(benchmark::State& state)
{
    EnsureRuntime();
    const int count = static_cast<int>(state.range(0));
    std::vector<Object*> objects = CreateObjects(count);
    std::vector<int> ids;
    for (Object* o : objects)
        ids.push_back(o->GetInstanceID());
    for (auto _ : state)
    {
        for (int id : ids)
            benchmark::DoNotOptimize(FindObjectByInstanceID(id));
    }
    state.SetItemsProcessed(state.iterations() * count);
    for (Object* o : objects)
        DeleteObjectNow(o);
}
BENCHMARK(BM_FindObjectByInstanceID)->Arg(1000)->Arg(100000);

void BM_IsDerivedFrom(benchmark::State& state)
{
    EnsureRuntime();
    Object* o = Object::CreateObjectOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    for (auto _ : state)
        benchmark::DoNotOptimize(o->IsDerivedFrom(0));
    DeleteObjectNow(o);
}
BENCHMARK(BM_IsDerivedFrom);
}
