/*
 * Builds a game object for one of six basic shapes from a table of names, collider classes and
 * built-in meshes. The object is created with its components first, then gets its mesh, and only
 * then is the collider fitted. The default material goes on last.
 */
#include "Physics/PrimitiveCreation.h"

#include "Physics/CapsuleCollider.h"
#include "Physics/Collider.h"

#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Material.h"

namespace
{
struct PrimitiveRecipe
{
    const char* name;
    const char* collider;
    const char* mesh;
};

// Indexed directly by PrimitiveType, so the rows must keep the order of that enum.
const PrimitiveRecipe kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"},
    {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},
    {"Quad", "MeshCollider", "Quad.fbx"},
};
} // namespace

GameObject* CreatePrimitive(int type)
{
    if (type < kPrimitiveSphere || type > kPrimitiveQuad)
        return nullptr;
    const PrimitiveRecipe& recipe = kPrimitives[type];
    // The null entry ends the list of component names.
    const char* const components[] = {"MeshFilter", recipe.collider, "MeshRenderer", nullptr};
    GameObject& gameObject = CreateGameObject(recipe.name, components);

    if (MeshFilter* filter = gameObject.GetComponent<MeshFilter>())
        filter->SetSharedMesh(PPtr<Mesh>(GetBuiltinResources().GetResource<Mesh>(recipe.mesh)));
    // The cylinder has a capsule collider as well, so both take the height of 2. The sphere goes
    // through neither branch and keeps the collider as it was created.
    if (type == kPrimitiveCapsule || type == kPrimitiveCylinder)
    {
        if (CapsuleCollider* capsule = gameObject.GetComponent<CapsuleCollider>())
            capsule->SetHeight(2.0f);
    }
    else if (type != kPrimitiveSphere)
    {
        // Made again now that the mesh is there: a box around the cube, the mesh itself for the
        // plane and the quad.
        if (Collider* collider = gameObject.GetComponent<Collider>())
            ResetAndAwakeNewObject(*collider);
    }
    if (Renderer* renderer = gameObject.GetComponent<Renderer>())
        renderer->SetMaterial(PPtr<Material>(Material::GetDefaultMaterial()), 0);
    return &gameObject;
}
