#include "Sprites/SpritesModule.h"

#include "Sprites/LineRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/TrailRenderer.h"

void RegisterSpritesClasses()
{
    RegisterClass_Sprite();
    RegisterClass_SpriteRenderer();
    RegisterClass_LineRenderer();
    RegisterClass_TrailRenderer();
}
