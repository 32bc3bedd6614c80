#pragma once

// Enters every texture kind into the class registry: the base, 2D textures, cube maps, volume
// textures, render textures and sparse textures.
void RegisterTextureClasses();
