#pragma once
// The Game Center layer under the script API's GameCenterPlatform and GcLeaderboard, over the
// local Game Center service (Social/LocalSocialService.h). Requests come from scripts on the main
// thread; the service answers on its worker thread, and every answer is posted to the main run
// loop, which hands it to scripts before the next frame: results with data through direct calls
// of GameCenterPlatform's result entries, results that carry only a status through the callback
// queue, delivered one entry per frame at the end of the frame (DeliverQueuedPlatformCallback).
// An answer's data always reaches scripts before its queued trigger.
#include "Mono/ScriptingTypes.h"

#include <string>
#include <vector>

void GameCenter_Authenticate();
bool GameCenter_Authenticated();
std::string GameCenter_UserName();
std::string GameCenter_UserID();
bool GameCenter_Underage();
ScriptingObjectPtr GameCenter_UserImage();
void GameCenter_LoadFriends();
void GameCenter_LoadUsers(const std::vector<std::string>& ids);
void GameCenter_LoadAchievementDescriptions();
void GameCenter_LoadAchievements();
void GameCenter_ReportProgress(const std::string& id, double progress);
void GameCenter_ReportScore(long long score, const std::string& category);
void GameCenter_LoadScores(const std::string& category);
void GameCenter_ShowAchievementsUI();
void GameCenter_ShowLeaderboardUI();
void GameCenter_ShowSpecificLeaderboardUI(const std::string& category, int timeScope);
void GameCenter_ResetAllAchievements();
void GameCenter_ShowDefaultAchievementBanner(bool value);

// OrbelEngine.SocialPlatforms.GameCenter.GcLeaderboard: its first field holds the native request of
// its score load. A second load on one object lets go of the first request, whose answer then
// reaches nobody.
void ScriptGcLeaderboard_LoadScores(ScriptingObjectPtr self, const std::string& category, int from, int count, int userScope,
                                    int timeScope);
void ScriptGcLeaderboard_LoadScoresWithUsers(ScriptingObjectPtr self, const std::string& category, int timeScope,
                                             const std::vector<std::string>& ids);
bool ScriptGcLeaderboard_Loading(ScriptingObjectPtr self);
// Lets go of the request's native record and clears the field, so a second call does nothing.
void ScriptGcLeaderboard_Dispose(ScriptingObjectPtr self);

// The callback queue: (method name, value) pairs, any thread; -1000 calls without argument.
void QueuePlatformCallback(const char* methodName, int value);
void QueuePlatformCallbackNoArgument(const char* methodName);
// The player-loop step: calls the oldest queued entry's method, if any (main thread).
void DeliverQueuedPlatformCallback();
int GetQueuedPlatformCallbackCount();
// Forgets the process-wide layer state (the achievement cache, the local player's image, the
// queue, the banner flag): for a restarted service in tests.
void ResetGameCenterLayer();
