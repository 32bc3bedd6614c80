#pragma once
// The record of one particle of the older particle components, and the per-emitter record the
// emitter shares with its animator, world collider and renderer.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <limits>

struct Particle
{
    Vector3f position; // world space, or the emitter's local space
    Vector3f velocity; // units per second, in the same space
    float size;
    float rotation;        // radians
    float angularVelocity; // radians per second
    float energy;          // seconds of life left
    float startEnergy;
    ColorRGBA32 color;
};

typedef dynamic_array<Particle> ParticleArray;

// The byte of a script colour channel: clamped to [0, 1], times 255, rounded.
inline uint8_t LegacyParticleColorByte(float channel)
{
    const float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return uint8_t(c * 255.0f + 0.5f);
}


// An emitter holds at most this many particles.
constexpr int kMaxLegacyParticles = 16250;

struct PrivateParticleInfo
{
    Vector3f aabbMin{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};
    Vector3f aabbMax{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()};
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool hadEverEmitted = false;
    bool isEmitting = false;

    void ClearBounds()
    {
        const float inf = std::numeric_limits<float>::infinity();
        aabbMin = Vector3f{inf, inf, inf};
        aabbMax = Vector3f{-inf, -inf, -inf};
    }
    void GrowBounds(const Vector3f& p)
    {
        aabbMin = Vector3f{p.x < aabbMin.x ? p.x : aabbMin.x, p.y < aabbMin.y ? p.y : aabbMin.y, p.z < aabbMin.z ? p.z : aabbMin.z};
        aabbMax = Vector3f{p.x > aabbMax.x ? p.x : aabbMax.x, p.y > aabbMax.y ? p.y : aabbMax.y, p.z > aabbMax.z ? p.z : aabbMax.z};
    }

};
