#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// The local player's own Game Center progress: achievements (percent complete) and the best
// score per leaderboard, kept in one text file written atomically:
//   OrbelGameCenter 1
//   achievement <percent> <identifier>
//   score       <value> <leaderboard identifier>
// fields separated by tabs. When each was last reported is kept while the process runs; what
// the file holds counts as reported when the file was last written. Any thread: one mutex
// guards the records.
class LocalGameCenter
{
public:
    struct Entry
    {
        double value = 0;     // percent complete, or the score
        int64_t score = 0;    // the score, exactly
        int64_t reported = 0; // seconds since 1970
    };
    // Whether an identifier is known: achievement (true) or leaderboard (false).
    typedef std::function<bool(bool achievement, const std::string& identifier)> KnownIdentifier;

    explicit LocalGameCenter(std::string path);

    // Reads the file when it exists. Lines that do not parse, repeat an identifier (the first
    // is kept) or name what `known` does not know are skipped with one error naming the file;
    // the valid records are kept.
    void Load(const KnownIdentifier& known = KnownIdentifier());
    // Keeps the higher of the stored and the reported progress, clamped to [0, 100] (NaN counts
    // as 0); a change is written at once. Identifiers holding a line break or a tab are refused
    // with an error (false); so is a failed write.
    bool ReportAchievement(const std::string& identifier, float percentComplete, int64_t now = -1);
    // Keeps the higher of the stored and the reported score; a change is written at once.
    bool ReportScore(const std::string& leaderboard, int64_t score, int64_t now = -1);
    // Forgets every achievement and writes the file.
    bool ResetAchievements();

    std::map<std::string, float> Achievements() const;
    std::map<std::string, int64_t> Scores() const;
    std::map<std::string, Entry> AchievementEntries() const;
    std::map<std::string, Entry> ScoreEntries() const;
    const std::string& Path() const { return m_Path; }

private:
    bool Save() const;

    const std::string m_Path;
    mutable std::mutex m_Mutex; // guards the two maps
    std::map<std::string, Entry> m_Achievements;
    std::map<std::string, Entry> m_Scores;
};

// The application's store: "GameCenter/<bundle identifier>.gamecenter" in the library folder,
// loaded on first use with the local service's catalogue deciding which identifiers are known.
LocalGameCenter& GetLocalGameCenter();
// Keeps the store in that file from now on (an empty path: the application's); the store is
// read again on its next use.
void UseLocalGameCenterFile(const std::string& path);
// Reads the store's file again on its next use.
void ForgetLocalGameCenter();
// Seconds since 1970 now.
int64_t GameCenterNow();
