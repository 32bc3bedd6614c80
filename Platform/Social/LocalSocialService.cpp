/*
 * Answers social requests from the catalogue file and the local player's store, imitating a remote
 * service that replies later. Each request becomes a job in one queue, and a single thread,
 * started by the first request, runs the jobs in order and calls the caller's done function from
 * there. Because of that order, a request queued after Authenticate already sees its outcome. The
 * catalogue and the service are created on first use, each behind its own mutex. A separate list
 * of posted calls carries work, such as the closing of a screen, to whoever runs the main loop.
 */
#include "Social/LocalSocialService.h"

#include "Application/Application.h"
#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/Thread.h"
#include "Social/LocalGameCenter.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>

const char kSocialErrorDomain[] = "GKErrorDomain";

namespace
{
const int64_t kSecondsPerDay = 86400;
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::mutex gCatalogueMutex; // guards the two below
std::unique_ptr<GameCenterCatalogue> gCatalogue;
std::string gCataloguePath; // chosen path; empty: beside the data folder

// Takes no lock itself, since GetGameCenterCatalogue calls it while holding gCatalogueMutex, which
// cannot be locked twice by one thread. With a data folder "/App/Data" the catalogue is
// "/App/GameCenter.catalogue".
std::string CataloguePath()
{
    if (!gCataloguePath.empty())
        return gCataloguePath;
    const std::string data = GetDataFolder();
    return data.empty() ? std::string(kGameCenterCatalogueFileName) : JoinPath(PathParent(data), kGameCenterCatalogueFileName);
}

std::mutex gServiceMutex; // guards gService
std::unique_ptr<LocalSocialService> gService;

std::mutex gPostsMutex; // guards gPosts
std::vector<std::function<void()>> gPosts;

// Gives the errors made here their common domain, so that callers tell them apart by the code.
SocialError MakeSocialError(int code, const std::string& description)
{
    return SocialError{kSocialErrorDomain, code, description};
}

const SocialError kNotAuthenticated = MakeSocialError(kSocialErrorNotAuthenticated, "The local player has not been authenticated");
} // namespace

struct LocalSocialService::Impl
{
    // Guards everything below but the thread, which only the requesting threads start and
    // the destructor joins.
    std::mutex mutex;
    // Signals both a new job or quit to the thread and a finished job to WaitUntilIdle. With two
    // kinds of waiters it has to be notify_all: a single wake-up could reach the wrong one.
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    // Falls only after a job has run, so an empty queue with a job still at work does not count as
    // idle.
    int pending = 0; // queued and running
    bool quit = false;
    bool authenticated = false;
    // How many of the next requests of each kind are to fail, indexed by SocialRequest.
    int failures[kSocialRequestCount] = {};
    Thread thread;
    bool started = false;

