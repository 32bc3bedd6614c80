/*
 * Keeps the local player's achievements and best scores in two maps and mirrors them in one
 * tab-separated text file. A report passes a keep-the-higher test, and one that adds or raises a
 * record rewrites the whole file under the store's mutex before it returns. GetLocalGameCenter
 * creates the shared store on first use and loads it with the catalogue as the filter for
 * identifiers. Dropping that store discards just the copy in memory; the next use reads the file
 * again.
 */
#include "Social/LocalGameCenter.h"

#include "Application/DeviceInfo.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/PlayerSettings.h"
#include "Social/LocalSocialService.h"
#include "Social/SocialTextRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace
{
const char kStoreHeader[] = "OrbelGameCenter 1";
const char kAchievementRecord[] = "achievement";
const char kScoreRecord[] = "score";

// Turns the bundle identifier into a file name by replacing everything but letters, digits, dots,
// hyphens and underscores: "com.example/app" becomes "com.example_app". Missing settings, an empty
// identifier or one that starts with a dot fall back to a fixed name, so the file is neither
// nameless nor hidden.
std::string ApplicationStorePath()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a byte outside
    // ASCII can be in a signed char.
    for (char c : settings ? settings->iPhoneBundleIdentifier : std::string())
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') ? c : '_';
    if (name.empty() || name[0] == '.')
        name = "OrbelPlayer";
    return JoinPath(JoinPath(GetLibraryFolderPath(), "GameCenter"), name + ".gamecenter");
}

// Load stamps its records with this time; when stat fails, the present moment stands in for it.
int64_t FileWriteTime(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? int64_t(info.st_mtime) : GameCenterNow();
}

std::mutex gStoreMutex; // guards the two below
std::unique_ptr<LocalGameCenter> gStore;
std::string gStorePath; // chosen path; empty: the application's
}

int64_t GameCenterNow()
{
    return int64_t(std::time(nullptr));
}

LocalGameCenter::LocalGameCenter(std::string path) : m_Path(std::move(path)) {}

void LocalGameCenter::Load(const KnownIdentifier& known)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Achievements.clear();
    m_Scores.clear();
    std::string text;
    if (!FileExistsAtPath(m_Path) || !ReadRegularFile(m_Path, text))
        return;
    const int64_t written = FileWriteTime(m_Path);
    std::istringstream in(text);
    std::string line;
    int bad = 0;
    // A wrong or missing header adds one to the count of damaged lines, but the lines after it are
    // still read as records.
    if (!std::getline(in, line) || line != kStoreHeader)
        ++bad;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        // The identifier is the rest of the line after the second tab.
        const size_t first = line.find('\t');
        // Without a first tab there is no second one: npos carries over, and the substr below then
        // takes the whole line as the kind.
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        const std::string kind = line.substr(0, first);
        const std::string value = second == std::string::npos ? std::string() : line.substr(first + 1, second - first - 1);
        const std::string identifier = second == std::string::npos ? std::string() : line.substr(second + 1);
        const bool achievement = kind == kAchievementRecord;
        float percent = 0;
        int64_t score = 0;
        const bool parsed = second != std::string::npos && IsSocialFieldText(identifier) &&
                            (achievement ? ParseSocialPercent(value, percent) : kind == kScoreRecord && ParseSocialInt64(value, score));
        // A line of an unknown kind also picks the scores map here, but parsed is false for it, so
        // nothing is stored.
        std::map<std::string, Entry>& records = achievement ? m_Achievements : m_Scores;
        if (!parsed || records.count(identifier) != 0 || (known && !known(achievement, identifier)))
        {
            ++bad;
            continue;
        }
        // The score is kept as an integer beside the double because a double cannot hold every
        // 64-bit value: 9007199254740993 would become 9007199254740992.
        records[identifier] = achievement ? Entry{percent, 0, written} : Entry{double(score), score, written};
    }
    if (bad > 0)
        ErrorStringMsg("The Game Center file %s has %d damaged lines; they were skipped", m_Path.c_str(), bad);
}

