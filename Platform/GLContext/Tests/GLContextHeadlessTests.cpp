#include "GLContext/GLContext.h"
#include "TestSupport/DriverResidency.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The headless context's driver environment. The test program starts with the user's
// environment: the case is only meaningful when the user left the rasteriser's thread count unset.
namespace
{
// The names of the process's threads, from /proc.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return names;
    while (dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name))
            names.push_back(name);
    }
    closedir(tasks);
    return names;
}

TEST(GLContextHeadless, DriverRasterisesOnTheCallingThreadUnlessTheUserChose)
{
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        GTEST_SKIP() << "LP_NUM_THREADS is set in the test's environment";
    GLContextSettings settings;
    settings.width = 64;
    settings.height = 32;
    GLContext* context = CreateGLContext(settings);
    ASSERT_NE(context, nullptr);
    // The leak check at exit names the driver's own allocations only while it stays loaded.
    KeepGLDriverResident();
    ASSERT_TRUE(MakeGLContextCurrent(context));
    // A frame drawn and finished: the rasteriser has started whatever threads it renders on.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char pixel[4] = {};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 64, 1);
    EXPECT_NEAR(pixel[2], 191, 1);

    for (const std::string& name : ThreadNames())
        EXPECT_NE(name.rfind("llvmpipe", 0), 0u) << "a rasteriser thread runs: " << name;
    const char* threads = std::getenv("LP_NUM_THREADS");
    EXPECT_STREQ(threads ? threads : "(unset)", "0");
    DestroyGLContext(context);
}
} // namespace
