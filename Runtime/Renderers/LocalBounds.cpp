/*
 * Finds a local-space box for a game object, asking an installed override first, then an enabled
 * renderer, then the mesh filter's mesh.
 */
#include "Renderers/LocalBounds.h"

#include "Renderers/MeshFilter.h"
#include "Renderers/Renderer.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Meshes/Mesh.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

namespace
{
LocalBoundsFunction gOverride = nullptr;
}

void SetRendererOrMeshLocalAABBFunction(LocalBoundsFunction function)
{
    gOverride = function;
}

bool GetRendererOrMeshLocalAABB(GameObject& gameObject, AABB& bounds)
{
    if (gOverride != nullptr)
        return gOverride(gameObject, bounds);
    bounds = AABB::zero;
    Transform* transform = gameObject.GetComponent<Transform>();
    Renderer* renderer = gameObject.GetComponent<Renderer>();
    if (renderer != nullptr && renderer->GetEnabled() && transform != nullptr)
    {
        // The world box is axis-aligned, so bringing it back through a rotated transform can give
        // a larger box than the mesh's own. Mesh bounds are local already and need no conversion.
        bounds = TransformAABB(renderer->GetWorldAABB(), transform->GetWorldToLocalMatrix());
        return true;
    }
    MeshFilter* filter = gameObject.GetComponent<MeshFilter>();
    if (filter != nullptr)
        if (Mesh* mesh = filter->GetSharedMesh().Resolve())
        {
            bounds = mesh->GetBounds();
            return true;
        }
    return false;
}