    // The thread's loop. It takes one job at a time and ends only when quit is set and the queue
    // is empty, so jobs queued before the destructor ran still get their answers.
    static int Run(void* data)
    {
        Impl& self = *static_cast<Impl*>(data);
        for (;;)
        {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(self.mutex);
                self.changed.wait(lock, [&] { return self.quit || !self.jobs.empty(); });
                if (self.jobs.empty())
                    return 0;
                job = std::move(self.jobs.front());
                self.jobs.pop_front();
            }
            // Runs without the mutex, because the answers lock it themselves through Authenticated
            // and a done function may queue another request.
            job();
            std::lock_guard<std::mutex> lock(self.mutex);
            // A request queued by the job's own done function was counted before this line:
            // pending goes from 1 to 2 and back to 1, so WaitUntilIdle also waits for such
            // follow-ups.
            --self.pending;
            self.changed.notify_all();
        }
    }

    // Queues the answer of one request; `failed` tells it whether an injected failure takes it.
    void Queue(SocialRequest request, std::function<void(bool failed)> answer)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The failure is used up when the request is queued, not when it is answered. With a count
        // of 2, the next two requests of this kind fail and the third goes through, however late
        // the jobs run.
        const bool failed = failures[request] > 0;
        if (failed)
            --failures[request];
        jobs.push_back([answer = std::move(answer), failed] { answer(failed); });
        ++pending;
        // The thread starts with the first request, so a service nobody asks has none to join. The
        // new thread's first step is to lock this mutex, so it waits until Queue has finished.
        if (!started)
        {
            started = true;
            thread.SetName("OrbelGameCenterService");
            thread.Start(&Impl::Run, this);
        }
        changed.notify_all();
    }

    bool Authenticated()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return authenticated;
    }

    // The bytes of a PNG file the catalogue names, for photos and achievement images.
    static void LoadPicture(const std::string& file, const std::vector<uint8_t>*& out, std::vector<uint8_t>& bytes,
                            SocialError& error, bool& failed)
    {
        // On success out points to the caller's bytes, so the picture lasts only as long as that
        // vector. On failure out stays null, and error and failed are set.
        out = nullptr;
        if (file.empty())
        {
            error = MakeSocialError(kSocialErrorNoPhoto, "No picture is set up");
            failed = true;
            return;
        }
        std::string text;
        const std::string path = JoinPath(PathParent(CataloguePath()), file);
        // The size is tested before memcmp so that a file shorter than the signature is not read
        // past its end. Only the signature is checked; a damaged image behind a proper signature
        // is still handed on.
        if (!ReadRegularFile(path, text) || text.size() < sizeof kPngSignature ||
            std::memcmp(text.data(), kPngSignature, sizeof kPngSignature) != 0)
        {
            error = MakeSocialError(kSocialErrorUnknown, "The picture " + file + " is no PNG image");
            failed = true;
            return;
        }
        bytes.assign(text.begin(), text.end());
        out = &bytes;
    }
};

LocalSocialService::LocalSocialService() : m_Impl(std::make_unique<Impl>()) {}

LocalSocialService::~LocalSocialService()
{
    {
        // Quit is set under the mutex so that the thread cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_Impl->mutex);
        m_Impl->quit = true;
        m_Impl->changed.notify_all();
    }
    // The jobs hold a plain pointer to m_Impl, so the thread has to end before the members are
    // destroyed.
    if (m_Impl->started)
        m_Impl->thread.Join(1);
}

bool LocalSocialService::IsAuthenticated() const
{
    return m_Impl->Authenticated();
}

SocialPlayer LocalSocialService::GetLocalPlayer() const
{
    const GameCenterCataloguePlayer& local = GetGameCenterCatalogue().localPlayer;
    return SocialPlayer{local.id, local.alias, false};
}

bool LocalSocialService::IsUnderage() const
{
    return GetGameCenterCatalogue().underage;
}

void LocalSocialService::Authenticate(Done done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialAuthenticate, [impl, done](bool failed) {
        if (failed)
        {
            const SocialError error = MakeSocialError(kSocialErrorUnknown, "The authentication was refused");
            done(&error);
            return;
        }
        {
            // The lock ends before done is called, since done may ask IsAuthenticated or queue the
            // next request, and both take this mutex. Nothing sets the flag back; a new service
            // starts without it.
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->authenticated = true;
        }
        done(nullptr);
    });
}

void LocalSocialService::LoadFriends(std::function<void(const std::vector<std::string>*, const SocialError*)> done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialLoadFriends, [impl, done](bool failed) {
        // Sign-in is tested when the answer runs, not when the request is made. An injected
        // failure comes first: a player who is not signed in then gets the general error below
        // instead.
        if (!failed && !impl->Authenticated())
            return done(nullptr, &kNotAuthenticated);
        if (failed)
        {
            const SocialError error = MakeSocialError(kSocialErrorUnknown, "The friends could not be loaded");
            return done(nullptr, &error);
        }
        std::vector<std::string> friends;
        for (const GameCenterCataloguePlayer& player : GetGameCenterCatalogue().players)
            if (player.isFriend)
                friends.push_back(player.id);
        // No friends is no error: done then gets null for both the list and the error, so a caller
        // must not take a missing list for a failure.
        done(friends.empty() ? nullptr : &friends, nullptr);
    });
}

