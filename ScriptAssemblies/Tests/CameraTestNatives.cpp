/*
 * Lets camera tests change engine-wide state and put it back. The window and the graphics
 * capabilities work alike: the first change saves the real value and sets a flag, later changes
 * keep that first copy, and the restore writes it back and clears the flag. A negative size
 * restores the window, CameraTest_RestoreCaps restores the capabilities, and a negative sample
 * count removes the quality settings altogether.
 */
#include "CameraTestNatives.h"

#include "Camera/Camera.h"
#include "Camera/Flare.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Textures/RenderTexture.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <cmath>

namespace
{
Rectf gHostWindow = {0.0f, 0.0f, 0.0f, 0.0f};
bool gWindowChanged = false;
GraphicsCaps gSavedCaps;
bool gCapsOverridden = false;
} // namespace

void CameraTest_SetWindowSize(int width, int height)
{
    RenderManager& manager = GetRenderManager();
    if (width < 0 || height < 0)
    {
        // Without an earlier change gHostWindow is still the zero rectangle, or one left from a
        // previous change, and writing it back would replace the real window.
        if (gWindowChanged)
            manager.SetWindowRect(gHostWindow);
        gWindowChanged = false;
        return;
    }
    // Only the first change saves: after 100 x 100 and then 200 x 200, the restore still gives the
    // host's window and not 100 x 100.
    if (!gWindowChanged)
        gHostWindow = manager.GetWindowRect();
    gWindowChanged = true;
    manager.SetWindowRect({0.0f, 0.0f, float(width), float(height)});
}

void CameraTest_EngineConversion(Camera* camera, int conversion, const Vector3f* point, Vector3f* result)
{
    if (camera == nullptr)
        return;
    switch (conversion)
    {
    case 0: *result = camera->WorldToScreenPoint(*point); break;
    case 1: *result = camera->WorldToViewportPoint(*point); break;
    case 2: *result = camera->ViewportToWorldPoint(*point); break;
    case 3: *result = camera->ScreenToWorldPoint(*point); break;
    case 4: *result = camera->ScreenToViewportPoint(*point); break;
    case 5: *result = camera->ViewportToScreenPoint(*point); break;
    default: break;
    }
}

void CameraTest_OverrideCaps(int shaderLevel, bool lightPrePass, bool hdrFormat)
{
    // A second override works on top of the first one's values, but the saved copy stays the real
    // one, so a single restore undoes them all.
    if (!gCapsOverridden)
        gSavedCaps = gGraphicsCaps;
    gCapsOverridden = true;
    gGraphicsCaps.shaderLevel = shaderLevel;
    gGraphicsCaps.hasLightPrePass = lightPrePass;
    gGraphicsCaps.hasRenderToTexture = true;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        const int format = device->GetDefaultHDRRTFormat();
        // The entry that changes is the device's own default HDR format, so it can differ between
        // devices. Format 0 and numbers past the table are left alone, and without a device no
        // format entry changes.
        if (format > 0 && format < GraphicsCaps::kRenderTextureFormatCount)
            gGraphicsCaps.supportsRenderTextureFormat[format] = hdrFormat;
    }
}

void CameraTest_OverrideEffectCaps(bool imageEffects, bool renderTextures, int shaderLevel, bool compute, bool depthFormat,
                                   bool hdrFormat)
{
    if (!gCapsOverridden)
        gSavedCaps = gGraphicsCaps;
    gCapsOverridden = true;
    // Reads the saved copy, because an earlier call without image effects has left 0 in the
    // current one. With image effects a saved 2 stays 2 and a saved 0 is raised to 1; without them
    // the result is 0.
    gGraphicsCaps.npotRenderTextureSupport = imageEffects ? gSavedCaps.npotRenderTextureSupport : 0;
    if (imageEffects && gGraphicsCaps.npotRenderTextureSupport == 0)
        gGraphicsCaps.npotRenderTextureSupport = 1;
    gGraphicsCaps.hasRenderToTexture = renderTextures;
    gGraphicsCaps.shaderLevel = shaderLevel;
    gGraphicsCaps.hasComputeShaders = compute;
    // These two entries are fixed, unlike in CameraTest_OverrideCaps, which asks the device for
    // its HDR format.
    gGraphicsCaps.supportsRenderTextureFormat[1] = depthFormat;
    gGraphicsCaps.supportsRenderTextureFormat[2] = hdrFormat;
}

void CameraTest_OverrideRenderTextureFormat(int format, bool supported)
{
    if (format < 0 || format >= GraphicsCaps::kRenderTextureFormatCount)
        return;
    if (!gCapsOverridden)
        gSavedCaps = gGraphicsCaps;
    gCapsOverridden = true;
    gGraphicsCaps.supportsRenderTextureFormat[format] = supported;
}

int CameraTest_FreeTemporaryCount()
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    return pool != nullptr ? pool->GetFreeCount() : 0;
}

void CameraTest_SetUpsideDown(RenderTexture* texture, bool upsideDown)
{
    if (texture == nullptr)
        return;
    // The height may already be negative, so its sign is dropped first. Asking twice for upside
    // down then keeps -0.01 at -0.01, where a plain negation would turn it back.
    const float height = std::abs(texture->GetTexelSizeY());
    texture->SetTexelSize(texture->GetTexelSizeX(), upsideDown ? -height : height);
}

void CameraTest_RestoreCaps()
{
    // The flag keeps a copy that was never taken, or one left from an earlier override, from being
    // written over the real capabilities.
    if (gCapsOverridden)
        gGraphicsCaps = gSavedCaps;
    gCapsOverridden = false;
}

void CameraTest_SetAntiAliasing(int samples)
{
    QualitySettings* quality = GetQualitySettingsPtr();
    if (samples < 0)
    {
        if (quality != nullptr)
        {
            // The slot is emptied before the manager is deleted, so GetQualitySettingsPtr does not
            // hand out a deleted object.
            SetManagerInContext(kQualitySettingsIndex, nullptr);
            DeleteObjectNow(quality);
        }
        return;
    }
    if (quality == nullptr)
    {
        // Made only when the slot is empty; later calls just change the samples of the manager
        // that is there.
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::kClassID));
        if (quality == nullptr)
            return;
        SetManagerInContext(kQualitySettingsIndex, quality);
    }
    quality->SetAntiAliasing(samples);
}

float CameraTest_FlareRecordBrightness(LensFlare* flare)
{
    if (flare == nullptr || flare->GetHandle() < 0)
        return -1.0f;
    const std::vector<FlareRecord>& records = GetFlareManagerWithoutMaterial().GetRecords();
    // The handle is an index into the manager's records. One past their end answers -1, as a null
    // flare or a negative handle does.
    return size_t(flare->GetHandle()) < records.size() ? records[flare->GetHandle()].brightness : -1.0f;
}

Flare* CameraTest_NewFlare()
{
    return CreateObjectFromCode<Flare>();
}
