/*
 * Turns catalogue text into a GameCenterCatalogue and back, one record per line with its kind as
 * the first field. Parsing checks the first line, passes each later non-empty line to a
 * CatalogueReader that fills the caller's catalogue, and checks scores last, once players and
 * leaderboards are known. Refused records are counted and reported in one message while the rest
 * stay usable. The formatter writes fields in the order the reader indexes them, so a change of
 * layout must be made on both sides.
 */
#include "Social/GameCenterCatalogue.h"

#include "Foundation/Files/File.h"
#include "Foundation/Logging/LogAssert.h"
#include "Social/SocialTextRecords.h"

#include <set>
#include <sstream>
#include <utility>

const char kGameCenterCatalogueFileName[] = "GameCenter.catalogue";

namespace
{
const char kCatalogueHeader[] = "OrbelGameCenterCatalogue 1";

// Text that can't stand in a field is written as an empty field rather than left out, so the
// record keeps the field count Record() tests for.
std::string CatalogueField(const std::string& text)
{
    return IsSocialFieldText(text) ? text : std::string();
}

// Linear search, first match wins. The pointer aims into the vector, so it holds only until that
// vector is changed.
template <class Record> const Record* FindById(const std::vector<Record>& records, const std::string& id)
{
    for (const Record& record : records)
        if (record.id == id)
            return &record;
    return nullptr;
}

// Reads records one by one, keeping what breaks no rule.
class CatalogueReader
{
public:
    explicit CatalogueReader(GameCenterCatalogue& out) : m_Out(out) {}

    // Needs at least one field in f. An unknown kind or a wrong field count falls through to false
    // and counts as damaged.
    bool Record(const std::vector<std::string>& f)
    {
        const std::string& kind = f[0];
        if (kind == "local" && f.size() == 5)
            return Local(f);
        if ((kind == "friend" || kind == "user") && f.size() == 4)
            return Player(f, kind == "friend");
        if (kind == "achievement" && f.size() == 8)
            return Achievement(f);
        if (kind == "leaderboard" && f.size() == 3 && NewIdentifier(m_Leaderboards, f[1]))
        {
            m_Out.leaderboards.push_back({f[1], f[2]});
            return true;
        }
        if (kind == "score" && f.size() == 5)
            return Score(f);
        return false;
    }

    // Scores may come before the leaderboard or player they name: they are checked at the end.
    int CheckScores()
    {
        int bad = 0;
        std::vector<GameCenterCatalogueScore> kept;
        for (const GameCenterCatalogueScore& score : m_Out.scores)
        {
            const GameCenterCataloguePlayer* player = FindById(m_Out.players, score.player);
            if (player != nullptr && m_Out.FindLeaderboard(score.leaderboard) != nullptr)
                kept.push_back(score);
            else
                ++bad;
        }
        m_Out.scores = std::move(kept);
        return bad;
    }

private:
    // Claims the id as it tests it, so callers put it last in their conditions. An achievement "a"
    // refused for 101 points leaves "a" free for a later line with 50; claimed first, it would
    // block that line as a duplicate.
    bool NewIdentifier(std::set<std::string>& seen, const std::string& id) { return !id.empty() && seen.insert(id).second; }

    bool Local(const std::vector<std::string>& f)
    {
        bool underage = false;
        // The local player shares m_Players with friends and users, so whichever line names an id
        // first keeps it.
        if (m_HasLocal || !ParseSocialFlag(f[2], underage) || !NewIdentifier(m_Players, f[1]))
            return false;
        m_HasLocal = true;
        m_Out.localPlayer = {f[1], f[4], f[3], false};
        m_Out.underage = underage;
        return true;
    }

    bool Player(const std::vector<std::string>& f, bool isFriend)
    {
        if (!NewIdentifier(m_Players, f[1]))
            return false;
        m_Out.players.push_back({f[1], f[3], f[2], isFriend});
        return true;
    }

    bool Achievement(const std::vector<std::string>& f)
    {
        int64_t points = 0;
        bool hidden = false;
        // The range is tested on the 64-bit value, so the cast to int below can't lose anything; 0
        // and 100 both pass.
        if (!ParseSocialInt64(f[2], points) || points < 0 || points > 100 || !ParseSocialFlag(f[3], hidden) ||
            !NewIdentifier(m_Achievements, f[1]))
            return false;
        m_Out.achievements.push_back({f[1], f[5], f[6], f[7], f[4], int(points), hidden});
        return true;
    }

