/*
 * Carries calls on script meshes and mesh filters into the engine and moves managed arrays across
 * in both directions. Vertex getters run through ChannelToScriptArray, which allocates the managed
 * array and lets the engine write straight into it; vertex setters run through
 * ScriptArrayToChannel, which passes the managed elements by pointer. Index getters collect into a
 * native list first and copy that out as one block. Because elements cross by address and not
 * field by field, the native element types must match the managed ones byte for byte.
 */
#include "Meshes/Bindings/MeshBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshCombiner.h"
#include "Meshes/TriangleStrips.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Renderers/MeshFilter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// The layout of OrbelEngine.CombineInstance in a managed array.
struct ScriptCombineInstance
{
    // Two 4-byte ints followed by a 64-byte matrix give 72 bytes, so element i of the managed
    // array begins at byte 72 * i. Reordering or adding a field would make every later element
    // read from the wrong place.
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
static_assert(sizeof(ScriptCombineInstance) == 72, "CombineInstance is two ints and sixteen floats");
// Bone weights are copied as whole blocks in both directions, so a change to BoneInfluence has to
// stop the build here and not scramble skins at run time.
static_assert(sizeof(BoneInfluence) == 32, "BoneWeight is four floats and four ints");

ScriptingClassPtr MeshArrayClass(CommonScriptingEntry which)
{
    return GetScriptingHost().common.Class(which);
}

// Looked up by assembly, namespace and name, unlike the element classes that MeshArrayClass takes
// from the host's common table by entry.
ScriptingClassPtr BoneWeightClass()
{
    return GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "BoneWeight");
}

// The readable check of the guarded members: an unreadable mesh logs which member was refused.
bool MeshMemberAllowed(const Mesh& mesh, const char* member, bool isCall)
{
    // The accessible case returns before any message is built. The isCall flag only selects the
    // wording, so a property reads as an access and a method as a call.
    if (mesh.CanAccessFromScript())
        return true;
    ErrorStringMsg(isCall ? "Not allowed to call %s on mesh '%s'" : "Not allowed to access %s on mesh '%s'", member, mesh.GetName());
    return false;
}

// A new array of the vertex count, filled by the engine's channel reader; empty when the channel
// is absent or the mesh has no vertex data.
template <class T, class Read>
ScriptingArrayPtr ChannelToScriptArray(Mesh& mesh, int channel, CommonScriptingEntry elementClass, const char* member, Read read)
{
    // The class is fetched before the checks because the refused and the empty results are typed
    // arrays too: a script gets length 0, not null.
    ScriptingClassPtr klass = MeshArrayClass(elementClass);
    if (!MeshMemberAllowed(mesh, member, false))
        return ScriptingArrayNew(klass, 0);
    const VertexData& data = mesh.GetVertexData();
    const int count = int(mesh.GetVertexCount());
    // This check must precede the read: the reader fills count elements from the channel, and the
    // address of element 0 is taken only when there is at least one element.
    if (count == 0 || data.GetDataPtr() == nullptr || !data.HasChannel(channel))
        return ScriptingArrayNew(klass, 0);
    ScriptingArrayPtr array = ScriptingArrayNew(klass, count);
    // The engine writes directly into the new array, so T has to be the exact element type of
    // elementClass. A mesh of 24 vertices read as Vector3f fills 24 * 12 = 288 bytes.
    read(static_cast<T*>(ScriptingArrayElementAddress(array, 0, sizeof(T))));
    return array;
}

// The managed array's elements where they lie (null and 0 for a null or empty array).
template <class T> const T* ScriptArrayElements(ScriptingArrayPtr array, uint32_t& count)
{
    int length = 0;
    // A null array skips the call, so length keeps its initial 0 and callers receive a null
    // pointer with a zero count. The pointer aims into managed storage and is good only while that
    // array lives.
    const T* first = array != nullptr ? static_cast<const T*>(ScriptingArrayElementsOrNull(array, sizeof(T), &length)) : nullptr;
    count = uint32_t(length);
    return first;
}

