/*
 * Forwards script calls to native terrain objects held by script as untyped pointers.
 * TerrainBindings_Construct makes the object and hands out its address, later calls pass that
 * address back, and TerrainBindings_Cleanup deletes it. In between, calls that take the pointer go
 * through With, which asks the terrain manager whether the address is live before anything is read
 * through it. The two active-terrain queries run the other way, from the manager's instances back
 * to script components through the owner set at construction. The terrain manager is the shared
 * state behind both directions.
 */
#include "Terrain/Bindings/TerrainBindings.h"

#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"

#include "Foundation/Memory/Allocation.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Shaders/Material.h"

#include <type_traits>
#include <utility>

namespace
{
bool IsLive(void* pointer)
{
    // The cast only relabels the address and reads nothing through it, so the manager can be asked
    // about a pointer whose object is already gone. Without a manager nothing counts as live, and
    // every call made through With then raises.
    TerrainManager* manager = GetTerrainManager();
    return manager != nullptr && manager->IsLiveInstance(static_cast<TerrainInstance*>(pointer));
}

// Runs `f` on the live instance behind a script pointer; for any other pointer raises
// NullReferenceException (pending, the call returns at once) and answers a neutral value.
template <class F> auto With(void* pointer, F f) -> decltype(f(std::declval<TerrainInstance&>()))
{
    using Result = decltype(f(std::declval<TerrainInstance&>()));
    // The check has to come before the cast and dereference at the end, since f receives a
    // reference and has no way to test it.
    if (!IsLive(pointer))
    {
        // Raising only marks the exception as pending and does not unwind C++ frames, so the
        // function must still return by itself and f is skipped.
        RaiseNullReferenceExceptionEmpty();
        // Void and value results are split at compile time so one helper serves setters and
        // getters alike. A getter on a dead pointer returns a value-initialised result: 0 for int
        // or float, false for bool, null for a pointer.
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    return f(*static_cast<TerrainInstance*>(pointer));
}

ScriptingObjectPtr ScriptTerrainOf(const TerrainInstance* instance)
{
    // Callers pass null when there is no active terrain, which becomes a null script reference and
    // not an exception.
    if (instance == nullptr)
        return nullptr;
    // The owner is held as a persistent pointer to a plain Object, so it is resolved on each call.
    // The dynamic_cast gives null both for an owner that resolves to nothing and for one that is
    // no MonoBehaviour, and both cases answer null.
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(instance->GetOwner().Resolve());
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}
} // namespace

// The body makes no check of its own; the cast to void only marks the parameter as deliberately
// unused.
void TerrainBindings_MakeSureObjectIsAlive(MonoBehaviour* component)
{
    (void)component;
}

void* TerrainBindings_Construct(MonoBehaviour* component)
{
    // Tested first because the component's game object is read below to build the instance.
    if (component == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return nullptr;
    }
    // The sweep runs before the new instance exists, so it cannot touch an instance that has no
    // owner yet. With no manager the sweep is skipped and construction goes on.
    if (TerrainManager* manager = GetTerrainManager())
        manager->DestroyOrphans();
    TerrainInstance* instance = ORBEL_NEW(TerrainInstance, kMemTerrain)(component->GetGameObjectPtr());
    // ScriptTerrainOf depends on this link to get from the instance back to its script component;
    // without it the active-terrain queries would answer null for this terrain.
    instance->SetOwner(PPtr<Object>(component));
    return instance;
}

void TerrainBindings_Cleanup(void* pointer)
{
    // Null is accepted silently here, whereas With would treat it like any pointer to check. This
    // lets a component that never got an instance be cleaned up.
    if (pointer == nullptr)
        return;
    // Deletion goes through the live check too, so an address the manager does not know raises
    // instead of being deleted. The memory label matches the one used in TerrainBindings_Construct
    // and the two must stay the same.
    With(pointer, [](TerrainInstance& instance) { ORBEL_DELETE(&instance, kMemTerrain); });
}

// The accessors from here on differ only in the member they call. Capturing by reference is fine
// because With runs the lambda before it returns, while the arguments still exist.
void TerrainBindings_OnEnable(void* instance) { With(instance, [&](TerrainInstance& t) { t.OnEnable(); }); }
void TerrainBindings_OnDisable(void* instance) { With(instance, [&](TerrainInstance& t) { t.OnDisable(); }); }
int TerrainBindings_GetEditorRenderFlags(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetEditorRenderFlags(); }); }
void TerrainBindings_SetEditorRenderFlags(void* instance, int flags) { With(instance, [&](TerrainInstance& t) { t.SetEditorRenderFlags(flags); }); }
// The instance stores a persistent pointer; it is resolved here because script conversion takes a
// plain object pointer. The setter below takes the persistent form and passes it on unresolved.
TerrainData* TerrainBindings_GetTerrainData(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetTerrainData().Resolve(); }); }
void TerrainBindings_SetTerrainData(void* instance, PPtr<TerrainData> data) { With(instance, [&](TerrainInstance& t) { t.SetTerrainData(data); }); }
float TerrainBindings_GetTreeDistance(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetTreeDistance(); }); }
void TerrainBindings_SetTreeDistance(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetTreeDistance(value); }); }
float TerrainBindings_GetTreeBillboardDistance(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetTreeBillboardDistance(); }); }
void TerrainBindings_SetTreeBillboardDistance(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetTreeBillboardDistance(value); }); }
float TerrainBindings_GetTreeCrossFadeLength(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetTreeCrossFadeLength(); }); }
void TerrainBindings_SetTreeCrossFadeLength(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetTreeCrossFadeLength(value); }); }
int TerrainBindings_GetTreeMaximumFullLODCount(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetTreeMaximumFullLODCount(); }); }
void TerrainBindings_SetTreeMaximumFullLODCount(void* instance, int value) { With(instance, [&](TerrainInstance& t) { t.SetTreeMaximumFullLODCount(value); }); }
float TerrainBindings_GetDetailObjectDistance(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetDetailObjectDistance(); }); }
void TerrainBindings_SetDetailObjectDistance(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetDetailObjectDistance(value); }); }
float TerrainBindings_GetDetailObjectDensity(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetDetailObjectDensity(); }); }
void TerrainBindings_SetDetailObjectDensity(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetDetailObjectDensity(value); }); }
float TerrainBindings_GetHeightmapPixelError(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetHeightmapPixelError(); }); }
void TerrainBindings_SetHeightmapPixelError(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetHeightmapPixelError(value); }); }
int TerrainBindings_GetHeightmapMaximumLOD(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetHeightmapMaximumLOD(); }); }
void TerrainBindings_SetHeightmapMaximumLOD(void* instance, int value) { With(instance, [&](TerrainInstance& t) { t.SetHeightmapMaximumLOD(value); }); }
float TerrainBindings_GetBasemapDistance(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetBasemapDistance(); }); }
void TerrainBindings_SetBasemapDistance(void* instance, float value) { With(instance, [&](TerrainInstance& t) { t.SetBasemapDistance(value); }); }
int TerrainBindings_GetLightmapIndex(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetLightmapIndex(); }); }
void TerrainBindings_SetLightmapIndex(void* instance, int value) { With(instance, [&](TerrainInstance& t) { t.SetLightmapIndex(value); }); }
int TerrainBindings_GetLightmapSize(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetLightmapSize(); }); }
// The value is dropped, but the empty lambda still goes through With so that a dead pointer raises
// here as it does in the other setters.
void TerrainBindings_SetLightmapSize(void* instance, int) { With(instance, [](TerrainInstance&) {}); }
bool TerrainBindings_GetCastShadows(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetCastShadows(); }); }
void TerrainBindings_SetCastShadows(void* instance, bool value) { With(instance, [&](TerrainInstance& t) { t.SetCastShadows(value); }); }
Material* TerrainBindings_GetMaterialTemplate(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetMaterialTemplate().Resolve(); }); }
void TerrainBindings_SetMaterialTemplate(void* instance, PPtr<Material> material) { With(instance, [&](TerrainInstance& t) { t.SetMaterialTemplate(material); }); }
bool TerrainBindings_GetDrawTreesAndFoliage(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetDrawTreesAndFoliage(); }); }
void TerrainBindings_SetDrawTreesAndFoliage(void* instance, bool value) { With(instance, [&](TerrainInstance& t) { t.SetDrawTreesAndFoliage(value); }); }
bool TerrainBindings_GetCollectDetailPatches(void* instance) { return With(instance, [&](TerrainInstance& t) { return t.GetCollectDetailPatches(); }); }
void TerrainBindings_SetCollectDetailPatches(void* instance, bool value) { With(instance, [&](TerrainInstance& t) { t.SetCollectDetailPatches(value); }); }

