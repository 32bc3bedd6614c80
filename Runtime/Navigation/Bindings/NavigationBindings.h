/*
 * Declares the native entry points behind the script members of agents, off-mesh links, the scene
 * mesh and paths. Agent functions work on the agent passed as self, whereas the ScriptNavMesh
 * functions that need the scene's mesh or layer table look it up themselves. Paths come in two
 * forms: a ScriptingObjectPtr where the script object must first be resolved to its record, and a
 * NavMeshPathData pointer where the record is already at hand.
 */
#pragma once
// Native side of the navigation agent's and the scene mesh's script members. Positions and
// distances that are not finite find nothing (the no-hit record); a null path raises
// NullReferenceException "(null)".
#include "Mono/ScriptingTypes.h"
#include "Navigation/NavMesh.h"

#include <string>

class NavMeshAgent;
class OffMeshLink;
struct OffMeshLinkData;
struct Vector3f;

bool ScriptNavMeshAgent_SetDestination(NavMeshAgent* self, Vector3f* target);
void ScriptNavMeshAgent_CompleteOffMeshLink(NavMeshAgent* self);
bool ScriptNavMeshAgent_Warp(NavMeshAgent* self, Vector3f* position);
void ScriptNavMeshAgent_Move(NavMeshAgent* self, Vector3f* offset);
void ScriptNavMeshAgent_Stop(NavMeshAgent* self, bool stopUpdates);
void ScriptNavMeshAgent_Resume(NavMeshAgent* self);
void ScriptNavMeshAgent_ResetPath(NavMeshAgent* self);
bool ScriptNavMeshAgent_SetPath(NavMeshAgent* self, ScriptingObjectPtr path);
void ScriptNavMeshAgent_CopyPathTo(NavMeshAgent* self, ScriptingObjectPtr path);
bool ScriptNavMeshAgent_FindClosestEdge(NavMeshAgent* self, NavMeshHit* hit);
bool ScriptNavMeshAgent_Raycast(NavMeshAgent* self, Vector3f* target, NavMeshHit* hit);
// True when the path got at least one polygon. A target that is not finite gives false and leaves
// the record untouched.
bool ScriptNavMeshAgent_CalculatePath(NavMeshAgent* self, Vector3f* target, ScriptingObjectPtr path);
bool ScriptNavMeshAgent_SamplePathPosition(NavMeshAgent* self, int passableMask, float maxDistance, NavMeshHit* hit);
void ScriptNavMeshAgent_SetLayerCost(NavMeshAgent* self, int layer, float cost);
float ScriptNavMeshAgent_GetLayerCost(NavMeshAgent* self, int layer);
void ScriptNavMeshAgent_ActivateCurrentOffMeshLink(NavMeshAgent* self, bool activated);
OffMeshLinkData ScriptNavMeshAgent_GetCurrentOffMeshLinkData(NavMeshAgent* self);
OffMeshLinkData ScriptNavMeshAgent_GetNextOffMeshLinkData(NavMeshAgent* self);

void ScriptOffMeshLink_UpdatePositions(OffMeshLink* self);
OffMeshLink* ScriptOffMeshLinkData_GetOffMeshLink(int instanceID);

bool ScriptNavMesh_Raycast(Vector3f* source, Vector3f* target, NavMeshHit* hit, int passableMask);
bool ScriptNavMesh_CalculatePath(Vector3f* source, Vector3f* target, int passableMask, NavMeshPathData* path);
bool ScriptNavMesh_FindClosestEdge(Vector3f* source, NavMeshHit* hit, int passableMask);
bool ScriptNavMesh_SamplePosition(Vector3f* source, NavMeshHit* hit, float maxDistance, int allowedMask);
void ScriptNavMesh_SetLayerCost(int layer, float cost);
// 0 when there is no layer table.
float ScriptNavMesh_GetLayerCost(int layer);
// -1 when there is no layer table.
int ScriptNavMesh_GetNavMeshLayerFromName(const std::string& name);
// The mesh's triangles as new script arrays; without a mesh three empty arrays (all three), or
// the outputs left as they were (vertices and indices).
void ScriptNavMesh_TriangulateInternal(ScriptingArrayPtr* vertices, ScriptingArrayPtr* indices, ScriptingArrayPtr* layers);
void ScriptNavMesh_Triangulate(ScriptingArrayPtr* vertices, ScriptingArrayPtr* indices);
void ScriptNavMesh_DoNothing();

// Gives self a new record, which ScriptNavMeshPath_Destroy takes away again; path arguments
// resolve only between the two calls.
void ScriptNavMeshPath_Create(ScriptingObjectPtr self);
void ScriptNavMeshPath_Destroy(ScriptingObjectPtr self);
// Computed anew on each call; empty without a scene mesh or when the path has no polygons.
std::vector<Vector3f> ScriptNavMeshPath_CalculateCorners(NavMeshPathData* self);
void ScriptNavMeshPath_ClearCorners(NavMeshPathData* self);