// Hands the managed array's storage to the engine's channel setter once the mesh is readable.
template <class T, class Write> void ScriptArrayToChannel(Mesh& mesh, const char* member, ScriptingArrayPtr values, Write write)
{
    if (!MeshMemberAllowed(mesh, member, false))
        return;
    uint32_t count = 0;
    const T* first = ScriptArrayElements<T>(values, count);
    // A null or empty managed array still reaches the setter, as a null pointer with count 0; what
    // that means for the channel is left to the engine.
    write(first, count);
}

ScriptingArrayPtr IndexListToScriptArray(const MeshIndexList& indices)
{
    static_assert(sizeof(MeshIndexList::value_type) == sizeof(int32_t), "indices cross as ints");
    // The native list is copied as a block, which is why the element sizes are asserted equal just
    // above. An empty list gives an empty array.
    return ScriptingArrayFromBlock(MeshArrayClass(kCommonInt32), indices.data(), int(indices.size()), sizeof(int32_t));
}

// Tests a raw script integer against the half-open range from kTopologyTriangles up to, but not
// including, kTopologyCount. A negative or too large value has to be caught here, before it is
// stored as a sub-mesh topology.
bool KnownMeshTopology(int topology)
{
    return topology >= kTopologyTriangles && topology < kTopologyCount;
}
} // namespace

void ScriptMesh_Create(ScriptingObjectPtr wrapper)
{
    // The wrapper already exists on the script side; this makes the native Mesh that belongs to
    // it.
    CreateEngineObjectForWrapper<Mesh>(wrapper);
}

void ScriptMesh_Clear(Mesh* self, bool keepVertexLayout)
{
    self->Clear(keepVertexLayout);
}

// ---- Vertex channels

ScriptingArrayPtr ScriptMesh_GetVertices(Mesh* self)
{
    return ChannelToScriptArray<Vector3f>(*self, kVertexChannelPosition, kCommonVector3, "vertices", [self](Vector3f* out) { self->GetVertices(out); });
}

void ScriptMesh_SetVertices(Mesh* self, ScriptingArrayPtr values)
{
    ScriptArrayToChannel<Vector3f>(*self, "vertices", values, [self](const Vector3f* first, uint32_t count) { self->SetVertices(first, count); });
}

ScriptingArrayPtr ScriptMesh_GetNormals(Mesh* self)
{
    return ChannelToScriptArray<Vector3f>(*self, kVertexChannelNormal, kCommonVector3, "normals", [self](Vector3f* out) { self->GetNormals(out); });
}

void ScriptMesh_SetNormals(Mesh* self, ScriptingArrayPtr values)
{
    ScriptArrayToChannel<Vector3f>(*self, "normals", values, [self](const Vector3f* first, uint32_t count) { self->SetNormals(first, count); });
}

ScriptingArrayPtr ScriptMesh_GetTangents(Mesh* self)
{
    return ChannelToScriptArray<Vector4f>(*self, kVertexChannelTangent, kCommonVector4, "tangents", [self](Vector4f* out) { self->GetTangents(out); });
}

void ScriptMesh_SetTangents(Mesh* self, ScriptingArrayPtr values)
{
    ScriptArrayToChannel<Vector4f>(*self, "tangents", values, [self](const Vector4f* first, uint32_t count) { self->SetTangents(first, count); });
}

// Only 0 selects the first channel; any other value takes the second channel and the name "uv2".
// The set number itself is passed on unchanged to the engine's reader.
ScriptingArrayPtr ScriptMesh_GetUv(Mesh* self, int set)
{
    return ChannelToScriptArray<Vector2f>(*self, set == 0 ? kVertexChannelTexCoord0 : kVertexChannelTexCoord1, kCommonVector2, set == 0 ? "uv" : "uv2",
                                          [self, set](Vector2f* out) { self->GetUv(set, out); });
}

void ScriptMesh_SetUv(Mesh* self, int set, ScriptingArrayPtr values)
{
    ScriptArrayToChannel<Vector2f>(*self, set == 0 ? "uv" : "uv2", values,
                                   [self, set](const Vector2f* first, uint32_t count) { self->SetUv(set, first, count); });
}

