#pragma once
#include "Foundation/Math/Vector2.h"

// Touch slots: up to 16 fingers folded from the platform's touch events into one consistent set of
// records per frame. Main thread only.

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4
};

enum { kMaxTouchSlots = 16 };

struct Touch
{
    int fingerId;
    Vector2f position;    // screen pixels, origin lower-left
    Vector2f rawPosition; // view points, origin upper-left, as the platform reports it
    Vector2f deltaPosition;
    float deltaTime;
    int tapCount;
    int phase;
};

// A view's bounds in points; views are identified by address.
struct TouchView
{
    float width;
    float height;
};

// One platform touch event; identity is compared by address and never dereferenced.
struct PlatformTouch
{
    const void* identity;
    const TouchView* view;
    Vector2f location;         // in the view, points
    Vector2f previousLocation; // in the view, points
    double timestamp;          // seconds since system start
    int tapCount;
    int phase;
};

void InitTouches();
// As InitTouches but keeps the frame counter; also ends the device-orientation notifications.
void ResetTouches();
// changed: the batch's changed touches; all: the identities of every touch of the event.
void ProcessTouches(const PlatformTouch* changed, int changedCount, const void* const* all, int allCount);
// Frame step; ends with the frame hook (the touch-to-mouse emulation and the controller poll).
void UpdateTouchPhasesForFrame();
typedef void (*TouchFrameHook)();
void SetTouchFrameHook(TouchFrameHook hook);

int GetTouchCount();
bool GetTouch(int index, Touch& out);
int GetActiveTouchCount();
unsigned GetTouchFrameCount();

// Screen size in pixels used by the conversion (the screen manager's width and height).
void SetTouchScreenSize(int width, int height);
// The game view, used for touches of redirected views.
void SetTouchGameView(const TouchView* view);
// Mode 0 ignores the view's touches, mode 1 treats them as touches of the game view, others only remove it.
void RegisterViewForTouches(const TouchView* view, int mode);
void UnregisterViewForTouches(const TouchView* view);
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

Vector2f ConvertViewPointToScreen(Vector2f point, const TouchView& view);
