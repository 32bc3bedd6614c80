/*
 * Carries calls from managed renderer, skinned mesh and static batching code to the native
 * classes. Object arrays are read or filled one element at a time through the scripting API, while
 * struct arrays are read through mirror structs whose sizes are checked at compile time. Static
 * batching takes two calls in order: ScriptStaticBatching_CombineVertices makes the mesh, then
 * ScriptStaticBatching_CombineIndices fills in its indices and closes it to script reads.
 * CalculateGameObjectBounds serves native callers as well as ScriptRenderer_GetBounds.
 */
#include "Renderers/Bindings/RendererBindings.h"

#include "Shaders/Bindings/ShaderBindings.h"

#include "Camera/ShaderKeywordSetup.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshCombiner.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/Shader.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"

#include <cstdint>

namespace
{
// A renderer with more material slots than this is a script's mistake, refused before the slot
// list is grown.
const int kMaxMaterialSlots = 1 << 16;

// The layouts of OrbelEngine.MeshSubsetCombineUtility.MeshInstance and SubMeshInstance in a
// managed array.
struct ScriptMeshInstance
{
    int32_t meshInstanceID;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset;
};
// 4 + 64 + 16 = 84 bytes, without padding. If the managed struct and this one differed in size,
// each element after the first would be read from the wrong place.
static_assert(sizeof(ScriptMeshInstance) == 84, "MeshInstance is an int, sixteen floats and four floats");

struct ScriptSubMeshInstance
{
    int32_t meshInstanceID;
    int32_t vertexOffset;
    // The combine below does not read this, but it holds its place in the layout: without it
    // subMeshIndex would be read from byte 8 instead of 12.
    int32_t gameObjectInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
// 16 + 64 = 80 bytes. The check catches a changed size but not two swapped ints, so the field
// order must be kept in step with the managed struct by hand.
static_assert(sizeof(ScriptSubMeshInstance) == 80, "SubMeshInstance is four ints and sixteen floats");

ScriptingClassPtr EngineElementClass(const char* name)
{
    return GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", name);
}

// The element size is passed along with the array, and count receives the number of elements.
// Callers loop up to count without testing the pointer, so a null result has to come with a count
// of 0.
template <class T> const T* ElementsOf(ScriptingArrayPtr array, int& count)
{
    return static_cast<const T*>(ScriptingArrayElementsOrNull(array, int(sizeof(T)), &count));
}

Mesh* MeshOfInstanceID(int instanceID)
{
    // ID 0 refers to no object, so it is answered without a lookup.
    return instanceID != 0 ? PPtr<Mesh>(instanceID).Resolve() : nullptr;
}
}

// ---- Renderer

void ScriptRenderer_SetSubsetIndex(Renderer* self, int index, int subset)
{
    if (index < 0)
        return;
    // Checked before the list grows, so a wild index cannot force a huge allocation. Index 65535
    // is the last one accepted and grows the list to 65536 slots; the bound also keeps index + 1
    // from overflowing.
    if (index >= kMaxMaterialSlots)
    {
        ErrorStringMsg("Renderer.SetSubsetIndex: material index %d is past the %d material slots a renderer can have", index, kMaxMaterialSlots);
        return;
    }
    if (self->GetMaterialCount() < index + 1)
        self->SetMaterialCount(index + 1);
    self->SetSubsetIndex(index, subset);
}

Material* ScriptRenderer_GetSharedMaterial(Renderer* self)
{
    return self->GetMaterialCount() > 0 ? self->GetMaterial(0).Resolve() : nullptr;
}

void ScriptRenderer_SetSharedMaterial(Renderer* self, Material* material)
{
    // Grows only from zero slots; a renderer with several keeps them all, and only slot 0 changes.
    if (self->GetMaterialCount() < 1)
        self->SetMaterialCount(1);
    self->SetMaterial(PPtr<Material>(material), 0);
}

ScriptingArrayPtr ScriptRenderer_GetMaterials(Renderer* self, bool instanced)
{
    const int count = self->GetMaterialCount();
    ScriptingArrayPtr array = ScriptingArrayNew(EngineElementClass("Material"), count);
    for (int i = 0; i < count; ++i)
    {
        Material* material = instanced ? self->GetInstantiatedMaterial(i) : self->GetMaterial(i).Resolve();
        ScriptingArraySetObjectElement(array, i, ObjectToScriptingObject(material));
    }
    return array;
}

void ScriptRenderer_SetMaterials(Renderer* self, ScriptingArrayPtr materials)
{
    if (materials == nullptr)
    {
        RaiseNullReferenceException("material array is null");
        return;
    }
    const int count = ScriptingArrayLength(materials);
    // The slot count becomes the array's length, so a shorter array drops the slots at the end and
    // an empty one leaves no slots.
    self->SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        self->SetMaterial(PPtr<Material>(ScriptingObjectToNative<Material>(ScriptingArrayGetObjectElement(materials, i))), i);
}

AABB ScriptRenderer_GetBounds(Renderer* self)
{
    // Stays a zero box when there is no game object. The result of the call can be ignored, since
    // a false answer also leaves an empty box.
    AABB bounds{};
    if (GameObject* gameObject = self->GetGameObjectPtr())
        CalculateGameObjectBounds(*gameObject, bounds);
    return bounds;
}

void ScriptRenderer_SetPropertyBlock(Renderer* self, ScriptingObjectPtr block)
{
    // A null block and a block without native data both end in clearing the renderer's properties,
    // not in an exception.
    const MaterialPropertyBlock* native = block != nullptr ? ScriptingObjectGetNativeData<MaterialPropertyBlock>(block) : nullptr;
    if (native == nullptr)
        self->ClearPropertyBlock();
    else
        self->SetPropertyBlock(*native);
}

void ScriptRenderer_GetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr dest)
{
    MaterialPropertyBlock* native = dest != nullptr ? ScriptingObjectGetNativeData<MaterialPropertyBlock>(dest) : nullptr;
    if (native == nullptr)
    {
        RaiseNullReferenceException("dest property block is null");
        return;
    }
    // Unlike its neighbours this call gets the renderer as a managed object and converts it here.
    // The destination is checked first, so when both are bad the exception is about the
    // destination.
    Renderer* renderer = ScriptingObjectToNativeOrThrow<Renderer>(self);
    if (renderer == nullptr)
        return;
    renderer->GetPropertyBlock(*native);
}

