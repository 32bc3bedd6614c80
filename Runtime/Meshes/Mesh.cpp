/*
 * Carries a mesh through its life: reading and writing its stored form, checking what was read,
 * uploading it to the device, telling its users about changes and giving back what it holds.
 * Transfer ends a read in ValidateAfterRead; OnLoadedOnLoadingThread can then cook collision
 * streams, which OnLoadedOrCreated turns into collision meshes before it uploads the buffers and
 * takes a mesh ID. An upload may drop the CPU arrays, so the vertex count is kept aside for later
 * queries. SetChannelsDirty records a later edit and messages the users. The ID pool is shared by
 * the meshes and lives between the class start-up and clean-up callbacks.
 */
#include "Meshes/Mesh.h"

#include "Meshes/CompressedMesh.h"
#include "Meshes/MeshIndexRead.h"
#include "Meshes/Skinning.h"

#include "GfxDevice/DeviceBatching.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/VBO.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Transfer/TransferFlags.h"
#include "Scene/MessageHandler.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/IDPool.h"
#include "Foundation/Utilities/LabelledString.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/GameManager.h"
#include "Serialization/Copy/CopySerializedState.h"

#include <cstring>
#include <new>

namespace
{
// Null before class start-up and again after clean-up, so its users test it first. A mesh ID of 0
// means that the mesh holds none.
IDPool* gMeshIDPool = nullptr;

// Class start-up: the mesh IDs, and the device's CPU skinning through the mesh's deformation.
void InitializeMeshIDPool()
{
    if (!gMeshIDPool)
        gMeshIDPool = new (ORBEL_MALLOC(kMemGeometry, sizeof(IDPool))) IDPool();
    InstallSkinningRoutines();
}

void CleanupMeshIDPool()
{
    // The device is detached from the mesh's skinning whether or not a pool was ever made.
    SetSkinningRoutines(nullptr);
    if (!gMeshIDPool)
        return;
    // The pool was built with placement new in memory from ORBEL_MALLOC, so its destructor is
    // called by hand and the memory goes back under the same label; a plain delete would not
    // match.
    gMeshIDPool->~IDPool();
    ORBEL_FREE(kMemGeometry, gMeshIDPool);
    gMeshIDPool = nullptr;
}

// A dynamic_array as the transfer kinds see a container.
template<class T>
struct DynamicArrayTransfer
{
    // Holds a reference, not a copy: what a read puts through the adapter lands directly in the
    // mesh's own array, which must outlive the adapter.
    typedef T value_type;
    dynamic_array<T>& array;

    void clear() { array.clear(); }
    void resize(size_t count) { array.resize_initialized(uint32_t(count)); }
    uint32_t size() const { return array.size(); }
    T* data() { return array.data(); }
    T* begin() { return array.begin(); }
    T* end() { return array.end(); }
};

template<class TransferFunction, class T>
void TransferDynamicArray(TransferFunction& transfer, dynamic_array<T>& array, const char* name)
{
    DynamicArrayTransfer<T> adapter{array};
    transfer.Transfer(adapter, name);
}

// Collision kinds of the physics module.
enum { kCollisionTriangles = 0, kCollisionConvex = 1 };

// Shared collision meshes are cooked without any scale.
Matrix4x4f UnscaledCollisionMatrix()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}
} // namespace

// The adapter reports itself as "vector" and transfers as an STL-style array, so a dynamic_array
// has the type name of an ordinary vector in the stored form.
template<class T>
struct SerializeTraits<DynamicArrayTransfer<T>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "vector"; }
    template<class TransferFunction> static void Transfer(DynamicArrayTransfer<T>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Mesh, &InitializeMeshIDPool, nullptr, &CleanupMeshIDPool)

// ---- Stored records

template<class TransferFunction> void SubMesh::Transfer(TransferFunction& transfer)
{
    // The order and names of the fields are the stored layout. Reading and writing run this same
    // function, so a field moved here moves in both.
    TRANSFER(firstByte);
    TRANSFER(indexCount);
    TRANSFER(topology);
    TRANSFER(firstVertex);
    TRANSFER(vertexCount);
    TRANSFER(localAABB);
}

