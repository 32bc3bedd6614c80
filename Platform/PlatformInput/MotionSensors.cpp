#include "PlatformInput/MotionSensors.h"

#include "Foundation/Threads/Mutex.h"
#include "PlatformInput/TouchInput.h"

#include <vector>

namespace
{
// Guarded by gLock: the event list, the current acceleration, the event frame and the last
// sample time.
Mutex gLock;
std::vector<AccelerationEvent> gEvents;
Vector3f gAcceleration = {0, 0, 0};
unsigned gEventFrame = 0;
double gLastSampleTime = -1.0;

bool gCompensate = true;
bool gGyroscopeSwitch = false;
ContentOrientationQuery gOrientationQuery = nullptr;
}

void SetContentOrientationQuery(ContentOrientationQuery query) { gOrientationQuery = query; }
bool GetCompensateSensors() { return gCompensate; }
void SetCompensateSensors(bool compensate) { gCompensate = compensate; }
bool GetGyroscopeSwitch() { return gGyroscopeSwitch; }
void SetGyroscopeSwitch(bool on) { gGyroscopeSwitch = on; }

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

void OnAccelerometerData(const Vector3f& acceleration, double timestamp)
{
    Vector3f a = acceleration;
    if (gCompensate && gOrientationQuery)
        a = CompensateForOrientation(a, gOrientationQuery());
    AddAccelerationEvent(a, timestamp);
}

void AddAccelerationEvent(const Vector3f& acceleration, double timestamp)
{
    Mutex::AutoLock lock(gLock);
    const unsigned frame = GetTouchFrameCount();
    if (gEventFrame != frame)
        ResetAccelerationEvents();
    AccelerationEvent e;
    e.acceleration = acceleration;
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
    out = gEvents[index];
}

Vector3f GetAcceleration()
{
    Mutex::AutoLock lock(gLock);
    return gAcceleration;
}
