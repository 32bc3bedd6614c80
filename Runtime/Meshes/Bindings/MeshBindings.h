#pragma once
// Native side of the mesh members of scripts: OrbelEngine.Mesh, MeshFilter and CombineInstance.
// The guarded members of a mesh that is no longer readable log their access message and answer
// an empty array or do nothing; channel setters hand the managed array's own storage to the
// engine, getters fill a new array from each channel by its stride.
#include "Mono/ScriptingTypes.h"

#include <string>

class Mesh;
class MeshFilter;

void ScriptMesh_Create(ScriptingObjectPtr wrapper);
void ScriptMesh_Clear(Mesh* self, bool keepVertexLayout);

ScriptingArrayPtr ScriptMesh_GetVertices(Mesh* self);
void ScriptMesh_SetVertices(Mesh* self, ScriptingArrayPtr values);
ScriptingArrayPtr ScriptMesh_GetNormals(Mesh* self);
void ScriptMesh_SetNormals(Mesh* self, ScriptingArrayPtr values);
ScriptingArrayPtr ScriptMesh_GetTangents(Mesh* self);
void ScriptMesh_SetTangents(Mesh* self, ScriptingArrayPtr values);
// Set 0 is the first texture coordinates, 1 the second.
ScriptingArrayPtr ScriptMesh_GetUv(Mesh* self, int set);
void ScriptMesh_SetUv(Mesh* self, int set, ScriptingArrayPtr values);
ScriptingArrayPtr ScriptMesh_GetColors(Mesh* self);
void ScriptMesh_SetColors(Mesh* self, ScriptingArrayPtr values);
ScriptingArrayPtr ScriptMesh_GetColors32(Mesh* self);
void ScriptMesh_SetColors32(Mesh* self, ScriptingArrayPtr values);

void ScriptMesh_RecalculateBounds(Mesh* self);
void ScriptMesh_RecalculateNormals(Mesh* self);
void ScriptMesh_Optimize(Mesh* self);

ScriptingArrayPtr ScriptMesh_GetAllTriangles(Mesh* self);
// The array is checked before anything changes: a refused one keeps every sub-mesh.
void ScriptMesh_SetAllTriangles(Mesh* self, ScriptingArrayPtr triangles);
ScriptingArrayPtr ScriptMesh_GetTriangles(Mesh* self, int subMesh);
void ScriptMesh_SetTriangles(Mesh* self, ScriptingArrayPtr triangles, int subMesh);
ScriptingArrayPtr ScriptMesh_GetIndices(Mesh* self, int subMesh);
// Topologies outside the six known codes are refused with an error.
void ScriptMesh_SetIndices(Mesh* self, ScriptingArrayPtr indices, int topology, int subMesh);
int ScriptMesh_GetTopology(Mesh* self, int subMesh);
void ScriptMesh_SetSubMeshCount(Mesh* self, int count);
void ScriptMesh_SetTriangleStrip(Mesh* self, ScriptingArrayPtr strip, int subMesh);
ScriptingArrayPtr ScriptMesh_GetTriangleStrip(Mesh* self, int subMesh);
void ScriptMesh_CombineMeshes(Mesh* self, ScriptingArrayPtr combine, bool mergeSubMeshes, bool applyTransforms);

ScriptingArrayPtr ScriptMesh_GetBoneWeights(Mesh* self);
void ScriptMesh_SetBoneWeights(Mesh* self, ScriptingArrayPtr weights);
ScriptingArrayPtr ScriptMesh_GetBindposes(Mesh* self);
void ScriptMesh_SetBindposes(Mesh* self, ScriptingArrayPtr poses);
void ScriptMesh_MarkDynamic(Mesh* self);
void ScriptMesh_UploadMeshData(Mesh* self, bool makeNoLongerReadable);
std::string ScriptMesh_GetBlendShapeName(Mesh* self, int index);
int ScriptMesh_GetBlendShapeIndex(Mesh* self, const std::string& name);

Mesh* ScriptCombineInstance_GetMesh(int instanceID);

ScriptingObjectPtr ScriptMeshFilter_GetMesh(MeshFilter* self);
void ScriptMeshFilter_SetMesh(MeshFilter* self, ScriptingObjectPtr mesh);
ScriptingObjectPtr ScriptMeshFilter_GetSharedMesh(MeshFilter* self);
void ScriptMeshFilter_SetSharedMesh(MeshFilter* self, ScriptingObjectPtr mesh);
