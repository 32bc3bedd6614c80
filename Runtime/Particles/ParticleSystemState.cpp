/*
 * Brings stored settings back into usable ranges and moves the running cycle time forward by one
 * step.
 */
#include "Particles/ParticleSystemState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

float ClampParticleSetting(float v, float low, float high)
{
    // Without this test a NaN would survive, since both comparisons below are false for it.
    if (std::isnan(v))
        return low;
    return std::min(std::max(v, low), high);
}

void ParticleSystemReadOnlyState::CheckConsistency()
{
    lengthInSec = ClampParticleSetting(lengthInSec, 0.1f, 100000.0f);
    startDelay = ClampParticleSetting(startDelay, 0.0f, FLT_MAX);
    speed = ClampParticleSetting(speed, 0.0f, FLT_MAX);
}

void ParticleSystemState::AdvanceTime(float dt, float length, bool looping)
{
    t += dt;
    if (looping)
    {
        if (t > length)
        {
            t -= length;
            ++loopCount;
        }
    }
    else
        t = std::min(t, length);
}