void LocalSocialService::LoadPlayers(const std::vector<std::string>& ids,
                                     std::function<void(const std::vector<SocialPlayer>*, const SocialError*)> done)
{
    m_Impl->Queue(kSocialLoadPlayers, [ids, done](bool failed) {
        if (failed)
        {
            const SocialError error = MakeSocialError(kSocialErrorUnknown, "The players could not be loaded");
            return done(nullptr, &error);
        }
        std::vector<SocialPlayer> players;
        // Identifiers the catalogue does not list are left out without an error, so the answer can
        // be shorter than the request and must be matched by identifier, not by position. This
        // request needs no sign-in.
        for (const std::string& id : ids)
            if (const GameCenterCataloguePlayer* player = GetGameCenterCatalogue().FindPlayer(id))
                players.push_back(SocialPlayer{player->id, player->alias, player->isFriend});
        done(&players, nullptr);
    });
}

void LocalSocialService::LoadPhoto(const std::string& playerID,
                                   std::function<void(const std::vector<uint8_t>*, const SocialError*)> done)
{
    m_Impl->Queue(kSocialLoadPhoto, [playerID, done](bool failed) {
        SocialError error = MakeSocialError(kSocialErrorUnknown, "The photo could not be loaded");
        const std::vector<uint8_t>* png = nullptr;
        std::vector<uint8_t> bytes;
        if (!failed)
        {
            const GameCenterCataloguePlayer* player = GetGameCenterCatalogue().FindPlayer(playerID);
            // An unknown player is passed on as an empty file name and so gets the same no-photo
            // error as a player without a photo.
            Impl::LoadPicture(player ? player->photo : std::string(), png, bytes, error, failed);
        }
        // The png pointer refers to the local vector above, so done has to copy the bytes if it
        // needs them after it returns.
        done(png, failed ? &error : nullptr);
    });
}

void LocalSocialService::LoadAchievementDescriptions(
    std::function<void(const std::vector<SocialAchievementDescription>*, const SocialError*)> done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialLoadAchievementDescriptions, [impl, done](bool failed) {
        if (!failed && !impl->Authenticated())
            return done(nullptr, &kNotAuthenticated);
        if (failed)
        {
            const SocialError error = MakeSocialError(kSocialErrorUnknown, "The achievement descriptions could not be loaded");
            return done(nullptr, &error);
        }
        std::vector<SocialAchievementDescription> descriptions;
        // Hidden achievements are included with their flag set; leaving them out is up to the
        // caller.
        for (const GameCenterCatalogueAchievement& a : GetGameCenterCatalogue().achievements)
            descriptions.push_back({a.id, a.title, a.achievedDescription, a.unachievedDescription, a.hidden, a.points});
        done(&descriptions, nullptr);
    });
}

void LocalSocialService::LoadAchievementImage(const std::string& id,
                                              std::function<void(const std::vector<uint8_t>*, const SocialError*)> done)
{
    m_Impl->Queue(kSocialLoadAchievementImage, [id, done](bool failed) {
        SocialError error = MakeSocialError(kSocialErrorUnknown, "The achievement image could not be loaded");
        const std::vector<uint8_t>* png = nullptr;
        std::vector<uint8_t> bytes;
        if (!failed)
        {
            const GameCenterCatalogueAchievement* achievement = GetGameCenterCatalogue().FindAchievement(id);
            // As with photos, an unknown identifier and an achievement without an image both end
            // in the no-picture error.
            Impl::LoadPicture(achievement ? achievement->image : std::string(), png, bytes, error, failed);
        }
        done(png, failed ? &error : nullptr);
    });
}

