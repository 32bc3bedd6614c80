/*
 * Checks the catalogue's text form from both sides: a filled catalogue is formatted and parsed
 * back, a text full of bad records is parsed for what survives, and a path without a file is read.
 * LogCapture is set up before the call under test, so the number of logged errors is checked along
 * with the returned flag and the contents.
 */
#include "Social/GameCenterCatalogue.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GameCenterCatalogue, WrittenFormReadsBackWhole)
{
    GameCenterCatalogue c;
    c.localPlayer = {"G:1", "Me Myself", "me.png", false};
    c.underage = true;
    c.players = {{"G:2", "Ann", "ann.png", true}, {"G:3", "Bob", "", false}};
    c.achievements = {{"a.one", "One", "Done", "To do", "one.png", 100, true}};
    c.leaderboards = {{"board", "The board"}};
    // The value does not fit in 32 bits and is negative, so a narrower type or an unsigned one
    // anywhere on the way would change the text.
    c.scores = {{"board", "G:2", -3000000000LL, 1234567890}};
    const std::string text = FormatGameCenterCatalogue(c);
    // The exact text is pinned, so a change to the order of records or fields fails here even if
    // reading were changed to match. Bob's missing photo shows as two tabs in a row.
    EXPECT_EQ("OrbelGameCenterCatalogue 1\n"
              "local\tG:1\t1\tme.png\tMe Myself\n"
              "friend\tG:2\tann.png\tAnn\n"
              "user\tG:3\t\tBob\n"
              "achievement\ta.one\t100\t1\tone.png\tOne\tDone\tTo do\n"
              "leaderboard\tboard\tThe board\n"
              "score\tboard\tG:2\t-3000000000\t1234567890\n",
              text);
    GameCenterCatalogue back;
    LogCapture log;
    EXPECT_TRUE(ParseGameCenterCatalogue(text, "test", back));
    EXPECT_TRUE(LogCapture::s_Entries.empty());
    // Comparing the two formatted texts covers each written field without needing an equality
    // operator on the catalogue.
    EXPECT_EQ(FormatGameCenterCatalogue(c), FormatGameCenterCatalogue(back));
}

TEST(GameCenterCatalogue, HostileRecordsAreSkippedWithOneErrorAndTheValidOnesKept)
{
    const std::string text = "OrbelGameCenterCatalogue 1\n"
                             "local\tG:1\t0\t\tMe\n"
                             "local\tG:9\t0\t\tSecond local\n"          // a second local player
                             "friend\tG:2\tann.png\tAnn\n"
                             "user\tG:2\t\tAnn again\n"                 // repeated player
                             "user\tG:1\t\tMe again\n"                  // the local player's id
                             "achievement\ta\t10\t0\t\tA\tx\ty\n"
                             "achievement\ta\t10\t0\t\tA again\tx\ty\n" // repeated achievement
                             "achievement\tb\t101\t0\t\tB\tx\ty\n"      // points out of range
                             "achievement\tc\t-1\t0\t\tC\tx\ty\n"
                             "achievement\td\t5\t2\t\tD\tx\ty\n"        // no flag
                             "leaderboard\tboard\tBoard\n"
                             "score\tboard\tG:2\t10\t0\n"
                             "score\tboard\tG:2\t11\t0\n"               // a second score of one player
                             "score\tboard\tG:7\t10\t0\n"               // unknown player
                             "score\tother\tG:2\t10\t0\n"               // unknown leaderboard
                             "score\tboard\tG:1\t10\t0\n"               // the local player's own
                             "leaderboard\tcut";                        // cut short
    GameCenterCatalogue c;
    LogCapture log;
    EXPECT_FALSE(ParseGameCenterCatalogue(text, "hostile", c));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    // Seven bad records come before the first score, four bad scores follow it, and the cut line
    // makes 12. They share one log entry, however many there are.
    EXPECT_NE(std::string::npos, LogCapture::s_Entries[0].message.find("hostile has 12 damaged records"))
        << LogCapture::s_Entries[0].message;
    EXPECT_EQ("G:1", c.localPlayer.id);
    ASSERT_EQ(1u, c.players.size());
    EXPECT_EQ("Ann", c.players[0].alias);
    ASSERT_EQ(1u, c.achievements.size());
    EXPECT_EQ("A", c.achievements[0].title);
    ASSERT_EQ(1u, c.leaderboards.size());
    ASSERT_EQ(1u, c.scores.size());
    // The first of two records with the same key wins, so the score stays 10 and not 11.
    EXPECT_EQ(10, c.scores[0].value);
}

TEST(GameCenterCatalogue, AMissingFileGivesTheDefaultLocalPlayerAndAnError)
{
    GameCenterCatalogue c;
    // A leftover player is put in first, to show that a failed read clears old contents instead of
    // adding to them.
    c.players.push_back({"x", "y", "", true});
    LogCapture log;
    EXPECT_FALSE(ReadGameCenterCatalogue("/nonexistent/GameCenter.catalogue", c));
    EXPECT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_TRUE(c.players.empty());
    EXPECT_FALSE(c.localPlayer.id.empty());
}
