#pragma once

// Drawing a set of objects with one replacement shader instead of their own: each material slot
// takes the replacement subshader whose "RenderType"-style tag matches the value its own shader
// gives that tag (every slot the first subshader without a tag), the draws sorted by sorting
// layer, sorting order, subshader and nearness, every pass drawn without batching, lights or
// lightmaps. The camera's depth textures are drawn this way.

#include "Camera/RenderLoop.h"

#include <string>
#include <vector>

class Camera;
class RenderTexture;
class Shader;
struct VisibleNode;

// Every node, every material slot, with the replacement shader and tag (empty: no tag).
void RenderNodesWithReplacementShader(const std::vector<VisibleNode>& nodes, Shader& shader, const std::string& tag);
// The entries of a queue part.
void RenderQueueWithReplacementShader(const RenderQueue& queue, Shader& shader, const std::string& tag);

// Adds a queue part to the camera's depth and depth-normals textures (the light pre-pass's; none
// outside it, and then nothing happens): the depth texture unless skipDepth, with the camera's
// own target's depth surface unless the depth texture is that target; the camera is set up
// again afterwards (render flags 2 with setupAfterOpaque, else 18).
void RenderDepthTexturesForPart(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture, const RenderQueue& queue,
                                bool depthIsCameraTarget, bool skipDepth, bool setupAfterOpaque);
