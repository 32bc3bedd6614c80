#pragma once
// Native side of OrbelEngine.Font, and the call that tells a font's script object that its
// texture was rebuilt (InvokeFontTextureRebuildCallback_Internal).

#include "Foundation/Math/Rect.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

#include <string>
#include <vector>

class Font;

// OrbelEngine.CharacterInfo as the script runtime lays it out.
struct ScriptCharacterInfo
{
    int index;
    Rectf uv;
    Rectf vert;
    float width;
    int size;
    int style;
    bool flipped;
};

void ScriptFont_CreateFont(ScriptingObjectPtr self, const std::string& name);
std::vector<ScriptCharacterInfo> ScriptFont_GetCharacterInfo(Font* self);
void ScriptFont_SetCharacterInfo(Font* self, const dynamic_array<ScriptCharacterInfo>& infos);
bool ScriptFont_HasCharacter(Font* self, char16_t c);
void ScriptFont_RequestCharactersInTexture(Font* self, const std::string& characters, int size, int style);
bool ScriptFont_GetCharacterInfoOf(Font* self, char16_t ch, ScriptCharacterInfo* info, int size, int style);