// The elements are stored as eight separately named fields, the four weights before the four bone
// indices, not as two arrays. The bracketed names are part of the stored form.
template<class TransferFunction> void BoneInfluence::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(weight[0], "weight[0]");
    transfer.Transfer(weight[1], "weight[1]");
    transfer.Transfer(weight[2], "weight[2]");
    transfer.Transfer(weight[3], "weight[3]");
    transfer.Transfer(boneIndex[0], "boneIndex[0]");
    transfer.Transfer(boneIndex[1], "boneIndex[1]");
    transfer.Transfer(boneIndex[2], "boneIndex[2]");
    transfer.Transfer(boneIndex[3], "boneIndex[3]");
}

template<class TransferFunction> void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    TRANSFER(vertex);
    TRANSFER(normal);
    TRANSFER(tangent);
    TRANSFER(index);
}

template<class TransferFunction> void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    TRANSFER(firstVertex);
    TRANSFER(vertexCount);
    TRANSFER(hasNormals);
    TRANSFER(hasTangents);
    // Pads after the two flags so that whatever follows the record starts aligned.
    transfer.Align();
}

template<class TransferFunction> void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    // The name is stored as a string and kept as a shared name.
    EngineString text(name.c_str());
    transfer.Transfer(text, "name");
    // Only a read assigns the name; a write leaves the shared name untouched and uses the string
    // as a temporary.
    if constexpr (TransferFunction::IsReading())
        name.Assign(text.c_str(), kMemGeometry);
    TRANSFER(nameHash);
    TRANSFER(frameIndex);
    TRANSFER(frameCount);
}

void BlendShapeData::Clear()
{
    // Storage the arrays only borrow is let go, not freed.
    vertices.ClearAndFreeStorage();
    shapes.ClearAndFreeStorage();
    decltype(channels)().swap(channels);   // releases every name and the list's storage
    fullWeights.ClearAndFreeStorage();
}

template<class TransferFunction> void BlendShapeData::Transfer(TransferFunction& transfer)
{
    TransferDynamicArray(transfer, vertices, "vertices");
    TransferDynamicArray(transfer, shapes, "shapes");
    transfer.Transfer(channels, "channels");
    TransferDynamicArray(transfer, fullWeights, "fullWeights");
}

// ---- Construction and destruction

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SubMeshes(1), m_BindPose(label), m_BoneNameHashes(label), m_CachedBonesAABB(label),
      m_Skin(label), m_CachedSkin2(label), m_CachedSkin1(label)
{
}

// The users are cleared last because ReleaseRuntimeResources puts each object user back in
// m_ObjectUsers after taking it out to be notified.
Mesh::~Mesh()
{
    ReleaseRuntimeResources();
    m_ObjectUsers.Clear();
    m_IntermediateUsers.Clear();
}

// Users hear of the deletion first, while the collision meshes, the vertex buffer and the mesh ID
// still exist, and only then are these released. The device cache handle goes before that. The
// handle flag and the ID are reset, so a second call does not release either of them twice.
bool Mesh::ReleaseRuntimeResources()
{
    ReleaseDeviceCache();
    MessageData data = MessageData::ObjectValue(kClassID, this);
    List<Object> pending;
    pending.splice_back(m_ObjectUsers);
    while (!pending.empty())
    {
        Object* user = pending.MoveFrontToBackOf(m_ObjectUsers)->GetOwner();
        SendMessageToObject(*user, kOnDidModifyMeshDelete, data);
    }
    m_IntermediateUsers.NotifyAll(*this, UserList::kNotifyDestroyed);
    ReleaseCollisionMeshes();
    DeleteVBO();
    // The pool can already be gone when a mesh outlives class clean-up; the ID is then just
    // forgotten.
    if (m_MeshID != 0 && gMeshIDPool)
        gMeshIDPool->Free(m_MeshID);
    m_MeshID = 0;
    return true;
}

// ---- Change notification

void Mesh::SendMessageToUsers(const MessageIdentifier& message)
{
    MessageData data = MessageData::ObjectValue(kClassID, this);
    // Users may leave the list (or join it) while they handle the message.
    List<Object> pending;
    // Every user moves to the local list and is put back in m_ObjectUsers just before its message
    // is sent. The loop therefore ends even if handlers add users: with A and B waiting, a user C
    // that A adds to m_ObjectUsers is not visited in this pass, and B still is.
    pending.splice_back(m_ObjectUsers);
    while (!pending.empty())
    {
        Object* user = pending.MoveFrontToBackOf(m_ObjectUsers)->GetOwner();
        SendMessageToObject(*user, message, data);
    }
}

