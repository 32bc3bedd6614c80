#pragma once
// The scripts' random numbers: one process-wide xorshift generator of four 32-bit words, shared
// by every script, seeded from the calendar clock when the script runtime starts. Main thread
// only: the generator has no lock.
#include <cstdint>

struct Quaternionf;
struct Vector2f;
struct Vector3f;

// x = seed, then each following word is the previous one times 1812433253 plus 1.
void SeedRandom(uint32_t seed);
// The first state word (what a script reads as the seed).
uint32_t GetRandomSeed();
// The generator's four state words, x to w.
void GetRandomState(uint32_t words[4]);
uint32_t NextRandomUInt32();
// The low 23 bits of a draw times 1.1920930e-7: in [0, 1], both ends included.
float NextRandomValue01();
// t * min + (1 - t) * max with one new t, in single precision; min > max is allowed.
float RandomRangeFloat(float min, float max);
// [min, max) for min < max, (max, min] for min > max, min (without a draw) for min == max; the
// difference and the remainder are taken as unsigned 32-bit values.
int RandomRangeInt(int min, int max);

Vector3f RandomOnUnitSphere();
Vector3f RandomInsideUnitSphere();
Vector2f RandomInsideUnitCircle();
// Never with a negative w.
Quaternionf RandomRotation();
Quaternionf RandomRotationUniform();
