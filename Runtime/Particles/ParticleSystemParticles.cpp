/*
 * Keeps the particle channels at one length by sending resizes, single-particle copies and swaps
 * through ForEachChannel, which skips optional channels not in use. Turning an optional channel on
 * sizes it to the current count, which is read from position. For a borrowed block, choose the
 * optional channels first, then size the block with BytesPerBorrowedParticle, then call
 * BorrowStorage, since both follow the channels in use at that moment.
 */
#include "Particles/ParticleSystemParticles.h"

#include <utility>

ParticleSystemParticles::ParticleSystemParticles()
    : position(kMemParticles), velocity(kMemParticles), animatedVelocity(kMemParticles), axisOfRotation(kMemParticles),
      rotation(kMemParticles), rotationalSpeed(kMemParticles), size(kMemParticles), color(kMemParticles),
      randomSeed(kMemParticles), lifetime(kMemParticles), startLifetime(kMemParticles),
      emitAccumulator{dynamic_array<float>(kMemParticles), dynamic_array<float>(kMemParticles)}
{
}

// Calls visit on every channel in use, in the order of a borrowed block.
template<class Visit> void ParticleSystemParticles::ForEachChannel(Visit visit)
{
    // A new channel has to be added here, in CopyRange and in BytesPerBorrowedParticle; left out
    // here, it would keep its old length when the others are resized.
    visit(position);
    visit(velocity);
    visit(animatedVelocity);
    visit(rotation);
    if (usesRotationalSpeed)
        visit(rotationalSpeed);
    visit(size);
    visit(color);
    visit(randomSeed);
    visit(lifetime);
    visit(startLifetime);
    if (usesAxisOfRotation)
        visit(axisOfRotation);
    for (int i = 0; i < numEmitAccumulators; ++i)
        visit(emitAccumulator[i]);
}

void ParticleSystemParticles::SetParticleCount(uint32_t n)
{
    ForEachChannel([n](auto& channel) { channel.resize_uninitialized(n); });
}

uint32_t ParticleSystemParticles::AddParticle()
{
    const uint32_t index = GetParticleCount();
    SetParticleCount(index + 1);
    return index;
}

void ParticleSystemParticles::SetUsesAxisOfRotation()
{
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    // Emptied first, so that every element counts as new and takes the up axis.
    axisOfRotation.resize_uninitialized(0);
    axisOfRotation.resize_initialized(GetParticleCount(), Vector3f{0.0f, 1.0f, 0.0f});
}

void ParticleSystemParticles::SetUsesRotationalSpeed()
{
    if (usesRotationalSpeed)
        return;
    usesRotationalSpeed = true;
    rotationalSpeed.resize_uninitialized(0);
    rotationalSpeed.resize_initialized(GetParticleCount(), 0.0f);
}

void ParticleSystemParticles::SetNumEmitAccumulators(int n)
{
    // Held to 0..2: 5 gives 2, -1 gives 0. A lane switched off keeps its array but is no longer
    // visited, so it is emptied and zeroed when switched on again.
    n = n < 0 ? 0 : (n > kMaxEmitAccumulators ? kMaxEmitAccumulators : n);
    for (int i = numEmitAccumulators; i < n; ++i)
    {
        emitAccumulator[i].resize_uninitialized(0);
        emitAccumulator[i].resize_initialized(GetParticleCount(), 0.0f);
    }
    numEmitAccumulators = n;
}

void ParticleSystemParticles::SetUsesCollisionEvents(bool uses)
{
    if (usesCollisionEvents && !uses)
        collisionEvents.Clear();
    usesCollisionEvents = uses;
}

void ParticleSystemParticles::CopyParticle(uint32_t from, uint32_t to)
{
    ForEachChannel([from, to](auto& channel) { channel[to] = channel[from]; });
}

void ParticleSystemParticles::RemoveParticle(uint32_t i)
{
    // Needs at least one particle, as the unsigned count would wrap at zero. Order is not kept:
    // removing 1 of 5 puts particle 4 in slot 1, so an upward loop has to look at slot 1 again.
    const uint32_t last = GetParticleCount() - 1;
    if (i != last)
        CopyParticle(last, i);
    SetParticleCount(last);
}

void ParticleSystemParticles::Swap(uint32_t i, uint32_t j)
{
    ForEachChannel([i, j](auto& channel) { std::swap(channel[i], channel[j]); });
}

namespace
{
template<class T> void CopyChannelRange(dynamic_array<T>& to, const dynamic_array<T>& from, uint32_t first)
{
    // Stops at the shorter side: 5 elements copied from index 8 into a channel of 10 fill only 8
    // and 9.
    for (uint32_t i = 0; i < from.size() && first + i < to.size(); ++i)
        to[first + i] = from[i];
}
} // namespace

void ParticleSystemParticles::CopyRange(const ParticleSystemParticles& from, uint32_t first, bool copyAxis, bool copyAccumulators)
{
    CopyChannelRange(position, from.position, first);
    CopyChannelRange(velocity, from.velocity, first);
    CopyChannelRange(animatedVelocity, from.animatedVelocity, first);
    CopyChannelRange(rotation, from.rotation, first);
    if (usesRotationalSpeed && from.usesRotationalSpeed)
        CopyChannelRange(rotationalSpeed, from.rotationalSpeed, first);
    CopyChannelRange(size, from.size, first);
    CopyChannelRange(color, from.color, first);
    CopyChannelRange(randomSeed, from.randomSeed, first);
    CopyChannelRange(lifetime, from.lifetime, first);
    CopyChannelRange(startLifetime, from.startLifetime, first);
    if (copyAxis && usesAxisOfRotation && from.usesAxisOfRotation)
        CopyChannelRange(axisOfRotation, from.axisOfRotation, first);
    if (copyAccumulators)
        for (int i = 0; i < numEmitAccumulators && i < from.numEmitAccumulators; ++i)
            CopyChannelRange(emitAccumulator[i], from.emitAccumulator[i], first);
}

size_t ParticleSystemParticles::BytesPerBorrowedParticle() const
{
    // Three vectors and six four-byte values make 60 bytes, or 72 with the rotation axis. The sum
    // has to match what ForEachChannel visits, or BorrowStorage would run past the block.
    size_t bytes = 3 * sizeof(Vector3f) + 6 * sizeof(float);
    if (usesRotationalSpeed)
        bytes += sizeof(float);
    if (usesAxisOfRotation)
        bytes += sizeof(Vector3f);
    return bytes + size_t(numEmitAccumulators) * sizeof(float);
}

void ParticleSystemParticles::BorrowStorage(void* block, uint32_t n)
{
    char* at = static_cast<char*>(block);
    ForEachChannel([&](auto& channel) {
        using Element = typename std::remove_reference_t<decltype(channel)>::value_type;
        // The channel's own storage goes before the array becomes a view of the block. With n =
        // 100, position starts at byte 0, velocity at 1200.
        channel.FreeStorage();
        channel = dynamic_array<Element>(reinterpret_cast<Element*>(at), n, kMemParticles);
        at += size_t(n) * sizeof(Element);
    });
}
