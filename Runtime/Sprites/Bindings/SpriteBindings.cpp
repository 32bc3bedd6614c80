/*
 * Backs script calls on sprites, sprite renderers and lines with work on the native objects. Entry
 * points given a native pointer use it without a check, so it must not be null. Those given a
 * script wrapper, apart from sprite creation, convert it by the throwing rule and do nothing
 * further when that yields null. Packing queries test bits of settingsRaw first, and raise an
 * exception and give a placeholder when the answer would have no meaning. No state is kept here
 * between calls.
 */
#include "Sprites/Bindings/SpriteBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/ClassRegistry.h"
#include "Sprites/LineRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Textures/Texture2D.h"

namespace
{
// More points than this are no line anyone draws, and would not fit in memory long before the
// 32-bit count runs out.
const int kMaxLinePositions = 1 << 24;

// False for an unpacked sprite as well as for a rectangle-packed one, so the texture rectangle of
// both can be read.
bool IsTightlyPacked(const Sprite& sprite)
{
    const uint32_t settings = sprite.GetRenderData().settingsRaw;
    return (settings & SpriteRenderData::kPacked) && !(settings & SpriteRenderData::kPackingModeRectangle);
}

// Raises the script exception itself, so on false a caller only has to return a placeholder and
// must not raise another.
bool IsPacked(const Sprite& sprite)
{
    if (sprite.GetRenderData().settingsRaw & SpriteRenderData::kPacked)
        return true;
    RaiseOrbelException("Sprite is not packed.");
    return false;
}
}

// ---- Sprite

Sprite* ScriptSprite_Create(ScriptingObjectPtr texture, const Rectf* rect, const Vector2f* pivot, float pixelsToUnits, unsigned extrude,
                            int meshType, const Vector4f* border)
{
    if (texture == nullptr || ScriptingObjectGetInstanceID(texture) == 0)
        return nullptr;
    Sprite* sprite = CreateObjectFromCode<Sprite>(kDidCopyOrCreate);
    if (sprite == nullptr)
        return nullptr;
    sprite->Initialize(ScriptingObjectToNative<Texture2D>(texture), *rect, *pivot, pixelsToUnits, extrude, meshType, *border);
    // Comes after Initialize, so that the creation hook runs on a sprite that already has its
    // texture, rectangle and border.
    sprite->OnLoadedOrCreated(kDidCopyOrCreate);
    return sprite;
}

Rectf ScriptSprite_GetTextureRect(Sprite* self)
{
    if (IsTightlyPacked(*self))
    {
        RaiseOrbelException("Sprite is not rectangle-packed. TextureRect is invalid.");
        return Rectf{0, 0, 0, 0};
    }
    return self->GetRenderData().textureRect;
}

void ScriptSprite_GetTextureRectOffset(ScriptingObjectPtr wrapper, Vector2f* output)
{
    Sprite* sprite = ScriptingObjectToNativeOrThrow<Sprite>(wrapper);
    if (sprite == nullptr)
        return;
    // On refusal *output keeps what the caller had in it, unlike ScriptSprite_GetTextureRect,
    // which returns a zero rectangle.
    if (IsTightlyPacked(*sprite))
    {
        RaiseOrbelException("Sprite is not rectangle-packed. TextureRectOffset is invalid.");
        return;
    }
    *output = sprite->GetRenderData().textureRectOffset;
}

int ScriptSprite_GetPackingMode(Sprite* self)
{
    // A 0 returned here comes with an exception; without one, 0 means packed tightly and 1 packed
    // as a rectangle.
    if (!IsPacked(*self))
        return 0;
    return (self->GetRenderData().settingsRaw & SpriteRenderData::kPackingModeRectangle) ? 1 : 0;
}

int ScriptSprite_GetPackingRotation(Sprite* self)
{
    if (!IsPacked(*self))
        return 0;
    // Masking before the shift keeps the other settings bits out of the result.
    return int((self->GetRenderData().settingsRaw & SpriteRenderData::kPackingRotationMask) >> SpriteRenderData::kPackingRotationShift);
}

// ---- SpriteRenderer

Sprite* ScriptSpriteRenderer_GetSprite(SpriteRenderer* self)
{
    return self->GetSprite().Resolve();
}

void ScriptSpriteRenderer_SetSprite(SpriteRenderer* self, PPtr<Sprite> sprite)
{
    // The reference is handed on as it came, without being resolved here.
    self->SetSprite(sprite);
}

// ---- Sprites.DataUtility

Vector4f ScriptSpriteData_GetInnerUV(ScriptingObjectPtr wrapper)
{
    Sprite* sprite = ScriptingObjectToNativeOrThrow<Sprite>(wrapper);
    // Zeros are also a possible real answer; only the exception raised by the conversion tells a
    // null sprite apart.
    return sprite ? sprite->GetInnerUV() : Vector4f{0, 0, 0, 0};
}

Vector4f ScriptSpriteData_GetOuterUV(ScriptingObjectPtr wrapper)
{
    Sprite* sprite = ScriptingObjectToNativeOrThrow<Sprite>(wrapper);
    return sprite ? sprite->GetOuterUV() : Vector4f{0, 0, 0, 0};
}

Vector4f ScriptSpriteData_GetPadding(ScriptingObjectPtr wrapper)
{
    Sprite* sprite = ScriptingObjectToNativeOrThrow<Sprite>(wrapper);
    return sprite ? sprite->GetPadding() : Vector4f{0, 0, 0, 0};
}

void ScriptSpriteData_GetMinSize(ScriptingObjectPtr wrapper, Vector2f* output)
{
    Sprite* sprite = ScriptingObjectToNativeOrThrow<Sprite>(wrapper);
    if (sprite == nullptr)
        return;
    // Left and right borders add up to the width, the other two to the height: (4, 2, 6, 3) gives
    // 10 by 5.
    const Vector4f& border = sprite->GetBorder();
    *output = Vector2f{border.x + border.z, border.y + border.w};
}

// ---- LineRenderer

void ScriptLineRenderer_SetWidth(ScriptingObjectPtr self, float start, float end)
{
    if (LineRenderer* line = ScriptingObjectToNativeOrThrow<LineRenderer>(self))
        line->SetWidth(start, end);
}

void ScriptLineRenderer_SetColors(ScriptingObjectPtr self, const ColorRGBAf* start, const ColorRGBAf* end)
{
    if (LineRenderer* line = ScriptingObjectToNativeOrThrow<LineRenderer>(self))
        line->SetColors(*start, *end);
}

void ScriptLineRenderer_SetVertexCount(ScriptingObjectPtr self, int count)
{
    LineRenderer* line = ScriptingObjectToNativeOrThrow<LineRenderer>(self);
    if (line == nullptr)
        return;
    // The limit itself is accepted: 16777216 passes, 16777217 does not.
    if (count > kMaxLinePositions)
    {
        ErrorStringMsg("LineRenderer.SetVertexCount: Vertex count %d is more than a line can hold (%d)!", count, kMaxLinePositions);
        return;
    }
    line->SetVertexCount(count);
}

void ScriptLineRenderer_SetPosition(ScriptingObjectPtr self, int index, const Vector3f* position)
{
    if (LineRenderer* line = ScriptingObjectToNativeOrThrow<LineRenderer>(self))
        line->SetPosition(index, *position);
}
