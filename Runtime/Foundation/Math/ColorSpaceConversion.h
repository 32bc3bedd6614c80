#pragma once

// The gamma curve between stored (gamma-space) colours and the linear values a linear-space
// renderer works with. Alpha is never converted; these take one colour channel.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

// A colour's r, g and b through the curve; alpha as it is.
struct ColorRGBAf;
ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color);
ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color);
