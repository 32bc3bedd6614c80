/*
 * Pins the exact engine version string, so changing the version means changing it here.
 */
#include "Foundation/BuildInfo.h"
#include <gtest/gtest.h>
#include <string>

TEST(BuildInfo, VersionStringIsTheOneFilesCarry)
{
    EXPECT_EQ(std::string("4.5.3p2"), GetEngineVersionString());
}
