#pragma once

// The first level's navigation: a mesh over the ground strip and the scene settings naming it.

#include <cstdint>
#include <vector>

class Object;

// The ground strip's tile set: ten tiles of 10 × 10 along x from -50 to 50, z -5 to 5, at the
// ground's top (y 0), one polygon each.
std::vector<uint8_t> WriteDemoGroundNavMesh();

// The mesh asset and the settings naming it, made from code (not woken); both null when the
// navigation classes are not registered.
struct DemoNavigation
{
    Object* mesh = nullptr;
    Object* settings = nullptr;
};
DemoNavigation MakeDemoNavigation();
