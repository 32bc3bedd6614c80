/*
 * Checks a navigation mesh from both ends: one test writes a full data folder and starts the
 * player on it, the other feeds damaged navigation content straight to the builder. The first runs
 * two object runtimes in turn, one to author the folder and one to load it, so what it sees has
 * been through the files. It then queries the crowd's mesh and changes level to see the crowd go.
 * The second needs no player, as each fault must be reported before a mesh is made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoNavigation.h"
#include "DemoData/Tests/ChangedContentCopy.h"
#include "RegisterCoreEngineClasses.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"

#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshManager.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/NavigationModule.h"
#include "Navigation/Tiles/NavMesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Physics2D/Physics2DManager.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Serialization/Persistent/PersistentManager.h"

// A process-wide switch, so the test that turns it on must turn it off again for whatever runs
// after it.
extern bool gPlayerRegistersNavigationClasses;

TEST(DemoNavigation, TheFirstLevelLoadsItsGroundMeshAndBuildsTheCrowd)
{
    const std::string folder = MakeTemporaryFolder("demonav");
    InitObjectRuntime();
    RegisterCoreEngineClasses();
    RegisterPhysics2DClasses();
    RegisterNavigationClasses();
    RunClassRegistrations();
    InitManagerContext();
    std::string error;
    ASSERT_TRUE(WriteDemoDataFolder(folder, DemoDataOptions(), &error)) << error;
    // The authoring runtime is torn down completely before the player starts, so nothing found
    // later can be an object left in memory by the writer.
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    InitObjectRuntime();

    // Set before the engine starts, because startup has to know the navigation classes when it
    // reads the global managers.
    gPlayerRegistersNavigationClasses = true;
    {
        LogCapture capture;
        ASSERT_TRUE(PlayerInitEngineNoGraphics(folder, folder));
        // The layer table is one of the global managers the folder holds.
        EXPECT_EQ(capture.AllText().find("creating from code 126"), std::string::npos);
    }
    ASSERT_TRUE(PlayerInitEngineGraphics());
    GetPersistentManager().SetIntegrationPollInterval(0.0005);
    ASSERT_NE(GetNavMeshLayers(), nullptr);
    EXPECT_EQ(GetNavMeshLayers()->GetNavMeshLayerFromName("Jump"), 2);
    {
        LogCapture capture;
        LoadFirstLevelAtStartup();
        EXPECT_FALSE(LogCapture::Contains("Creating NavMesh failed"));
    }
    ASSERT_NE(GetNavMeshSettings(), nullptr);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    const dtNavMesh* mesh = GetNavMeshManager()->GetCrowdTileMesh();
    // The same pointer, not an equal copy: the crowd walks on the very mesh that the level's
    // settings hold.
    EXPECT_EQ(mesh, GetNavMeshSettings()->GetTileMesh());
    EXPECT_EQ(mesh->GetMaxTiles(), 10);
    // The strip's ends and sides: on the ground, or off it.
    const dtNavMeshQuery* query = GetNavMeshManager()->GetCrowdQuery();
    // Half-sizes of the search box around each probe. The strip ends at x = 50 and z = 5, so a
    // probe at x = 51 searches from 50.5 and one at z = 6 from 5.5, and both miss it.
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    struct Probe
    {
        float x, z;
        bool onMesh;
    };
    const dtQueryFilter filter;
    for (const Probe& p : {Probe{-49.5f, 0.0f, true}, Probe{49.5f, 4.5f, true}, Probe{0.0f, -4.9f, true},
                           Probe{51.0f, 0.0f, false}, Probe{0.0f, 6.0f, false}})
    {
        const float at[3] = {p.x, 0.0f, p.z};
        // Zero is the null reference, so it stands for "no polygon in the box" when compared
        // below.
        NavPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(at, extents, &filter, &ref, nearest);
        EXPECT_EQ(ref != 0, p.onMesh) << p.x << ", " << p.z;
    }

    // The second level has no mesh: the crowd goes with the first.
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);

    gPlayerRegistersNavigationClasses = false;
    PlayerShutdown(true, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(folder);
    // The player's state is global too, and is put back to its defaults for the next test.
    GetPlayerState() = PlayerState();
}

// A value of the navigation file the mesh would refuse, or one of the wrong form, stops the build
// at its place in the file, before any object is made.
TEST(DemoNavigation, AFaultInTheNavigationFileStopsItAtItsPlace)
{
    // Each row swaps one piece of text in the navigation file. With maxPolys at 1048576, polygons
    // take 20 bits and 16 tiles take 4, which leaves 8 of a 32-bit reference for the salt, under
    // the 10 required.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } faults[] = {
        {"[[-50, 0, -5], [-50, 0, 5], [-40, 0, 5], [-40, 0, -5]]", "[[-50, 0, -5], [-50, 0, 5]]",
         "navigation mesh Ground NavMesh's tile 0's polygon 0 has 2 vertices: a navigation polygon has 3 to 6"},
        {"[[-50, 0, -5], [-50, 0, 5], [-40, 0, 5], [-40, 0, -5]]", "[[-50, 0, -5], [-50, 0, 5], [-45, 0, 6], [-40, 0, 6], [-40, 0, 5], [-40, 0, 0], [-40, 0, -5]]",
         "navigation mesh Ground NavMesh's tile 0's polygon 0 has 7 vertices: a navigation polygon has 3 to 6"},
        {"16", "9", "navigation mesh Ground NavMesh has 10 tiles, more than its maxTiles 9"},
        {"10\n    tileHeight", "0\n    tileHeight", "navigation mesh Ground NavMesh has a tile size not above 0"},
        {"{x: 3,", "{x: 2,", "navigation mesh Ground NavMesh's tile 3 stands at (2, 0) as an earlier tile does"},
        {"64", "1048576", "navigation mesh Ground NavMesh's maxTiles and maxPolys leave a tile reference fewer than 10 salt bits"},
        {"tileWidth:", "tileWidht:", "navigation mesh Ground NavMesh has no key 'tileWidht'"},
        {"[-50, 0, -5]\n", "[-50, 0]\n", "navigation mesh Ground NavMesh's origin expects a list of 3 numbers"},
        {"64", "many", "navigation mesh Ground NavMesh's maxPolys expects a whole number, not 'many'"},
    };
    for (const auto& fault : faults)
    {
        const std::string folder = MakeTemporaryFolder("demonavfault");
        const std::string place = WriteChangedContentCopy(folder, kNavigationContentFile, fault.from, fault.to);
        DemoNavigation made;
        std::string error;
        EXPECT_FALSE(MakeDemoNavigation(folder, made, &error)) << fault.to;
        // The whole text is compared, so both the reported place and the wording are fixed by this
        // table.
        EXPECT_EQ(error, place + ": " + fault.message);
        EXPECT_EQ(made.mesh, nullptr);
        std::filesystem::remove_all(folder);
    }
}
