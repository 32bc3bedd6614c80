#include "Social/GameCenterPlugin.h"
#include "Social/LocalGameCenter.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LocalGameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orbel-gamecenter-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_Path = m_Folder + "/saves/game.gamecenter";
        UseLocalGameCenterFile(m_Path);
    }
    void TearDown() override
    {
        UseLocalGameCenterFile(std::string());
        std::remove(m_Path.c_str());
        rmdir((m_Folder + "/saves").c_str());
        rmdir(m_Folder.c_str());
    }
    std::string m_Folder;
    std::string m_Path;
};
}

TEST_F(LocalGameCenterTest, ReportsKeepTheBestAndSurviveARestart)
{
    _gameCenterReportAchievement("ride.first", 60.0f);
    _gameCenterReportAchievement("ride.first", 40.0f);
    _gameCenterReportAchievement("ride.all", 250.0f);
    _gameCenterReportScore(3000000000LL, 0, "best.Level01");
    _gameCenterReportScore(-5, 0, "best.Level02");
    _gameCenterReportScore(12, 0, "best.Level01");
    EXPECT_TRUE(_gameCenterIsPlayerAuthenticated());

    UseLocalGameCenterFile(m_Path);
    const LocalGameCenter& store = GetLocalGameCenter();
    EXPECT_EQ((std::map<std::string, float>{{"ride.all", 100.0f}, {"ride.first", 60.0f}}), store.Achievements())
        << "the higher progress, clamped to 100";
    EXPECT_EQ((std::map<std::string, int64_t>{{"best.Level01", 3000000000LL}, {"best.Level02", -5}}), store.Scores());
    EXPECT_EQ("OrbelGameCenter 1\nachievement\t100\tride.all\nachievement\t60\tride.first\n"
              "score\t3000000000\tbest.Level01\nscore\t-5\tbest.Level02\n",
              ReadFile(m_Path));
}

TEST_F(LocalGameCenterTest, DamagedLinesAreSkippedWithOneErrorAndTheRestKept)
{
    std::remove(m_Path.c_str());
    mkdir((m_Folder + "/saves").c_str(), 0700);
    std::ofstream(m_Path) << "OrbelGameCenter 1\n"
                             "achievement\t50\tgood one\n"
                             "achievement\t101\ttoo far\n"
                             "achievement\tnan\tnot a number\n"
                             "score\t99999999999999999999\thuge\n"
                             "score\t7\tkept\n"
                             "nonsense\n"
                             "achievement\t20\tgood one\n";
    LogCapture log;
    UseLocalGameCenterFile(m_Path);
    const LocalGameCenter& store = GetLocalGameCenter();
    EXPECT_EQ((std::map<std::string, float>{{"good one", 50.0f}}), store.Achievements());
    EXPECT_EQ((std::map<std::string, int64_t>{{"kept", 7}}), store.Scores());
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_NE(std::string::npos, LogCapture::s_Entries[0].message.find("4 damaged lines"));
}

TEST_F(LocalGameCenterTest, IdentifiersThatWouldBreakTheFileAreRefused)
{
    LogCapture log;
    _gameCenterReportAchievement("two\nlines", 10.0f);
    _gameCenterReportScore(5, 0, "tab\there");
    _gameCenterReportAchievement(nullptr, 10.0f);
    EXPECT_EQ(2u, LogCapture::s_Entries.size());
    EXPECT_EQ((std::map<std::string, float>{{"", 10.0f}}), GetLocalGameCenter().Achievements());
    EXPECT_TRUE(GetLocalGameCenter().Scores().empty());
}
