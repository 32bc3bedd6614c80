#pragma once

#include <cstdint>

struct SubstancePackage;

// The first level's billboard: a procedural material of the graph "Billboard" in a package of our
// kit, generated at load (loading behaviour 1) into two outputs of kDemoBillboardOutputSize
// texels a side that its shader multiplies: "Billboard Pattern", a checker of kDemoBillboardCells
// cells a side (the "cells" input) from kDemoBillboardLight to kDemoBillboardDark, and
// "Billboard Shade", the "tint" input's colour blended half-way into a vertical gradient from
// kDemoBillboardShadeBottom to white.
extern const char kDemoBillboardPrototype[];
const uint32_t kDemoBillboardCellsUid = 1, kDemoBillboardTintUid = 2;
const uint32_t kDemoBillboardPatternUid = 10, kDemoBillboardShadeUid = 11;
const int kDemoBillboardOutputSize = 64;
const int kDemoBillboardCells = 4;
extern const float kDemoBillboardTint[4];
extern const float kDemoBillboardLight[4];
extern const float kDemoBillboardDark[4];
extern const float kDemoBillboardShadeBottom[4];

// The graph with its inputs at their defaults (the material stores the same values).
SubstancePackage BuildDemoBillboardPackage();
