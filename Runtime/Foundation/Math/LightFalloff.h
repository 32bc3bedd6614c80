#pragma once

// The engine's light falloff over a normalised distance d (0 at the light, 1 at its range):
// a = 1 / (1 + 25 d), faded linearly to 0 between d = 0.64 and 1, and 0 beyond. Lights and the
// built-in attenuation texture share it.
inline float LightFalloffNormalized(float d)
{
    const float a = 1.0f / (1.0f + 25.0f * d);
    if (d < 0.64f)
        return a;
    if (d <= 1.0f)
        return a * (1.0f - (d - 0.64f) / 0.36f);
    return 0.0f;
}
