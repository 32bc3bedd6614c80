#pragma once
#include <string>

struct GameCenterCatalogue;

// The demo's local Game Center catalogue: the local player "Rider", three friends and two other
// players (the last without a photo), the game's achievements and its leaderboards of the first
// two levels with the other players' scores. Photos are 64 x 64 PNG files in "GameCenter/".
GameCenterCatalogue MakeDemoGameCenterCatalogue();
// Writes the catalogue and its photos beside the data folder; false with the reason in error.
bool WriteDemoGameCenterCatalogue(const std::string& dataFolder, std::string* error);
