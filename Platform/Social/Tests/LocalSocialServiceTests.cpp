/*
 * Tests the service by making requests, letting their callbacks fill local variables on the worker
 * thread, and reading those variables after WaitUntilIdle. That wait is what makes the unlocked
 * captures by reference work: it keeps the locals alive until the answers have run and orders the
 * worker's writes before the test's reads. Screens are the exception, as their callbacks run when
 * the test itself turns the main run loop. The fixture supplies photo files, a sample catalogue
 * and a helper that turns score results into short texts.
 */
#include "Social/LocalGameCenter.h"
#include "Social/LocalSocialService.h"

#include "TestSupport/LogCapture.h"
#include "SocialTestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The defaults ask for the whole board over all time, from rank 1, at most ten scores.
SocialScoreQuery BoardQuery(const char* board, int playerScope = 0, int timeScope = 2, int from = 1, int count = 10)
{
    SocialScoreQuery query;
    query.leaderboard = board;
    query.playerScope = playerScope;
    query.timeScope = timeScope;
    query.from = from;
    query.count = count;
    return query;
}

SocialScoreQuery PlayersQuery(const char* board, std::vector<std::string> players)
{
    SocialScoreQuery query = BoardQuery(board, 1);
    query.byPlayers = true;
    query.players = std::move(players);
    return query;
}

class LocalSocialServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read once, so that the sample's dates and the later checks on times share one starting
        // point.
        m_Now = GameCenterNow();
        for (const char* photo : {"me.png", "ann.png", "bob.png", "cid.png", "first.png"})
            m_Files.Write(photo, SocialTestFolder::kPng);
        // Not PNG bytes, for the photo request that must fail although its file exists.
        m_Files.Write("dee.txt", "plain text");
        m_Files.UseCatalogue(SocialTestFolder::Sample(m_Now));
    }

    // Fetched anew on each call, because a restart replaces the service and a kept reference would
    // dangle.
    LocalSocialService& Service() { return GetLocalSocialService(); }

    void Authenticate()
    {
        Service().Authenticate([](const SocialError*) {});
        Service().WaitUntilIdle();
    }

    // The scores a query answers, as "player:value:rank" texts, with the result's details.
    std::vector<std::string> Scores(const SocialScoreQuery& query, SocialScoreResult* details = nullptr)
    {
        // The callback writes to this vector from the worker, so the function must not return
        // before the wait below.
        std::vector<std::string> out;
        Service().LoadScores(query, [&](const SocialScoreResult* result, const SocialError* error) {
            // A failed ASSERT leaves just the callback, not the test; the vector then stays empty
            // and the caller's comparison fails too.
            ASSERT_TRUE(result != nullptr && error == nullptr);
            for (const SocialScore& s : result->scores)
                out.push_back(s.playerID + ":" + std::to_string(s.value) + ":" + std::to_string(s.rank));
            // Copied out so that the caller can look at the details after the callback has ended.
            if (details)
                *details = *result;
        });
        Service().WaitUntilIdle();
        return out;
    }

    int64_t m_Now = 0;
    SocialTestFolder m_Files;
};
}

TEST_F(LocalSocialServiceTest, AnswersComeLaterOnTheServiceThreadInTheOrderAsked)
{
    std::vector<std::string> order;
    std::thread::id answeredOn;
    EXPECT_FALSE(Service().IsAuthenticated());
    // Asked before Authenticate and so refused, even if the worker reaches it after Authenticate
    // has been queued: requests are judged in their turn.
    Service().LoadAchievements([&](const std::vector<SocialAchievement>* list, const SocialError* error) {
        order.push_back(error && error->code == kSocialErrorNotAuthenticated && !list ? "refused" : "?");
    });
    Service().Authenticate([&](const SocialError* error) {
        answeredOn = std::this_thread::get_id();
        order.push_back(error ? "?" : "authenticated");
    });
    // Queued while the player may still be unauthenticated; it succeeds because the authentication
    // ahead of it is answered first.
    Service().ReportAchievement("ride.first", 50, false, [&](const SocialError* error) { order.push_back(error ? "?" : "reported"); });
    Service().WaitUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"refused", "authenticated", "reported"}), order);
    EXPECT_NE(std::this_thread::get_id(), answeredOn);
    EXPECT_TRUE(Service().IsAuthenticated());
    EXPECT_EQ("Me", Service().GetLocalPlayer().alias);
}

