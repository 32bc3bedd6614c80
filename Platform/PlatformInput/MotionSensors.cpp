/*
 * Holds the motion readings and the switches that decide which of them run. An accelerometer
 * sample enters through DeliverAccelerometerSample, is dropped unless the accelerometer runs, is
 * turned to match the content orientation and joins the event list of the current touch frame.
 * StartMotionSensors must come first, because it creates the manager that the running checks and
 * the gyroscope interval depend on. Gyroscope and device-motion values are rewritten by
 * UpdateMotionSensors, while the device orientation is kept apart and reported to one observer.
 */
#include "PlatformInput/MotionSensors.h"

#include "Foundation/Threads/Mutex.h"
#include "Foundation/Utilities/PlatformFacts.h"
#include "PlatformInput/TouchInput.h"

#include <algorithm>
#include <vector>

namespace
{
// Guarded by gLock (recursive: AddAccelerationEvent resets the list while holding it): the event
// list, the current acceleration, the event frame and the last sample time.
Mutex gLock;
std::vector<AccelerationEvent> gEvents;
Vector3f gAcceleration = {0, 0, 0};
// The touch frame of the newest event; a sample from another frame empties the list before it is
// added.
unsigned gEventFrame = 0;
// A value that is not positive means that there is no earlier sample to measure from.
double gLastSampleTime = -1.0;

bool gCompensate = true;
bool gGyroscopeSwitch = false;
ContentOrientationQuery gOrientationQuery = nullptr;
AccelerometerFrequencyQuery gFrequencyQuery = nullptr;

// The host's motion manager: which hardware it reports and which updates run.
struct MotionManager
{
    bool hasAccelerometer = false;
    bool hasGyroscope = false;
    bool hasDeviceMotion = false;
    bool accelerometerActive = false;
    bool gyroActive = false;
    bool deviceMotionActive = false;
    float accelerometerInterval = 0.0f;
};
bool gManagerExists = false;
MotionManager gManager;
float gUpdateInterval = 0.0f;

// Written by the frame update on the main thread, read by the bindings.
Vector3f gRotationRate = {0, 0, 0};
Vector3f gRotationRateUnbiased = {0, 0, 0};
Vector3f gGravity = {0, 0, 0};
Vector3f gUserAcceleration = {0, 0, 0};
Quaternionf gAttitude = Quaternionf::identity();

bool gGeneratingOrientation = false;
int gDeviceOrientation = 0;
DeviceOrientationObserver gOrientationObserver = nullptr;

const float kMinGyroInterval = 1.0f / 60.0f;
// Sine and cosine of 45 degrees, the half angle that a quaternion needs for a quarter turn.
const float kSqrtHalf = 0.70710677f;

Vector3f Compensated(const Vector3f& v)
{
    return gCompensate ? CompensateForOrientation(v, GetContentOrientation()) : v;
}
}

void SetContentOrientationQuery(ContentOrientationQuery query) { gOrientationQuery = query; }
// Without a query the answer is 0, which the compensation functions treat as no turn.
int GetContentOrientation() { return gOrientationQuery ? gOrientationQuery() : 0; }
bool GetCompensateSensors() { return gCompensate; }
void SetCompensateSensors(bool compensate) { gCompensate = compensate; }
bool GetGyroscopeSwitch() { return gGyroscopeSwitch; }
void SetGyroscopeSwitch(bool on) { gGyroscopeSwitch = on; }
void SetAccelerometerFrequencyQuery(AccelerometerFrequencyQuery query) { gFrequencyQuery = query; }

// The turn is about the z axis, so z stays as it is. For (1, 0, 0), orientation 2 gives (-1, 0,
// 0), 3 gives (0, 1, 0) and 4 gives (0, -1, 0). Orientations 3 and 4 undo each other, and other
// values leave the vector unchanged.
Vector3f CompensateForOrientation(const Vector3f& v, int orientation)
{
    switch (orientation)
    {
    case 2: return {-v.x, -v.y, v.z};
    case 3: return {-v.y, v.x, v.z};
    case 4: return {v.y, -v.x, v.z};
    default: return v;
    }
}

