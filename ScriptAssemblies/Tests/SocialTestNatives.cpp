/*
 * Drives the local Game Center service through file setup, restarts and failures. The catalogue
 * path given to SocialTest_Use is kept in a global, which SocialTest_Restart hands to the next
 * service, so Use comes before Restart.
 */
#include "SocialTestNatives.h"

#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"
#include "Social/Bindings/GameCenterBindings.h"
#include "Social/GameCenterCatalogue.h"
#include "Social/LocalGameCenter.h"
#include "Social/LocalSocialService.h"

namespace
{
std::string gCatalogue;
}

std::string SocialTest_DemoCatalogue()
{
    return ORBEL_DATA_DIR "/../GameCenter.catalogue";
}

std::string SocialTest_DemoCatalogueWithImage(const std::string& folder)
{
    GameCenterCatalogue catalogue;
    std::string photo;
    const std::string demo = SocialTest_DemoCatalogue();
    // The empty check stands before the image is set below, which writes to the first achievement
    // without looking.
    if (!ReadGameCenterCatalogue(demo, catalogue) || catalogue.achievements.empty() ||
        !ReadWholeFile(JoinPath(PathParent(demo), catalogue.localPlayer.photo), photo))
        return std::string();
    const std::string path = JoinPath(folder, kGameCenterCatalogueFileName);
    catalogue.achievements[0].image = "image.png";
    if (!WriteWholeFile(photo.data(), photo.size(), JoinPath(folder, "image.png")) || !WriteGameCenterCatalogue(path, catalogue))
        return std::string();
    return path;
}

void SocialTest_Use(const std::string& catalogue, const std::string& store)
{
    // The old service must be idle before it is replaced, or its worker could still post
    // afterwards. The waiting posts are run before the layer is reset, so state they leave there
    // is cleared too.
    GetLocalSocialService().WaitUntilIdle();
    gCatalogue = catalogue;
    UseLocalGameCenterFile(store);
    RestartLocalSocialService(catalogue);
    RunMainRunLoopPosts();
    ResetGameCenterLayer();
}

void SocialTest_Restart()
{
    GetLocalSocialService().WaitUntilIdle();
    RestartLocalSocialService(gCatalogue);
    RunMainRunLoopPosts();
    ResetGameCenterLayer();
}

void SocialTest_WaitForService()
{
    GetLocalSocialService().WaitUntilIdle();
}

void SocialTest_InjectFailure(int request, int count)
{
    GetLocalSocialService().InjectFailure(SocialRequest(request), count);
}

int SocialTest_QueuedResults()
{
    return GetQueuedPlatformCallbackCount();
}
