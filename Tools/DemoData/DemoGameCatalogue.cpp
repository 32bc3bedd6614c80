#include "DemoData/DemoGameCatalogue.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Ten titles a world: the meadow, the canyon, the harbour, the quarry, the summit.
const char* const kTitles[kGameLevelCount] = {
    "First Pedals",  "Green Hill",    "Daisy Dip",     "Hay Bales",     "Brook Jump",
    "Windmill Run",  "Fence Line",    "Orchard Drop",  "Barn Roof",     "Meadow Finale",
    "Red Rock",      "Dust Devil",    "Cactus Gap",    "Mesa Edge",     "Dry Creek",
    "Echo Wall",     "Sand Trap",     "Arch Leap",     "Rattler Ridge", "Canyon Finale",
    "Pier Start",    "Crate Stack",   "Gull Hop",      "Rope Bridge",   "Dock Gap",
    "Crane Swing",   "Lighthouse",    "Tide Pool",     "Container Run", "Harbour Finale",
    "Gravel Pit",    "Conveyor",      "Dynamite Gap",  "Rock Crusher",  "Slag Heap",
    "Minecart Line", "Blast Zone",    "Pit Wall",      "Deep Cut",      "Quarry Finale",
    "Snow Line",     "Ice Shelf",     "Pine Drop",     "Avalanche",     "Thin Air",
    "Glacier Gap",   "Cornice",       "Storm Ridge",   "Last Climb",    "Summit"};

bool Valid(int level)
{
    return level >= 1 && level <= kGameLevelCount;
}
} // namespace

int GameLevelWorld(int level)
{
    return Valid(level) ? (level - 1) / kGameLevelsPerWorld + 1 : 0;
}

const char* GameLevelTitle(int level)
{
    return Valid(level) ? kTitles[level - 1] : "";
}

int GameLevelListValue(int level)
{
    return Valid(level) ? (level - 1) % kGameLevelsPerWorld + 1 : 0;
}

// A world's first half has one star fewer than its second: world 1 runs 1 to 2 stars, world 5
// is all five.
int GameLevelStars(int level)
{
    if (!Valid(level))
        return 0;
    const int world = GameLevelWorld(level);
    const bool secondHalf = GameLevelListValue(level) > kGameLevelsPerWorld / 2;
    return std::clamp(world + (secondHalf ? 1 : 0), 1, 5);
}

std::string GameLevelScene(int level)
{
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    return name;
}

std::string GameLevelLeaderboard(int level)
{
    return "best." + GameLevelScene(level);
}