void LocalSocialService::LoadAchievements(std::function<void(const std::vector<SocialAchievement>*, const SocialError*)> done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialLoadAchievements, [impl, done](bool failed) {
        if (!failed && !impl->Authenticated())
            return done(nullptr, &kNotAuthenticated);
        if (failed)
        {
            const SocialError error = MakeSocialError(kSocialErrorUnknown, "The achievements could not be loaded");
            return done(nullptr, &error);
        }
        std::vector<SocialAchievement> achievements;
        // The loop goes over a copy taken under the store's mutex, so reports made meanwhile
        // neither disturb it nor show up in it. An achievement counts as completed from exactly
        // 100 percent; 99.9 does not.
        for (const auto& [id, entry] : GetLocalGameCenter().AchievementEntries())
            achievements.push_back({id, entry.value, entry.value >= 100.0, false, entry.reported});
        done(&achievements, nullptr);
    });
}

void LocalSocialService::ReportAchievement(const std::string& id, double percentComplete, bool showsCompletionBanner, Done done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialReportAchievement, [impl, id, percentComplete, showsCompletionBanner, done](bool failed) {
        if (!failed && !impl->Authenticated())
            return done(&kNotAuthenticated);
        SocialError error = MakeSocialError(kSocialErrorUnknown, "The achievement could not be reported");
        // The catalogue is asked first because the store itself accepts unlisted identifiers and
        // would write them to its file.
        if (!failed && GetGameCenterCatalogue().FindAchievement(id) == nullptr)
        {
            error = MakeSocialError(kSocialErrorUnknownIdentifier, "There is no achievement " + id);
            failed = true;
        }
        // The store returns true for progress that is not higher than the stored one, so a lower
        // report is answered as a success. False, as on a failed write, leads to the general error
        // set above.
        if (!failed)
            failed = !GetLocalGameCenter().ReportAchievement(id, float(percentComplete));
        // The banner goes by the reported value, not by a change in the store, so reporting 100
        // twice logs it twice.
        if (!failed && showsCompletionBanner && percentComplete >= 100.0)
            LogStringMsg("Game Center: the completion banner of %s is shown", id.c_str());
        done(failed ? &error : nullptr);
    });
}

void LocalSocialService::ResetAchievements(Done done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialResetAchievements, [impl, done](bool failed) {
        if (!failed && !impl->Authenticated())
            return done(&kNotAuthenticated);
        const SocialError error = MakeSocialError(kSocialErrorUnknown, "The achievements could not be reset");
        if (!failed)
            failed = !GetLocalGameCenter().ResetAchievements();
        done(failed ? &error : nullptr);
    });
}

void LocalSocialService::ReportScore(const std::string& leaderboard, int64_t value, Done done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialReportScore, [impl, leaderboard, value, done](bool failed) {
        if (!failed && !impl->Authenticated())
            return done(&kNotAuthenticated);
        SocialError error = MakeSocialError(kSocialErrorUnknown, "The score could not be reported");
        // Checked here for the same reason as with achievements: the store would keep a score for
        // an unlisted leaderboard.
        if (!failed && GetGameCenterCatalogue().FindLeaderboard(leaderboard) == nullptr)
        {
            error = MakeSocialError(kSocialErrorUnknownIdentifier, "There is no leaderboard " + leaderboard);
            failed = true;
        }
        if (!failed)
            failed = !GetLocalGameCenter().ReportScore(leaderboard, value);
        done(failed ? &error : nullptr);
    });
}

