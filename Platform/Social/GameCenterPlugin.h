#pragma once
#include <cstdint>

// The Game Center plugin's entry points, exported by the program for the game's scripts to import.
// They work on the local Game Center store; the answers come later, on the main thread, as
// messages to the events object's scripts.
// The game object whose scripts receive the plugin's events, and their method names: the local
// player signed in (an empty text), and the player's achievements ("<percent>\t<identifier>" a
// line).
#define GAME_CENTER_EVENTS_OBJECT "AchievementCenter"
#define GAME_CENTER_AUTHENTICATED_METHOD "OnPlayerAuthenticatedEvent"
#define GAME_CENTER_ACHIEVEMENTS_METHOD "OnAchievementsLoadedEvent"

extern "C"
{
void _gameCenterAuthenticateLocalPlayer();
void _gameCenterShowCompletionBannerForAchievements();
void _gameCenterReportAchievement(const char* identifier, float percentComplete);
void _gameCenterReportScore(int64_t score, uint64_t context, const char* leaderboardId);
void _gameCenterGetAchievements();
bool _gameCenterIsPlayerAuthenticated();
void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, const char* leaderboardId);
}
