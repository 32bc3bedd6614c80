#pragma once

// The gamma curve between stored (gamma-space) colours and the linear values a linear-space
// renderer works with. Alpha is never converted; these take one colour channel.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
