#pragma once

// Enters the sprite, sprite renderer, line renderer and trail renderer classes into the class
// registry.
void RegisterSpritesClasses();
