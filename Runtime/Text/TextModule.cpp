/*
 * Registers the font and text mesh classes and keeps three callback slots that other modules fill
 * through the setters and the run functions call when set.
 */
#include "Text/TextModule.h"

#include "Text/Font.h"
#include "Text/TextMesh.h"

namespace
{
// Each slot holds one callback: a later set replaces the earlier one, and null switches the call
// off.
TextModuleHook gFlushGeneratorsHook = nullptr;
TextModuleHook gRebuildTextMeshesHook = nullptr;
FontTextureRebuiltScriptCallback gScriptCallback = nullptr;
} // namespace

void RegisterTextClasses()
{
    RegisterClass_Font();
    RegisterClass_TextMesh();
}

void SetTextMeshGeneratorFlushHook(TextModuleHook hook) { gFlushGeneratorsHook = hook; }
void SetRebuildAllTextMeshesHook(TextModuleHook hook) { gRebuildTextMeshesHook = hook; }
void SetFontTextureRebuiltScriptCallback(FontTextureRebuiltScriptCallback callback) { gScriptCallback = callback; }

void RunTextMeshGeneratorFlushHook()
{
    if (gFlushGeneratorsHook)
        gFlushGeneratorsHook();
}

void RunRebuildAllTextMeshesHook()
{
    if (gRebuildTextMeshesHook)
        gRebuildTextMeshesHook();
}

void RunFontTextureRebuiltScriptCallback(Font& font)
{
    if (gScriptCallback)
        gScriptCallback(font);
}
