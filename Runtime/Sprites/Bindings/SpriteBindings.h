#pragma once
// Native side of OrbelEngine.Sprite, SpriteRenderer and Sprites.DataUtility, and of the line and
// trail renderers. Script objects that stand for `this` of the static INTERNAL_CALL_ members and
// the sprite arguments of DataUtility are converted by the throwing rule (NullReferenceException
// with an empty message for a null or destroyed object).
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/PPtr.h"

class Sprite;
class SpriteRenderer;

// ---- Sprite
// Null, without a sprite made, for a null texture wrapper or one without an instance ID.
Sprite* ScriptSprite_Create(ScriptingObjectPtr texture, const Rectf* rect, const Vector2f* pivot, float pixelsToUnits, unsigned extrude,
                            int meshType, const Vector4f* border);
// Refused (OrbelException) for a sprite packed tightly: its rectangle has no meaning there.
Rectf ScriptSprite_GetTextureRect(Sprite* self);
void ScriptSprite_GetTextureRectOffset(ScriptingObjectPtr sprite, Vector2f* output);
// Refused (OrbelException) for a sprite that is not packed.
int ScriptSprite_GetPackingMode(Sprite* self);
int ScriptSprite_GetPackingRotation(Sprite* self);

// ---- SpriteRenderer
Sprite* ScriptSpriteRenderer_GetSprite(SpriteRenderer* self);
void ScriptSpriteRenderer_SetSprite(SpriteRenderer* self, PPtr<Sprite> sprite);

// ---- Sprites.DataUtility
Vector4f ScriptSpriteData_GetInnerUV(ScriptingObjectPtr sprite);
Vector4f ScriptSpriteData_GetOuterUV(ScriptingObjectPtr sprite);
Vector4f ScriptSpriteData_GetPadding(ScriptingObjectPtr sprite);
void ScriptSpriteData_GetMinSize(ScriptingObjectPtr sprite, Vector2f* output);

// ---- LineRenderer
void ScriptLineRenderer_SetWidth(ScriptingObjectPtr self, float start, float end);
void ScriptLineRenderer_SetColors(ScriptingObjectPtr self, const ColorRGBAf* start, const ColorRGBAf* end);
// Counts past what a line can hold are refused with an error, the line left as it was.
void ScriptLineRenderer_SetVertexCount(ScriptingObjectPtr self, int count);
void ScriptLineRenderer_SetPosition(ScriptingObjectPtr self, int index, const Vector3f* position);
