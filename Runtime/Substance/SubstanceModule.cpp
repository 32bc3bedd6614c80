/*
 * Registers the archive class first, then the material and texture classes, in one call.
 */
#include "Substance/SubstanceModule.h"

#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"

void RegisterSubstanceClasses()
{
    RegisterClass_SubstanceArchive();
    RegisterClass_ProceduralMaterial();
    RegisterClass_ProceduralTexture();
}