// Records an edit and tells the users, even when no channel and no index changed. A colour-only
// edit marks just the vertices dirty; a position or index edit also makes held collision meshes
// stale and drops the cached bone bounds, since both derive from the geometry.
void Mesh::SetChannelsDirty(uint32_t channels, bool indicesChanged)
{
    if (channels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    if ((channels & kVertexChannelMaskPosition) || indicesChanged)
    {
        if (m_CollisionMeshCache.HoldsAny())
            m_CollisionMeshCache.stale = true;
        m_CachedBonesAABB.clear();
    }
    SendMessageToUsers(kOnDidModifyMesh);
}

void Mesh::ReleaseDeviceCache()
{
    // The flag, not the pointer, says whether a handle is held, so a null handle set by
    // SetDeviceCacheHandle is still passed to the device for release.
    if (!m_HasMeshCacheHandle)
        return;
    // Without a device there is nobody to give the handle back to, and the mesh only forgets it.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->ReleaseGeometryCacheHandle(m_MeshCacheHandle);
    m_MeshCacheHandle = nullptr;
    m_HasMeshCacheHandle = false;
}

void Mesh::SetDeviceCacheHandle(void* handle)
{
    // The old handle has to go first: once m_MeshCacheHandle is overwritten, nothing here could
    // release it.
    ReleaseDeviceCache();
    m_MeshCacheHandle = handle;
    m_HasMeshCacheHandle = true;
}

// ---- Collision meshes

void* Mesh::GetTriangleCollisionMesh()
{
    // Made on first request and kept in the cache, which owns it until ReleaseCollisionMeshes.
    // Without a physics module the result is null and nothing is recorded, so a later call tries
    // again.
    if (!m_CollisionMeshCache.triangleMesh)
        if (IPhysics* physics = GetPhysicsInterface())
            m_CollisionMeshCache.triangleMesh = physics->CreateCollisionMesh(*this, false, UnscaledCollisionMatrix(), 0);
    return m_CollisionMeshCache.triangleMesh;
}

void* Mesh::GetConvexCollisionMesh()
{
    if (!m_CollisionMeshCache.convexMesh)
        if (IPhysics* physics = GetPhysicsInterface())
            m_CollisionMeshCache.convexMesh = physics->CreateCollisionMesh(*this, true, UnscaledCollisionMatrix(), 0);
    return m_CollisionMeshCache.convexMesh;
}

void Mesh::ReleaseCollisionMeshes()
{
    CollisionMeshCache& cache = m_CollisionMeshCache;
    IPhysics* physics = GetPhysicsInterface();
    // Meshes and cooked streams each have their own release call. Without a physics module none
    // can be made, and the cache is only reset.
    if (physics)
    {
        if (cache.triangleMesh)
            physics->ReleaseTriangleMesh(cache.triangleMesh);
        if (cache.convexMesh)
            physics->ReleaseConvexMesh(cache.convexMesh);
        if (cache.triangleStream)
            physics->ReleaseCookedStream(cache.triangleStream);
        if (cache.convexStream)
            physics->ReleaseCookedStream(cache.convexStream);
    }
    // Resetting the whole cache also clears the stale flag and the pointers just released, so a
    // later request builds new collision meshes.
    cache = CollisionMeshCache();
}

// Cooks ahead of time the collision shapes that the usage flags ask for: bit 4 the triangle
// stream, bit 2 the convex one. With flags 6 both tests pass and both are cooked; with 2 only the
// convex stream is. A stream already held is kept.
void Mesh::OnLoadedOnLoadingThread()
{
    IPhysics* physics = GetPhysicsInterface();
    if (!physics)
        return;
    // Only the two cache entries are written here; the main thread has not seen the mesh yet.
    if ((m_MeshUsageFlags & 4) && !m_CollisionMeshCache.triangleStream)
        m_CollisionMeshCache.triangleStream = physics->CookCollisionMeshToStream(*this, false);
    if ((m_MeshUsageFlags & 2) && !m_CollisionMeshCache.convexStream)
        m_CollisionMeshCache.convexStream = physics->CookCollisionMeshToStream(*this, true);
}

// ---- Lifecycle

void Mesh::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    CollisionMeshCache& cache = m_CollisionMeshCache;
    // What is already cached was built from earlier data, so it becomes stale unless bit 1 of the
    // mode is set.
    if (cache.HoldsAny() && !(awakeMode & 1))
        cache.stale = true;
    // Turns the streams from OnLoadedOnLoadingThread into collision meshes. A mesh already in the
    // cache is kept, but the stream is released either way, because it is not needed again.
    if (awakeMode & 2)
        if (IPhysics* physics = GetPhysicsInterface())
        {
            if (cache.triangleStream)
            {
                if (!cache.triangleMesh)
                    cache.triangleMesh = physics->CreateCollisionMeshFromStream(kCollisionTriangles, cache.triangleStream);
                physics->ReleaseCookedStream(cache.triangleStream);
                cache.triangleStream = nullptr;
            }
            if (cache.convexStream)
            {
                if (!cache.convexMesh)
                    cache.convexMesh = physics->CreateCollisionMeshFromStream(kCollisionConvex, cache.convexStream);
                physics->ReleaseCookedStream(cache.convexStream);
                cache.convexStream = nullptr;
            }
        }
    UploadToDevice(!m_IsReadable);
    // An ID is taken once; loading the same mesh again keeps the one it has.
    if (m_MeshID == 0 && gMeshIDPool)
        m_MeshID = gMeshIDPool->Allocate();
}

