#pragma once

#include "Physics/Collider.h"
#include "Terrain/TerrainData.h"

#include <vector>

class Heightmap;
class KitShape;

// Makes a terrain solid: the heightmap's kit height field as a shape at the game object's
// position (the Transform's rotation and scale left out) and, when asked, an upright static
// capsule for every tree whose prefab carries a capsule collider. While it has a shape it is in
// its heightmap's collider list, which makes it again after every change of the field.
class TerrainCollider : public Collider
{
    ORBEL_CLASS(TerrainCollider, Collider, 154)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainCollider() override;
    static void InitializeClass();

    bool SupportsMaterial() const override { return false; }
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override {}
    void ReleaseShape() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose) override;
    void TransformChanged(int mask) override;
    void SyncShapePose() override;
    // ((hit.x - position.x) / size.x, (hit.z - position.z) / size.z) of the terrain.
    Vector2f GetRaycastTextureCoord(const Vector2f& uv, const Vector3f& point, uint32_t face, int channel) const override;

    void OnTerrainChanged(int flags);
    TerrainData* GetTerrainData() const { return m_TerrainData.Resolve(); }
    void SetTerrainData(PPtr<TerrainData> data);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }

    const std::vector<KitShape*>& GetTreeShapes() const { return m_TreeShapes; }
    Vector3f GetInverseSize() const { return m_InverseSize; }

    // The kit capsule of a tree: radius and the cylinder between the caps, from the prefab
    // capsule's radius and total height and the tree's width and height scales.
    static void TreeCapsuleSize(float radius, float height, float widthScale, float heightScale, float& kitRadius, float& kitHeight);

private:
    void CreateTreeColliders();
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    Heightmap* m_LinkedHeightmap = nullptr;
    std::vector<KitShape*> m_TreeShapes;
    Vector3f m_InverseSize{1.0f, 1.0f, 1.0f};
};

ORBEL_DECLARE_CLASS_ENTRY(TerrainCollider);
