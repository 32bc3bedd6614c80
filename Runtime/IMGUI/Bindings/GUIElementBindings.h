#pragma once
// Native side of OrbelEngine.GUIElement, GUITexture, GUIText and GUILayer: mostly one field of
// the component each, plus the hit tests, the texture's borders as a script RectOffset and the
// text's own instance of its material.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Mono/ScriptingTypes.h"

class Camera;
class Font;
class GUIElement;
class GUILayer;
class GUIText;
class GUITexture;
class Material;
class Texture;

bool ScriptGUIElement_HitTest(ScriptingObjectPtr self, Vector3f* screenPosition, Camera* camera);
Rectf ScriptGUIElement_GetScreenRect(GUIElement* self, Camera* camera);
ScriptingObjectPtr ScriptGUITexture_GetBorder(ScriptingObjectPtr self);
// The offsets are checked before the receiver: a null RectOffset or record raises "GetRef".
void ScriptGUITexture_SetBorder(ScriptingObjectPtr self, ScriptingObjectPtr border);
Material* ScriptGUIText_GetMaterial(GUIText* self);
void ScriptGUIText_SetMaterial(GUIText* self, Material* material);
// Any object's instance ID is stored; one that is not a font resolves as none.
void ScriptGUIText_SetFont(GUIText* self, ScriptingObjectPtr font);
ColorRGBAf ScriptGUIText_GetColor(GUIText* self);
void ScriptGUIText_SetColor(GUIText* self, const ColorRGBAf& color);
void ScriptGUIText_GetPixelOffset(GUIText* self, Vector2f* out);
void ScriptGUIText_SetPixelOffset(ScriptingObjectPtr self, Vector2f* offset);
GUIElement* ScriptGUILayer_HitTest(ScriptingObjectPtr self, Vector3f* screenPosition);