void Mesh::ClearSkinCaches()
{
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    // -1 stands for no known largest bone index, as 0 is a valid bone.
    m_MaxBoneIndex = -1;
}

// Brings the CPU data up to date, builds the vertex buffer and, for a mesh that is not readable,
// drops the CPU arrays that the buffer can do without. The argument can only take readability
// away; passing false does not restore it.
void Mesh::UploadToDevice(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    ResizeVertices(GetVertexCount(), GetAvailableChannels());
    SyncColorOrder();

    // The CPU side is prepared even without a device; no buffer is built then and no data is
    // dropped.
    if (!GetGfxDeviceUnchecked())
        return;
    const uint32_t channels = GetAvailableChannels();
    if (m_IsReadable)
    {
        if (m_Skin.empty())
            UpdateVertexBufferObject(channels);
        return;
    }
    // A skinned mesh gets no vertex buffer here and keeps its CPU arrays, even when it is not
    // readable.
    if (!m_Skin.empty())
        return;
    // The colour channel cannot be made once the CPU data is gone.
    UpdateVertexBufferObject(m_KeepVertices ? channels : channels | kVertexChannelMaskColor);
    // If no buffer came about, the CPU arrays are the only copy and have to stay.
    if (!m_VBO)
        return;
    // Vertices and indices are dropped independently, each only if its keep flag is off and the
    // buffer does not draw from the CPU copy.
    if (!m_KeepVertices && !m_VBO->DrawsFromCpuVertices())
    {
        // The count has to be noted before the swap, which leaves m_VertexData empty;
        // GetReportedVertexCount needs it afterwards.
        m_DeviceOnlyVertexCount = m_VertexData.GetVertexCount();
        VertexData empty;
        m_VertexData.Swap(empty);
        // The old arrays now sit in the local and are freed at the end of this block, so they
        // still exist while the buffer lets go of them.
        m_VBO->DropCpuVertices();
    }
    if (!m_KeepIndices && !m_VBO->DrawsFromCallerIndices())
        MeshIndexBuffer().swap(m_IndexBuffer);
}

// The CPU count wins when it is not zero. After an upload that dropped 1200 vertices, the CPU
// count is 0 and a buffer exists, so the result is 1200; with no buffer it is 0.
uint32_t Mesh::GetReportedVertexCount() const
{
    const uint32_t cpuCount = m_VertexData.GetVertexCount();
    return cpuCount != 0 || !m_VBO ? cpuCount : m_DeviceOnlyVertexCount;
}

// ---- Colour order

void Mesh::SyncColorOrder()
{
    const bool deviceOrder = gGraphicsCaps.needsToSwizzleVertexColors;
    if (m_ColorsInDeviceOrder == deviceOrder)
        return;
    // Both orders keep the bytes R, G, B, A on every device of this engine: the flag changes,
    // the bytes stay.
    m_ColorsInDeviceOrder = deviceOrder;
}

// ---- Stored form

