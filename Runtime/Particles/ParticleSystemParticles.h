#pragma once
// A system's live particles as a structure of arrays: particle i is element i of every channel.
// Optional channels (rotation axis, rotational speed, emission accumulators) exist only while a
// module needs them. Channels may borrow one caller-owned block (the renderer's gathering).
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Particles/ParticleCollisionEvents.h"

#include <cstdint>

class ParticleSystemParticles
{
public:
    enum { kMaxEmitAccumulators = 2 };

    ParticleSystemParticles();

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];

    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int32_t numEmitAccumulators = 0;
    // The world hits of this system's particles, while usesCollisionEvents is set.
    ParticleCollisionEvents collisionEvents;

    uint32_t GetParticleCount() const { return position.size(); }
    // Every channel in use takes length n; a channel short of room grows to exactly n.
    void SetParticleCount(uint32_t n);
    // Adds one particle (its channels uninitialised) and answers its index.
    uint32_t AddParticle();

    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    void SetNumEmitAccumulators(int n);
    // Clearing it frees the recorded events.
    void SetUsesCollisionEvents(bool uses);

    // Particle `from` copied over particle `to` in every channel in use.
    void CopyParticle(uint32_t from, uint32_t to);
    // The last particle moves into slot i; the count drops by one.
    void RemoveParticle(uint32_t i);
    void Swap(uint32_t i, uint32_t j);
    // Every particle of `from` into the indices from `first` on (the caller has sized this set).
    void CopyRange(const ParticleSystemParticles& from, uint32_t first, bool copyAxis, bool copyAccumulators);
    // Channels point into the block of n particles (channel after channel), which stays the caller's.
    void BorrowStorage(void* block, uint32_t n);
    // Bytes one particle takes in a borrowed block with the channels now in use.
    size_t BytesPerBorrowedParticle() const;

private:
    template<class Visit> void ForEachChannel(Visit visit);
};
