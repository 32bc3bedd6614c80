#pragma once
// Native side of OrbelEngine.TextGenerator: the script object owns a text generator's output
// (vertices, characters, lines) through its first field, from Init to Dispose.
#include <string>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Mono/ScriptingTypes.h"
#include "Text/TextGeneration.h"

class Font;

void ScriptTextGenerator_Init(ScriptingObjectPtr self);
void ScriptTextGenerator_Dispose(ScriptingObjectPtr self);
// A null font leaves the last output as it was and answers false.
bool ScriptTextGenerator_Populate(TextGeneratorOutput* self, const std::string& text, Font* font, ColorRGBAf* color,
                                  int fontSize, int fontStyle, bool richText, int layoutMode, int anchor, Vector2f* extents,
                                  Vector2f* pivot);
Rectf ScriptTextGenerator_GetRectExtents(TextGeneratorOutput* self);
int ScriptTextGenerator_GetVertexCount(TextGeneratorOutput* self);
int ScriptTextGenerator_GetCharacterCount(TextGeneratorOutput* self);
int ScriptTextGenerator_GetLineCount(TextGeneratorOutput* self);
// Copy the first min(array length, count) records into the array; return how many were copied.
int ScriptTextGenerator_GetVerts(TextGeneratorOutput* self, ScriptingArrayPtr vertices);
int ScriptTextGenerator_GetCharacters(TextGeneratorOutput* self, ScriptingArrayPtr characters);
int ScriptTextGenerator_GetLines(TextGeneratorOutput* self, ScriptingArrayPtr lines);
