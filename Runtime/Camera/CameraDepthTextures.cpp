// The camera's depth and depth-normals textures, drawn before its scene with the hidden
// replacement shaders and published as global shader textures.
#include "Camera/Camera.h"

#include "Camera/CullResults.h"
#include "Camera/ReplacementRenderLoop.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/QualitySettings.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderKeywords.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

namespace
{
// Render-texture colour formats: 32-bit colour and depth.
enum { kDepthTexturesARGB32 = 0, kDepthTexturesDepthFormat = 1 };

// Takes the slot by reference and clears it, so releasing twice does nothing the second time. If
// the pool no longer exists, the pointer is simply dropped.
void ReleaseDepthSlot(RenderTexture*& slot)
{
    if (slot != nullptr)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
            pool->Release(slot);
    slot = nullptr;
}

// Returns null if there is no mapper, no shader of that name or no support for it.
// RenderDepthTexture then draws nothing.
Shader* FindSupportedShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

bool SoftParticlesOn()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softParticles;
}
} // namespace

Shader* GetCameraDepthTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthTexture");
}

Shader* GetCameraDepthNormalsTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthNormalTexture");
}

void Camera::ReleaseTemporaryDepthTextures()
{
    ReleaseDepthSlot(m_DepthTexture);
    ReleaseDepthSlot(m_DepthNormalsTexture);
}

void Camera::UpdateDepthTextures(const CullResults& cullResults)
{
    const int softParticles = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    // Switched off first because the keyword is global: the early returns below would otherwise
    // leave an earlier camera's setting in force.
    GlobalShaderKeywords.Disable(softParticles);
    const int path = GetRenderingPath();
    if (path == kRenderPathPrePass && SoftParticlesOn())
        GlobalShaderKeywords.Enable(softParticles);

    // A local copy is adjusted, so the camera's requested mode stays as it was set.
    int mode = m_DepthTextureMode;
    // With a native depth texture both bits are removed. Without one, depth is drawn here even if
    // the camera did not ask for it.
    if (path == kRenderPathPrePass)
    {
        // The pre-pass makes these itself.
        if (gGraphicsCaps.hasNativeDepthTexture)
            mode &= ~kDepthTextureModeDepth;
        else
            mode |= kDepthTextureModeDepth;
        mode &= ~kDepthTextureModeDepthNormals;
    }
    if (mode == 0 || !RenderTexture::IsEnabled() || gGraphicsCaps.shaderLevel < 20 ||
        !gGraphicsCaps.supportsRenderTextureFormat[kDepthTexturesDepthFormat])
        return;
    // Outside the pre-pass path the keyword needs a depth texture, so it is turned on only once
    // the mode includes one and the device supports it.
    if (SoftParticlesOn() && (mode & kDepthTextureModeDepth) != 0)
        GlobalShaderKeywords.Enable(softParticles);
    if (!IsValidToRender())
        return;
    bool rendered = false;
    if (mode & kDepthTextureModeDepth)
    {
        RenderDepthTexture(cullResults, m_DepthTexture, kDepthTexturesDepthFormat, GetCameraDepthTextureShader(), ColorRGBAf{1, 1, 1, 1},
                           "_CameraDepthTexture");
        rendered = true;
    }
    if (mode & kDepthTextureModeDepthNormals)
    {
        RenderDepthTexture(cullResults, m_DepthNormalsTexture, kDepthTexturesARGB32, GetCameraDepthNormalsTextureShader(),
                           ColorRGBAf{0.5f, 0.5f, 1, 1}, "_CameraDepthNormalsTexture");
        rendered = true;
    }
    if (rendered)
    {
        // Drawing a depth texture leaves that texture active, so the camera's target must be bound
        // again before the scene is drawn. It is null for a camera without a target texture.
        RenderTexture* target = m_TargetTexture.Resolve();
        RenderTexture::SetActive(target);
    }
}

// Draws the nodes of the camera's existing cull with a replacement shader, so no second cull is
// needed, and publishes the result under the given property name.
void Camera::RenderDepthTexture(const CullResults& cullResults, RenderTexture*& slot, int format, Shader* shader, const ColorRGBAf& clearColor,
                                const char* propertyName)
{
    if (shader == nullptr)
        return;
    // The previous texture goes back to the pool before another is requested, so a slot never
    // holds more than one.
    ReleaseDepthSlot(slot);
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    if (pool == nullptr)
        return;
    // The texture holds depth or normals rather than colours, so linear read and write is
    // requested to keep the values unconverted.
    slot = pool->Get(0, 0, RenderTexture::kDepthFormat24, format, 0, TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (slot == nullptr)
        return;
    slot->SetFilterMode(0);
    RenderTexture::SetActive(slot);
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, clearColor, 1.0f, 0);
    SetupRender(0);
    RenderNodesWithReplacementShader(cullResults.nodes, *shader, "RenderType");
    device.SetRevertBackfacing(false);
    // Published once drawing is finished. The slot keeps the texture afterwards, so shaders can
    // read it until the slot is released.
    slot->SetGlobalShaderProperty(FastPropertyName(propertyName));
}