float TerrainBindings_SampleHeight(ScriptingObjectPtr, void* instance, Vector3f* position)
{
    // The position is dereferenced inside the lambda, so it is read only once the instance has
    // passed the live check. The unnamed first parameter is the script object and is not used.
    return With(instance, [&](TerrainInstance& t) { return t.SampleHeight(*position); });
}

void TerrainBindings_ApplyDelayedHeightmapModification(void* instance)
{
    With(instance, [](TerrainInstance& t) { t.ApplyDelayedHeightmapModification(); });
}

void TerrainBindings_AddTreeInstance(ScriptingObjectPtr, void* instance, TreeInstance* tree)
{
    With(instance, [&](TerrainInstance& t) { t.AddTreeInstance(*tree); });
}

void TerrainBindings_SetNeighbors(void* instance, void* left, void* top, void* right, void* bottom)
{
    // All neighbours are checked before any link is set, so the change is all or nothing. With
    // left live, top null and right unknown, the loop skips past top, raises at right and returns
    // with the old neighbours untouched.
    for (void* neighbor : {left, top, right, bottom})
        if (neighbor != nullptr && !IsLive(neighbor))
        {
            RaiseNullReferenceExceptionEmpty();
            return;
        }
    // These addresses left TerrainBindings_Construct as TerrainInstance pointers turned into void
    // pointers, so casting back to exactly that type restores them. Null stays null and reaches
    // SetNeighbors as no neighbour.
    auto cast = [](void* p) { return static_cast<TerrainInstance*>(p); };
    With(instance, [&](TerrainInstance& t) { t.SetNeighbors(cast(left), cast(top), cast(right), cast(bottom)); });
}

