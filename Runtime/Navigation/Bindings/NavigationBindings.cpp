/*
 * Forwards script calls to the native agent, off-mesh link, layer table and scene mesh, converting
 * arguments on the way. Calls that need the scene's mesh look it up anew through SceneMesh, so a
 * missing mesh leads to the call's own fallback instead of a null access. Where an input is
 * refused here and the call has a hit record, NavMesh::SetNoHit fills that record before false is
 * returned. A script path owns a native NavMeshPathData from ScriptNavMeshPath_Create until
 * ScriptNavMeshPath_Destroy, and PathRecord leads from the script object to it.
 */
#include "Navigation/Bindings/NavigationBindings.h"

#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/OffMeshLink.h"
#include "Navigation/Tiles/NavMeshQuery.h"

#include "Foundation/Memory/Allocation.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingMainThreadQueue.h"
#include "Mono/ScriptingObjectToNative.h"

#include <cmath>
#include <new>

namespace
{
// False when a component is NaN or infinite; one such number is enough to refuse the whole vector.
bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Null both when there are no navigation settings and when the settings hold no mesh, so callers
// test a single pointer.
const NavMesh* SceneMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}

// The mask is carried over bit for bit: a script's -1 becomes 0xFFFFFFFF, with all 32 bits set.
dtQueryFilter FilterOf(int mask)
{
    dtQueryFilter filter;
    filter.areaMask = uint32_t(mask);
    return filter;
}

// The record a script path owns: null (raising "(null)") for a null path, null (raising
// "GetRef") for a path whose record was released.
NavMeshPathData* PathRecord(ScriptingObjectPtr path)
{
    if (path == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    // The script object can outlive its record: ScriptNavMeshPath_Destroy sets this pointer to
    // null before the memory is freed.
    NavMeshPathData* record = ScriptingObjectGetNativeData<NavMeshPathData>(path);
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    // The raise above is followed by this plain return, so callers must still test the result for
    // null.
    return record;
}

// Takes void* to fit the task queue's callback. The cast and the memory label must match the type
// and label used in ScriptNavMeshPath_Create.
void FreePathRecord(void* record)
{
    ORBEL_DELETE(static_cast<NavMeshPathData*>(record), kMemNavigation);
}
} // namespace

bool ScriptNavMeshAgent_SetDestination(NavMeshAgent* self, Vector3f* target) { return self->SetDestination(*target); }
void ScriptNavMeshAgent_CompleteOffMeshLink(NavMeshAgent* self) { self->CompleteOffMeshLink(); }
bool ScriptNavMeshAgent_Warp(NavMeshAgent* self, Vector3f* position)
{
    if (!IsFinite(*position))
        return false;
    return self->Warp(*position);
}
void ScriptNavMeshAgent_Move(NavMeshAgent* self, Vector3f* offset)
{
    if (IsFinite(*offset))
        self->Move(*offset);
}
void ScriptNavMeshAgent_Stop(NavMeshAgent* self, bool stopUpdates) { self->Stop(stopUpdates); }
void ScriptNavMeshAgent_Resume(NavMeshAgent* self) { self->Resume(); }
void ScriptNavMeshAgent_ResetPath(NavMeshAgent* self) { self->ResetPath(); }

bool ScriptNavMeshAgent_SetPath(NavMeshAgent* self, ScriptingObjectPtr path)
{
    NavMeshPathData* record = PathRecord(path);
    return record != nullptr && self->SetPath(*record);
}

void ScriptNavMeshAgent_CopyPathTo(NavMeshAgent* self, ScriptingObjectPtr path)
{
    if (NavMeshPathData* record = PathRecord(path))
        self->CopyPathTo(*record);
}

bool ScriptNavMeshAgent_FindClosestEdge(NavMeshAgent* self, NavMeshHit* hit) { return self->FindClosestEdge(hit); }

