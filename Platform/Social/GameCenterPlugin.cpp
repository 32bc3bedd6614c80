#include "Social/GameCenterPlugin.h"

#include "Foundation/Logging/LogAssert.h"
#include "PlatformInput/ScriptMessageQueue.h"
#include "Social/LocalGameCenter.h"
#include "Social/LocalSocialService.h"

#include <cstdio>
#include <map>
#include <string>

namespace
{
std::string PluginText(const char* text)
{
    return text ? std::string(text) : std::string();
}
}

// The plugin writes the local player's store at once; identifiers the catalogue does not list
// are refused, as the service refuses them.
extern "C"
{
void _gameCenterReportAchievement(const char* identifier, float percentComplete)
{
    const std::string id = PluginText(identifier);
    if (GetGameCenterCatalogue().FindAchievement(id) == nullptr)
    {
        ErrorStringMsg("Game Center: there is no achievement %s", id.c_str());
        return;
    }
    GetLocalGameCenter().ReportAchievement(id, percentComplete);
}

void _gameCenterReportScore(int64_t score, uint64_t, const char* leaderboardId)
{
    const std::string id = PluginText(leaderboardId);
    if (GetGameCenterCatalogue().FindLeaderboard(id) == nullptr)
    {
        ErrorStringMsg("Game Center: there is no leaderboard %s", id.c_str());
        return;
    }
    GetLocalGameCenter().ReportScore(id, score);
}

// The local player's account is always signed in: the answer is the authenticated event.
void _gameCenterAuthenticateLocalPlayer()
{
    QueueScriptMessage(GAME_CENTER_EVENTS_OBJECT, GAME_CENTER_AUTHENTICATED_METHOD, "");
}

void _gameCenterShowCompletionBannerForAchievements()
{
    LogStringMsg("Game Center: completion banners are shown");
}

// The answer is the achievements-loaded event with the store's achievements.
void _gameCenterGetAchievements()
{
    const std::map<std::string, float> achievements = GetLocalGameCenter().Achievements();
    LogStringMsg("Game Center: %zu achievements of the local player", achievements.size());
    std::string text;
    for (const auto& achievement : achievements)
    {
        char percent[32];
        std::snprintf(percent, sizeof(percent), "%g", double(achievement.second));
        text += std::string(percent) + "\t" + achievement.first + "\n";
    }
    QueueScriptMessage(GAME_CENTER_EVENTS_OBJECT, GAME_CENTER_ACHIEVEMENTS_METHOD, text.c_str());
}

// The local player's account is signed in on this device: the catalogue always has one.
bool _gameCenterIsPlayerAuthenticated()
{
    return true;
}

void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, const char* leaderboardId)
{
    GetLocalSocialService().ShowScreen(kSocialLeaderboardScreen, PluginText(leaderboardId), timeScope, nullptr);
}
}