// Builds the ranking afresh for each query: gathers the board's scores, filters them by time and
// player, sorts them, then numbers them and cuts out the range asked for. Ranks therefore count
// only the scores that pass the filters, so one score can be tenth overall and second among
// friends.
void LocalSocialService::LoadScores(const SocialScoreQuery& query,
                                    std::function<void(const SocialScoreResult*, const SocialError*)> done)
{
    Impl* impl = m_Impl.get();
    impl->Queue(kSocialLoadScores, [impl, query, done](bool failed) {
        if (!failed && !impl->Authenticated())
            return done(nullptr, &kNotAuthenticated);
        const GameCenterCatalogue& catalogue = GetGameCenterCatalogue();
        const GameCenterCatalogueLeaderboard* board = catalogue.FindLeaderboard(query.leaderboard);
        if (failed || board == nullptr)
        {
            const SocialError error = failed ? MakeSocialError(kSocialErrorUnknown, "The scores could not be loaded")
                                             : MakeSocialError(kSocialErrorUnknownIdentifier, "There is no leaderboard " + query.leaderboard);
            return done(nullptr, &error);
        }
        // Everybody's scores on the board: the other players' from the catalogue, the local
        // player's from the store.
        std::vector<SocialScore> all;
        for (const GameCenterCatalogueScore& s : catalogue.scores)
            if (s.leaderboard == board->id)
                all.push_back({s.leaderboard, s.value, s.date, std::to_string(s.value), s.player, 0});
        // The date of the player's own score is when it was last raised in this process, or the
        // file's write time if it was loaded, and the time filter below uses that date.
        const std::map<std::string, LocalGameCenter::Entry> own = GetLocalGameCenter().ScoreEntries();
        const auto mine = own.find(board->id);
        if (mine != own.end())
            all.push_back({board->id, mine->second.score, mine->second.reported, std::to_string(mine->second.score),
                           catalogue.localPlayer.id, 0});

        const std::set<std::string> named(query.players.begin(), query.players.end());
        const int64_t now = GameCenterNow();
        // Scope 0 covers the last 24 hours, 1 the last seven days and anything else all time. With
        // now at 1000000, the limits are 913600 and 395200; a score dated exactly at the limit
        // still counts. No date lies below INT64_MIN.
        const int64_t oldest = query.timeScope == 0 ? now - kSecondsPerDay : query.timeScope == 1 ? now - 7 * kSecondsPerDay : INT64_MIN;
        std::vector<SocialScore> matched;
        for (const SocialScore& score : all)
        {
            const GameCenterCataloguePlayer* player = catalogue.FindPlayer(score.playerID);
            // The local player is compared by identifier because the friend flag is not set on
            // that record by default.
            const bool mineOrFriend = score.playerID == catalogue.localPlayer.id || (player && player->isFriend);
            // A query by players looks only at the named identifiers and ignores playerScope, but
            // the time limit holds for both kinds. The local player's score is then dropped as
            // well unless named.
            if (score.date < oldest || (query.byPlayers ? named.count(score.playerID) == 0 : query.playerScope == 1 && !mineOrFriend))
                continue;
            matched.push_back(score);
        }
        // Equal values are ordered by date, the earlier first. If the dates agree too, the stable
        // sort keeps the order of gathering, which puts the catalogue's players before the local
        // one.
        std::stable_sort(matched.begin(), matched.end(), [](const SocialScore& a, const SocialScore& b) {
            return a.value != b.value ? a.value > b.value : a.date < b.date;
        });
        SocialScoreResult result;
        result.title = board->title;
        // Counts everything that passed the filters, not just the range returned, so a caller can
        // tell how far it may page.
        result.maxRange = unsigned(matched.size());
        // Ranks in the query start at 1, indexes at 0: from 11 with count 10 gives index 10 and
        // returns ranks 11 to 20. A start below 1 counts as 1, and the count is held between 1 and
        // 100.
        const size_t from = size_t(std::max(query.from, 1)) - 1;
        const size_t count = size_t(std::clamp(query.count, 1, 100));
        for (size_t i = 0; i < matched.size(); ++i)
        {
            // Each score gets its own rank, even when values are equal: two scores of 500 at the
            // top become 1 and 2.
            matched[i].rank = int(i) + 1;
            // The loop runs over all matches rather than just the range, so the local player's
            // score is reported even when its rank lies outside it.
            if (matched[i].playerID == catalogue.localPlayer.id)
            {
                result.hasLocalPlayerScore = true;
                result.localPlayerScore = matched[i];
            }
            // The first test guards the second: for i below from, the unsigned subtraction would
            // wrap round to a huge number.
            if (i >= from && i - from < count)
                result.scores.push_back(matched[i]);
        }
        done(&result, nullptr);
    });
}

