#pragma once

// Enters the sprite, sprite renderer, line renderer and trail renderer classes into the class
// registry, and installs the outline tracer behind Polygon2D::GenerateFromSprite.
void RegisterSpritesClasses();
