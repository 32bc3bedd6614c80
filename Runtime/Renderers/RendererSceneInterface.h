#pragma once

#include <cstdint>

struct AABB;
class BaseRenderer;
class LODGroup;
class Renderer;

// What renderers need of the renderer scene that culling walks, and of the LOD groups that
// list them. The camera module installs its scene here; without one renderers stay
// unregistered. Main thread only.
class RendererSceneInterface
{
public:
    virtual ~RendererSceneInterface() = default;

    // A new node for the renderer; -1 while the scene is being iterated.
    virtual int AddRenderer(BaseRenderer& renderer, int layer, const AABB& worldBounds) = 0;
    // Removes the node (queued while the scene is being iterated). A renderer whose node moves
    // is told its new handle through Renderer::SetSceneHandle.
    virtual void RemoveRenderer(int handle) = 0;
    // Copies the bounds into the node, clears its needs-update mark and stores the rest.
    virtual void UpdateRendererNode(int handle, const AABB& worldBounds, int layer, bool willRenderObject, int lodIndex, uint32_t lodMask) = 0;
    // Queues the node for the next refresh unless its needs-update mark is set; sets the mark.
    virtual void MarkNodeNeedsUpdate(int handle) = 0;
    virtual void SetNodeLayer(int handle, int layer) = 0;
    virtual void SetNodeWillRenderObject(int handle, bool willRenderObject) = 0;

    // The group's index and the mask of its levels that list the renderer's instance ID.
    virtual void GetLODData(const LODGroup& group, int rendererInstanceID, int& outIndex, uint32_t& outMask) = 0;
    // Takes the renderer out of the group's list (swapping with the last entry).
    virtual void RemoveRendererFromLODGroup(LODGroup& group, Renderer& renderer) = 0;
};

void SetRendererSceneInterface(RendererSceneInterface* scene);
RendererSceneInterface* GetRendererSceneInterface();
