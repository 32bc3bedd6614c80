#pragma once
// Puts the particles in drawing order: farthest first by camera depth, or by age.
#include <cstdint>

class ParticleSystemParticles;
struct Matrix4x4f;
struct ParticleRenderData;

enum ParticleSortMode
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortOldestInFront = 2,
    kParticleSortYoungestInFront = 3,
};

// A depth or an age times 40,000 as a sort key, held to the signed 32-bit range (NaN sorts as 0),
// so far or old particles keep their order.
int32_t ParticleSortKey(float value);

// Reorders ps (and, when given, the render data with it) by the mode; `matrix` carries positions
// into camera space (only its third row's rotation part is used). Other modes leave the order.
void SortParticles(ParticleSystemParticles& ps, ParticleRenderData* data, int sortMode, const Matrix4x4f& matrix);