TEST_F(LocalSocialServiceTest, PlayersFriendsPhotosAndAchievementsComeFromTheCatalogueAndTheStore)
{
    Authenticate();
    std::vector<std::string> friends;
    Service().LoadFriends([&](const std::vector<std::string>* ids, const SocialError*) { friends = *ids; });
    std::vector<SocialPlayer> players;
    // The answer follows the order asked, not the catalogue's: G:6 (Eve) comes before G:2, and the
    // unknown identifier is dropped without an error.
    Service().LoadPlayers({"G:6", "G:nobody", "G:2"}, [&](const std::vector<SocialPlayer>* list, const SocialError*) { players = *list; });
    // Photo: PNG bytes, none set up, bytes that are no PNG.
    std::vector<std::string> photos;
    for (const char* id : {"G:2", "G:6", "G:5"})
        Service().LoadPhoto(id, [&](const std::vector<uint8_t>* png, const SocialError* error) {
            // Each answer becomes one text, so the order of the three photos is checked together
            // with their outcome. A null error would show as "error 0".
            photos.push_back(png ? std::string(png->begin(), png->end()) == SocialTestFolder::kPng ? "png" : "?"
                                 : "error " + std::to_string(error ? error->code : 0));
        });
    Service().ReportAchievement("ride.first", 100, false, [](const SocialError*) {});
    std::vector<SocialAchievement> achievements;
    // No wait is needed after the report, as this request is answered behind it and so sees its
    // progress.
    Service().LoadAchievements([&](const std::vector<SocialAchievement>* list, const SocialError*) { achievements = *list; });
    Service().WaitUntilIdle();

    EXPECT_EQ((std::vector<std::string>{"G:2", "G:3", "G:4"}), friends);
    ASSERT_EQ(2u, players.size());
    EXPECT_EQ("Eve", players[0].alias);
    EXPECT_FALSE(players[0].isFriend);
    EXPECT_TRUE(players[1].isFriend);
    // Code 3 means there is no photo to load, code 1 that there is one but its bytes were refused.
    EXPECT_EQ((std::vector<std::string>{"png", "error 3", "error 1"}), photos);
    ASSERT_EQ(1u, achievements.size());
    EXPECT_TRUE(achievements[0].completed);
    // The report is stamped a little after the fixture read the clock, hence the few seconds of
    // tolerance.
    EXPECT_NEAR(double(m_Now), double(achievements[0].lastReported), 5.0);
}