Vector3f TerrainBindings_GetPosition(void* instance)
{
    return With(instance, [](TerrainInstance& t) { return t.GetPosition(); });
}

void TerrainBindings_Flush(void* instance)
{
    With(instance, [](TerrainInstance& t) { t.FlushRenderers(); });
}

void TerrainBindings_RemoveTrees(ScriptingObjectPtr, void* instance, Vector2f* position, float radius, int prototypeIndex)
{
    With(instance, [&](TerrainInstance& t) { t.RemoveTrees(*position, radius, prototypeIndex); });
}

void TerrainBindings_OnTerrainChanged(void* instance, int flags)
{
    With(instance, [&](TerrainInstance& t) { t.OnTerrainChanged(flags); });
}

ScriptingObjectPtr TerrainBindings_GetActiveTerrain()
{
    TerrainManager* manager = GetTerrainManager();
    // No With is needed, as the instance comes from the manager and not from script. A missing
    // manager and a missing active terrain both end as null.
    return ScriptTerrainOf(manager != nullptr ? manager->GetActiveTerrain() : nullptr);
}

ScriptingArrayPtr TerrainBindings_GetActiveTerrains()
{
    TerrainManager* manager = GetTerrainManager();
    // The list is held in a local vector, so the array length and the loop below work from the
    // same count. Without a manager it is empty and script gets an array of length 0, not null.
    const std::vector<TerrainInstance*> terrains = manager != nullptr ? manager->GetActiveTerrains() : std::vector<TerrainInstance*>();
    ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "Terrain"), int(terrains.size()));
    // Each terrain keeps its slot even if its owner no longer resolves to a script component.
    // Three active terrains, one of them without such an owner, give an array of length 3 with one
    // null element.
    for (size_t i = 0; i < terrains.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), ScriptTerrainOf(terrains[i]));
    return array;
}

ScriptingObjectPtr TerrainBindings_GetTreeData(Tree*)
{
    return nullptr;
}