Quaternionf CompensateAttitudeForOrientation(const Quaternionf& q, int orientation)
{
    Quaternionf r;
    // Components are in the order x, y, z, w. Orientation 2 is a half turn about z; 3 and 4 are
    // quarter turns in opposite directions.
    switch (orientation)
    {
    case 2: r = {0, 0, 1, 0}; break;
    case 3: r = {0, 0, kSqrtHalf, -kSqrtHalf}; break;
    case 4: r = {0, 0, -kSqrtHalf, -kSqrtHalf}; break;
    default: return q;
    }
    // q * r, q on the left.
    return {q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
            q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z};
}

void StartMotionSensors()
{
    // Remembered before the block below sets the flag, since the accelerometer part must run only
    // in the call that creates the manager.
    const bool existed = gManagerExists;
    if (!existed)
    {
        gManager = MotionManager();
        gManager.hasAccelerometer = SupportsAccelerometer();
        gManager.hasGyroscope = HasGyroscope();
        gManager.hasDeviceMotion = HasDeviceMotion();
        gManagerExists = true;
    }
    // This stands before the early return so that a later call can start the gyroscope again after
    // StopGyroscope.
    if (gGyroscopeSwitch)
    {
        if (gManager.hasGyroscope)
            gManager.gyroActive = true;
        if (gManager.hasDeviceMotion)
            gManager.deviceMotionActive = true;
    }
    if (existed)
        return;
    // No query counts as frequency 0, which leaves the accelerometer off and keeps the division
    // below from meeting zero. A frequency of 50 gives an interval of 0.02 seconds.
    const int frequency = gFrequencyQuery ? gFrequencyQuery() : 0;
    if (gManager.hasAccelerometer && frequency >= 1)
    {
        gManager.accelerometerActive = true;
        gManager.accelerometerInterval = 1.0f / float(frequency);
    }
}

void StopGyroscope()
{
    if (!gManagerExists)
        return;
    // The accelerometer keeps running; only the two updates governed by the gyroscope switch stop.
    gManager.gyroActive = false;
    gManager.deviceMotionActive = false;
}

void ReleaseMotionSensors()
{
    if (!gManagerExists)
        return;
    // Forgetting the hardware flags makes the next start ask for the hardware and the frequency
    // again.
    gManager = MotionManager();
    gManagerExists = false;
}

bool IsAccelerometerRunning() { return gManagerExists && gManager.accelerometerActive; }
float GetAccelerometerUpdateInterval() { return IsAccelerometerRunning() ? gManager.accelerometerInterval : 0.0f; }

// For example, 0.001 is raised to 1/60, 0.5 is kept and 5 is lowered to 1.
void SetGyroUpdateInterval(float seconds)
{
    if (!gManagerExists)
        return;
    // NaN fails both comparisons of the clamp; it reads as the shortest interval.
    gUpdateInterval = seconds >= kMinGyroInterval ? std::min(seconds, 1.0f) : kMinGyroInterval;
}

float GetGyroUpdateInterval() { return gUpdateInterval; }
bool IsGyroAvailable() { return gManagerExists && gManager.hasGyroscope; }
bool IsGyroEnabled() { return IsGyroAvailable() && gManager.gyroActive; }

void UpdateMotionSensors()
{
    // Without a manager the values are cleared, so readings from before a release do not linger.
    if (!gManagerExists)
    {
        gRotationRate = gRotationRateUnbiased = gGravity = gUserAcceleration = {0, 0, 0};
        gAttitude = Quaternionf::identity();
        return;
    }
    // The host delivers no gyroscope data and no device motion: the values are zero and the
    // attitude is the identity, which stays unturned as nothing was measured.
    SetGyroRotationRate(Compensated({0, 0, 0}));
    SetGyroRotationRateUnbiased(Compensated({0, 0, 0}));
    SetUserAcceleration(Compensated({0, 0, 0}));
    SetGravity(Compensated({0, 0, 0}));
    SetAttitude(Quaternionf::identity());
}

void DeliverAccelerometerSample(const Vector3f& acceleration, double timestamp)
{
    if (IsAccelerometerRunning())
        OnAccelerometerData(acceleration, timestamp);
}

