#pragma once

#include "Renderers/Renderer.h"
#include "Renderers/SkinnedMeshInterfaces.h"

#include "Foundation/Memory/StlAllocator.h"

#include <vector>

class Mesh;
class VBO;
class GPUSkinningInfo;
struct SkinMeshInfo;

// Draws a mesh deformed by bones (transforms, or the animator's skeleton) and blend shapes:
// each frame the visible renderers are deformed on the CPU by the device's skinning jobs, or on
// the GPU where the device can, into a vertex buffer of their own that the draws use. Bounds
// are kept in the root bone's space and can follow the bones every frame. Main thread only.
class SkinnedMeshRenderer : public Renderer
{
    ORBEL_CLASS(SkinnedMeshRenderer, Renderer, 137)
    typedef std::vector<PPtr<Transform>, LabelledAllocator<PPtr<Transform>, kMemRenderer>> BoneArray;
    typedef std::vector<float, LabelledAllocator<float, kMemRenderer>> WeightArray;

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    void Reset() override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    void UpdateSceneRegistration() override;

    // ---- Mesh, bones, quality
    Mesh* GetMesh();
    // The resolved mesh (resolved again when it was not loaded yet at the last refresh).
    Mesh* GetCachedMesh();
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh);
    void RefreshMesh();
    const BoneArray& GetBones() const { return m_Bones; }
    void SetBones(const BoneArray& bones);
    // The root bone, or the effective transform when it does not resolve.
    Transform* GetRootBone();
    PPtr<Transform> GetRootBoneReference() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    // Bones per vertex: the quality, or the current quality level's blend weights for 0.
    int GetBonesPerVertex() const;
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);

    // ---- Bounds
    AABB GetLocalBounds();
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetStoredBounds() const { return m_AABB; }
    bool IsBoundsDirty() const { return m_DirtyAABB; }

    // ---- Blend shapes
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const WeightArray& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    int GetBlendShapeCount() const { return m_BlendShapeCount; }
    // Weights up to and including the last one above 1e-4 among those the mesh has channels for.
    int GetActiveBlendShapeCount() const;

    // ---- Baking and skinning
    // The deformed mesh of this frame written into target, in the renderer's own space.
    void BakeMesh(Mesh& target);
    enum SkinFlags
    {
        kSkinBake = 1,
        kSkinToCPUBuffer = 2,
        kSkinWorldOrientation = 4,
        kSkinAllowGPU = 8,
    };
    // Pass 1: the player loop's, every visible renderer without cloth. Pass 0: the cloth
    // system's, the renderers with cloth into their CPU buffers, handed to their cloth. The
    // renderers prepared are added to outList when given.
    static void UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* outList);
    static void UploadClothResults(const std::vector<SkinnedMeshRenderer*>& renderers);
    // Fills a cleared record; false (nothing to skin) leaves the renderer as it was drawn last.
    bool PrepareSkinRecord(uint32_t channelMask, int flags, SkinMeshInfo& record, SkinnedMeshAnimatorInterface::SkinMatrixJob* job = nullptr);

    // ---- Cloth (set and cleared by the cloth component)
    void SetCloth(void* cloth) { m_Cloth = cloth; }
    void* GetCloth() const { return m_Cloth; }
    const std::vector<uint8_t, LabelledAllocator<uint8_t, kMemRenderer>>& GetCPUSkinBuffer() const { return m_CPUSkinBuffer; }

    VBO* GetSkinVBO() const { return m_SkinVBO; }
    GPUSkinningInfo* GetGPUSkin() const { return m_GPUSkin; }
    bool IsInSkinList() const { return m_SkinNode.IsInList(); }
    bool GetSkinBeforeDrawing() const { return m_SkinBeforeDrawing; }

    // Message handlers.
    void OnBecameVisibleMessage();
    void OnBecameInvisibleMessage();
    void OnDidModifyMeshDelete();
    void OnDidModifyMesh() { m_MeshChanged = true; }

    static void InitializeClass();
    static void CleanupClass();

private:
    bool ComputeBoneWorldMatrices(Matrix4x4f* out, int count);
    bool ComputeSkinMatrices(Matrix4x4f* out, int count, bool worldOrientation);
    bool ComputeBoneBounds(const Matrix4x4f& base, bool useBase, AABB& out);
    void BindAnimator();
    void ClearAnimatorBinding();
    static void OnAnimatorEvent(void* userData, Object* object, int eventType);
    bool PrepareSkinBuffer(bool bones, bool shapes, bool gpu, bool baking);
    void PrepareGPUSkin(SkinMeshInfo& record);
    void UpdateSkinListMembership();
    bool SkinNow(uint32_t channelMask);

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    BoneArray m_Bones;
    PPtr<Transform> m_RootBone;
    std::vector<int32_t, LabelledAllocator<int32_t, kMemRenderer>> m_SkeletonIndices;
    Component* m_Animator = nullptr;
    int m_BlendShapeCount = 0;
    WeightArray m_BlendShapeWeights;
    AABB m_AABB = {};
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    VBO* m_SkinVBO = nullptr;
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemRenderer>> m_CPUSkinBuffer;
    uint32_t m_SkinnedChannels = 0;
    bool m_MeshChanged = false;
    bool m_SkinBeforeDrawing = false;
    void* m_Cloth = nullptr;
    GPUSkinningInfo* m_GPUSkin = nullptr;
    // The skin vertex buffer got the mesh's data again: the GPU skin object needs the source too.
    bool m_GPUSourceStale = true;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinNode;
};

ORBEL_DECLARE_CLASS_ENTRY(SkinnedMeshRenderer);
