#include "Social/GameCenterPlugin.h"

#include "Foundation/Logging/LogAssert.h"
#include "Social/LocalGameCenter.h"

#include <string>

namespace
{
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}
}

extern "C"
{
void _gameCenterReportAchievement(const char* identifier, float percentComplete)
{
    GetLocalGameCenter().ReportAchievement(Text(identifier), percentComplete);
}

void _gameCenterReportScore(int64_t score, uint64_t, const char* leaderboardId)
{
    GetLocalGameCenter().ReportScore(Text(leaderboardId), score);
}

void _gameCenterGetAchievements()
{
    LogStringMsg("Game Center: %zu achievements of the local player", GetLocalGameCenter().Achievements().size());
}

// The local player is always signed in here.
bool _gameCenterIsPlayerAuthenticated()
{
    return true;
}

void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, const char* leaderboardId)
{
    LogStringMsg("Game Center: the leaderboard %s (time scope %d) would be shown", Text(leaderboardId).c_str(), timeScope);
}
}
