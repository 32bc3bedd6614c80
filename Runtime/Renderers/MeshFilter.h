#pragma once

#include "Scene/GameObject.h"

class Mesh;

// Names the mesh its game object shows and keeps the game object's mesh renderer and mesh
// emitter in step: whenever the mesh is set or loaded, or a component joins the game object.
class MeshFilter : public Component
{
    ORBEL_CLASS(MeshFilter, Component, 33)
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~MeshFilter() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stores the mesh and hands it to the mesh renderer and emitter, whether or not it changed.
    void SetSharedMesh(PPtr<Mesh> mesh);
    // Hands the mesh to the mesh renderer and emitter that have another.
    void AssignMeshToUsers();
    // The filter's own copy of its mesh (made on first use), assigned and returned.
    Mesh* GetInstantiatedMesh();
    void SetMeshFromScript(Mesh* mesh);

    static void InitializeClass();

private:
    PPtr<Mesh> m_Mesh;
};

ORBEL_DECLARE_CLASS_ENTRY(MeshFilter);
