/*
 * Keeps a mesh filter's mesh in step with the mesh renderer and mesh emitter on the same game
 * object. SetSharedMesh, used by scripts and instantiation, pushes the mesh to both without
 * asking; AssignMeshToUsers, used after loading and when a component is added, pushes it only
 * where it differs. Emitters are reached through an interface pointer installed from outside.
 */
#include "Renderers/MeshFilter.h"

#include "Renderers/MeshEmitterInterface.h"
#include "Renderers/MeshRenderer.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Serialization/SerializedFile/SerializedFile.h"

namespace
{
MeshEmitterInterface* gMeshEmitters = nullptr;

void HandleDidAddComponent(Object* receiver, int, MessageData&)
{
    // Covers a renderer or emitter added after the filter, which would otherwise start without the
    // mesh. The handler is registered for this class, so the cast holds.
    static_cast<MeshFilter*>(receiver)->AssignMeshToUsers();
}

MeshRenderer* MeshRendererOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // The exact class lookup is what makes the static cast valid.
    return gameObject ? static_cast<MeshRenderer*>(gameObject->FindComponentOfExactClass(MeshRenderer::kClassID)) : nullptr;
}

// The game object's mesh emitter, when the particle module is there to set its mesh.
Component* MeshEmitterOf(Component& component)
{
    // The interface is tested first, so a non-null result also means gMeshEmitters is set; callers
    // use it without checking again.
    GameObject* gameObject = gMeshEmitters ? component.GetGameObjectPtr() : nullptr;
    return gameObject ? gameObject->FindComponentDerivedFrom(MeshEmitterInterface::kMeshParticleEmitterClassID) : nullptr;
}
}

void SetMeshEmitterInterface(MeshEmitterInterface* emitters) { gMeshEmitters = emitters; }
MeshEmitterInterface* GetMeshEmitterInterface() { return gMeshEmitters; }

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(MeshFilter, &MeshFilter::InitializeClass, nullptr, nullptr)

void MeshFilter::InitializeClass()
{
    // Data written when the field and its type had their old names reads into m_Mesh.
    RegisterFieldNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleDidAddComponent, Component::kClassID);
}

void MeshFilter::OnLoadedOrCreated(int awakeMode)
{
    Component::OnLoadedOrCreated(awakeMode);
    AssignMeshToUsers();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = MeshRendererOf(*this))
        renderer->SetSharedMesh(m_Mesh);
    if (Component* emitter = MeshEmitterOf(*this))
        gMeshEmitters->SetEmitterMesh(*emitter, m_Mesh);
}

void MeshFilter::AssignMeshToUsers()
{
    MeshRenderer* renderer = MeshRendererOf(*this);
    if (renderer && !(renderer->GetSharedMesh() == m_Mesh))
        renderer->SetSharedMesh(m_Mesh);
    Component* emitter = MeshEmitterOf(*this);
    if (emitter && !(gMeshEmitters->GetEmitterMesh(*emitter) == m_Mesh))
        gMeshEmitters->SetEmitterMesh(*emitter, m_Mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = Mesh::InstantiateForOwner(m_Mesh.Resolve(), *this);
    // The comparison skips the push when the filter already refers to this mesh. For a new copy,
    // SetSharedMesh moves the renderer and emitter to it too, so edits to the copy show up in what
    // is drawn.
    if (mesh && !(PPtr<Mesh>(mesh) == m_Mesh))
        SetSharedMesh(PPtr<Mesh>(mesh));
    return mesh;
}

void MeshFilter::SetMeshFromScript(Mesh* mesh)
{
    SetSharedMesh(PPtr<Mesh>(mesh));
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The name must stay equal to the target of the field conversion in InitializeClass, or older
    // data would no longer reach this field.
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaTransformValue);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)
