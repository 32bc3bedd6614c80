/*
 * Sets up rendering state for texture tests and reads back a few device and pool facts.
 * TextureTest_RenderFrom works as a pair of calls: one with a camera begins and one with null
 * ends, with the two globals carrying the window between them.
 */
#include "TextureTestNatives.h"

#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "Textures/PassState.h"
#include "Textures/TemporaryRenderTexturePool.h"

namespace
{
bool gRendering = false;
Rectf gWindowBeforeRender = {0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void TextureTest_ClearActiveTarget(const ColorRGBAf* color)
{
    if (GetGfxDeviceUnchecked() != nullptr)
        ClearActiveRenderTarget(7, *color, 1.0f, 0);
}

void TextureTest_SetPlayerColorSpace(int colorSpace)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (colorSpace < 0)
    {
        if (settings != nullptr)
        {
            // The context lets go of the settings before they are deleted, so it never points at a
            // deleted object.
            SetManagerInContext(kPlayerSettingsIndex, nullptr);
            DeleteObjectNow(settings);
        }
        return;
    }
    if (settings == nullptr)
    {
        settings = static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
        SetManagerInContext(kPlayerSettingsIndex, settings);
    }
    settings->m_ActiveColorSpace = colorSpace;
}

bool TextureTest_DeviceHasSRGB()
{
    return GetGfxDeviceUnchecked() != nullptr && gGraphicsCaps.hasSRGBReadWrite;
}

void TextureTest_RenderFrom(Camera* camera, int windowWidth, int windowHeight)
{
    RenderManager& manager = GetRenderManager();
    if (camera == nullptr)
    {
        if (gRendering)
            manager.SetWindowRect(gWindowBeforeRender);
        gRendering = false;
        manager.SetCurrentCamera(nullptr);
        return;
    }
    // The window is saved on the first camera alone. Going from one camera to another without a
    // null between them would otherwise save the test's window as the one to restore.
    if (!gRendering)
        gWindowBeforeRender = manager.GetWindowRect();
    gRendering = true;
    manager.SetWindowRect({0.0f, 0.0f, float(windowWidth), float(windowHeight)});
    manager.SetCurrentCamera(camera);
}

int TextureTest_FreeTemporaryCount()
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    return pool != nullptr ? pool->GetFreeCount() : 0;
}