    bool Score(const std::vector<std::string>& f)
    {
        // One score per leaderboard and player, the first one standing. The tab in the key keeps
        // the pairs "ab", "c" and "a", "bc" apart.
        GameCenterCatalogueScore score{f[1], f[2], 0, 0};
        if (!ParseSocialInt64(f[3], score.value) || !ParseSocialInt64(f[4], score.date) ||
            !m_Scores.insert(f[1] + "\t" + f[2]).second)
            return false;
        m_Out.scores.push_back(score);
        return true;
    }

    GameCenterCatalogue& m_Out;
    std::set<std::string> m_Players, m_Achievements, m_Leaderboards, m_Scores;
    bool m_HasLocal = false;
};
}

const GameCenterCataloguePlayer* GameCenterCatalogue::FindPlayer(const std::string& id) const
{
    return id == localPlayer.id ? &localPlayer : FindById(players, id);
}

const GameCenterCatalogueAchievement* GameCenterCatalogue::FindAchievement(const std::string& id) const
{
    return FindById(achievements, id);
}

const GameCenterCatalogueLeaderboard* GameCenterCatalogue::FindLeaderboard(const std::string& id) const
{
    return FindById(leaderboards, id);
}

// Replaces whatever out held. False means something was skipped, yet out still holds the good
// records.
bool ParseGameCenterCatalogue(const std::string& text, const std::string& nameForErrors, GameCenterCatalogue& out)
{
    out = GameCenterCatalogue();
    CatalogueReader reader(out);
    std::istringstream in(text);
    std::string line;
    int bad = 0;
    // A wrong first line adds one to the count and reading goes on; empty text also counts one.
    if (!std::getline(in, line) || line != kCatalogueHeader)
        ++bad;
    while (std::getline(in, line))
        if (!line.empty() && !reader.Record(SplitSocialRecord(line)))
            ++bad;
    // A truncated file may end inside a record: its last line counts like any other.
    bad += reader.CheckScores();
    if (bad > 0)
        ErrorStringMsg("The Game Center catalogue %s has %d damaged records; they were skipped", nameForErrors.c_str(), bad);
    return bad == 0;
}

// True means the file was read, even if records in it were skipped; false leaves out freshly
// reset.
bool ReadGameCenterCatalogue(const std::string& path, GameCenterCatalogue& out)
{
    std::string text;
    if (!ReadRegularFile(path, text))
    {
        out = GameCenterCatalogue();
        ErrorStringMsg("The Game Center catalogue %s could not be read", path.c_str());
        return false;
    }
    ParseGameCenterCatalogue(text, path, out);
    return true;
}

std::string FormatGameCenterCatalogue(const GameCenterCatalogue& c)
{
    std::string text = std::string(kCatalogueHeader) + "\n";
    // A friend "p1" with no photo and alias "Ann" gives friend, p1, an empty field and Ann, still
    // four fields.
    auto line = [&text](std::initializer_list<std::string> fields) {
        bool first = true;
        for (const std::string& field : fields)
        {
            text += first ? "" : "\t";
            text += CatalogueField(field);
            first = false;
        }
        text += "\n";
    };
    line({"local", c.localPlayer.id, c.underage ? "1" : "0", c.localPlayer.photo, c.localPlayer.alias});
    for (const GameCenterCataloguePlayer& p : c.players)
        line({p.isFriend ? "friend" : "user", p.id, p.photo, p.alias});
    for (const GameCenterCatalogueAchievement& a : c.achievements)
        line({"achievement", a.id, std::to_string(a.points), a.hidden ? "1" : "0", a.image, a.title, a.achievedDescription,
              a.unachievedDescription});
    for (const GameCenterCatalogueLeaderboard& l : c.leaderboards)
        line({"leaderboard", l.id, l.title});
    for (const GameCenterCatalogueScore& s : c.scores)
        line({"score", s.leaderboard, s.player, std::to_string(s.value), std::to_string(s.date)});
    return text;
}

bool WriteGameCenterCatalogue(const std::string& path, const GameCenterCatalogue& catalogue)
{
    return WriteSocialFileAtomically(path, FormatGameCenterCatalogue(catalogue));
}
