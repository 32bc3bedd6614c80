#pragma once
#include "Foundation/Math/Vector3.h"

// Accelerometer samples of the current frame and the current acceleration. Samples may arrive
// on any thread; the list holds those received since the touch frame counter last changed.

struct AccelerationEvent
{
    Vector3f acceleration; // standard gravity units, compensated for the content orientation
    float deltaTime;       // seconds since the previous sample
};

// Engine orientation of the content on screen (1..4), used to compensate readings.
typedef int (*ContentOrientationQuery)();
void SetContentOrientationQuery(ContentOrientationQuery query);
bool GetCompensateSensors();
void SetCompensateSensors(bool compensate);
// Whether the gyroscope and device motion may be started when the sensors start; set once at
// start-up (the registration of the script modules clears it), read when the sensors start.
bool GetGyroscopeSwitch();
void SetGyroscopeSwitch(bool on);
// (x, y) turned into the frame of the content shown in the given orientation.
Vector3f CompensateForOrientation(const Vector3f& v, int orientation);

// One platform sample: compensated, then added.
void OnAccelerometerData(const Vector3f& acceleration, double timestamp);
void AddAccelerationEvent(const Vector3f& acceleration, double timestamp);
void ResetAccelerationEvents();
int GetAccelerationEventCount();
// No bounds check: callers check 0 <= index < count.
void GetAccelerationEvent(int index, AccelerationEvent& out);
Vector3f GetAcceleration();
