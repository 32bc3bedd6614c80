#pragma once

// The first level's navigation: a mesh whose tile set is written from the demo's navigation
// content file, and the scene settings naming it.

#include <cstdint>
#include <string>
#include <vector>

class Object;

// The navigation's content file in the demo's content folder.
extern const char kNavigationContentFile[];

// The mesh asset and the settings naming it, made from code (not woken); both null when the
// navigation classes are not registered.
struct DemoNavigation
{
    Object* mesh = nullptr;
    Object* settings = nullptr;
};
// Reads kNavigationContentFile in `contentFolder` and makes the mesh and settings it names. False
// with "file:line:col: ..." for a file that cannot be read, a misspelt key, a missing or
// ill-typed value, or one a navigation mesh refuses (a tile size that is not above 0, no tiles,
// more tiles than maxTiles or a tile given twice, a tile of more polygons than maxPolys, a polygon
// of fewer than 3 or more than 6 vertices, limits that leave a tile reference no room).
bool MakeDemoNavigation(const std::string& contentFolder, DemoNavigation& out, std::string* error);
