#pragma once
#include "Foundation/Math/Vector3.h"

// The location service and the compass: two small state machines over the host's location
// provider, the last location and the last heading. The provider's readings, headings and
// failures arrive through the delegate functions below (from the scripted input file). Main
// thread only.

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3
};

// Laid out as the script-side record: the timestamp first, then five floats.
struct LocationInfo
{
    double timestamp; // seconds since 1970-01-01 00:00 UTC
    float latitude;
    float longitude;
    float altitude;
    float horizontalAccuracy;
    float verticalAccuracy;
};

struct HeadingInfo
{
    float magneticHeading;
    float trueHeading;
    float headingAccuracy;
    Vector3f raw; // the magnetometer's x, y, z, x and y compensated
    double timestamp;
};

bool IsLocationServiceEnabledByUser();
void SetLocationDesiredAccuracy(float metres);
void SetLocationDistanceFilter(float metres);
// Starts updates with the stored settings unless running; the status becomes initialising.
void StartLocationService();
// Only while running: stops updates, status stopped.
void StopLocationService();
int GetLocationServiceStatus();
// True starts heading updates when not running and the host offers headings; false stops
// them while running.
void SetCompassEnabled(bool enabled);
bool IsCompassEnabled();
int GetHeadingStatus();
void GetLastLocation(LocationInfo& out);
const HeadingInfo& GetLastHeading();
void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy);
void SetLastHeading(float magneticHeading, float trueHeading, float headingAccuracy, const Vector3f& raw, double timestamp);
// A heading turned into the frame of the content shown in the given orientation.
float CompensateHeadingForOrientation(float heading, int orientation);

// What the provider was last told to use (for tests and the trace).
float GetAppliedDesiredAccuracy();
float GetAppliedDistanceFilter();
bool IsProviderUpdatingLocation();
bool IsProviderUpdatingHeading();

// The provider's delegate: a reading (delivered while location updates run), a heading
// (while heading updates run) and a failure (while either runs).
struct LocationReading
{
    double timestamp;
    double latitude, longitude, altitude;
    double horizontalAccuracy, verticalAccuracy;
};
struct HeadingReading
{
    double magneticHeading, trueHeading, headingAccuracy;
    double x, y, z;
    double timestamp;
};
void DeliverLocationReading(const LocationReading& reading);
void DeliverHeadingReading(const HeadingReading& reading);
void DeliverLocationFailure();

// Back to the start-up state (tests).
void ResetLocationService();
