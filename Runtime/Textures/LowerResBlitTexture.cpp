/*
 * Makes blit textures for the screen manager through a factory pointer: installing sets it, and
 * removing clears it only while it still points here, so a factory set later by other code
 * survives.
 */
#include "Textures/LowerResBlitTexture.h"

#include "GfxDevice/ScreenManager.h"
#include "ObjectModel/ClassRegistry.h"

namespace
{
Texture* CreateLowerResBlitTexture(int& outInstanceID)
{
    LowerResBlitTexture* texture = CreateObjectFromCode<LowerResBlitTexture>(kDidCreateFromCode, kMemTexture);
    outInstanceID = texture ? texture->GetInstanceID() : 0;
    return texture;
}
} // namespace

void InstallLowerResBlitTextureFactory()
{
    SetLowerResBlitTextureFactory(&CreateLowerResBlitTexture);
}

void RemoveLowerResBlitTextureFactory()
{
    if (GetLowerResBlitTextureFactory() == &CreateLowerResBlitTexture)
        SetLowerResBlitTextureFactory(nullptr);
}
