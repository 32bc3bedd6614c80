#pragma once
#include <string>

struct GameCenterCatalogue;

// The demo's local Game Center catalogue: the local player "Rider", three friends and two other
// players (the last without a photo), the game's achievements and a leaderboard of each of its fifty
// levels, the first two with the other players' scores. Photos are 64 x 64 PNG files in "GameCenter/".
GameCenterCatalogue MakeDemoGameCenterCatalogue();
// Writes the catalogue and its photos beside the data folder; false with the reason in error.
bool WriteDemoGameCenterCatalogue(const std::string& dataFolder, std::string* error);
