#pragma once
// Merging vertices of equal positions before a mesh is cooked for collisions.
#include <cstdint>
#include <vector>

#include "Foundation/Math/Vector3.h"

// Merges vertices whose positions compare equal into their first occurrence: the kept positions
// stay in first-occurrence order, remap[i] becomes the new index of old vertex i and every
// triangle index is rewritten through it. True when any vertex merged; false with positions
// and indices untouched when none did, when the mesh has more than 65,535 vertices (the remap
// is 16-bit) or when an index names no vertex.
bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap);
