#pragma once

#include "ObjectModel/NamedObject.h"
#include "Scene/IntrusiveList.h"
#include "Scene/UserList.h"
#include "VertexData/VertexData.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SkinningKernels.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <vector>

class VBO;
struct MessageIdentifier;
struct ColorRGBA32;
struct ColorRGBAf;
struct Vector2f;
struct Vector4f;

// Topologies of a sub-mesh's indices.
enum MeshTopology
{
    kTopologyTriangles = 0,
    kTopologyTriangleStrip = 1,
    kTopologyQuads = 2,
    kTopologyLines = 3,
    kTopologyLineStrip = 4,
    kTopologyPoints = 5,
    kTopologyCount = 6,
};

// A range of the mesh's index buffer drawn with one topology.
struct SubMesh
{
    uint32_t firstByte = 0;  // byte offset of the first index, always even
    uint32_t indexCount = 0;
    int32_t topology = kTopologyTriangles;
    uint32_t firstVertex = 0; // range of vertices the indices reach
    uint32_t vertexCount = 0;
    AABB localAABB = {};

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A box as its two corners; empty while min > max.
struct MinMaxAABB
{
    Vector3f m_Min;
    Vector3f m_Max;
};

struct BlendShapeVertex
{
    Vector3f vertex;  // deltas
    Vector3f normal;
    Vector3f tangent;
    uint32_t index;   // the vertex they move

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct MeshBlendShape
{
    uint32_t firstVertex; // range of BlendShapeData::vertices
    uint32_t vertexCount;
    bool hasNormals;
    bool hasTangents;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct MeshBlendShapeChannel
{
    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0; // range of BlendShapeData::shapes
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices{kMemDynamicArray};
    dynamic_array<MeshBlendShape> shapes{kMemDynamicArray};
    std::vector<MeshBlendShapeChannel, LabelledAllocator<MeshBlendShapeChannel, kMemGeometry>> channels;
    dynamic_array<float> fullWeights{kMemDynamicArray};

    void Clear();

    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Collision meshes cooked by the physics module (opaque handles). Between the loading-thread
// awake and the main-thread awake an entry may hold a cooked data stream instead.
struct CollisionMeshCache
{
    void* triangleMesh = nullptr;
    void* convexMesh = nullptr;
    void* triangleStream = nullptr;
    void* convexStream = nullptr;
    bool stale = false;

    bool HoldsAny() const { return triangleMesh || convexMesh || triangleStream || convexStream; }
};

typedef std::vector<uint8_t, LabelledAllocator<uint8_t, kMemVertexData>> MeshIndexBuffer;
typedef std::vector<SubMesh, LabelledAllocator<SubMesh, kMemGeometry>> MeshSubMeshes;
typedef std::vector<uint32_t, LabelledAllocator<uint32_t, kMemTempAlloc>> MeshIndexList;

// The engine's geometry asset: vertex channels, one 16-bit index buffer cut into sub-meshes,
// bounds, blend shapes and skin. Users (renderers, colliders) register in its user list and
// hear "OnDidModifyMesh", "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete"; the device buffer
// follows the CPU data lazily. Main thread only, but for the loading-thread awake.
class Mesh : public NamedObject
{
    ORBEL_CLASS(Mesh, NamedObject, 43)
    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    bool ReleaseRuntimeResources() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    bool HasClassTrait() const override { return true; }

    // ---- Users and change notification
    // Objects that use the mesh (their node's owner hears the messages).
    void AddObjectUser(ListNode<Object>& node) { m_ObjectUsers.push_back(node); }
    // Renderers queued for one frame.
    void AddIntermediateUser(UserListNode& node) { m_IntermediateUsers.Add(node); }
    void SendMessageToUsers(const MessageIdentifier& message);
    void SetChannelsDirty(uint32_t channels, bool indicesChanged);
    void ReleaseDeviceCache();
    // The per-mesh handle a renderer obtains from the device; the mesh hands it back.
    void SetDeviceCacheHandle(void* handle);

    // ---- Lifecycle
    void UploadToDevice(bool markNoLongerReadable);
    int GetMeshID() const { return m_MeshID; }

    // ---- Collision meshes (through the installed physics module; null without one)
    void* GetTriangleCollisionMesh();
    void* GetConvexCollisionMesh();
    const CollisionMeshCache& GetCollisionMeshCache() const { return m_CollisionMeshCache; }
    bool IsCollisionMeshStale() const { return m_CollisionMeshCache.stale; }
    void ClearCollisionMeshStale() { m_CollisionMeshCache.stale = false; }

    // ---- Vertex layout
    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelsLayout& GetChannelsLayout() const;
    // Answers the channels newly added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels);
    void InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channels);
    void UpdateVertexLayout();
    void SyncColorOrder();

    // ---- Per-channel setters and getters (the setters do nothing on a stream-compressed mesh)
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetUv(int index, const Vector2f* uvs, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    // Each writes GetVertexCount() elements (nothing for an absent channel but zeros or white,
    // as the channel's defaults).
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;
    void GetUv(int index, Vector2f* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBAf* out) const;
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    // The vertex count scripts and the static batcher read: the CPU copy's, or, once
    // UploadToDevice dropped that copy, the count of the device buffer made from it.
    uint32_t GetReportedVertexCount() const;
    bool CanAccessFromScript() const { return m_IsReadable; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    VertexData& GetVertexDataForWriting() { return m_VertexData; }

    // ---- Sub-meshes and indices
    enum SetIndicesOptions
    {
        kIndices16Bit = 1,
        kIndicesMarkCollisionStale = 4,
        kIndicesOnlyMakeRoom = 8,
        kIndicesSkipBounds = 16,
    };
    uint32_t GetSubMeshCount() const { return uint32_t(m_SubMeshes.size()); }
    void SetSubMeshCount(uint32_t count);
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    SubMesh& GetSubMeshForWriting(uint32_t index) { return m_SubMeshes[index]; }
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int topology, int options);
    bool SetIndicesFromScript(const int32_t* indices, uint32_t count, uint32_t subMesh, int topology)
    {
        return SetIndices(indices, count, subMesh, topology, kIndicesMarkCollisionStale);
    }
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    void GetIndices(MeshIndexList& out, uint32_t subMesh) const;
    // Every sub-mesh's triangles in order.
    void GetTriangles(MeshIndexList& out) const;
    void GetTriangles(MeshIndexList& out, uint32_t subMesh) const;
    bool GetTriangle(uint32_t index, uint32_t outIndices[3]) const;
    uint32_t GetPrimitiveCount() const;
    uint32_t GetTotalIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const MeshIndexBuffer& GetIndexBuffer() const { return m_IndexBuffer; }

    // ---- Whole mesh
    void Clear(bool keepVertexLayout);
    void SetBounds(const AABB& bounds);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBindPoses(const Matrix4x4f* poses, uint32_t count);
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_BindPose; }
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    // 4: the skin; 2 and 1: the two- and one-bone caches (BoneInfluence2, int32_t); else null.
    const void* GetBoneWeights(int bonesPerVertex);
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    int GetMaxBoneIndex();
    // The smallest bone index of the skin (0 without a skin); negative ones name no bone.
    int GetMinBoneIndex();
    void MarkDynamic() { m_Dynamic = true; }
    bool IsDynamic() const { return m_Dynamic; }
    // A mesh that belongs to the owner: the given one when it already does, else a copy of it
    // (or a fresh mesh when it has no vertex data).
    static Mesh* InstantiateForOwner(Mesh* mesh, Object& owner);
    int GetOwner() const { return m_Owner; }

    // ---- Blend shapes, looked up over the channels in order
    // The channel's name; "" for an index outside the channels.
    const char* GetBlendShapeName(int index) const;
    // The first channel whose name is exactly the text, or -1.
    int GetBlendShapeIndex(const char* name) const;
    // The first channel whose name hash is the hash, or -1.
    int GetBlendShapeIndexByHash(uint32_t hash) const;
    int GetBlendShapeChannelCount() const { return int(m_Shapes.channels.size()); }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }

    // ---- Stored settings
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int level) { m_MeshCompression = uint8_t(level); }
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int mode) { m_StreamCompression = uint8_t(mode); }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

