#pragma once
// Native side of OrbelEngine.Renderer, SkinnedMeshRenderer and the two internal calls of
// StaticBatchingUtility.
#include "Foundation/Math/AABB.h"
#include "Mono/ScriptingTypes.h"

#include <string>

class GameObject;
class Material;
class Renderer;
class SkinnedMeshRenderer;
class Mesh;

// ---- Renderer
// The slot count is first raised to index + 1; a negative index changes nothing, and an index
// past the slots a renderer can have is refused with an error.
void ScriptRenderer_SetSubsetIndex(Renderer* self, int index, int subset);
// Null when the renderer has no slot; otherwise slot 0's material (null for an empty slot).
Material* ScriptRenderer_GetSharedMaterial(Renderer* self);
// Slot 0 takes the material (none for null), the slot count raised to at least 1; no copy.
void ScriptRenderer_SetSharedMaterial(Renderer* self, Material* material);
// One element per slot: each slot's material, or with instanced the renderer's own copy of it.
ScriptingArrayPtr ScriptRenderer_GetMaterials(Renderer* self, bool instanced);
// A null array raises "material array is null" and changes nothing; elements that are null,
// destroyed or not materials give empty slots.
void ScriptRenderer_SetMaterials(Renderer* self, ScriptingArrayPtr materials);
AABB ScriptRenderer_GetBounds(Renderer* self);
void ScriptRenderer_SetPropertyBlock(Renderer* self, ScriptingObjectPtr block);
// A null dest, or one whose native block was released, raises "dest property block is null".
void ScriptRenderer_GetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr dest);
// Without a successful Material.SetPass (or once its shader is gone) logs "Render requires
// material.SetPass before!" and draws nothing; otherwise draws the renderer's subset in its
// effective transform, the device's view and world matrices given back afterwards.
void ScriptRenderer_Render(Renderer* self, int subset);

// The world bounds of the game object's renderer when it is active and drawn; else the bounds of
// its mesh filter's mesh or sprite renderer's sprite carried into the world; else false and an
// empty box.
bool CalculateGameObjectBounds(GameObject& gameObject, AABB& bounds);

// ---- SkinnedMeshRenderer
ScriptingArrayPtr ScriptSkinnedMeshRenderer_GetBones(SkinnedMeshRenderer* self);
// Null elements (and a null array: no bones at all) are kept as empty references.
void ScriptSkinnedMeshRenderer_SetBones(SkinnedMeshRenderer* self, ScriptingArrayPtr bones);
// A null or destroyed target raises NullReferenceException before anything is baked.
void ScriptSkinnedMeshRenderer_BakeMesh(SkinnedMeshRenderer* self, ScriptingObjectPtr mesh);
float ScriptSkinnedMeshRenderer_GetBlendShapeWeight(SkinnedMeshRenderer* self, int index);
void ScriptSkinnedMeshRenderer_SetBlendShapeWeight(SkinnedMeshRenderer* self, int index, float value);

// ---- StaticBatchingUtility
Mesh* ScriptStaticBatching_CombineVertices(ScriptingArrayPtr meshes, const std::string& meshName);
void ScriptStaticBatching_CombineIndices(ScriptingArrayPtr submeshes, Mesh* combined);
