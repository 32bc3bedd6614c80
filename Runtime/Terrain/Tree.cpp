/*
 * Gives the mesh renderer of a tree object the wind at its bounds shortly before the object is
 * drawn. InitializeClass ties the will-render message to OnWillRenderObject, which takes the total
 * wind of the zones for the renderer's world box, turns it into the object's own space and stores
 * it as a shader property.
 */
#include "Terrain/Tree.h"

#include "Camera/WindZone.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/MaterialPropertyBlock.h"

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Tree, &Tree::InitializeClass, nullptr, nullptr)

template<class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Tree)

void Tree::InitializeClass()
{
    RegisterMessageMethod<&Tree::OnWillRenderObject>(kOnWillRenderObject);
}

void Tree::OnWillRenderObject()
{
    GameObject* gameObject = GetGameObjectPtr();
    Component* found = gameObject != nullptr ? gameObject->FindComponentOfExactClass(MeshRenderer::kClassID) : nullptr;
    if (found == nullptr)
        return;
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(found);
    const Vector4f wind = ComputeTotalWind(GetWindZoneList(), renderer.GetWorldAABB());
    Transform* transform = gameObject->GetComponent<Transform>();
    const Vector3f local = transform != nullptr ? transform->InverseTransformDirection({wind.x, wind.y, wind.z}) : Vector3f{wind.x, wind.y, wind.z};
    MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    // Drops whatever else the block held. The hash is updated last, once the new value is in.
    block.Clear();
    const float value[4] = {local.x, local.y, local.z, wind.w};
    block.AddVector(FastPropertyName("_Wind"), value);
    renderer.UpdatePropertyBlockHash();
}