ScriptingArrayPtr ScriptMesh_GetColors(Mesh* self)
{
    return ChannelToScriptArray<ColorRGBAf>(*self, kVertexChannelColor, kCommonColor, "colors", [self](ColorRGBAf* out) { self->GetColors(out); });
}

void ScriptMesh_SetColors(Mesh* self, ScriptingArrayPtr values)
{
    ScriptArrayToChannel<ColorRGBAf>(*self, "colors", values, [self](const ColorRGBAf* first, uint32_t count) { self->SetColors(first, count); });
}

// Reads the same colour channel as ScriptMesh_GetColors, but as four bytes per vertex and not four
// floats, so both report the member name "colors" when refused.
ScriptingArrayPtr ScriptMesh_GetColors32(Mesh* self)
{
    return ChannelToScriptArray<ColorRGBA32>(*self, kVertexChannelColor, kCommonColor32, "colors", [self](ColorRGBA32* out) { self->GetColors32(out); });
}

void ScriptMesh_SetColors32(Mesh* self, ScriptingArrayPtr values)
{
    ScriptArrayToChannel<ColorRGBA32>(*self, "colors", values, [self](const ColorRGBA32* first, uint32_t count) { self->SetColors32(first, count); });
}

// ---- Whole-mesh operations

void ScriptMesh_RecalculateBounds(Mesh* self)
{
    if (MeshMemberAllowed(*self, "RecalculateBounds()", true))
        self->RecalculateBounds();
}

void ScriptMesh_RecalculateNormals(Mesh* self)
{
    if (MeshMemberAllowed(*self, "RecalculateNormals()", true))
        self->RecalculateNormals();
}

// Kept as a callable entry that leaves the mesh unchanged.
void ScriptMesh_Optimize(Mesh*) {}

// ---- Triangles, indices and sub-meshes

ScriptingArrayPtr ScriptMesh_GetAllTriangles(Mesh* self)
{
    // The list starts empty and is filled only when access is allowed, so a refusal still falls
    // through to the conversion and returns an empty array. The other index getters follow the
    // same pattern.
    MeshIndexList triangles;
    if (MeshMemberAllowed(*self, "triangles", false))
        self->GetTriangles(triangles);
    return IndexListToScriptArray(triangles);
}

void ScriptMesh_SetAllTriangles(Mesh* self, ScriptingArrayPtr triangles)
{
    if (!MeshMemberAllowed(*self, "triangles", false))
        return;
    uint32_t count = 0;
    const int32_t* first = ScriptArrayElements<int32_t>(triangles, count);
    // The first sub-mesh takes the array (or refuses it, changing nothing) before the others go,
    // which leaves what cutting to one sub-mesh first would, but only for an accepted array.
    if (self->GetSubMeshCount() == 0)
        self->SetSubMeshCount(1);
    // Extra sub-meshes are dropped only after the new indices were accepted. With three sub-meshes
    // and a refused array all three remain; with an accepted one only sub-mesh 0 is left.
    if (self->SetIndicesFromScript(first, count, 0, kTopologyTriangles))
        self->SetSubMeshCount(1);
}

ScriptingArrayPtr ScriptMesh_GetTriangles(Mesh* self, int subMesh)
{
    MeshIndexList triangles;
    // The sub-mesh index goes to the engine as unsigned, so -1 arrives as 4294967295 and a single
    // upper-bound test is enough to reject it.
    if (MeshMemberAllowed(*self, "GetTriangles()", true))
        self->GetTriangles(triangles, uint32_t(subMesh));
    return IndexListToScriptArray(triangles);
}

void ScriptMesh_SetTriangles(Mesh* self, ScriptingArrayPtr triangles, int subMesh)
{
    if (!MeshMemberAllowed(*self, "SetTriangles()", true))
        return;
    uint32_t count = 0;
    const int32_t* first = ScriptArrayElements<int32_t>(triangles, count);
    self->SetIndicesFromScript(first, count, uint32_t(subMesh), kTopologyTriangles);
}

