#pragma once
// The engine's built-in GUI skin: its images, each drawn from code, and the skin asset, a script
// object of the engine's GUISkin class whose stored fields are the skin's font, its twenty
// control styles, its custom styles and its text-editing settings.
#include <cstdint>
#include <vector>

#include "SerializedWriter/SerializedFileWriter.h"

class Font;
class GUIStyle;
class Object;

// An object the skin writer made, to be stored under its local ID with its script fields.
struct DemoSkinObject
{
    Object* object;
    int32_t localID;
    ScriptFieldData scriptFields;
};
const int32_t kDemoSkinLocalID = 11000;

// The images (when textures are registered) followed by the skin (when script objects are and
// the skin's script is given); the caller owns and stores them. The skin's font is `font` (null
// leaves the GUI's default font).
std::vector<DemoSkinObject> MakeDemoBuiltinSkin(int skinScriptInstanceID, const Font* font);

// A style's stored record appended to script fields, in the engine's own field order.
void AppendStyleRecord(ScriptFieldData& fields, GUIStyle& style);