TEST_F(LocalSocialServiceTest, ScoreQueriesRankTheMatchingScoresBestFirst)
{
    Authenticate();
    // 300 puts the local player between G:2's 500 and G:3's 100, so its rank of 3 has to come from
    // sorting the store's score in among the catalogue's.
    Service().ReportScore("best.Level01", 300, [](const SocialError*) {});
    Service().WaitUntilIdle();
    const SocialScoreQuery all = BoardQuery("best.Level01");
    SocialScoreResult details;
    EXPECT_EQ((std::vector<std::string>{"G:5:900:1", "G:2:500:2", "G:1:300:3", "G:3:100:4"}), Scores(all, &details));
    EXPECT_EQ("Level 1", details.title);
    // Counts the scores that matched, not those returned; the two agree here because four fit
    // within the ten asked for.
    EXPECT_EQ(4u, details.maxRange);
    ASSERT_TRUE(details.hasLocalPlayerScore);
    EXPECT_EQ(3, details.localPlayerScore.rank);
    EXPECT_EQ("300", details.localPlayerScore.formattedValue);

    struct Case
    {
        const char* what;
        SocialScoreQuery query;
        std::vector<std::string> expected;
    };
    // Filters apply before ranking, the range after it. Friends only drops G:5's 900, so G:2 moves
    // up from rank 2 to 1, and the local player counts among the friends. Asking for two scores
    // from rank 2 keeps the ranks 2 and 3 of the full board. A start of -5 is treated as rank 1,
    // so a count of 1 still gives the top score.
    const Case cases[] = {
        {"friends only", BoardQuery("best.Level01", 1), {"G:2:500:1", "G:1:300:2", "G:3:100:3"}},
        {"the last day", BoardQuery("best.Level01", 0, 0), {"G:2:500:1", "G:1:300:2"}},
        {"the last week", BoardQuery("best.Level01", 0, 1), {"G:5:900:1", "G:2:500:2", "G:1:300:3"}},
        {"ranks 2 and 3", BoardQuery("best.Level01", 0, 2, 2, 2), {"G:2:500:2", "G:1:300:3"}},
        {"the top one", BoardQuery("best.Level01", 0, 2, 1, 1), {"G:5:900:1"}},
        {"named players rank among themselves", PlayersQuery("best.Level01", {"G:3", "G:2"}), {"G:2:500:1", "G:3:100:2"}},
        {"a range before the first rank", BoardQuery("best.Level01", 0, 2, -5, 1), {"G:5:900:1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Scores(c.query)) << c.what;

    SocialError error;
    Service().LoadScores(BoardQuery("best.Level09"), [&](const SocialScoreResult* result, const SocialError* e) {
        EXPECT_EQ(nullptr, result);
        // The error is copied, so that its code can be checked on the test's own thread after the
        // wait.
        error = *e;
    });
    Service().WaitUntilIdle();
    EXPECT_EQ(kSocialErrorUnknownIdentifier, error.code);
}

TEST_F(LocalSocialServiceTest, InjectedFailuresTakeTheNextRequestsOfTheirKindOnly)
{
    Authenticate();
    std::vector<std::string> results;
    auto done = [&results](const SocialError* error) { results.push_back(error ? "failed" : "done"); };
    // The two failures use up the reports of 10 and 11, and 12 goes through. The achievement
    // reports are another kind: the first succeeds, and the last fails because of its identifier,
    // not an injection.
    Service().InjectFailure(kSocialReportScore, 2);
    for (int i = 0; i < 3; ++i)
        Service().ReportScore("best.Level02", 10 + i, done);
    Service().ReportAchievement("ride.first", 10, false, done);
    Service().ReportAchievement("ride.unknown", 10, false, done);
    Service().WaitUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"failed", "failed", "done", "done", "failed"}), results);
    EXPECT_EQ(12, GetLocalGameCenter().Scores().at("best.Level02"));

    // Every kind of request can be made to fail.
    for (int kind = 0; kind < kSocialRequestCount; ++kind)
    {
        Service().InjectFailure(SocialRequest(kind));
        bool failed = false;
        // Taking the data as const void* lets one lambda serve the list, photo and score
        // callbacks, since their pointers convert to it.
        auto list = [&failed](const void* data, const SocialError* error) { failed = data == nullptr && error != nullptr; };
        switch (kind)
        {
        case kSocialAuthenticate: Service().Authenticate([&](const SocialError* e) { failed = e != nullptr; }); break;
        case kSocialLoadFriends: Service().LoadFriends(list); break;
        case kSocialLoadPlayers: Service().LoadPlayers({"G:2"}, list); break;
        case kSocialLoadPhoto: Service().LoadPhoto("G:2", list); break;
        case kSocialLoadAchievementDescriptions: Service().LoadAchievementDescriptions(list); break;
        case kSocialLoadAchievementImage: Service().LoadAchievementImage("ride.first", list); break;
        case kSocialLoadAchievements: Service().LoadAchievements(list); break;
        case kSocialReportAchievement: Service().ReportAchievement("ride.first", 20, false, [&](const SocialError* e) { failed = e != nullptr; }); break;
        case kSocialResetAchievements: Service().ResetAchievements([&](const SocialError* e) { failed = e != nullptr; }); break;
        case kSocialReportScore: Service().ReportScore("best.Level02", 99, [&](const SocialError* e) { failed = e != nullptr; }); break;
        case kSocialLoadScores: Service().LoadScores(BoardQuery("best.Level02"), list); break;
        }
        // Must stay inside the loop: the callbacks refer to this turn's `failed`, and the next
        // injection should find no request pending.
        Service().WaitUntilIdle();
        EXPECT_TRUE(failed) << "request kind " << kind;
    }
    // The failed report carried 99, which would have beaten 12 had it reached the store.
    EXPECT_EQ(12, GetLocalGameCenter().Scores().at("best.Level02")) << "a failed report changes nothing";
}

TEST_F(LocalSocialServiceTest, ScreensAreLoggedAndClosedOnTheNextRunLoopTurn)
{
    LogCapture log;
    int closed = 0;
    Service().ShowScreen(kSocialAchievementsScreen, "", 2, [&] { ++closed; });
    // This callback posts another screen while the posted calls are running, to check that a turn
    // does not pick up work added during it.
    Service().ShowScreen(kSocialLeaderboardScreen, "best.Level01", 1, [&] {
        ++closed;
        // Shown while a turn runs: closed on the turn after.
        Service().ShowScreen(kSocialAchievementsScreen, "", 2, [&] { ++closed; });
    });
    // ShowScreen must not call back before it returns.
    EXPECT_EQ(0, closed);
    // The counts are exact, so they also show that nothing else was waiting in the run loop: two
    // calls in the first turn, the nested one in the second, none in the third.
    EXPECT_EQ(2, RunMainRunLoopPosts());
    EXPECT_EQ(2, closed);
    EXPECT_EQ(1, RunMainRunLoopPosts());
    EXPECT_EQ(3, closed);
    EXPECT_EQ(0, RunMainRunLoopPosts());
    const std::string text = log.AllText();
    EXPECT_NE(std::string::npos, text.find("the leaderboard best.Level01 is shown (time scope 1)")) << text;
    EXPECT_NE(std::string::npos, text.find("the achievements screen was closed")) << text;
}
