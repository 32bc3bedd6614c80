/*
 * Drives the plugin's C functions as a script would and checks what they leave behind: the store's
 * maps, the saved file and the queued script messages. Restarting the service makes the store read
 * its file again, which is how the tests tell saved state from state in memory. The fixture sets
 * up a sample catalogue before each test, since identifiers are checked against it.
 */
#include "PlatformInput/ScriptMessageQueue.h"
#include "Social/GameCenterPlugin.h"
#include "Social/LocalGameCenter.h"
#include "Social/LocalSocialService.h"

#include "TestSupport/LogCapture.h"
#include "SocialTestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>

namespace
{
class LocalGameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Files.UseCatalogue(SocialTestFolder::Sample(GameCenterNow())); }
    SocialTestFolder m_Files;
};
}

TEST_F(LocalGameCenterTest, ReportsKeepTheBestAndSurviveARestart)
{
    // The later 40 must not lower the 60, and 250 is cut to 100 on the way in.
    _gameCenterReportAchievement("ride.first", 60.0f);
    _gameCenterReportAchievement("ride.first", 40.0f);
    _gameCenterReportAchievement("ride.secret", 250.0f);
    // 3000000000 needs more than 32 bits and must outlast the later 12. The -5 is kept as a first
    // score, so a missing score must not count as 0.
    _gameCenterReportScore(3000000000LL, 0, "best.Level01");
    _gameCenterReportScore(-5, 0, "best.Level02");
    _gameCenterReportScore(12, 0, "best.Level01");
    EXPECT_TRUE(_gameCenterIsPlayerAuthenticated());

    // From here the store holds what it read back from the file, not what the calls above left in
    // memory.
    RestartLocalSocialService(m_Files.CataloguePath());
    const LocalGameCenter& store = GetLocalGameCenter();
    EXPECT_EQ((std::map<std::string, float>{{"ride.first", 60.0f}, {"ride.secret", 100.0f}}), store.Achievements())
        << "the higher progress, clamped to 100";
    EXPECT_EQ((std::map<std::string, int64_t>{{"best.Level01", 3000000000LL}, {"best.Level02", -5}}), store.Scores());
    // The free text stands last on its line, and whole percentages are written without decimals.
    EXPECT_EQ("OrbelGameCenter 1\nachievement\t60\tride.first\nachievement\t100\tride.secret\n"
              "score\t3000000000\tbest.Level01\nscore\t-5\tbest.Level02\n",
              m_Files.Read("saves/game.gamecenter"));
}

TEST_F(LocalGameCenterTest, DamagedRepeatedAndUnknownLinesAreSkippedWithOneErrorAndTheRestKept)
{
    mkdir((m_Files.Folder() + "/saves").c_str(), 0700);
    // Written straight to disk, then read by the restart below. Eight lines are bad: 101, nan, the
    // repeat, two unknown identifiers, the overflowing score, the nonsense and the cut line. That
    // leaves 50 for ride.first and 7 for best.Level01.
    m_Files.Write("saves/game.gamecenter", "OrbelGameCenter 1\n"
                                           "achievement\t50\tride.first\n"
                                           "achievement\t101\tride.secret\n"     // out of range
                                           "achievement\tnan\tride.secret\n"     // no number
                                           "achievement\t20\tride.first\n"       // repeated
                                           "achievement\t20\tride.unknown\n"     // not in the catalogue
                                           "score\t99999999999999999999\tbest.Level02\n"
                                           "score\t7\tbest.Level01\n"
                                           "score\t8\tbest.Level09\n"            // not in the catalogue
                                           "nonsense\n"
                                           "score\t12");                         // cut short
    LogCapture log;
    RestartLocalSocialService(m_Files.CataloguePath());
    const LocalGameCenter& store = GetLocalGameCenter();
    EXPECT_EQ((std::map<std::string, float>{{"ride.first", 50.0f}}), store.Achievements());
    EXPECT_EQ((std::map<std::string, int64_t>{{"best.Level01", 7}}), store.Scores());
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_NE(std::string::npos, LogCapture::s_Entries[0].message.find("8 damaged lines"));
}

TEST_F(LocalGameCenterTest, IdentifiersThatWouldBreakTheFileOrThatTheCatalogueLacksAreRefused)
{
    LogCapture log;
    _gameCenterReportAchievement("two\nlines", 10.0f);
    _gameCenterReportScore(5, 0, "tab\there");
    _gameCenterReportAchievement(nullptr, 10.0f);
    _gameCenterReportAchievement("ride.unknown", 10.0f);
    // One entry for each of the four calls; the null identifier is refused like the others instead
    // of being read.
    EXPECT_EQ(4u, LogCapture::s_Entries.size());
    EXPECT_TRUE(GetLocalGameCenter().Achievements().empty());
    EXPECT_TRUE(GetLocalGameCenter().Scores().empty());
    // The store itself refuses what would break a line, whoever asks.
    EXPECT_FALSE(GetLocalGameCenter().ReportAchievement("a\tb", 10.0f));
}

namespace
{
// The messages queued for scripts since the queue was last emptied, emptying it.
std::vector<QueuedScriptMessage> TakeQueuedMessages()
{
    ScriptMessageQueue& queue = GetScriptMessageQueue();
    // The lock is held until the swap is done, so a message queued from another thread lands
    // either in the taken list or in the emptied queue, and is not lost.
    std::lock_guard<std::mutex> lock(queue.mutex);
    std::vector<QueuedScriptMessage> taken;
    taken.swap(queue.messages);
    return taken;
}
}

TEST_F(LocalGameCenterTest, TheAnswersComeAsMessagesToTheEventsObject)
{
    // Drops messages left from before, so that the count below covers this test's calls alone.
    TakeQueuedMessages();
    _gameCenterReportAchievement("ride.first", 60.0f);
    _gameCenterReportAchievement("ride.secret", 12.5f);
    _gameCenterAuthenticateLocalPlayer();
    _gameCenterGetAchievements();
    // Taken without any wait, so the answers must already be queued when the plugin calls return.
    // The count of two also shows that the reports queue no message of their own.
    const std::vector<QueuedScriptMessage> messages = TakeQueuedMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("AchievementCenter", messages[0].objectName);
    EXPECT_EQ("OnPlayerAuthenticatedEvent", messages[0].methodName);
    EXPECT_EQ("", messages[0].text);
    EXPECT_EQ("OnAchievementsLoadedEvent", messages[1].methodName);
    // One line per achievement, with the percentage before the identifier; 12.5 keeps its fraction
    // where 60 has none.
    EXPECT_EQ("60\tride.first\n12.5\tride.secret\n", messages[1].text);
}
