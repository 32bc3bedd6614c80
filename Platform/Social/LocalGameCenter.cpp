#include "Social/LocalGameCenter.h"

#include "Application/DeviceInfo.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/PlayerSettings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace
{
const char kHeader[] = "OrbelGameCenter 1";
const char kAchievement[] = "achievement";
const char kScore[] = "score";

bool ValidIdentifier(const std::string& identifier)
{
    return identifier.find_first_of("\t\r\n") == std::string::npos;
}

// "<kind>\t<value>\t<identifier>"; false when the line is none of the two records.
bool ParseRecord(const std::string& line, std::string& kind, std::string& value, std::string& identifier)
{
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos)
        return false;
    kind = line.substr(0, first);
    value = line.substr(first + 1, second - first - 1);
    identifier = line.substr(second + 1);
    return !value.empty() && ValidIdentifier(identifier);
}

bool ParsePercent(const std::string& text, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0f || v > 100.0f)
        return false;
    out = v;
    return true;
}

bool ParseScore(const std::string& text, int64_t& out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE)
        return false;
    out = v;
    return true;
}

std::string ApplicationFilePath()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    std::string name;
    for (char c : settings ? settings->iPhoneBundleIdentifier : std::string())
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') ? c : '_';
    if (name.empty() || name[0] == '.')
        name = "OrbelPlayer";
    return JoinPath(JoinPath(GetLibraryFolderPath(), "GameCenter"), name + ".gamecenter");
}

std::optional<LocalGameCenter> gStore;
std::string gStorePath; // chosen path; empty: the application's
}

LocalGameCenter::LocalGameCenter(std::string path) : m_Path(std::move(path)) {}

void LocalGameCenter::Load()
{
    m_Achievements.clear();
    m_Scores.clear();
    std::string text;
    if (!FileExistsAtPath(m_Path) || !ReadRegularFile(m_Path, text))
        return;
    std::istringstream in(text);
    std::string line;
    int bad = 0;
    if (!std::getline(in, line) || line != kHeader)
        ++bad;
    while (std::getline(in, line))
    {
        std::string kind, value, identifier;
        float percent = 0;
        int64_t score = 0;
        if (ParseRecord(line, kind, value, identifier) && kind == kAchievement && ParsePercent(value, percent))
            m_Achievements[identifier] = std::max(m_Achievements[identifier], percent);
        else if (ParseRecord(line, kind, value, identifier) && kind == kScore && ParseScore(value, score))
        {
            auto it = m_Scores.find(identifier);
            m_Scores[identifier] = it == m_Scores.end() ? score : std::max(it->second, score);
        }
        else if (!line.empty())
            ++bad;
    }
    if (bad > 0)
        ErrorStringMsg("The Game Center file %s has %d damaged lines; they were skipped", m_Path.c_str(), bad);
}

void LocalGameCenter::ReportAchievement(const std::string& identifier, float percentComplete)
{
    if (!ValidIdentifier(identifier))
    {
        ErrorString("Game Center: an achievement identifier may not hold a tab or a line break");
        return;
    }
    const float percent = std::isfinite(percentComplete) ? std::clamp(percentComplete, 0.0f, 100.0f) : 0.0f;
    auto it = m_Achievements.find(identifier);
    if (it != m_Achievements.end() && it->second >= percent)
        return;
    m_Achievements[identifier] = percent;
    Save();
}

void LocalGameCenter::ReportScore(const std::string& leaderboard, int64_t score)
{
    if (!ValidIdentifier(leaderboard))
    {
        ErrorString("Game Center: a leaderboard identifier may not hold a tab or a line break");
        return;
    }
    auto it = m_Scores.find(leaderboard);
    if (it != m_Scores.end() && it->second >= score)
        return;
    m_Scores[leaderboard] = score;
    Save();
}

bool LocalGameCenter::Save() const
{
    std::string text = std::string(kHeader) + "\n";
    char number[64];
    for (const auto& [identifier, percent] : m_Achievements)
    {
        std::snprintf(number, sizeof number, "%.9g", percent);
        text += std::string(kAchievement) + "\t" + number + "\t" + identifier + "\n";
    }
    for (const auto& [leaderboard, score] : m_Scores)
        text += std::string(kScore) + "\t" + std::to_string(score) + "\t" + leaderboard + "\n";
    const size_t slash = m_Path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        CreateDirectoryRecursive(m_Path.substr(0, slash));
    const std::string temporary = m_Path + ".tmp";
    if (!WriteWholeFile(text.data(), text.size(), temporary) || !RenamePath(temporary, m_Path))
    {
        ErrorStringMsg("Game Center: could not write %s", m_Path.c_str());
        return false;
    }
    return true;
}

LocalGameCenter& GetLocalGameCenter()
{
    if (!gStore)
    {
        gStore.emplace(gStorePath.empty() ? ApplicationFilePath() : gStorePath);
        gStore->Load();
    }
    return *gStore;
}

void UseLocalGameCenterFile(const std::string& path)
{
    gStorePath = path;
    gStore.reset();
}