template<class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(8);
    // Decided at compile time, so the code for the data fields is not even instantiated for a
    // remapping transfer.
    if constexpr (TransferFunction::IsRemapping())
        return; // no object references of its own
    else
    {
        // Colours are stored in standard order; the device order of this engine is the same.
        transfer.Transfer(m_SubMeshes, "m_SubMeshes");
        transfer.Transfer(m_Shapes, "m_Shapes");
        TransferDynamicArray(transfer, m_BindPose, "m_BindPose");
        TransferDynamicArray(transfer, m_BoneNameHashes, "m_BoneNameHashes");
        TRANSFER(m_RootBoneNameHash);
        TRANSFER(m_MeshCompression);
        TRANSFER(m_StreamCompression);
        TRANSFER(m_IsReadable);
        TRANSFER(m_KeepVertices);
        TRANSFER(m_KeepIndices);
        // The three flags before this can leave the stream unaligned.
        transfer.Align();

        // A compressed mesh stores its data in m_CompressedMesh and the three fields empty; the
        // object copy always carries the data as it is.
        const bool carriesData = m_MeshCompression == 0 || (transfer.GetOptions() & kTransferStateCopy);
        // On a read this relies on m_MeshCompression having been transferred just above, so that
        // field must stay ahead of this test.
        if (carriesData)
        {
            TRANSFER(m_IndexBuffer);
            transfer.Align();
            TransferDynamicArray(transfer, m_Skin, "m_Skin");
            TRANSFER(m_VertexData);
        }
        else
        {
            MeshIndexBuffer indexBuffer;
            dynamic_array<BoneInfluence> skin(kMemTempAlloc);
            VertexData vertexData;
            transfer.Transfer(indexBuffer, "m_IndexBuffer");
            transfer.Align();
            TransferDynamicArray(transfer, skin, "m_Skin");
            transfer.Transfer(vertexData, "m_VertexData");
        }
        transfer.Align();
        // Transferred in both cases, so the field is always present; it is filled only when a
        // compressed mesh is written.
        CompressedMesh compressed;
        if constexpr (TransferFunction::IsWriting())
            if (!carriesData)
                compressed.FromMesh(*this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh");
        const char* problem = nullptr;
        // ToMesh leaves the mesh as it was on failure, so the reason is carried to
        // ValidateAfterRead, which empties the mesh.
        if constexpr (TransferFunction::IsReading())
            if (!carriesData)
                problem = compressed.ToMesh(*this);
        TRANSFER(m_LocalAABB);
        TRANSFER(m_MeshUsageFlags);

        // Has to come last: it checks fields against each other, and MakeEmpty resets m_LocalAABB,
        // which a later read would fill again.
        if constexpr (TransferFunction::IsReading())
            ValidateAfterRead(problem);
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Mesh)

void Mesh::MakeEmpty()
{
    // Otherwise GetReportedVertexCount could still give the count of the dropped vertices while a
    // buffer exists.
    m_DeviceOnlyVertexCount = 0;
    VertexData empty;
    m_VertexData.Swap(empty);
    MeshIndexBuffer().swap(m_IndexBuffer);
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_BindPose.clear();
    m_BoneNameHashes.clear();
    m_Skin.clear();
    ClearSkinCaches();
    m_LocalAABB = AABB();
    m_VerticesDirty = m_IndicesDirty = true;
}

// Checks that the arrays fit together before anything uses them as indices or ranges. A problem
// passed in skips the checks, and any problem ends in one logged error and an empty mesh, so a
// partly valid mesh is never kept.
void Mesh::ValidateAfterRead(const char* problem)
{
    ClearSkinCaches();
    m_VerticesDirty = m_IndicesDirty = true;
    const uint32_t vertexCount = GetVertexCount();
    if (!problem && m_VertexData.GetReadError()[0])
        problem = m_VertexData.GetReadError();
    // Meshes are indexed with 16 bits; the setters refuse more vertices than that addresses.
    if (!problem && vertexCount > 65535u)
        problem = "more vertices than 16-bit indices address";
    // Each index takes two bytes, so an odd size would leave half an index at the end.
    if (!problem && (m_IndexBuffer.size() & 1))
        problem = "the index buffer has an odd byte size";
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        if (problem)
            break;
        // The sum is made in 64 bits so that large stored values cannot wrap. A sub-mesh at byte
        // 12 with 6 indices ends at 12 + 6 * 2 = 24: a 24-byte buffer passes, a 22-byte one fails.
        // In 32 bits an indexCount of 0x80000000 would double to 0 and pass.
        if (subMesh.firstByte & 1)
            problem = "a sub-mesh starts at an odd byte";
        else if (uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > m_IndexBuffer.size())
            problem = "a sub-mesh reaches past the index buffer";
        else if (subMesh.topology < 0 || subMesh.topology >= kTopologyCount)
            problem = "a sub-mesh has an unknown topology";
        // The vertex range goes to the device and the draw statistics as it is stored.
        else if (uint64_t(subMesh.firstVertex) + subMesh.vertexCount > vertexCount)
            problem = "a sub-mesh's vertex range reaches past the vertex count";
    }
    if (!problem)
    {
        // Covers the whole buffer, including indices that no sub-mesh uses. With no vertices any
        // index fails, while an empty buffer passes.
        for (size_t i = 0, n = m_IndexBuffer.size() / 2; i < n; ++i)
        {
            if (ReadMeshIndex(m_IndexBuffer.data(), i) >= vertexCount)
            {
                problem = "an index is past the vertex count";
                break;
            }
        }
    }
    // An empty skin is valid and means the mesh is not skinned.
    if (!problem && !m_Skin.empty() && m_Skin.size() != vertexCount)
        problem = "the skin does not hold one entry per vertex";
    if (!problem)
    {
        // The ranges are checked along the chain: channels point into shapes, shapes into the
        // blend-shape vertices, and these into the mesh's vertices. If several checks fail, the
        // last one found is reported.
        const BlendShapeData& shapes = m_Shapes;
        for (const BlendShapeVertex& vertex : shapes.vertices)
            if (vertex.index >= vertexCount)
                problem = "a blend-shape vertex is past the vertex count";
        for (const MeshBlendShape& shape : shapes.shapes)
            if (uint64_t(shape.firstVertex) + shape.vertexCount > shapes.vertices.size())
                problem = "a blend shape reaches past the blend-shape vertices";
        // The signs are tested before the casts, since a negative value cast to 64 bits unsigned
        // would become huge and could wrap in the sum. With 5 shapes, frameIndex 3 and frameCount
        // 2 just fit.
        for (const MeshBlendShapeChannel& channel : shapes.channels)
            if (channel.frameIndex < 0 || channel.frameCount < 0 ||
                uint64_t(channel.frameIndex) + uint64_t(channel.frameCount) > shapes.shapes.size())
                problem = "a blend-shape channel reaches past the blend shapes";
        // Weights may be missing altogether; otherwise there is one for each blend shape.
        if (!problem && !shapes.fullWeights.empty() && shapes.fullWeights.size() != shapes.shapes.size())
            problem = "the blend-shape weights do not match the blend shapes";
    }
    if (!problem)
        return;
    ErrorStringObject(FormatString("The mesh '%s' cannot be loaded (%s); it is left empty.", GetName(), problem).c_str(), GetInstanceID());
    MakeEmpty();
}

