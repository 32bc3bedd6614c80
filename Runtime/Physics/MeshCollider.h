#pragma once

#include "Physics/Collider.h"
#include "Scene/IntrusiveList.h"

class Mesh;

// A collider made from a Mesh: a triangle mesh that follows every triangle, or the convex hull of
// its vertices. An unscaled Transform shares the mesh's own cooked kit mesh; any scale (or a mesh
// changed since its shared meshes were cooked) cooks a private one with the scale baked in, which
// lives as long as the shape. Triangle meshes collide on static and kinematic actors only. While
// it has a shape the collider is a user of its mesh and lets the shape go when the mesh is deleted.
class MeshCollider : public Collider
{
    ORBEL_CLASS(MeshCollider, Collider, 64)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;
    static void InitializeClass();

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void RecreateShape() override;
    void TransformChanged(int mask) override;
    // The barycentric mix of the hit triangle's coordinates of the mesh's texture set.
    Vector2f GetRaycastTextureCoord(const Vector2f& uv, const Vector3f& point, uint32_t face, int channel) const override;

    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the current shape stands on the mesh's shared cooked kit mesh.
    bool UsesSharedCookedMesh() const { return m_UsesSharedCookedMesh; }

private:
    // The shape around the kit mesh; false when none was made (a triangle mesh on a simulated
    // body is refused with an error).
    bool BuildShape(void* kitMesh, Rigidbody* ignore);
    // A private kit mesh goes with its shape.
    void ReleasePrivateMesh(void* kitMesh, bool convex);

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_UsesSharedCookedMesh = false;
    PPtr<Mesh> m_Mesh;
    int m_CurrentMeshID = 0;
    ListNode<Object> m_MeshUserNode;
};

ORBEL_DECLARE_CLASS_ENTRY(MeshCollider);