void ScriptRenderer_Render(Renderer* self, int subset)
{
    // The channels come from the script's last SetPass; without them there is no vertex layout to
    // draw with, so nothing on the device is touched.
    const VertexChannelBinding* channels = GetScriptSetPassChannels("Render requires material.SetPass before!");
    if (channels == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedView, savedWorld;
    // Both matrices are saved although only the world matrix is set below, because the virtual
    // Render may change either. Script drawing that follows then carries on with the matrices it
    // had.
    device.GetViewMatrix(savedView);
    device.GetWorldMatrix(savedWorld);
    // Without a transform the subset is drawn with whatever world matrix the device already has.
    if (Transform* transform = self->GetEffectiveTransform())
    {
        Matrix4x4f matrix, scale;
        float uniformScale = 1.0f;
        const int type = transform->CalculateTransformMatrixAndType(matrix, scale, uniformScale);
        SetWorldMatrixAndTransformType(matrix, type);
    }
    self->Render(subset, *channels);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

bool CalculateGameObjectBounds(GameObject& gameObject, AABB& bounds)
{
    Renderer* renderer = gameObject.GetComponent<Renderer>();
    // An inactive object, or a renderer with nothing to draw, falls through to the mesh or sprite,
    // so it can still report a useful box.
    if (renderer && gameObject.IsActiveInHierarchy() && renderer->GetRenderable())
    {
        bounds = renderer->GetWorldAABB();
        return true;
    }
    const Mesh* mesh = nullptr;
    if (MeshFilter* filter = gameObject.GetComponent<MeshFilter>())
        mesh = filter->GetSharedMesh().Resolve();
    const Sprite* sprite = nullptr;
    // The sprite is looked up only when no mesh was found, so a mesh wins when both exist.
    if (!mesh)
        if (SpriteRenderer* spriteRenderer = gameObject.GetComponent<SpriteRenderer>())
            sprite = spriteRenderer->GetSprite().Resolve();
    Transform* transform = static_cast<Transform*>(gameObject.GetTransformPtr());
    if ((!mesh && !sprite) || !transform)
    {
        bounds = AABB{};
        return false;
    }
    // Mesh and sprite bounds are local. A box centred on the origin with extents 1, on an object
    // at x = 5 with scale 2, becomes centre x = 5 with extents 2.
    bounds = TransformAABB(mesh ? mesh->GetBounds() : sprite->GetBounds(), transform->GetLocalToWorldMatrix());
    return true;
}

// ---- SkinnedMeshRenderer

ScriptingArrayPtr ScriptSkinnedMeshRenderer_GetBones(SkinnedMeshRenderer* self)
{
    const SkinnedMeshRenderer::BoneArray& bones = self->GetBones();
    ScriptingArrayPtr array = ScriptingArrayNew(EngineElementClass("Transform"), int(bones.size()));
    // A bone that no longer resolves still takes its element, so array positions match the bone
    // list.
    for (size_t i = 0; i < bones.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), ObjectToScriptingObject(bones[i].Resolve()));
    return array;
}

void ScriptSkinnedMeshRenderer_SetBones(SkinnedMeshRenderer* self, ScriptingArrayPtr bones)
{
    const int count = ScriptingArrayLength(bones);
    SkinnedMeshRenderer::BoneArray list(static_cast<size_t>(count));
    // References are built from instance IDs and keep their array positions, because skin weights
    // name bones by index; skipping an empty element would shift each bone after it.
    for (int i = 0; i < count; ++i)
        list[size_t(i)] = PPtr<Transform>(ScriptingObjectGetInstanceID(ScriptingArrayGetObjectElement(bones, i)));
    self->SetBones(list);
}

void ScriptSkinnedMeshRenderer_BakeMesh(SkinnedMeshRenderer* self, ScriptingObjectPtr mesh)
{
    Mesh* target = ScriptingObjectToNativeOrThrow<Mesh>(mesh);
    if (target == nullptr)
        return;
    self->BakeMesh(*target);
}

float ScriptSkinnedMeshRenderer_GetBlendShapeWeight(SkinnedMeshRenderer* self, int index)
{
    return self->GetBlendShapeWeight(index);
}

void ScriptSkinnedMeshRenderer_SetBlendShapeWeight(SkinnedMeshRenderer* self, int index, float value)
{
    self->SetBlendShapeWeight(index, value);
}

// ---- StaticBatchingUtility

Mesh* ScriptStaticBatching_CombineVertices(ScriptingArrayPtr meshes, const std::string& meshName)
{
    int count = 0;
    const ScriptMeshInstance* elements = ElementsOf<ScriptMeshInstance>(meshes, count);
    CombineInstances records(kMemTempAlloc);
    // The initialized resize matters because the loop does not set every field: vertexOffset keeps
    // its starting value instead of leftover memory.
    records.resize_initialized(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        CombineInstance& record = records[size_t(i)];
        // A mesh that cannot be found stays in the list as a null record, so record i still stands
        // for array element i.
        record.mesh = MeshOfInstanceID(elements[i].meshInstanceID);
        record.subMeshIndex = 0;
        record.transform = elements[i].transform;
        record.lightmapTilingOffset = elements[i].lightmapTilingOffset;
    }
    Mesh* combined = CreateObjectFromCode<Mesh>(0);
    if (combined == nullptr)
        return nullptr;
    // If combining fails the mesh is still returned, only without recalculated bounds; null means
    // that the mesh object could not be created.
    if (CombineMeshVertices(records, meshName.c_str(), *combined, true))
        combined->RecalculateBounds();
    return combined;
}

void ScriptStaticBatching_CombineIndices(ScriptingArrayPtr submeshes, Mesh* combined)
{
    if (combined == nullptr)
        return;
    int count = 0;
    const ScriptSubMeshInstance* elements = ElementsOf<ScriptSubMeshInstance>(submeshes, count);
    CombineInstances records(kMemTempAlloc);
    // Here lightmapTilingOffset is the field left at its starting value, as this step takes no
    // lightmap data.
    records.resize_initialized(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        CombineInstance& record = records[size_t(i)];
        record.mesh = MeshOfInstanceID(elements[i].meshInstanceID);
        record.subMeshIndex = elements[i].subMeshIndex;
        record.transform = elements[i].transform;
        record.vertexOffset = elements[i].vertexOffset;
    }
    CombineMeshIndices(records, *combined, false, true);
    // Only the device draws the batch from now on: scripts cannot read it, and the indices stay
    // for the renderers that draw its sub-meshes.
    combined->SetIsReadable(false);
    combined->SetKeepIndices(true);
    // Runs last, when the indices and both flags are already in place for the mesh's set-up to
    // see.
    combined->OnLoadedOrCreated(0);
}
