#include "DemoData/DemoGameCenter.h"

#include "Foundation/Files/File.h"
#include "Social/GameCenterCatalogue.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(DemoGameCenter, TheCatalogueBesideTheDataFolderReadsBackWithItsPhotosAsPNG)
{
    const std::string folder = MakeTemporaryFolder("orbel-demo-gamecenter-");
    std::string error;
    ASSERT_TRUE(WriteDemoGameCenterCatalogue(folder + "/Data", &error)) << error;

    GameCenterCatalogue catalogue;
    LogCapture log;
    ASSERT_TRUE(ReadGameCenterCatalogue(folder + "/GameCenter.catalogue", catalogue));
    EXPECT_TRUE(LogCapture::s_Entries.empty()) << "no damaged record";
    EXPECT_EQ(FormatGameCenterCatalogue(MakeDemoGameCenterCatalogue()), FormatGameCenterCatalogue(catalogue));
    int friends = 0;
    std::vector<std::string> pictures = {catalogue.localPlayer.photo};
    for (const GameCenterCataloguePlayer& player : catalogue.players)
    {
        friends += player.isFriend;
        pictures.push_back(player.photo);
    }
    for (const GameCenterCatalogueAchievement& achievement : catalogue.achievements)
        pictures.push_back(achievement.image);
    EXPECT_EQ(3, friends);
    int written = 0;
    for (const std::string& picture : pictures)
    {
        if (picture.empty())
            continue;
        std::string bytes;
        ASSERT_TRUE(ReadRegularFile(folder + "/" + picture, bytes)) << picture;
        EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), bytes.substr(0, 8)) << picture;
        ++written;
    }
    EXPECT_EQ(6, written);
    std::system(("rm -rf '" + folder + "'").c_str());
}
