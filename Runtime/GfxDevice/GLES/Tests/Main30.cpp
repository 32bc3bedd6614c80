#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// This executable runs the devices at exactly OpenGL ES 3.0: the driver's version override
// must be in place before EGL starts. The driver's shader cache (which program binaries need)
// goes to a folder of the tests' own unless the environment names one.
int gTestAPILevel = 3;

int main(int argc, char** argv)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    setenv("MESA_SHADER_CACHE_DIR", (TemporaryRoot() + "/orbel-gfx-tests-driver-cache").c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
