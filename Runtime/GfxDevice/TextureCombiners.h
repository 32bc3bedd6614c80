#pragma once

#include "GfxDevice/FastPropertyName.h"

#include <cstdint>

// One texture stage of a shader pass without programs: the texture property it samples, its
// constant colour and the colour and alpha combiner words (the layout the generated
// fixed-function programs read).
struct TextureCombinerStage
{
    FastPropertyName texture;
    int textureDimension = 2;
    // The constant colour: a whole vector property, or else per component a float property
    // (unset: the constant).
    FastPropertyName colorVector;
    FastPropertyName colorComponents[4];
    float colorConstants[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
};

// What CreateTextureCombiners hands out: the stages of one pass (the caller's array, which
// must outlive the handle).
class TextureCombinersHandle
{
public:
    TextureCombinersHandle(int count, const TextureCombinerStage* stageArray) : stageCount(count), stages(stageArray) {}
    virtual ~TextureCombinersHandle() = default;

    int stageCount;
    const TextureCombinerStage* stages;
};