// ---- Script access copies

Mesh* Mesh::InstantiateForOwner(Mesh* mesh, Object& owner)
{
    // A mesh that already belongs to this owner comes back unchanged, so repeated calls do not
    // pile up copies.
    if (mesh && mesh->m_Owner == owner.GetInstanceID())
        return mesh;
    // Only reports; the mesh is still instantiated.
    if (!IsPlayModeActive())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please use MeshFilter.sharedMesh instead.",
                          owner.GetInstanceID());
    if (mesh && mesh->GetVertexCount() != 0)
    {
        Mesh* copy = static_cast<Mesh*>(ProduceObjectOfClass<Mesh>(kMemBaseObject, kCreateObjectDefault));
        copy->AssignNewInstanceID();
        CopySerializedState(*mesh, *copy);
        copy->SetName(FormatString("%s Instance", mesh->GetName()).c_str());
        // The mark that lets the next call with this copy and the same owner return early.
        copy->m_Owner = owner.GetInstanceID();
        return copy;
    }
    Mesh* target = mesh;
    if (!target)
    {
        target = static_cast<Mesh*>(ProduceObjectOfClass<Mesh>(kMemBaseObject, kCreateObjectDefault));
        target->AssignNewInstanceID();
    }
    target->Reset();
    target->SetName(owner.GetName());
    target->m_Owner = owner.GetInstanceID();
    target->OnLoadedOrCreated(kDidCopyOrCreate);
    return target;
}
