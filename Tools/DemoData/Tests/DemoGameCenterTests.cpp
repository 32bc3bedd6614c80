#include "DemoData/DemoGameCenter.h"
#include "DemoData/DemoGameCatalogue.h"

#include "Foundation/Files/File.h"
#include "Social/GameCenterCatalogue.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

TEST(DemoGameCenter, TheCatalogueBesideTheDataFolderReadsBackWithItsPhotosAsPNG)
{
    const std::string folder = MakeTemporaryFolder("orbel-demo-gamecenter-");
    std::string error;
    ASSERT_TRUE(WriteDemoGameCenterCatalogue(folder + "/Data", &error)) << error;

    GameCenterCatalogue catalogue;
    LogCapture log;
    ASSERT_TRUE(ReadGameCenterCatalogue(folder + "/GameCenter.catalogue", catalogue));
    EXPECT_TRUE(LogCapture::s_Entries.empty()) << "no damaged record";
    EXPECT_EQ(FormatGameCenterCatalogue(MakeDemoGameCenterCatalogue()), FormatGameCenterCatalogue(catalogue));
    int friends = 0;
    std::vector<std::string> pictures = {catalogue.localPlayer.photo};
    for (const GameCenterCataloguePlayer& player : catalogue.players)
    {
        friends += player.isFriend;
        pictures.push_back(player.photo);
    }
    for (const GameCenterCatalogueAchievement& achievement : catalogue.achievements)
        pictures.push_back(achievement.image);
    EXPECT_EQ(3, friends);
    int written = 0;
    for (const std::string& picture : pictures)
    {
        if (picture.empty())
            continue;
        std::string bytes;
        ASSERT_TRUE(ReadRegularFile(folder + "/" + picture, bytes)) << picture;
        EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), bytes.substr(0, 8)) << picture;
        ++written;
    }
    EXPECT_EQ(5, written);
    std::system(("rm -rf '" + folder + "'").c_str());
}

// The catalogue the game ships lists the achievements the game's scripts report and no other:
// the crash count (the rider), the completion counts and every level (the level's end), and the
// three trick totals (the achievement service).
TEST(DemoGameCenter, TheCatalogueHoldsExactlyTheAchievementsTheGameReports)
{
    const std::set<std::string> reported = {"ride.crashes", "ride.finish500", "ride.finish1000", "ride.alllevels",
                                            "ride.spins",   "ride.barhops",   "ride.supermans"};
    std::set<std::string> listed;
    for (const GameCenterCatalogueAchievement& achievement : MakeDemoGameCenterCatalogue().achievements)
        EXPECT_TRUE(listed.insert(achievement.id).second) << achievement.id << " listed twice";
    EXPECT_EQ(reported, listed);
}

// Every level has its leaderboard under the identifier the score keeper reports to ("best." and
// the level's scene) and a title of its own; the catalogue's list values count each world's
// levels and the stars grow through a world and from world to world.
TEST(DemoGameCenter, EveryLevelHasALeaderboardATitleAPlaceInItsWorldAndStars)
{
    const GameCenterCatalogue catalogue = MakeDemoGameCenterCatalogue();
    std::set<std::string> titles;
    for (int level = 1; level <= 50; ++level)
    {
        char id[32];
        std::snprintf(id, sizeof id, "best.Level%02d", level);
        const GameCenterCatalogueLeaderboard* board = catalogue.FindLeaderboard(id);
        ASSERT_NE(nullptr, board) << id;
        EXPECT_EQ("Level " + std::to_string(level), board->title);
        EXPECT_FALSE(std::string(GameLevelTitle(level)).empty()) << level;
        titles.insert(GameLevelTitle(level));
        if (level > 1) {
            EXPECT_GE(GameLevelStars(level), GameLevelStars(level - 1)) << level;
        }
    }
    EXPECT_EQ(50u, titles.size()) << "each title once";
    EXPECT_EQ(50u, catalogue.leaderboards.size());
    const struct
    {
        int level, world, listValue, stars;
    } kLevels[] = {{1, 1, 1, 1}, {5, 1, 5, 1}, {6, 1, 6, 2}, {10, 1, 10, 2}, {11, 2, 1, 2},
                   {26, 3, 6, 4}, {41, 5, 1, 5}, {50, 5, 10, 5}};
    for (const auto& row : kLevels)
    {
        EXPECT_EQ(row.world, GameLevelWorld(row.level)) << row.level;
        EXPECT_EQ(row.listValue, GameLevelListValue(row.level)) << row.level;
        EXPECT_EQ(row.stars, GameLevelStars(row.level)) << row.level;
    }
    for (int outside : {0, 51, -3})
    {
        EXPECT_EQ(0, GameLevelWorld(outside));
        EXPECT_STREQ("", GameLevelTitle(outside));
        EXPECT_EQ(0, GameLevelStars(outside));
    }
}
