#pragma once

class Font;

// Enters the font class (and with it the font module's start-up and shut-down) into the class
// registry.
void RegisterTextClasses();

// What a rebuilt font texture tells its users, in this order: the text-mesh module drops its
// cached generators and rebuilds every text mesh (its two hooks), then the script layer calls
// the font's script callback (its slot). Each is optional until its module fills it.
typedef void (*TextModuleHook)();
typedef void (*FontTextureRebuiltScriptCallback)(Font& font);
void SetTextMeshGeneratorFlushHook(TextModuleHook hook);
void SetRebuildAllTextMeshesHook(TextModuleHook hook);
void SetFontTextureRebuiltScriptCallback(FontTextureRebuiltScriptCallback callback);

void RunTextMeshGeneratorFlushHook();
void RunRebuildAllTextMeshesHook();
void RunFontTextureRebuiltScriptCallback(Font& font);
