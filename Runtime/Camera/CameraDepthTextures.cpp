// The camera's depth and depth-normals textures, drawn before its scene with the hidden
// replacement shaders and published as global shader textures.
#include "Camera/Camera.h"

#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

namespace
{
void ReleaseDepthSlot(RenderTexture*& slot)
{
    if (slot != nullptr)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
            pool->Release(slot);
    slot = nullptr;
}
} // namespace

void Camera::ReleaseTemporaryDepthTextures()
{
    ReleaseDepthSlot(m_DepthTexture);
    ReleaseDepthSlot(m_DepthNormalsTexture);
}
