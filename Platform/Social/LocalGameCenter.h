#pragma once
#include <cstdint>
#include <map>
#include <string>

// The local stand-in for the platform's Game Center account: the local player's achievements
// (percent complete) and best scores per leaderboard, kept in one text file written atomically.
// Main thread only.
class LocalGameCenter
{
public:
    explicit LocalGameCenter(std::string path);

    // Reads the file when it exists. Lines that do not parse are skipped with one error naming the
    // file; the valid records are kept.
    void Load();
    // Keeps the higher of the stored and the reported progress, clamped to [0, 100]; a change is
    // written at once. Identifiers holding a line break or a tab are refused with an error.
    void ReportAchievement(const std::string& identifier, float percentComplete);
    // Keeps the higher of the stored and the reported score; a change is written at once.
    void ReportScore(const std::string& leaderboard, int64_t score);

    const std::map<std::string, float>& Achievements() const { return m_Achievements; }
    const std::map<std::string, int64_t>& Scores() const { return m_Scores; }
    const std::string& Path() const { return m_Path; }

private:
    bool Save() const;

    std::string m_Path;
    std::map<std::string, float> m_Achievements;
    std::map<std::string, int64_t> m_Scores;
};

// The application's store: "GameCenter/<bundle identifier>.gamecenter" in the library folder,
// loaded on first use.
LocalGameCenter& GetLocalGameCenter();
// Keeps the store in that file from now on (an empty path: the application's own).
void UseLocalGameCenterFile(const std::string& path);
