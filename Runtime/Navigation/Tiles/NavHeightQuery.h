#pragma once

// Refines the height of the ground under a point on a ground polygon; installed in the mesh
// query, which sends every ground-polygon height request through it.

#include "Navigation/Tiles/NavStatus.h"

struct dtMeshTile;
struct NavPoly;

class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    // NavSuccess with the height, or NavFailure with the position's own y in `height`.
    virtual NavStatus GetHeight(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* height) const = 0;
};