bool ScriptNavMeshAgent_Raycast(NavMeshAgent* self, Vector3f* target, NavMeshHit* hit)
{
    if (!IsFinite(*target))
    {
        // The hit is written on this way out too, so the script does not read values left from an
        // earlier call.
        NavMesh::SetNoHit(hit);
        return false;
    }
    return self->Raycast(*target, hit);
}

bool ScriptNavMeshAgent_CalculatePath(NavMeshAgent* self, Vector3f* target, ScriptingObjectPtr path)
{
    // The record is fetched before the target is tested, so a null path raises even when the
    // target is not finite.
    NavMeshPathData* record = PathRecord(path);
    if (record == nullptr || !IsFinite(*target))
        return false;
    return self->CalculatePolygonPath(*target, record) > 0;
}

bool ScriptNavMeshAgent_SamplePathPosition(NavMeshAgent* self, int passableMask, float maxDistance, NavMeshHit* hit)
{
    if (!std::isfinite(maxDistance))
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    return self->SamplePathPosition(passableMask, maxDistance, hit);
}

// The cast turns a negative layer into a very large index: -1 arrives as 4294967295.
void ScriptNavMeshAgent_SetLayerCost(NavMeshAgent* self, int layer, float cost) { self->SetLayerCost(unsigned(layer), cost); }
float ScriptNavMeshAgent_GetLayerCost(NavMeshAgent* self, int layer) { return self->GetLayerCost(unsigned(layer)); }

void ScriptNavMeshAgent_ActivateCurrentOffMeshLink(NavMeshAgent* self, bool activated) { self->ActivateCurrentOffMeshLink(activated); }

OffMeshLinkData ScriptNavMeshAgent_GetCurrentOffMeshLinkData(NavMeshAgent* self)
{
    OffMeshLinkData data;
    self->GetCurrentOffMeshLinkData(&data);
    return data;
}

OffMeshLinkData ScriptNavMeshAgent_GetNextOffMeshLinkData(NavMeshAgent* self)
{
    OffMeshLinkData data;
    self->GetNextOffMeshLinkData(&data);
    return data;
}

void ScriptOffMeshLink_UpdatePositions(OffMeshLink* self) { self->UpdatePositions(); }

OffMeshLink* ScriptOffMeshLinkData_GetOffMeshLink(int instanceID)
{
    // Zero means no link and skips the lookup. An ID that belongs to an object of another type
    // also gives null, through the dynamic_cast.
    return instanceID != 0 ? dynamic_cast<OffMeshLink*>(FindObjectByInstanceID(instanceID)) : nullptr;
}

bool ScriptNavMesh_Raycast(Vector3f* source, Vector3f* target, NavMeshHit* hit, int passableMask)
{
    const NavMesh* mesh = SceneMesh();
    if (mesh == nullptr || !IsFinite(*source) || !IsFinite(*target))
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    return mesh->Raycast(hit, *source, *target, FilterOf(passableMask));
}

bool ScriptNavMesh_CalculatePath(Vector3f* source, Vector3f* target, int passableMask, NavMeshPathData* path)
{
    const NavMesh* mesh = SceneMesh();
    if (mesh == nullptr || !IsFinite(*source) || !IsFinite(*target))
        return false;
    return mesh->CalculatePath(path, *source, *target, FilterOf(passableMask)) > 0;
}

bool ScriptNavMesh_FindClosestEdge(Vector3f* source, NavMeshHit* hit, int passableMask)
{
    const NavMesh* mesh = SceneMesh();
    if (mesh == nullptr || !IsFinite(*source))
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    return mesh->FindClosestEdge(hit, *source, FilterOf(passableMask));
}

bool ScriptNavMesh_SamplePosition(Vector3f* source, NavMeshHit* hit, float maxDistance, int allowedMask)
{
    const NavMesh* mesh = SceneMesh();
    if (mesh == nullptr || !IsFinite(*source) || !std::isfinite(maxDistance))
    {
        NavMesh::SetNoHit(hit);
        return false;
    }
    return mesh->SamplePosition(hit, *source, FilterOf(allowedMask), maxDistance);
}

