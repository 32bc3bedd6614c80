/*
 * Converts colour channels between gamma and linear values, using a straight segment near black
 * and a power curve above it.
 */
#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Math/Color.h"

#include <cmath>

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045F)
        return value / 12.92F;
    if (value < 1.0F)
        return std::pow((value + 0.055F) / 1.055F, 2.4F);
    // Both power forms give 1 at 1, so the curve has no step there.
    return std::pow(value, 2.4F);
}

float LinearToGammaSpace(float value)
{
    // Negative input becomes 0 here, while the opposite direction keeps its sign.
    if (value <= 0.0F)
        return 0.0F;
    if (value <= 0.0031308F)
        return value * 12.92F;
    const float p = std::pow(value, 0.41666F);
    return value > 1.0F ? p : 1.055F * p - 0.055F;
}

ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color)
{
    return {GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a};
}

ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color)
{
    return {LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a};
}
