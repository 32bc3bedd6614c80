#pragma once

#include "ObjectModel/MaterialReference.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"

#include <cstdint>

class MaterialPropertyBlock;
class Material;
class Shader;
class VertexChannelBinding;

// What every drawable is to culling and the render loops: renderer components and the
// renderers queued for one frame alike. The concrete class fixes its type at construction.
enum RendererType
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

enum { kNoLightmapIndex = 255 };

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one material slot's sub-mesh with the material pass already applied.
    virtual void Render(int subsetIndex, const VertexChannelBinding& channels) = 0;
    // Recomputes the world matrix, transform type, inverse scale and bounds.
    virtual void UpdateMatrixAndBounds() = 0;
    virtual void NotifyBecameVisible() = 0;
    virtual void NotifyBecameInvisible() = 0;
    virtual int GetLayer() const = 0;
    // Subtracted from the sort distance by the render queue.
    virtual float GetSortDistanceBias() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const = 0;
    // Non-zero when the renderer draws part of a static batch.
    virtual int GetStaticBatchIndex() const { return 0; }
    // Renderers with equal non-zero keys draw the same geometry.
    virtual int GetMeshBatchKey() const { return 0; }

    // The world bounds, brought up to date first when the transform or bounds changed.
    const AABB& GetWorldAABB();
    const AABB& GetLocalAABB() const { return m_TransformInfo.localAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_TransformInfo.worldMatrix; }
    int GetTransformType() const { return m_TransformInfo.transformType; }
    // The world matrix the renderer had when the previous frame was drawn, for the velocities
    // of its own motion. Until a frame has been drawn with it in the renderer scene (its first
    // frame, or the first after it was enabled again) it is the current matrix: no false motion.
    const Matrix4x4f& GetPreviousWorldMatrix() const { return m_HasPreviousWorldMatrix ? m_PreviousWorldMatrix : m_TransformInfo.worldMatrix; }
    // After a frame is drawn: the matrix it was drawn with (brought up to date first, in case it
    // moved since) becomes the previous one.
    void StorePreviousWorldMatrix();
    void ForgetPreviousWorldMatrix() { m_HasPreviousWorldMatrix = false; }
    float GetInverseScale() const { return m_TransformInfo.invScale; }

    RendererType GetRendererType() const { return RendererType(m_RendererType); }
    // -1 for none (the stored 255).
    int GetLightmapIndex() const { return m_LightmapIndex == kNoLightmapIndex ? -1 : int(m_LightmapIndex); }
    int GetLightmapIndexInt() const { return m_LightmapIndex; }
    // -1 stores none; values above 255 store none with an error.
    void SetLightmapIndex(int index);
    // Indices 0 to 253 select a lightmap.
    bool IsLightmapped() const { return m_LightmapIndex < 254; }
    // 254 (not lightmapped) still counts as an index; 255 is none.
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool value) { m_ReceiveShadows = value; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    // Hashes the property block's values (0 without a block).
    void UpdatePropertyBlockHash();
    // The block's floats, vectors (as colours) and matrices that the shader's pass uses go into
    // the material before the pass is set up, its textures to the device as the next draw's
    // (the material keeps its own); other shapes are left alone.
    void ApplyCustomProperties(Material& material, const Shader* shader, int passIndex) const;

    int32_t GetSortingKey() const { return m_SortingKey; }
    // Sorting order in the high half, sorting layer value in the low half.
    void SetSortingKey(int32_t key) { m_SortingKey = key; }

    // The transform state the render loop reads.
    struct TransformInfo
    {
        Matrix4x4f worldMatrix;
        AABB worldAABB;
        AABB localAABB;
        float invScale;
        int transformType;
    };
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }

protected:
    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    bool m_HasPreviousWorldMatrix;
    TransformInfo m_TransformInfo;
    Matrix4x4f m_PreviousWorldMatrix;
    MaterialPropertyBlock* m_CustomProperties;
    uint32_t m_CustomPropertiesHash;
    int32_t m_SortingKey;
};
