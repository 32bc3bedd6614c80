/*
 * Registers six texture classes in one call, with Texture, the base that Texture3D derives from,
 * entered before the others.
 */
#include "Textures/TexturesModule.h"

#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"
#include "Textures/SparseTexture.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

void RegisterTextureClasses()
{
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_Cubemap();
    RegisterClass_Texture3D();
    RegisterClass_RenderTexture();
    RegisterClass_SparseTexture();
}
