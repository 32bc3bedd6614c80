/*
 * Reads the level catalogue file once into a single shared object and answers questions about
 * levels and goals. UseGameCatalogueContent loads it from a chosen folder, and must come before
 * the first title or goal is asked for if that folder is not the default, since Catalogue then
 * loads the default one itself. World, place, stars, scene and leaderboard names are worked out
 * from the level number alone and touch no file.
 */
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoDataWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

// The header's extern declaration gives this constant external linkage; without it a const at this
// scope would be visible here only.
const char kLevelCatalogueContentFile[] = "LevelCatalogue.yaml";

namespace
{
// The catalogue file as read, once: the tables handed out stay those first read.
struct LevelCatalogue
{
    // Guards the loading and the read flag. The tables are used without it once read is true,
    // which holds because nothing writes them after that.
    std::mutex mutex;
    // Set only after the whole file has passed, so a failed read can be tried again.
    bool read = false;
    std::string folder;
    std::vector<std::string> titles;
    std::array<int, 3> bestComboGoals{};
    std::array<int, 3> runScoreGoals{};
    std::vector<DemoGoalTrick> goalTricks;
    // The goal tricks' names and clip bases, which the rows point into.
    std::deque<std::string> texts;
};

// Built on the first call, so it is ready even for code that runs before main.
LevelCatalogue& TheCatalogue()
{
    static LevelCatalogue catalogue;
    return catalogue;
}

// Three thresholds above 0, each above the one before.
bool ReadGoalTiers(const ContentNode& root, const char* key, std::array<int, 3>& out, std::string* error)
{
    const ContentNode* list = root.Get(key);
    const std::string what = std::string("the level catalogue's ") + key;
    if (list == nullptr || list->kind != ContentNode::kList || list->items.size() != out.size())
        return ContentFaultAt(error, list != nullptr ? list->mark : root.mark, what + " are the thresholds of tiers 1 to 3, a list of three whole numbers");
    for (size_t i = 0; i < out.size(); ++i)
    {
        const std::string tier = what + "[" + std::to_string(i) + "]";
        if (!ReadContentIntIn(&list->items[i], list->mark, tier, 1, std::numeric_limits<int>::max(), out[i], error))
            return false;
        // The thresholds must rise strictly: 100, 100, 200 is refused at [1].
        if (i > 0 && out[i] <= out[i - 1])
            return ContentFaultAt(error, list->items[i].mark, tier + " is not above the tier before it");
    }
    return true;
}

// The ids of the trick table's records (its slot 0 stays empty) and those of its one-wheel
// tricks, the wheelie and the stoppie, which the goals of every level may name.
constexpr int kTrickTableSize = 43;
// ReadGoalTricks refuses a file that lacks either of these.
constexpr int kOneWheelTricks[] = {9, 10};

// Accepts exactly "true" or "false", so "True" or "yes" is a fault. A missing value has no place
// of its own in the file, so it is reported at the mark of the record around it.
bool ReadContentBool(const ContentNode* node, const ContentMark& at, const std::string& what, bool& out, std::string* error)
{
    if (node == nullptr)
        return ContentFaultAt(error, at, what + " is missing");
    if (node->kind != ContentNode::kScalar || (node->text != "true" && node->text != "false"))
        return ContentFaultAt(error, node->mark, what + " is true or false");
    out = node->text == "true";
    return true;
}

// One row of the goal tricks: its record's fields by name, as the trick table's row of its id.
bool ReadGoalTrick(const ContentNode& node, LevelCatalogue& out, std::string* error)
{
    if (!CheckContentMapping(node, {"id", "name", "clipBase", "flagA", "linked", "points", "startSpeed", "endSpeed", "loopSpeed", "chainMark"},
                             "a goal trick", error))
        return false;
    DemoGoalTrick trick{};
    std::string name, clipBase;
    const float kFastest = 100.0f;
    // The id is read first because the fault for a bad name quotes it; from then on faults quote
    // the name. The first failing read ends the chain, so one fault is reported.
    if (!ReadContentIntIn(node.Get("id"), node.mark, "a goal trick's id", 1, kTrickTableSize, trick.id, error) ||
        !ReadContentName(node.Get("name"), node.mark, "goal trick " + std::to_string(trick.id) + "'s name", name, error))
        return false;
    const std::string what = "goal trick " + name + "'s ";
    if (!ReadContentName(node.Get("clipBase"), node.mark, what + "clipBase", clipBase, error) ||
        !ReadContentBool(node.Get("flagA"), node.mark, what + "flagA", trick.flagA, error) ||
        !ReadContentBool(node.Get("linked"), node.mark, what + "linked", trick.linked, error) ||
        !ReadContentIntIn(node.Get("points"), node.mark, what + "points", 0, std::numeric_limits<int>::max(), trick.points, error) ||
        // A trick's clips play at these speeds, so its time in the air divides by them.
        !ReadContentFloatIn(node.Get("startSpeed"), node.mark, what + "startSpeed", 0.01f, kFastest, trick.startSpeed, error) ||
        !ReadContentFloatIn(node.Get("endSpeed"), node.mark, what + "endSpeed", 0.01f, kFastest, trick.endSpeed, error) ||
        !ReadContentFloatIn(node.Get("loopSpeed"), node.mark, what + "loopSpeed", 0.0f, kFastest, trick.loopSpeed, error) ||
        !ReadContentIntIn(node.Get("chainMark"), node.mark, what + "chainMark", 0, 2, trick.chainMark, error))
        return false;
    // Checked before anything is stored, so a repeated id adds neither a row nor texts.
    for (const DemoGoalTrick& earlier : out.goalTricks)
        if (earlier.id == trick.id)
            return ContentFaultAt(error, node.Get("id")->mark, "goal trick " + std::to_string(trick.id) + " is listed twice");
    // The row keeps bare pointers into these strings. Adding at the end of a deque leaves its
    // earlier elements where they are; a vector would move them when it grows and leave the
    // pointers dangling.
    out.texts.push_back(name);
    trick.name = out.texts.back().c_str();
    out.texts.push_back(clipBase);
    trick.clipBase = out.texts.back().c_str();
    out.goalTricks.push_back(trick);
    return true;
}

// The goal tricks: a list of rows of the trick table, the one-wheel tricks among them.
bool ReadGoalTricks(const ContentNode& root, LevelCatalogue& out, std::string* error)
{
    const ContentNode* list = root.Get("goalTricks");
    if (list == nullptr || list->kind != ContentNode::kList)
        return ContentFaultAt(error, list != nullptr ? list->mark : root.mark, "the level catalogue's goalTricks are a list of trick records");
    // A read that failed partway may have left rows behind, so both lists start afresh. They are
    // cleared together because the rows point into the texts.
    out.goalTricks.clear();
    out.texts.clear();
    for (const ContentNode& node : list->items)
        if (!ReadGoalTrick(node, out, error))
            return false;
    // The id alone is not enough: trick 9 listed with chainMark 1 still counts as missing.
    for (int id : kOneWheelTricks)
        if (std::none_of(out.goalTricks.begin(), out.goalTricks.end(), [id](const DemoGoalTrick& t) { return t.id == id && t.chainMark == 2; }))
            return ContentFaultAt(error, list->mark, "the goal tricks have no one-wheel trick " + std::to_string(id) + " (chainMark 2)");
    return true;
}

// Fills the shared object directly, so after a fault it may hold part of a file. That is never
// handed out, because the caller leaves read false.
bool ReadCatalogue(const std::string& path, LevelCatalogue& out, std::string* error)
{
    ContentNode root;
    if (!ReadContentFile(path, root, error) ||
        !CheckContentMapping(root, {"titles", "bestComboGoals", "runScoreGoals", "goalTricks"}, "the level catalogue", error))
        return false;
    const ContentNode* titles = root.Get("titles");
    if (titles == nullptr || titles->kind != ContentNode::kList || titles->items.size() != size_t(kGameLevelCount))
        return ContentFaultAt(error, titles != nullptr ? titles->mark : root.mark,
                              "the level catalogue's titles are a list of the " + std::to_string(kGameLevelCount) + " levels' titles" +
                                  (titles != nullptr && titles->kind == ContentNode::kList ? ", not of " + std::to_string(titles->items.size()) : ""));
    std::set<std::string> seen;
    out.titles.clear();
    for (size_t i = 0; i < titles->items.size(); ++i)
    {
        std::string title;
        if (!ReadContentName(&titles->items[i], titles->mark, "the title of level " + std::to_string(i + 1), title, error))
            return false;
        // insert reports false for a title already in the set. The comparison is exact, so titles
        // differing only in case both pass.
        if (!seen.insert(title).second)
            return ContentFaultAt(error, titles->items[i].mark, "level " + std::to_string(i + 1) + " is titled '" + title + "' as an earlier level is");
        out.titles.push_back(title);
    }
    return ReadGoalTiers(root, "bestComboGoals", out.bestComboGoals, error) && ReadGoalTiers(root, "runScoreGoals", out.runScoreGoals, error) &&
           ReadGoalTricks(root, out, error);
}

// The catalogue read, from the game's own content folder when nothing read it before (a test
// asking for a title); a builder that cannot read it stops with the file's fault.
const LevelCatalogue& Catalogue()
{
    {
        // The lock ends with this block, before UseGameCatalogueContent takes the same mutex;
        // holding it across that call would lock the thread against itself.
        const std::lock_guard<std::mutex> lock(TheCatalogue().mutex);
        if (TheCatalogue().read)
            return TheCatalogue();
    }
    std::string error;
    if (!UseGameCatalogueContent(kGameContentFolder, &error))
    {
        // The getters have no way to report a failure, so the fault is printed and the program
        // ends here.
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return TheCatalogue();
}

// The level functions that check their number ask this first, so levels 0 and 51 get 0 or an empty
// title without the file being read.
bool Valid(int level)
{
    return level >= 1 && level <= kGameLevelCount;
}
} // namespace

bool UseGameCatalogueContent(const std::string& gameFolder, std::string* error)
{
    LevelCatalogue& catalogue = TheCatalogue();
    const std::lock_guard<std::mutex> lock(catalogue.mutex);
    // Folders are compared as text, so "Content" and "Content/" count as different. Asking again
    // for the same folder succeeds without a second read.
    if (catalogue.read && gameFolder != catalogue.folder && error != nullptr)
        *error = "the level catalogue was read from " + catalogue.folder + ", not from " + gameFolder;
    if (catalogue.read)
        return gameFolder == catalogue.folder;
    if (!ReadCatalogue(gameFolder + "/" + kLevelCatalogueContentFile, catalogue, error))
        return false;
    catalogue.read = true;
    catalogue.folder = gameFolder;
    return true;
}

int GameLevelWorld(int level)
{
    // Taking 1 off first keeps a world's last level in it: level 10 gives 9 / 10 + 1 = 1, level 11
    // gives 2.
    return Valid(level) ? (level - 1) / kGameLevelsPerWorld + 1 : 0;
}

const char* GameLevelTitle(int level)
{
    // The pointer goes into the catalogue's own string, which stays unchanged after loading, so
    // callers need not copy or free it.
    return Valid(level) ? Catalogue().titles[size_t(level - 1)].c_str() : "";
}

int GameLevelListValue(int level)
{
    return Valid(level) ? (level - 1) % kGameLevelsPerWorld + 1 : 0;
}

// A world's first half has one star fewer than its second: world 1 runs 1 to 2 stars, world 5
// is all five.
int GameLevelStars(int level)
{
    if (!Valid(level))
        return 0;
    const int world = GameLevelWorld(level);
    const bool secondHalf = GameLevelListValue(level) > kGameLevelsPerWorld / 2;
    // Level 7 is in world 1 at place 7, past 5, so it has 2 stars; level 45 has 5. Level 46 would
    // come to 6, which the clamp brings back to 5.
    return std::clamp(world + (secondHalf ? 1 : 0), 1, 5);
}

std::string GameLevelScene(int level)
{
    // Room for "Level", ten digits and the closing null. The number is padded to two digits, so
    // level 7 is "Level07", and its range is not checked.
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    return name;
}

std::string GameLevelLeaderboard(int level)
{
    // Built from the scene's name, so renaming the scenes renames the leaderboards with them.
    return "best." + GameLevelScene(level);
}

const std::array<int, 3>& GameBestComboGoals()
{
    // Like the other goal getters, this may read the file on first use, and ends the program if
    // that fails.
    return Catalogue().bestComboGoals;
}

const std::array<int, 3>& GameRunScoreGoals()
{
    return Catalogue().runScoreGoals;
}

const std::vector<DemoGoalTrick>& GameGoalTricks()
{
    return Catalogue().goalTricks;
}
