/*
 * Tracks the status of location updates and of the compass, and keeps the last reading of each, in
 * globals of this file. Starting either one flags the provider and sets the status to
 * initialising; the first delivered reading moves it to running. Readings are dropped while the
 * matching provider flag is off, and a failure marks both statuses as failed. Headings are turned
 * to match the content's orientation when sensor compensation is on. Nothing here is locked, so
 * calls must stay on one thread.
 */
#include "Location/LocationService.h"

#include <cmath>

#include "Foundation/Utilities/PlatformFacts.h"
#include "PlatformInput/MotionSensors.h"

namespace
{
// The provider ("location manager"): what it was asked to do.
struct LocationProvider
{
    // These flags, not the statuses, decide whether a delivered reading is accepted.
    bool updatingLocation = false;
    bool updatingHeading = false;
    double desiredAccuracy = 0;
    double distanceFilter = 0;
};

const float kAccuracyKilometer = 1000.0f;
const float kDefaultDistanceFilter = 500.0f;

LocationProvider gProvider;
int gLocationStatus = kLocationServiceStopped;
int gHeadingStatus = kLocationServiceStopped;
// Settings for the next start; the provider works with its own copies.
float gDesiredAccuracy = kAccuracyKilometer;
float gDistanceFilter = kDefaultDistanceFilter;
LocationInfo gLastLocation = {};
HeadingInfo gLastHeading = {};
}

bool IsLocationServiceEnabledByUser()
{
    return AreLocationServicesEnabled();
}

void SetLocationDesiredAccuracy(float metres) { gDesiredAccuracy = metres; }
void SetLocationDistanceFilter(float metres) { gDistanceFilter = metres; }

void StartLocationService()
{
    if (gLocationStatus == kLocationServiceRunning)
        return;
    // Copied only here, so a setting changed while running has no effect on the provider until a
    // later start.
    gProvider.desiredAccuracy = double(gDesiredAccuracy);
    gProvider.distanceFilter = double(gDistanceFilter);
    gProvider.updatingLocation = true;
    gLocationStatus = kLocationServiceInitializing;
}

void StopLocationService()
{
    // Initialising and failed do not count as running, so in those states the call changes
    // nothing.
    if (gLocationStatus != kLocationServiceRunning)
        return;
    gProvider.updatingLocation = false;
    gLocationStatus = kLocationServiceStopped;
}

int GetLocationServiceStatus() { return gLocationStatus; }

void SetCompassEnabled(bool enabled)
{
    if (enabled)
    {
        // Without heading support the status stays as it was, and no heading will be accepted.
        if (gHeadingStatus != kLocationServiceRunning && IsHeadingAvailable())
        {
            gProvider.updatingHeading = true;
            gHeadingStatus = kLocationServiceInitializing;
        }
    }
    else if (gHeadingStatus == kLocationServiceRunning)
    {
        gProvider.updatingHeading = false;
        gHeadingStatus = kLocationServiceStopped;
    }
}

// Stays false after enabling until the first heading arrives, because initialising is not running.
bool IsCompassEnabled() { return gHeadingStatus == kLocationServiceRunning; }
int GetHeadingStatus() { return gHeadingStatus; }
void GetLastLocation(LocationInfo& out) { out = gLastLocation; }
const HeadingInfo& GetLastHeading() { return gLastHeading; }

void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy)
{
    gLastLocation = {timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
}

void SetLastHeading(float magneticHeading, float trueHeading, float headingAccuracy, const Vector3f& raw, double timestamp)
{
    gLastHeading = {magneticHeading, trueHeading, headingAccuracy, raw, timestamp};
}

float CompensateHeadingForOrientation(float heading, int orientation)
{
    float offset = 0.0f;
    switch (orientation)
    {
    case 2: offset = -180.0f; break;
    case 3: offset = -270.0f; break;
    case 4: offset = -90.0f; break;
    default: break;
    }
    // Adding 360 first keeps the sum positive for headings from 0 up, which matters because fmod
    // keeps the sign of its dividend. A heading of 10 in orientation 3 gives 10 + 360 - 270 = 100;
    // a heading of 350 with no offset gives 710, which wraps back to 350.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

// Zero until the first start, whatever has been stored as the setting.
float GetAppliedDesiredAccuracy() { return float(gProvider.desiredAccuracy); }
float GetAppliedDistanceFilter() { return float(gProvider.distanceFilter); }
bool IsProviderUpdatingLocation() { return gProvider.updatingLocation; }
bool IsProviderUpdatingHeading() { return gProvider.updatingHeading; }

void DeliverLocationReading(const LocationReading& r)
{
    if (!gProvider.updatingLocation)
        return;
    // Set on every accepted reading, so one that arrives after a failure also brings the status
    // back to running.
    gLocationStatus = kLocationServiceRunning;
    // Values narrow to float for the script-side record; the timestamp stays a double to keep its
    // precision.
    SetLastLocation(r.timestamp, float(r.latitude), float(r.longitude), float(r.altitude), float(r.horizontalAccuracy),
                    float(r.verticalAccuracy));
}

void DeliverHeadingReading(const HeadingReading& r)
{
    if (!gProvider.updatingHeading)
        return;
    gHeadingStatus = kLocationServiceRunning;
    Vector3f raw = {float(r.x), float(r.y), float(r.z)};
    float magnetic = float(r.magneticHeading);
    float trueHeading = float(r.trueHeading);
    if (GetCompensateSensors())
    {
        // Read once, so the raw vector and both headings are turned by the same orientation.
        const int orientation = GetContentOrientation();
        raw = CompensateForOrientation(raw, orientation);
        magnetic = CompensateHeadingForOrientation(magnetic, orientation);
        trueHeading = CompensateHeadingForOrientation(trueHeading, orientation);
    }
    SetLastHeading(magnetic, trueHeading, float(r.headingAccuracy), raw, r.timestamp);
}

void DeliverLocationFailure()
{
    // A failure is ignored while nothing is updating. Otherwise the provider flags stay set, so
    // later readings are still accepted.
    if (!gProvider.updatingLocation && !gProvider.updatingHeading)
        return;
    gLocationStatus = kLocationServiceFailed;
    gHeadingStatus = kLocationServiceFailed;
}

void ResetLocationService()
{
    // Clears the update flags too, so readings are ignored until the next start.
    gProvider = LocationProvider();
    gLocationStatus = gHeadingStatus = kLocationServiceStopped;
    gDesiredAccuracy = kAccuracyKilometer;
    gDistanceFilter = kDefaultDistanceFilter;
    gLastLocation = {};
    gLastHeading = {};
}
