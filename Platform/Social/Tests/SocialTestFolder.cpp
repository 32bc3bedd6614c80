/*
 * Gives a test its own temporary folder and points the local Game Center store and the social
 * service at paths inside it. The constructor sets those paths before a catalogue is written;
 * UseCatalogue writes one and restarts the service over it. The destructor lets pending work end,
 * points both back at empty paths and only then deletes the folder.
 */
#include "SocialTestFolder.h"

#include "Social/LocalGameCenter.h"
#include "Social/LocalSocialService.h"
#include "TestSupport/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

const std::string SocialTestFolder::kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "not really an image";

SocialTestFolder::SocialTestFolder()
{
    m_Folder = MakeTemporaryFolder("orbel-social-");
    UseLocalGameCenterFile(StorePath());
    RestartLocalSocialService(CataloguePath());
}

SocialTestFolder::~SocialTestFolder()
{
    // Work still under way ends first and the posts waiting on the main loop run next, while the
    // folder is still there.
    GetLocalSocialService().WaitUntilIdle();
    RunMainRunLoopPosts();
    UseLocalGameCenterFile(std::string());
    RestartLocalSocialService(std::string());
    std::system(("rm -rf '" + m_Folder + "'").c_str());
}

std::string SocialTestFolder::Write(const std::string& name, const std::string& bytes)
{
    const std::string path = m_Folder + "/" + name;
    // The unnamed stream closes at the end of this statement, so the bytes are written before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string SocialTestFolder::Read(const std::string& name) const
{
    std::ifstream in(m_Folder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SocialTestFolder::UseCatalogue(const GameCenterCatalogue& catalogue)
{
    WriteGameCenterCatalogue(CataloguePath(), catalogue);
    UseLocalGameCenterFile(StorePath());
    RestartLocalSocialService(CataloguePath());
}

GameCenterCatalogue SocialTestFolder::Sample(long long now)
{
    GameCenterCatalogue c;
    c.localPlayer = {"G:1", "Me", "me.png", false};
    c.players = {{"G:2", "Ann", "ann.png", true},
                 {"G:3", "Bob", "bob.png", true},
                 {"G:4", "Cid", "cid.png", true},
                 {"G:5", "Dee", "dee.txt", false},
                 {"G:6", "Eve", "", false}};
    c.achievements = {{"ride.first", "First ride", "You rode", "Ride once", "first.png", 10, false},
                      {"ride.secret", "Secret", "Found it", "Hidden", "", 20, true}};
    c.leaderboards = {{"best.Level01", "Level 1"}, {"best.Level02", "Level 2"}};
    // The ages differ on purpose: for Level01 the last day holds only 500, the last week adds 900,
    // and 100 is a month old.
    c.scores = {{"best.Level01", "G:2", 500, now - 3600},
                {"best.Level01", "G:5", 900, now - 3 * 86400},
                {"best.Level01", "G:3", 100, now - 30 * 86400},
                {"best.Level02", "G:4", 7, now}};
    return c;
}
