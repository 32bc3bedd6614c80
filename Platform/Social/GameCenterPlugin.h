#pragma once
#include <cstdint>

// The Game Center plugin's entry points, exported by the program for the game's scripts to import.
// They work on the local Game Center store; the answers the plugin would deliver later through its
// events are logged.
extern "C"
{
void _gameCenterReportAchievement(const char* identifier, float percentComplete);
void _gameCenterReportScore(int64_t score, uint64_t context, const char* leaderboardId);
void _gameCenterGetAchievements();
bool _gameCenterIsPlayerAuthenticated();
void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, const char* leaderboardId);
}
