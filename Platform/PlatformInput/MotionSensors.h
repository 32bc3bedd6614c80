#pragma once
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

// The motion sensors: the accelerometer stream of the current frame, the gyroscope and
// device-motion values sampled once a frame, their compensation for the content orientation,
// and the device orientation. Accelerometer samples may arrive on any thread; everything else
// runs on the main thread.

struct AccelerationEvent
{
    Vector3f acceleration; // standard gravity units, compensated for the content orientation
    float deltaTime;       // seconds since the previous sample
};

// Engine orientation of the content on screen (1..4), used to compensate readings.
typedef int (*ContentOrientationQuery)();
void SetContentOrientationQuery(ContentOrientationQuery query);
int GetContentOrientation();
bool GetCompensateSensors();
void SetCompensateSensors(bool compensate);
// Whether the gyroscope and device motion may be started when the sensors start; set once at
// start-up (the registration of the script modules clears it), read when the sensors start.
bool GetGyroscopeSwitch();
void SetGyroscopeSwitch(bool on);
// (x, y) turned into the frame of the content shown in the given orientation.
Vector3f CompensateForOrientation(const Vector3f& v, int orientation);
// The attitude turned by the orientation's fixed rotation (multiplied on the right).
Quaternionf CompensateAttitudeForOrientation(const Quaternionf& q, int orientation);

// The player setting "accelerometerFrequency" in hertz, asked when the sensors first start.
typedef int (*AccelerometerFrequencyQuery)();
void SetAccelerometerFrequencyQuery(AccelerometerFrequencyQuery query);

// First call: creates the motion manager and starts the accelerometer when the host has one and
// the frequency is at least 1. Every call starts the gyroscope and device motion when the
// switch allows and the hardware has them.
void StartMotionSensors();
void StopGyroscope();
// Stops every update and releases the motion manager.
void ReleaseMotionSensors();
bool IsAccelerometerRunning();
// Seconds between accelerometer samples (1 / frequency), 0 while it is off.
float GetAccelerometerUpdateInterval();
// Clamped to [1/60, 1]; dropped before the motion manager exists.
void SetGyroUpdateInterval(float seconds);
float GetGyroUpdateInterval();
bool IsGyroAvailable();
bool IsGyroEnabled();
// Once a frame, before the touch frame step: the gyroscope and device-motion values.
void UpdateMotionSensors();

// The platform delivers one accelerometer sample: handed to OnAccelerometerData while the
// accelerometer runs, dropped otherwise.
void DeliverAccelerometerSample(const Vector3f& acceleration, double timestamp);
// One platform sample: compensated, then added.
void OnAccelerometerData(const Vector3f& acceleration, double timestamp);
void AddAccelerationEvent(const Vector3f& acceleration, double timestamp);
void ResetAccelerationEvents();
int GetAccelerationEventCount();
// No bounds check: callers check 0 <= index < count.
void GetAccelerationEvent(int index, AccelerationEvent& out);
Vector3f GetAcceleration();

Vector3f GetGyroRotationRate();
Vector3f GetGyroRotationRateUnbiased();
Vector3f GetGravity();
Vector3f GetUserAcceleration();
Quaternionf GetAttitude();
void SetGyroRotationRate(const Vector3f& v);
void SetGyroRotationRateUnbiased(const Vector3f& v);
void SetGravity(const Vector3f& v);
void SetUserAcceleration(const Vector3f& v);
void SetAttitude(const Quaternionf& q);

// Device orientation: 0 unknown, 1 portrait, 2 upside down, 3 landscape left, 4 landscape
// right, 5 face up, 6 face down.
enum { kDeviceOrientationCount = 7 };
// Starts the device's orientation notifications when they are off, then answers the
// orientation (unknown while no notifications were ever generated).
int GetDeviceOrientation();
void BeginDeviceOrientationNotifications();
void StopDeviceOrientationNotifications();
bool IsGeneratingDeviceOrientationNotifications();
// The platform side: the device turned. While notifications are generated the observer hears
// of it.
typedef void (*DeviceOrientationObserver)(int orientation);
void SetDeviceOrientationObserver(DeviceOrientationObserver observer);
void SetPlatformDeviceOrientation(int orientation);
// Back to the start-up state (tests, a restart of the engine).
void ResetMotionSensorsState();
