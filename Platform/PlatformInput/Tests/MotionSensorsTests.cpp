/*
 * Feeds accelerometer samples, device orientations and gyroscope settings in by hand and checks
 * what the getters then return. The frequency and content orientation queries read two globals, so
 * a test changes the simulated device by assigning them. Samples count after StartMotionSensors
 * has run, and UpdateTouchPhasesForFrame marks the frame boundary at which the next sample begins
 * a new list. The state is global to the process, so the fixture resets it before and after a
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/TouchInput.h"

namespace
{
// These live at namespace scope because the query lambdas capture nothing; a test can change them
// after SetUp has installed the queries.
int gFrequency = 60;
int gOrientation = 1;

class MotionSensorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetMotionSensorsState();
        InitTouches();
        gFrequency = 60;
        gOrientation = 1;
        SetAccelerometerFrequencyQuery([] { return gFrequency; });
        SetContentOrientationQuery([] { return gOrientation; });
    }
    void TearDown() override
    {
        ResetTouches();
        SetContentOrientationQuery(nullptr);
        ResetMotionSensorsState();
    }
};

// Compares exactly, without a tolerance, so it suits values that are copied, negated or swapped. A
// negated zero still passes, since -0.0f equals 0.0f.
void ExpectVector(const Vector3f& expected, const Vector3f& got, const char* what)
{
    EXPECT_EQ(expected.x, got.x) << what;
    EXPECT_EQ(expected.y, got.y) << what;
    EXPECT_EQ(expected.z, got.z) << what;
}
}

TEST_F(MotionSensorsTest, TheAccelerometerStartsOnceAtItsFrequencyAndOnlyThenDeliversSamples)
{
    DeliverAccelerometerSample({1, 0, 0}, 1.0);
    EXPECT_EQ(0, GetAccelerationEventCount()) << "no sensor started yet";

    StartMotionSensors();
    EXPECT_TRUE(IsAccelerometerRunning());
    EXPECT_FLOAT_EQ(1.0f / 60, GetAccelerometerUpdateInterval());
    // Halving the frequency makes a restart visible: a second stream would report an interval of
    // 1/30, while the running one keeps 1/60.
    gFrequency = 30;
    StartMotionSensors(); // a script enabling the gyroscope: no second stream
    EXPECT_FLOAT_EQ(1.0f / 60, GetAccelerometerUpdateInterval());
    DeliverAccelerometerSample({1, 0, 0}, 2.0);
    EXPECT_EQ(1, GetAccelerationEventCount());

    ReleaseMotionSensors();
    EXPECT_FALSE(IsAccelerometerRunning());
    gFrequency = 0;
    StartMotionSensors();
    EXPECT_FALSE(IsAccelerometerRunning()) << "a frequency below 1 leaves it off";
    // Ends the frame, so an accepted sample would now replace the list and its time would be 3.0.
    // The sample is dropped because the sensor is off, which leaves the one from 2.0 in place.
    UpdateTouchPhasesForFrame();
    DeliverAccelerometerSample({1, 0, 0}, 3.0);
    EXPECT_EQ(1, GetAccelerationEventCount()) << "the earlier frame's sample is still listed";
    EXPECT_EQ(1.0f, GetAcceleration().x);
}

TEST_F(MotionSensorsTest, SamplesOfAFrameKeepTheirGapsAndTheNextFrameStartsAfresh)
{
    StartMotionSensors();
    DeliverAccelerometerSample({0.5f, 0, 0}, 10.0);
    DeliverAccelerometerSample({0.25f, 0, 0}, 10.125);
    DeliverAccelerometerSample({0.125f, 0, 0}, 10.5);
    ASSERT_EQ(3, GetAccelerationEventCount());
    AccelerationEvent e;
    // Gaps between neighbouring timestamps: nothing precedes 10.0, then 10.125 - 10.0 = 0.125 and
    // 10.5 - 10.125 = 0.375. The times are exact binary fractions, so plain equality holds.
    const float expected[] = {0.0f, 0.125f, 0.375f};
    for (int i = 0; i < 3; ++i)
    {
        GetAccelerationEvent(i, e);
        EXPECT_EQ(expected[i], e.deltaTime) << i;
    }
    EXPECT_EQ(0.125f, GetAcceleration().x);
    UpdateTouchPhasesForFrame();
    DeliverAccelerometerSample({2, 0, 0}, 11.0);
    ASSERT_EQ(1, GetAccelerationEventCount());
    GetAccelerationEvent(0, e);
    // The list was emptied but the last timestamp was kept: 11.0 - 10.5 = 0.5, not 0 as for the
    // very first sample.
    EXPECT_EQ(0.5f, e.deltaTime);
}

TEST_F(MotionSensorsTest, ReadingsAreTurnedIntoTheContentOrientation)
{
    // Orientations 1 to 4 turn the x reading of 1 into +x, -x, +y and -y. The values 5 and 0 lie
    // outside that range and leave the reading as it came.
    struct Case
    {
        int orientation;
        Vector3f expected;
    } cases[] = {{1, {1, 0, 0}}, {2, {-1, 0, 0}}, {3, {0, 1, 0}}, {4, {0, -1, 0}}, {5, {1, 0, 0}}, {0, {1, 0, 0}}};
    StartMotionSensors();
    for (const Case& c : cases)
    {
        gOrientation = c.orientation;
        UpdateTouchPhasesForFrame();
        DeliverAccelerometerSample({1, 0, 0.5f}, 20.0 + c.orientation);
        Vector3f expected = c.expected;
        // The turn is about the z axis, so z passes through in each case.
        expected.z = 0.5f;
        ExpectVector(expected, GetAcceleration(), "compensated");
        // The switch affects samples delivered after it, hence the second delivery; it is turned
        // back on for the next case.
        SetCompensateSensors(false);
        DeliverAccelerometerSample({1, 0, 0.5f}, 30.0 + c.orientation);
        ExpectVector({1, 0, 0.5f}, GetAcceleration(), "not compensated");
        SetCompensateSensors(true);
    }
}

TEST_F(MotionSensorsTest, AttitudesTurnByTheOrientationsFixedRotation)
{
    const float h = 0.70710677f;
    // The identity becomes the orientation's own rotation; a quarter turn about z followed by
    // landscape right's quarter turn is a half turn about z.
    const Quaternionf identity = Quaternionf::identity();
    const Quaternionf quarter = {0, 0, h, h};
    struct Case
    {
        Quaternionf q;
        int orientation;
        Quaternionf expected;
    } cases[] = {
        {identity, 1, identity},          {identity, 2, {0, 0, 1, 0}}, {identity, 3, {0, 0, h, -h}},
        {identity, 4, {0, 0, -h, -h}},    {quarter, 4, {0, 0, -1, 0}}, {quarter, 7, quarter},
    };
    // Checked by components, so the sign matters too. For the quarter turn with orientation 4, z =
    // h * -h + h * -h = -1 and w = h * -h - h * -h = 0. Orientation 7 is unknown and returns the
    // input.
    for (const Case& c : cases)
    {
        const Quaternionf r = CompensateAttitudeForOrientation(c.q, c.orientation);
        EXPECT_NEAR(c.expected.x, r.x, 1e-6f) << c.orientation;
        EXPECT_NEAR(c.expected.y, r.y, 1e-6f) << c.orientation;
        EXPECT_NEAR(c.expected.z, r.z, 1e-6f) << c.orientation;
        EXPECT_NEAR(c.expected.w, r.w, 1e-6f) << c.orientation;
    }
}

TEST_F(MotionSensorsTest, GyroscopeIntervalsAreClampedOnceTheManagerExists)
{
    SetGyroUpdateInterval(0.5f);
    EXPECT_EQ(0.0f, GetGyroUpdateInterval()) << "before the motion manager exists the call is dropped";
    StartMotionSensors();
    // Stored intervals stay between 1/60 and 1 second: 0.001 rises to 1/60, 5 falls to 1 and 0.5
    // is kept. Negative values and NaN also end at the lower bound.
    struct Case
    {
        float given, stored;
    } cases[] = {{0.001f, 0.016666668f}, {5.0f, 1.0f}, {0.5f, 0.5f}, {1.0f / 60, 0.016666668f}, {-3.0f, 0.016666668f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.016666668f}};
    for (const Case& c : cases)
    {
        SetGyroUpdateInterval(c.given);
        EXPECT_EQ(c.stored, GetGyroUpdateInterval()) << c.given;
    }
}

TEST_F(MotionSensorsTest, WithoutGyroscopeHardwareTheGyroValuesStayAtRest)
{
    SetGyroscopeSwitch(true);
    gOrientation = 3;
    UpdateMotionSensors();
    ExpectVector({0, 0, 0}, GetGravity(), "no manager");
    StartMotionSensors();
    EXPECT_FALSE(IsGyroAvailable());
    EXPECT_FALSE(IsGyroEnabled());
    // Offers a nonzero gravity first, so the zero read after the update is not merely the start-up
    // value.
    SetGravity({1, 2, 3});
    UpdateMotionSensors();
    for (const Vector3f& v : {GetGyroRotationRate(), GetGyroRotationRateUnbiased(), GetGravity(), GetUserAcceleration()})
        ExpectVector({0, 0, 0}, v, "sampled");
    // Orientation 3 would turn an identity into z = h, w = -h; reading 0 and 1 shows that no such
    // turn reaches the attitude here.
    const Quaternionf a = GetAttitude();
    EXPECT_EQ(0.0f, a.z);
    EXPECT_EQ(1.0f, a.w);
    StopGyroscope();
    EXPECT_FALSE(IsGyroEnabled());
}

TEST_F(MotionSensorsTest, DeviceOrientationIsReportedOnceNotificationsRun)
{
    // Static because the observer captures nothing, and cleared because it would otherwise keep
    // entries when the test is repeated in one process.
    static std::vector<int> heard;
    heard.clear();
    SetDeviceOrientationObserver([](int o) { heard.push_back(o); });
    SetPlatformDeviceOrientation(3);
    EXPECT_TRUE(heard.empty()) << "no notifications generated yet";
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications());
    // The getter has a side effect: the first read starts the notifications. It still returns the
    // 3 that was set before they ran.
    EXPECT_EQ(3, GetDeviceOrientation());
    EXPECT_TRUE(IsGeneratingDeviceOrientationNotifications());
    SetPlatformDeviceOrientation(5);
    // Neither the repeated 5 nor the out-of-range 7 and -1 reaches the observer, and the stored
    // value remains 5.
    SetPlatformDeviceOrientation(5);
    SetPlatformDeviceOrientation(7);
    SetPlatformDeviceOrientation(-1);
    EXPECT_EQ(std::vector<int>{5}, heard);
    EXPECT_EQ(5, GetDeviceOrientation());
    ResetTouches();
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications());
    InitTouches();
    BeginDeviceOrientationNotifications();
    InitTouches();
    EXPECT_TRUE(IsGeneratingDeviceOrientationNotifications()) << "graphics start-up keeps the launch's notifications";
}
