#pragma once
#include "Social/GameCenterCatalogue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The local Game Center service: the local player, the other players and what can be earned
// come from the catalogue (GameCenterCatalogue.h), the local player's achievements and scores
// from the store (LocalGameCenter.h). Requests are made on any thread and answered later, on
// the service's own worker thread, in the order they were made; the answer carries an error
// when the request failed. Failures can be injected per kind of request.

// What a failed request answers.
struct SocialError
{
    std::string domain;      // kSocialErrorDomain
    int code = 0;
    std::string description; // what went wrong, for the log
};
extern const char kSocialErrorDomain[];        // "GKErrorDomain"
const int kSocialErrorUnknown = 1;             // an injected failure, an unreadable file
const int kSocialErrorNotAuthenticated = 6;    // the local player has not authenticated
const int kSocialErrorNoPhoto = 3;             // the player has no photo
const int kSocialErrorUnknownIdentifier = 17;  // no such achievement or leaderboard

enum SocialRequest
{
    kSocialAuthenticate,
    kSocialLoadFriends,
    kSocialLoadPlayers,
    kSocialLoadPhoto,
    kSocialLoadAchievementDescriptions,
    kSocialLoadAchievementImage,
    kSocialLoadAchievements,
    kSocialReportAchievement,
    kSocialResetAchievements,
    kSocialReportScore,
    kSocialLoadScores,
    kSocialRequestCount
};

struct SocialPlayer
{
    std::string id;
    std::string alias;
    bool isFriend = false;
};

struct SocialAchievementDescription
{
    std::string id;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int points = 0;
};

struct SocialAchievement
{
    std::string id;
    double percentComplete = 0;
    bool completed = false;
    bool hidden = false;
    int64_t lastReported = 0; // seconds since 1970
};

struct SocialScore
{
    std::string leaderboard;
    int64_t value = 0;
    int64_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

// Which scores a leaderboard load asks for: the players named (ranks among them) or, without
// names, the whole board or the local player's friends; a time scope of 0 keeps the last day,
// 1 the last week, 2 everything; ranks from `from` (1-based), `count` of them.
struct SocialScoreQuery
{
    std::string leaderboard;
    bool byPlayers = false;
    std::vector<std::string> players;
    int playerScope = 0; // 0 everybody, 1 friends only
    int timeScope = 2;
    int from = 1;
    int count = 10;
};

struct SocialScoreResult
{
    std::vector<SocialScore> scores;
    bool hasLocalPlayerScore = false;
    SocialScore localPlayerScore;
    std::string title;
    unsigned maxRange = 0; // the number of scores the query matched
};

// The platform's two screens, drawn by nobody here: they are logged and closed on the next
// turn of the main run loop.
enum SocialScreen
{
    kSocialAchievementsScreen,
    kSocialLeaderboardScreen
};

class LocalSocialService
{
public:
    typedef std::function<void(const SocialError* error)> Done;

    LocalSocialService();
    ~LocalSocialService(); // waits for the worker
    LocalSocialService(const LocalSocialService&) = delete;
    LocalSocialService& operator=(const LocalSocialService&) = delete;

    // The local player: whether it authenticated in this run, its account from the catalogue.
    bool IsAuthenticated() const;
    SocialPlayer GetLocalPlayer() const;
    bool IsUnderage() const;

    void Authenticate(Done done);
    // The identifiers of the local player's friends; none answers a null list.
    void LoadFriends(std::function<void(const std::vector<std::string>* friends, const SocialError*)> done);
    // The players of the catalogue among the identifiers, in their order (unknown ones left out).
    void LoadPlayers(const std::vector<std::string>& ids,
                     std::function<void(const std::vector<SocialPlayer>* players, const SocialError*)> done);
    // A player's photo as the bytes of its PNG file. Without a photo: kSocialErrorNoPhoto and no
    // bytes; bytes that are not PNG: an error and no bytes.
    void LoadPhoto(const std::string& playerID, std::function<void(const std::vector<uint8_t>* png, const SocialError*)> done);
    void LoadAchievementDescriptions(
        std::function<void(const std::vector<SocialAchievementDescription>*, const SocialError*)> done);
    // An achievement's image, as photos.
    void LoadAchievementImage(const std::string& id, std::function<void(const std::vector<uint8_t>* png, const SocialError*)> done);
    // The achievements the local player has progress in.
    void LoadAchievements(std::function<void(const std::vector<SocialAchievement>*, const SocialError*)> done);
    // A report that completes the achievement shows the platform's completion banner (logged)
    // when asked to.
    void ReportAchievement(const std::string& id, double percentComplete, bool showsCompletionBanner, Done done);
    void ResetAchievements(Done done);
    void ReportScore(const std::string& leaderboard, int64_t value, Done done);
    void LoadScores(const SocialScoreQuery& query, std::function<void(const SocialScoreResult*, const SocialError*)> done);

    // Logs the screen and calls `closed` on the next turn of the main run loop.
    void ShowScreen(SocialScreen screen, const std::string& leaderboard, int timeScope, std::function<void()> closed);

    // The next `count` requests of that kind fail (an error of kSocialErrorUnknown).
    void InjectFailure(SocialRequest request, int count = 1);
    // Blocks until every request made so far, and those their answers made, has been answered.
    void WaitUntilIdle();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

// The process's service, made on first use with the catalogue beside the data folder (or the
// one chosen below).
LocalSocialService& GetLocalSocialService();
const GameCenterCatalogue& GetGameCenterCatalogue();
// Reads the catalogue from that file from now on (empty: the one beside the data folder) and
// starts a new service, whose local player has not authenticated; the store is read again.
// Waits for the old service's requests first. Main thread.
void RestartLocalSocialService(const std::string& cataloguePath = std::string());
// Stops the service's worker (it starts again with the next request); at shut-down.
void ShutdownLocalSocialService();

// Calls for the main thread, handed over from any thread: the main run loop runs them on its
// next turn, before that turn's frame.
void PostToMainRunLoop(std::function<void()> call);
// Runs the calls posted before it started (those they post wait for the next turn); answers
// how many ran. Main thread: the application's run loop and the test host call it each turn.
int RunMainRunLoopPosts();
class Application;
// The application's run loop runs the posted calls on each of its turns from now on.
void AttachSocialServiceToRunLoop(Application& application);