    // ---- Geometry
    void RecalculateBounds();
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void UpdateSubMeshVertexRange(uint32_t subMesh);
    void RecalculateNormals();
    // One box per bind pose in bind-pose space (the mesh must have bone weights).
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // ---- Device buffers
    // The buffer to draw with for the channels a pass needs (0: position only); null for a
    // mesh without indices or without a device.
    VBO* GetSharedVBO(uint32_t channels);
    bool UploadToExternalVBO(uint32_t channels, VBO& vbo);
    void EnsureColorChannel(uint32_t channels);
    VertexBufferData GetVertexBufferData(uint32_t channels);
    void GetIndexBufferData(const uint16_t*& outIndices, uint32_t& outCount, uint32_t& outTopologyMask) const;
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    uint32_t GetVBOChannels() const { return m_VBOChannels; }
    bool AreColorsInDeviceOrder() const { return m_ColorsInDeviceOrder; }
    // For a copy of another mesh's colour bytes.
    void SetColorsInDeviceOrder(bool deviceOrder) { m_ColorsInDeviceOrder = deviceOrder; }

private:
    friend struct CompressedMesh;
    void RecalculateBoundsOnly();
    void UpdateVertexBufferObject(uint32_t channels);
    void DeleteVBO();
    void ClearSkinCaches();
    void ReleaseCollisionMeshes();
    // After a read: the mesh loads empty (with one error naming it) when its parts disagree.
    void ValidateAfterRead(const char* problem);
    void MakeEmpty();
    void AppendTriangles(MeshIndexList& out, const SubMesh& subMesh) const;
    template<class T> void SetChannel(int channel, const T* values, uint32_t count, const char* name, bool channelsDirty);

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint32_t m_DeviceOnlyVertexCount = 0; // the vertices the device holds after the CPU copy went
    int32_t m_MeshID = 0;
    int32_t m_MeshUsageFlags = 0;
    MeshIndexBuffer m_IndexBuffer;
    MeshSubMeshes m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    dynamic_array<MinMaxAABB> m_CachedBonesAABB;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedSkin2;
    dynamic_array<int32_t> m_CachedSkin1;
    int32_t m_MaxBoneIndex = -1;
    int32_t m_MinBoneIndex = 0;
    AABB m_LocalAABB = {};
    CollisionMeshCache m_CollisionMeshCache;
    List<Object> m_ObjectUsers;
    UserList m_IntermediateUsers;
    void* m_MeshCacheHandle = nullptr;
    bool m_HasMeshCacheHandle = false;
    int32_t m_Owner = 0;
    VBO* m_VBO = nullptr;
    uint32_t m_VBOChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_Dynamic = false;
    bool m_ColorsInDeviceOrder = false;
};

ORBEL_DECLARE_CLASS_ENTRY(Mesh);
