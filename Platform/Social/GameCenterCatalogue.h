#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the local Game Center service knows besides the player's own progress: the local
// player's account, the other players (friends and others) with their photos, the achievements
// that can be earned and the leaderboards with the other players' scores. The data builder
// writes it as "GameCenter.catalogue" beside the data folder; photos and images are PNG files
// named relative to the catalogue's folder ("" for none).
//
// Text form, after the header line "OrbelGameCenterCatalogue 1", one record a line:
//   local       <id> <underage 0|1> <photo> <alias>
//   friend      <id> <photo> <alias>
//   user        <id> <photo> <alias>
//   achievement <id> <points 0..100> <hidden 0|1> <image> <title> <achieved text> <unachieved text>
//   leaderboard <id> <title>
//   score       <leaderboard id> <player id> <value> <date, seconds since 1970>
// fields separated by tabs. Scores name a listed leaderboard and a listed player other than the
// local one; every identifier is listed once, and a player has at most one score per leaderboard.

struct GameCenterCataloguePlayer
{
    std::string id;
    std::string alias;
    std::string photo;
    bool isFriend = false;
};

struct GameCenterCatalogueAchievement
{
    std::string id;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    std::string image;
    int points = 0;
    bool hidden = false;
};

struct GameCenterCatalogueLeaderboard
{
    std::string id;
    std::string title;
};

struct GameCenterCatalogueScore
{
    std::string leaderboard;
    std::string player;
    int64_t value = 0;
    int64_t date = 0;
};

struct GameCenterCatalogue
{
    GameCenterCataloguePlayer localPlayer{"G:1000000001", "Local Player", "", false};
    bool underage = false;
    std::vector<GameCenterCataloguePlayer> players;
    std::vector<GameCenterCatalogueAchievement> achievements;
    std::vector<GameCenterCatalogueLeaderboard> leaderboards;
    std::vector<GameCenterCatalogueScore> scores;

    const GameCenterCataloguePlayer* FindPlayer(const std::string& id) const; // the local one too
    const GameCenterCatalogueAchievement* FindAchievement(const std::string& id) const;
    const GameCenterCatalogueLeaderboard* FindLeaderboard(const std::string& id) const;
};

extern const char kGameCenterCatalogueFileName[]; // "GameCenter.catalogue"

// Reads the catalogue at the path into out (which starts over). False, with an error, when the
// file cannot be read; records that are damaged or break the rules above are skipped with one
// error naming the file and their number, the valid ones kept.
bool ReadGameCenterCatalogue(const std::string& path, GameCenterCatalogue& out);
bool ParseGameCenterCatalogue(const std::string& text, const std::string& nameForErrors, GameCenterCatalogue& out);
// The text form; fields that would break a line are written empty.
std::string FormatGameCenterCatalogue(const GameCenterCatalogue& catalogue);
bool WriteGameCenterCatalogue(const std::string& path, const GameCenterCatalogue& catalogue);
