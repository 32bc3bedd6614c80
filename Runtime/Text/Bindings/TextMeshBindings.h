#pragma once
// Native side of OrbelEngine.TextMesh: its colour crosses as four floats and is kept as bytes.

#include "Foundation/Math/Color.h"

class TextMesh;

ColorRGBAf ScriptTextMesh_GetColor(TextMesh* self);
void ScriptTextMesh_SetColor(TextMesh* self, const ColorRGBAf& value);