bool LocalGameCenter::ReportAchievement(const std::string& identifier, float percentComplete, int64_t now)
{
    if (!IsSocialFieldText(identifier))
    {
        ErrorString("Game Center: an achievement identifier may not hold a tab or a line break");
        return false;
    }
    // NaN has to be caught before clamp, which would pass it through and make the comparison below
    // meaningless. Infinity counts as 0 too, not as 100.
    const float percent = std::isfinite(percentComplete) ? std::clamp(percentComplete, 0.0f, 100.0f) : 0.0f;
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Achievements.find(identifier);
    // A report that does not raise the record succeeds without touching the file or the reported
    // time: with 50 stored, both 30 and 50 return true here.
    if (it != m_Achievements.end() && it->second.value >= percent)
        return true;
    m_Achievements[identifier] = Entry{percent, 0, now < 0 ? GameCenterNow() : now};
    return Save();
}

bool LocalGameCenter::ReportScore(const std::string& leaderboard, int64_t score, int64_t now)
{
    if (!IsSocialFieldText(leaderboard))
    {
        ErrorString("Game Center: a leaderboard identifier may not hold a tab or a line break");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Scores.find(leaderboard);
    if (it != m_Scores.end() && it->second.score >= score)
        return true;
    m_Scores[leaderboard] = Entry{double(score), score, now < 0 ? GameCenterNow() : now};
    return Save();
}

// The scores stay; Save writes them out again beside the now empty achievements.
bool LocalGameCenter::ResetAchievements()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Achievements.clear();
    return Save();
}

std::map<std::string, float> LocalGameCenter::Achievements() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::map<std::string, float> out;
    for (const auto& [identifier, entry] : m_Achievements)
        out[identifier] = float(entry.value);
    return out;
}

std::map<std::string, int64_t> LocalGameCenter::Scores() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::map<std::string, int64_t> out;
    for (const auto& [identifier, entry] : m_Scores)
        out[identifier] = entry.score;
    return out;
}

std::map<std::string, LocalGameCenter::Entry> LocalGameCenter::AchievementEntries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Achievements;
}

std::map<std::string, LocalGameCenter::Entry> LocalGameCenter::ScoreEntries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Scores;
}

// Called with m_Mutex held.
bool LocalGameCenter::Save() const
{
    // The text is rebuilt from both maps on each save. Reported times are not part of it, which is
    // why loaded records all share the file's write time.
    std::string text = std::string(kStoreHeader) + "\n";
    char number[64];
    for (const auto& [identifier, entry] : m_Achievements)
    {
        // Nine significant digits bring a float back unchanged from its decimal form, so saving
        // and loading do not shift the progress.
        std::snprintf(number, sizeof number, "%.9g", float(entry.value));
        text += std::string(kAchievementRecord) + "\t" + number + "\t" + identifier + "\n";
    }
    for (const auto& [leaderboard, entry] : m_Scores)
        text += std::string(kScoreRecord) + "\t" + std::to_string(entry.score) + "\t" + leaderboard + "\n";
    if (!WriteSocialFileAtomically(m_Path, text))
    {
        ErrorStringMsg("Game Center: could not write %s", m_Path.c_str());
        return false;
    }
    return true;
}

LocalGameCenter& GetLocalGameCenter()
{
    // Held through the load so that two first callers cannot create two stores. The filter fetches
    // the catalogue, whose mutex is therefore taken inside this one; code that holds the
    // catalogue's mutex must not call here.
    std::lock_guard<std::mutex> lock(gStoreMutex);
    if (!gStore)
    {
        gStore = std::make_unique<LocalGameCenter>(gStorePath.empty() ? ApplicationStorePath() : gStorePath);
        const GameCenterCatalogue& catalogue = GetGameCenterCatalogue();
        gStore->Load([&catalogue](bool achievement, const std::string& identifier) {
            return achievement ? catalogue.FindAchievement(identifier) != nullptr : catalogue.FindLeaderboard(identifier) != nullptr;
        });
    }
    // The reference outlives the lock but not the store: it ends when UseLocalGameCenterFile or
    // ForgetLocalGameCenter drops the store, so fetch it anew for each use.
    return *gStore;
}

void UseLocalGameCenterFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    gStorePath = path;
    gStore.reset();
}

void ForgetLocalGameCenter()
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    gStore.reset();
}
