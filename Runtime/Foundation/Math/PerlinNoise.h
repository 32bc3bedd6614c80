#pragma once

// Two-dimensional gradient noise: the improved gradient noise on the plane z = 0, mirrored into
// the positive quadrant. Pure and thread-safe; roughly in [-1, 1], 0 on every lattice point.
float PerlinNoise(float x, float y);

// The 256-entry permutation the noise hashes lattice cells with.
const unsigned char* PerlinNoisePermutation();
