#pragma once
// What one draw of particles uses besides the particles themselves: the render colours and sizes
// (the stored ones as the colour and size modules change them) and the places on the texture
// sheet. Built for one draw, one entry per drawn particle.
#include "Foundation/Math/Color.h"

#include <cstdint>

struct ParticleRenderData
{
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    // Allocated the first time a system of the draw animates a texture sheet; null before.
    float* sheetPositions = nullptr;
    uint32_t capacity = 0;
};
