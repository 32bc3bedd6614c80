#pragma once
#include <array>
#include <string>
#include <vector>

struct DemoGoalTrick;

// What the game's level catalogue says of each of its fifty levels besides its scene and goals:
// its title (the level list and the level menu show it: the catalogue file's), the value the level list hands to its entries (the level's place in its world, 1 to 10)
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

// The catalogue file of the game's content folder (kLevelCatalogueContentFile): the levels'
// titles in level order and the thresholds of the two measured goals at tiers 1 to 3 (the best
// combination's points, the run's score), the same for every level. Read from `gameFolder`; false
// with "file:line:col: message" for a file that cannot be read, a key it does not know, a title
// list not of one name for each level, two levels of one title, or thresholds not three whole
// numbers above 0 rising from tier to tier; and the goal tricks, the rows of the rider's trick
// table that the combination goals may name (each its record's fields by name; an id outside 1 to
// 43 or listed twice, a value missing or out of range, or no one-wheel trick 9 or 10 is a fault).
// What is read stays: a later call naming another folder fails. Read from the game's own content
// folder on first use when this was not called; a builder that cannot read it stops with the
// file's fault.
extern const char kLevelCatalogueContentFile[];
bool UseGameCatalogueContent(const std::string& gameFolder, std::string* error);
const std::array<int, 3>& GameBestComboGoals();
const std::array<int, 3>& GameRunScoreGoals();
const std::vector<DemoGoalTrick>& GameGoalTricks();
