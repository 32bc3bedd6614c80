/*
 * Registers the sprite and line classes and gives Polygon2D a function for tracing sprite
 * outlines, so the lower module can use sprites without depending on this one.
 */
#include "Sprites/SpritesModule.h"

#include "Sprites/LineRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/TrailRenderer.h"

#include "GfxDevice/Polygon2D.h"

namespace
{
// The sprite's outline as the polygon's paths (Polygon2D::GenerateFromSprite, whose module sits
// below this one).
void TraceSpriteOutlineForPolygon(const Sprite& sprite, float detail, uint8_t alphaTolerance, bool holes, Polygon2D::Paths& outPaths,
                                  int extrude)
{
    SpritePathArray paths;
    const_cast<Sprite&>(sprite).GenerateOutline(detail, alphaTolerance, holes, paths, extrude);
    for (const SpritePath& path : paths)
    {
        // Paths are appended to whatever outPaths already holds, each copied into a new array made
        // with the physics memory label.
        outPaths.emplace_back(kMemPhysics);
        outPaths.back().assign(path.data(), path.data() + path.size());
    }
}
} // namespace

void RegisterSpritesClasses()
{
    RegisterClass_Sprite();
    RegisterClass_SpriteRenderer();
    RegisterClass_LineRenderer();
    RegisterClass_TrailRenderer();
    SetSpriteOutlineTracer(&TraceSpriteOutlineForPolygon);
}
