#include "SocialTestNatives.h"

#include "Social/Bindings/GameCenterBindings.h"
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

void SocialTest_Use(const std::string& catalogue, const std::string& store)
{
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