ScriptingArrayPtr ScriptMesh_GetIndices(Mesh* self, int subMesh)
{
    MeshIndexList indices;
    if (MeshMemberAllowed(*self, "GetIndices()", true))
        self->GetIndices(indices, uint32_t(subMesh));
    return IndexListToScriptArray(indices);
}

void ScriptMesh_SetIndices(Mesh* self, ScriptingArrayPtr indices, int topology, int subMesh)
{
    if (!MeshMemberAllowed(*self, "SetIndices()", true))
        return;
    // Tested before the array is looked at, so an unknown topology leaves the existing indices and
    // sub-mesh as they were.
    if (!KnownMeshTopology(topology))
    {
        ErrorStringMsg("Failed setting indices. Topology %d is not a mesh topology.", topology);
        return;
    }
    uint32_t count = 0;
    const int32_t* first = ScriptArrayElements<int32_t>(indices, count);
    self->SetIndicesFromScript(first, count, uint32_t(subMesh), topology);
}

int ScriptMesh_GetTopology(Mesh* self, int subMesh)
{
    // The cast folds two tests into one: a negative index becomes a huge unsigned number and fails
    // the same comparison as one past the end. The 0 returned then is told apart from a real
    // topology code only by the logged error.
    if (uint32_t(subMesh) >= self->GetSubMeshCount())
    {
        ErrorString("Failed getting topology. Submesh index is out of bounds.");
        return 0;
    }
    return self->GetSubMesh(uint32_t(subMesh)).topology;
}

void ScriptMesh_SetSubMeshCount(Mesh* self, int count)
{
    // Must come before the cast below, which would turn -1 into a request for 4294967295
    // sub-meshes.
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    self->SetSubMeshCount(uint32_t(count));
}

// The mesh stores triangles, not strips, so the strip is unrolled first and set as an ordinary
// triangle list. A null or empty strip unrolls to nothing and sets an empty list.
void ScriptMesh_SetTriangleStrip(Mesh* self, ScriptingArrayPtr strip, int subMesh)
{
    uint32_t count = 0;
    const uint32_t* first = ScriptArrayElements<uint32_t>(strip, count);
    std::vector<uint32_t> triangles;
    if (first != nullptr)
        AppendStripAsTriangles(first, int(count), triangles);
    self->SetIndicesFromScript(reinterpret_cast<const int32_t*>(triangles.data()), uint32_t(triangles.size()), uint32_t(subMesh),
                               kTopologyTriangles);
}

// Strips are not kept by the mesh: one is built from the sub-mesh's triangles on each call, so it
// need not equal the strip a script set earlier.
ScriptingArrayPtr ScriptMesh_GetTriangleStrip(Mesh* self, int subMesh)
{
    MeshIndexList triangles;
    self->GetTriangles(triangles, uint32_t(subMesh));
    std::vector<uint32_t> strip;
    // Stripify may fail after writing part of its output, so the result is cleared and the script
    // receives an empty array and not a fragment.
    if (triangles.empty() || !Stripify(triangles.data(), triangles.size(), strip))
        strip.clear();
    return ScriptingArrayFromBlock(MeshArrayClass(kCommonInt32), strip.data(), int(strip.size()), sizeof(int32_t));
}

// Converts the managed records into native ones, resolving instance IDs to mesh pointers, and
// leaves the merging to CombineMeshes. Null or empty input still calls it, with no instances.
void ScriptMesh_CombineMeshes(Mesh* self, ScriptingArrayPtr combine, bool mergeSubMeshes, bool applyTransforms)
{
    uint32_t count = 0;
    const ScriptCombineInstance* elements = ScriptArrayElements<ScriptCombineInstance>(combine, count);
    CombineInstances instances(kMemTempAlloc);
    instances.resize_initialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        CombineInstance& record = instances[i];
        // ID 0 stands for no mesh and is not looked up. The record is kept with a null mesh, so
        // native record i still corresponds to script element i.
        record.mesh = elements[i].meshInstanceID != 0 ? PPtr<Mesh>(elements[i].meshInstanceID).Resolve() : nullptr;
        record.subMeshIndex = elements[i].subMeshIndex;
        record.transform = elements[i].transform;
    }
    CombineMeshes(instances, *self, mergeSubMeshes, applyTransforms);
}

