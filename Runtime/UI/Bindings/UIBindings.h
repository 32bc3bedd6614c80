/*
 * SetVertices and SetColor take the script object and convert it themselves; SetMaterial and Clear
 * expect a renderer pointer that is already native.
 */
#pragma once
// Native side of the UI renderer's script calls.
#include "Foundation/Math/Color.h"
#include "Mono/ScriptingTypes.h"

class Material;
class Texture;
class UIRenderer;

void ScriptUIRenderer_SetVertices(ScriptingObjectPtr self, ScriptingArrayPtr vertices, int count);
void ScriptUIRenderer_SetColor(ScriptingObjectPtr self, ColorRGBAf* color);
void ScriptUIRenderer_SetMaterial(UIRenderer* self, Material* material, Texture* texture);
void ScriptUIRenderer_Clear(UIRenderer* self);