void LocalSocialService::ShowScreen(SocialScreen screen, const std::string& leaderboard, int timeScope, std::function<void()> closed)
{
    if (screen == kSocialAchievementsScreen)
        LogString("Game Center: the achievements screen is shown");
    else if (leaderboard.empty())
        LogString("Game Center: the leaderboards screen is shown");
    else
        LogStringMsg("Game Center: the leaderboard %s is shown (time scope %d)", leaderboard.c_str(), timeScope);
    // Nothing is drawn, so the screen counts as closed the next time the posted calls are run. The
    // closed function is called from there, not from within ShowScreen, and may be empty.
    PostToMainRunLoop([screen, closed] {
        LogString(screen == kSocialAchievementsScreen ? "Game Center: the achievements screen was closed"
                                                      : "Game Center: the leaderboard screen was closed");
        if (closed)
            closed();
    });
}

void LocalSocialService::InjectFailure(SocialRequest request, int count)
{
    // The request is used as an index into failures, so values outside the array are ignored.
    if (request < 0 || request >= kSocialRequestCount)
        return;
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    // Replaces the earlier count rather than adding to it; 0 or less cancels the failures still to
    // come. Requests already queued keep the outcome they were given.
    m_Impl->failures[request] = std::max(0, count);
}

// Must not be called from a done function: that job still counts as pending, so the wait would
// never end.
void LocalSocialService::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Impl->mutex);
    m_Impl->changed.wait(lock, [this] { return m_Impl->pending == 0; });
}

const GameCenterCatalogue& GetGameCenterCatalogue()
{
    std::lock_guard<std::mutex> lock(gCatalogueMutex);
    // The result of the read is not used: when the file cannot be read, the service goes on with a
    // catalogue of defaults. The object exists from then on, so the read is not tried again until
    // RestartLocalSocialService drops it.
    if (!gCatalogue)
    {
        gCatalogue = std::make_unique<GameCenterCatalogue>();
        ReadGameCenterCatalogue(CataloguePath(), *gCatalogue);
    }
    return *gCatalogue;
}

LocalSocialService& GetLocalSocialService()
{
    std::lock_guard<std::mutex> lock(gServiceMutex);
    if (!gService)
        gService = std::make_unique<LocalSocialService>();
    return *gService;
}

// The order matters. The service goes first, because its jobs use references into the catalogue;
// the store is forgotten last, so that its next load filters by the new catalogue.
void RestartLocalSocialService(const std::string& cataloguePath)
{
    ShutdownLocalSocialService();
    {
        std::lock_guard<std::mutex> lock(gCatalogueMutex);
        gCataloguePath = cataloguePath;
        gCatalogue.reset();
    }
    ForgetLocalGameCenter();
}

void ShutdownLocalSocialService()
{
    std::unique_ptr<LocalSocialService> old;
    {
        std::lock_guard<std::mutex> lock(gServiceMutex);
        // Only the pointer is moved under the lock. Waiting happens after it is released, since a
        // pending done function may call GetLocalSocialService, which needs the same mutex.
        old = std::move(gService);
    }
    // The queued requests are answered first; then old goes out of scope and its destructor ends
    // the thread.
    if (old)
        old->WaitUntilIdle();
}

void PostToMainRunLoop(std::function<void()> call)
{
    std::lock_guard<std::mutex> lock(gPostsMutex);
    gPosts.push_back(std::move(call));
}

int RunMainRunLoopPosts()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(gPostsMutex);
        // Swapping the list out lets the calls run without the mutex, so they may post again. What
        // they post waits for the next round, which keeps a call that reposts itself from looping
        // here forever.
        calls.swap(gPosts);
    }
    for (std::function<void()>& call : calls)
        call();
    return int(calls.size());
}

// Once attached, the posted calls run each time the application's run loop serves its sources;
// without this, or direct calls to RunMainRunLoopPosts, they would pile up in gPosts.
void AttachSocialServiceToRunLoop(Application& application)
{
    application.AddRunLoopSource([](Application&) { RunMainRunLoopPosts(); });
}