// ---- Skin

ScriptingArrayPtr ScriptMesh_GetBoneWeights(Mesh* self)
{
    const dynamic_array<BoneInfluence>& skin = self->GetSkin();
    return ScriptingArrayFromBlock(BoneWeightClass(), skin.data(), int(skin.size()), sizeof(BoneInfluence));
}

void ScriptMesh_SetBoneWeights(Mesh* self, ScriptingArrayPtr weights)
{
    uint32_t count = 0;
    const BoneInfluence* first = ScriptArrayElements<BoneInfluence>(weights, count);
    self->SetBoneWeights(first, count);
}

ScriptingArrayPtr ScriptMesh_GetBindposes(Mesh* self)
{
    const dynamic_array<Matrix4x4f>& poses = self->GetBindPoses();
    return ScriptingArrayFromBlock(MeshArrayClass(kCommonMatrix4x4), poses.data(), int(poses.size()), sizeof(Matrix4x4f));
}

void ScriptMesh_SetBindposes(Mesh* self, ScriptingArrayPtr poses)
{
    uint32_t count = 0;
    const Matrix4x4f* first = ScriptArrayElements<Matrix4x4f>(poses, count);
    self->SetBindPoses(first, count);
}

void ScriptMesh_MarkDynamic(Mesh* self)
{
    // Unlike the guarded members above, a refusal here is silent: no message is logged.
    // ScriptMesh_UploadMeshData behaves the same way.
    if (self->CanAccessFromScript())
        self->MarkDynamic();
}

void ScriptMesh_UploadMeshData(Mesh* self, bool makeNoLongerReadable)
{
    if (self->CanAccessFromScript())
        self->UploadToDevice(makeNoLongerReadable);
}

// ---- Blend shapes

std::string ScriptMesh_GetBlendShapeName(Mesh* self, int index)
{
    // The range is tested here because the native lookup answers a bad index with an empty name,
    // while scripts are to see an argument exception. The empty string returned afterwards only
    // completes the native path.
    if (index < 0 || index >= self->GetBlendShapeChannelCount())
    {
        RaiseArgumentException("Blend shape data index out of range.");
        return std::string();
    }
    return self->GetBlendShapeName(index);
}

int ScriptMesh_GetBlendShapeIndex(Mesh* self, const std::string& name)
{
    return self->GetBlendShapeIndex(name.c_str());
}

// Resolves the ID held in a script's combine record; 0 gives null without a lookup, as in
// ScriptMesh_CombineMeshes.
Mesh* ScriptCombineInstance_GetMesh(int instanceID)
{
    return instanceID != 0 ? PPtr<Mesh>(instanceID).Resolve() : nullptr;
}

// ---- Mesh filter

ScriptingObjectPtr ScriptMeshFilter_GetMesh(MeshFilter* self)
{
    // Goes through GetInstantiatedMesh, whereas the shared getter below only resolves the filter's
    // reference. Keep the two apart: swapping them would change which mesh a script ends up
    // editing.
    return ObjectToScriptingObject(self->GetInstantiatedMesh());
}

void ScriptMeshFilter_SetMesh(MeshFilter* self, ScriptingObjectPtr mesh)
{
    self->SetMeshFromScript(ScriptingObjectToNative<Mesh>(mesh));
}

ScriptingObjectPtr ScriptMeshFilter_GetSharedMesh(MeshFilter* self)
{
    return ObjectToScriptingObject(self->GetSharedMesh().Resolve());
}

void ScriptMeshFilter_SetSharedMesh(MeshFilter* self, ScriptingObjectPtr mesh)
{
    // Passes a PPtr, a reference by ID, where ScriptMeshFilter_SetMesh converts the script object
    // to a direct native pointer.
    self->SetSharedMesh(ScriptingObjectToPPtr<Mesh>(mesh));
}
