/*
 * These tests drive the location service through injected readings and failures and compare the
 * state it exposes afterwards. The service is reached through free functions and keeps its state
 * between calls, so the fixture resets it around every test. Content orientation comes from a
 * query hook that reads a variable the tests change. Location and compass each have a status that
 * moves with starts, first readings, stops and failures, and most checks follow those moves.
 */
#include <gtest/gtest.h>

#include "Location/LocationService.h"
#include "PlatformInput/MotionSensors.h"

namespace
{
// The query set in SetUp reads this at call time, so a test changes it before delivering the
// reading it should affect.
int gOrientation = 1;

class LocationServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLocationService();
        gOrientation = 1;
        SetContentOrientationQuery([] { return gOrientation; });
        SetCompensateSensors(true);
    }
    // The hook and the compensation switch are set globally, so they are put back for whatever
    // test runs next in the same process.
    void TearDown() override
    {
        SetContentOrientationQuery(nullptr);
        SetCompensateSensors(true);
        ResetLocationService();
    }
};

LocationReading Reading(double latitude)
{
    return {1.7e9, latitude, 13.4, 34.0, 5.0, 8.0};
}

HeadingReading Heading(double magnetic, double trueHeading = 0)
{
    return {magnetic, trueHeading, 2.5, 1.0, 0.0, -0.5, 1.7e9 + 1};
}
}

TEST_F(LocationServiceTest, HeadingsAndRawVectorsTurnWithTheContent)
{
    SetCompassEnabled(true);
    // Orientation 3 adds 90 degrees, 2 adds 180 and 4 adds 270, wrapped at 360: 350 + 90 = 440 is
    // stored as 80. Values 0 and 1 leave the heading alone. The raw input is (1, 0, -0.5) each
    // time; only x and y turn, z stays.
    struct Case
    {
        int orientation;
        float magnetic, stored;
        Vector3f raw;
    } cases[] = {
        {3, 10, 100, {0, 1, -0.5f}}, {4, 10, 280, {0, -1, -0.5f}}, {2, 10, 190, {-1, 0, -0.5f}},
        {1, 10, 10, {1, 0, -0.5f}},  {3, 350, 80, {0, 1, -0.5f}},  {0, 10, 10, {1, 0, -0.5f}},
    };
    for (const Case& c : cases)
    {
        gOrientation = c.orientation;
        DeliverHeadingReading(Heading(c.magnetic, c.magnetic));
        const HeadingInfo& h = GetLastHeading();
        EXPECT_EQ(c.stored, h.magneticHeading) << c.orientation << " " << c.magnetic;
        EXPECT_EQ(c.stored, h.trueHeading) << c.orientation << " " << c.magnetic;
        EXPECT_EQ(c.raw.x, h.raw.x) << c.orientation;
        EXPECT_EQ(c.raw.y, h.raw.y) << c.orientation;
        EXPECT_EQ(c.raw.z, h.raw.z) << c.orientation;
    }
    // With compensation off, orientation 3 must have no effect: 10 and 20 stay, where they would
    // otherwise become 100 and 110.
    SetCompensateSensors(false);
    gOrientation = 3;
    DeliverHeadingReading(Heading(10, 20));
    EXPECT_EQ(10.0f, GetLastHeading().magneticHeading);
    EXPECT_EQ(20.0f, GetLastHeading().trueHeading);
    EXPECT_EQ(2.5f, GetLastHeading().headingAccuracy) << "the provider's accuracy is kept";
    // Near 1.7e9 neighbouring floats are 128 apart, so the added second survives only if the
    // timestamp is kept in a finer type than float.
    EXPECT_EQ(1.7e9 + 1, GetLastHeading().timestamp);
}

TEST_F(LocationServiceTest, TheLocationStatusFollowsStartsReadingsAndStops)
{
    LocationInfo info;
    DeliverLocationReading(Reading(52.5));
    GetLastLocation(info);
    EXPECT_EQ(0.0f, info.latitude) << "no updates were asked for";

    StartLocationService();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationServiceStatus());
    EXPECT_EQ(1000.0f, GetAppliedDesiredAccuracy());
    EXPECT_EQ(500.0f, GetAppliedDistanceFilter());
    // The service is still initializing because no reading has arrived, so this stop changes
    // nothing and the next reading can still make it run.
    StopLocationService();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationServiceStatus()) << "a stop acts only while running";

    DeliverLocationReading(Reading(52.5));
    EXPECT_EQ(kLocationServiceRunning, GetLocationServiceStatus());
    GetLastLocation(info);
    EXPECT_EQ(1.7e9, info.timestamp);
    // The readings are delivered as doubles and compared with float literals; 13.4 and 13.4f
    // differ, so the check expects values narrowed to float.
    EXPECT_EQ(52.5f, info.latitude);
    EXPECT_EQ(13.4f, info.longitude);
    EXPECT_EQ(8.0f, info.verticalAccuracy);

    // New settings are only stored here. They are applied by a start from the stopped state, so
    // the start while running still shows 1000.
    SetLocationDesiredAccuracy(10);
    SetLocationDistanceFilter(20);
    StartLocationService();
    EXPECT_EQ(1000.0f, GetAppliedDesiredAccuracy()) << "a start while running keeps the settings";
    StopLocationService();
    EXPECT_EQ(kLocationServiceStopped, GetLocationServiceStatus());
    EXPECT_FALSE(IsProviderUpdatingLocation());
    StartLocationService();
    EXPECT_EQ(10.0f, GetAppliedDesiredAccuracy());
    EXPECT_EQ(20.0f, GetAppliedDistanceFilter());
}

TEST_F(LocationServiceTest, AFailureStopsBothAndKeepsTheReadings)
{
    StartLocationService();
    SetCompassEnabled(true);
    DeliverLocationReading(Reading(48.1));
    DeliverHeadingReading(Heading(90));
    EXPECT_TRUE(IsCompassEnabled());
    // One failure ends both location and compass, yet the last values stay readable. Failed is not
    // final: a new start or enable goes back to initializing.
    DeliverLocationFailure();
    EXPECT_EQ(kLocationServiceFailed, GetLocationServiceStatus());
    EXPECT_EQ(kLocationServiceFailed, GetHeadingStatus());
    EXPECT_FALSE(IsCompassEnabled());
    LocationInfo info;
    GetLastLocation(info);
    EXPECT_EQ(48.1f, info.latitude);
    EXPECT_EQ(90.0f, GetLastHeading().magneticHeading);
    StartLocationService();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationServiceStatus());
    SetCompassEnabled(true);
    EXPECT_EQ(kLocationServiceInitializing, GetHeadingStatus());
}

TEST_F(LocationServiceTest, TheCompassStopsOnlyWhileRunning)
{
    SetCompassEnabled(false);
    EXPECT_EQ(kLocationServiceStopped, GetHeadingStatus());
    SetCompassEnabled(true);
    // Switching off before the first heading is ignored, so the compass is still waiting and the
    // reading of 45 below makes it run.
    SetCompassEnabled(false);
    EXPECT_EQ(kLocationServiceInitializing, GetHeadingStatus());
    DeliverHeadingReading(Heading(45));
    EXPECT_TRUE(IsCompassEnabled());
    SetCompassEnabled(false);
    EXPECT_FALSE(IsCompassEnabled());
    EXPECT_FALSE(IsProviderUpdatingHeading());
    DeliverHeadingReading(Heading(46));
    EXPECT_EQ(45.0f, GetLastHeading().magneticHeading) << "no heading updates after the stop";
    EXPECT_TRUE(IsLocationServiceEnabledByUser());
}