void ScriptNavMesh_SetLayerCost(int layer, float cost)
{
    if (NavMeshLayers* layers = GetNavMeshLayers())
        layers->SetLayerCost(unsigned(layer), cost);
}

float ScriptNavMesh_GetLayerCost(int layer)
{
    const NavMeshLayers* layers = GetNavMeshLayers();
    return layers != nullptr ? layers->GetLayerCost(unsigned(layer)) : 0.0f;
}

int ScriptNavMesh_GetNavMeshLayerFromName(const std::string& name)
{
    const NavMeshLayers* layers = GetNavMeshLayers();
    return layers != nullptr ? layers->GetNavMeshLayerFromName(EngineString(name.c_str())) : -1;
}

namespace
{
// A null output pointer means the caller does not want that array, and none is created for it;
// ScriptNavMesh_Triangulate leaves out the layers this way.
void StoreTriangulation(const NavMeshTriangulation& triangles, ScriptingArrayPtr* vertices, ScriptingArrayPtr* indices,
                        ScriptingArrayPtr* layers)
{
    const ScriptingClassPtr intClass = GetScriptingElementClass("mscorlib.dll", "System", "Int32");
    if (vertices != nullptr)
        *vertices = ScriptingArrayFromContainer(GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "Vector3"),
                                                triangles.vertices);
    if (indices != nullptr)
        *indices = ScriptingArrayFromContainer(intClass, triangles.indices);
    if (layers != nullptr)
        *layers = ScriptingArrayFromContainer(intClass, triangles.layers);
}
} // namespace

void ScriptNavMesh_TriangulateInternal(ScriptingArrayPtr* vertices, ScriptingArrayPtr* indices, ScriptingArrayPtr* layers)
{
    NavMeshTriangulation triangles;
    // Without a mesh the triangulation stays empty but is still stored, so whatever the outputs
    // held before is replaced.
    if (const NavMesh* mesh = SceneMesh())
        mesh->Triangulate(triangles);
    StoreTriangulation(triangles, vertices, indices, layers);
}

void ScriptNavMesh_Triangulate(ScriptingArrayPtr* vertices, ScriptingArrayPtr* indices)
{
    const NavMesh* mesh = SceneMesh();
    if (mesh == nullptr)
        return;
    NavMeshTriangulation triangles;
    mesh->Triangulate(triangles);
    StoreTriangulation(triangles, vertices, indices, nullptr);
}

void ScriptNavMesh_DoNothing() {}

void ScriptNavMeshPath_Create(ScriptingObjectPtr self)
{
    ScriptingObjectSetNativeDataPointer(self, ORBEL_NEW(NavMeshPathData, kMemNavigation)());
}

// The finaliser runs on the collector's thread: the record is freed on the main thread.
void ScriptNavMeshPath_Destroy(ScriptingObjectPtr self)
{
    NavMeshPathData* record = ScriptingObjectGetNativeData<NavMeshPathData>(self);
    if (record == nullptr)
        return;
    // Cleared before the task is queued, so a second call finds null and cannot queue the same
    // record twice.
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    QueueMainThreadTask(&FreePathRecord, record);
}

std::vector<Vector3f> ScriptNavMeshPath_CalculateCorners(NavMeshPathData* self)
{
    std::vector<Vector3f> corners;
    const NavMesh* mesh = SceneMesh();
    if (mesh == nullptr || self->polygonCount == 0)
        return corners;
    // Room for one corner per polygon plus two: 3 polygons give 5 slots. The second resize cuts
    // the list to the number reported, and the max turns a negative result into an empty list.
    corners.resize(self->polygonCount + 2);
    corners.resize(size_t(std::max(0, mesh->CalculateCorners(*self, corners.data(), int(corners.size())))));
    return corners;
}

// A count of 0 is what marks the path as empty: ScriptNavMeshPath_CalculateCorners returns early
// on it, so the record's other contents can stay.
void ScriptNavMeshPath_ClearCorners(NavMeshPathData* self) { self->polygonCount = 0; }