void OnAccelerometerData(const Vector3f& acceleration, double timestamp)
{
    AddAccelerationEvent(Compensated(acceleration), timestamp);
}

void AddAccelerationEvent(const Vector3f& acceleration, double timestamp)
{
    // Held for the whole update, so a reader never sees a new event paired with an old current
    // acceleration.
    Mutex::AutoLock lock(gLock);
    const unsigned frame = GetTouchFrameCount();
    // Events stay readable until the first sample of another frame. Two samples in frame 7 are
    // both kept; one in frame 8 then leaves only itself.
    if (gEventFrame != frame)
        ResetAccelerationEvents();
    AccelerationEvent e;
    e.acceleration = acceleration;
    // The last sample time survives the change of frame, so the gap is also right across frames:
    // samples at 10.00 and 10.02 give 0.02. The first sample gets 0.
    e.deltaTime = gLastSampleTime > 0 ? float(timestamp - gLastSampleTime) : 0.0f;
    gEvents.push_back(e);
    gAcceleration = acceleration;
    gLastSampleTime = timestamp;
    gEventFrame = frame;
}

void ResetAccelerationEvents()
{
    Mutex::AutoLock lock(gLock);
    gEvents.clear();
    gAcceleration = {0, 0, 0};
}

int GetAccelerationEventCount()
{
    Mutex::AutoLock lock(gLock);
    return int(gEvents.size());
}

void GetAccelerationEvent(int index, AccelerationEvent& out)
{
    Mutex::AutoLock lock(gLock);
    // Copied out under the lock, because a reference into the vector could dangle once another
    // sample is added.
    out = gEvents[index];
}

Vector3f GetAcceleration()
{
    Mutex::AutoLock lock(gLock);
    return gAcceleration;
}

Vector3f GetGyroRotationRate() { return gRotationRate; }
Vector3f GetGyroRotationRateUnbiased() { return gRotationRateUnbiased; }
Vector3f GetGravity() { return gGravity; }
Vector3f GetUserAcceleration() { return gUserAcceleration; }
Quaternionf GetAttitude() { return gAttitude; }
void SetGyroRotationRate(const Vector3f& v) { gRotationRate = v; }
void SetGyroRotationRateUnbiased(const Vector3f& v) { gRotationRateUnbiased = v; }
void SetGravity(const Vector3f& v) { gGravity = v; }
void SetUserAcceleration(const Vector3f& v) { gUserAcceleration = v; }
void SetAttitude(const Quaternionf& q) { gAttitude = q; }

// Asking has a side effect: it turns notifications back on even after they were stopped.
int GetDeviceOrientation()
{
    BeginDeviceOrientationNotifications();
    return gDeviceOrientation;
}

void BeginDeviceOrientationNotifications() { gGeneratingOrientation = true; }
void StopDeviceOrientationNotifications() { gGeneratingOrientation = false; }
bool IsGeneratingDeviceOrientationNotifications() { return gGeneratingOrientation; }
void SetDeviceOrientationObserver(DeviceOrientationObserver observer) { gOrientationObserver = observer; }

void SetPlatformDeviceOrientation(int orientation)
{
    // An unchanged value is dropped along with those out of range, so the observer hears only real
    // changes.
    if (orientation < 0 || orientation >= kDeviceOrientationCount || orientation == gDeviceOrientation)
        return;
    // Stored before the observer is called, and also while notifications are off, so a later query
    // answers the newest value.
    gDeviceOrientation = orientation;
    if (gGeneratingOrientation && gOrientationObserver)
        gOrientationObserver(orientation);
}

void ResetMotionSensorsState()
{
    // The manager must go before UpdateMotionSensors runs below, which then takes its branch
    // without a manager and clears the readings.
    ReleaseMotionSensors();
    ResetAccelerationEvents();
    {
        Mutex::AutoLock lock(gLock);
        gLastSampleTime = -1.0;
        gEventFrame = 0;
    }
    gUpdateInterval = 0.0f;
    gCompensate = true;
    gGyroscopeSwitch = false;
    UpdateMotionSensors();
    gGeneratingOrientation = false;
    gDeviceOrientation = 0;
    gOrientationObserver = nullptr;
    gFrequencyQuery = nullptr;
}
