#pragma once
#include <string>

// What the game's level catalogue says of each of its fifty levels besides its scene and goals:
// its title (the level list and the level menu show it, the level's leaderboard is named after
// it), the value the level list hands to its entries (the level's place in its world, 1 to 10)
// and its star rating on the level cards (1 to 5, growing through each world and from world to
// world). Levels are numbered 1 to 50, ten to a world.
const int kGameLevelCount = 50;
const int kGameLevelsPerWorld = 10;

int GameLevelWorld(int level);
const char* GameLevelTitle(int level);
int GameLevelListValue(int level);
int GameLevelStars(int level);
// The level's scene and its leaderboard's identifier ("Level07", "best.Level07").
std::string GameLevelScene(int level);
std::string GameLevelLeaderboard(int level);
