/*
 * Folds platform touch events into a fixed set of slots and shows them to readers one frame at a
 * time. ProcessTouches writes events into slots stamped with the current frame count.
 * UpdateTouchPhasesForFrame then fills in the slots that got no event, advances the count and runs
 * the hook; GetTouchCount and GetTouch show the slots stamped one below the count. The order
 * within a frame is therefore events, step, reads, with InitTouches before the first. The state is
 * shared without locks.
 */
#include "PlatformInput/TouchInput.h"

#include <algorithm>
#include <set>

#include "Foundation/Logging/LogAssert.h"
#include "PlatformInput/MotionSensors.h"

namespace
{
struct TouchSlot
{
    Touch touch;
    const void* platformTouch;
    // Value of s_FrameCount at the last update; a stamp of 7 is readable while the counter stands
    // at 8.
    unsigned frame;
    float timestamp;
    // An end or cancel held back for the next frame; 0 means none, because only finished phases
    // are looked for here.
    int pendingPhase;
};

TouchSlot s_Slots[kMaxTouchSlots];
unsigned s_FrameCount = 0;
int s_ScreenWidth = 0;
int s_ScreenHeight = 0;
const TouchView* s_GameView = nullptr;
std::set<const TouchView*> s_IgnoredViews;
std::set<const TouchView*> s_RedirectedViews;
bool s_MultiTouch = false;
TouchFrameHook s_FrameHook = nullptr;

bool IsFinished(int phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

void ResetSlots()
{
    for (int i = 0; i < kMaxTouchSlots; ++i)
    {
        TouchSlot& s = s_Slots[i];
        s = TouchSlot();
        s.touch.fingerId = i;
        s.touch.phase = kTouchCanceled;
    }
}

void ResetSlotForPhase(TouchSlot& s, int phase)
{
    s.touch.deltaPosition = {0, 0};
    s.touch.deltaTime = 0;
    s.touch.tapCount = 0;
    s.touch.phase = phase;
    s.pendingPhase = 0;
}

bool IsVisible(const TouchSlot& s) { return s.platformTouch != nullptr && s.frame + 1 == s_FrameCount; }

// A slot whose touch finished in this frame, or has a finish pending, is not matched, so an
// identity that comes back gets a slot of its own and the old ending is still reported. Null when
// nothing matches and no slot is free; the caller then drops the event.
TouchSlot* FindSlot(const void* identity)
{
    for (TouchSlot& s : s_Slots)
        if (s.platformTouch == identity && !IsFinished(s.pendingPhase) && !(s.frame >= s_FrameCount && IsFinished(s.touch.phase)))
            return &s;
    for (TouchSlot& s : s_Slots)
        if (s.platformTouch == nullptr)
        {
            s.platformTouch = identity;
            return &s;
        }
    return nullptr;
}
} // namespace

void InitTouches()
{
    // Empty slots carry frame 0, so starting at 1 makes them count as not yet updated in this
    // frame.
    s_FrameCount = 1;
    ResetSlots();
    ResetAccelerationEvents();
}

void ResetTouches()
{
    ResetSlots();
    ResetAccelerationEvents();
    StopDeviceOrientationNotifications();
}

// Scales to pixels and flips y. On a 640x960 screen, (80, 120) in a 320x480 view gives (160, 720).
// The view's width and height must not be zero.
Vector2f ConvertViewPointToScreen(Vector2f p, const TouchView& v)
{
    const float w = (float)s_ScreenWidth, h = (float)s_ScreenHeight;
    return {w * (p.x / v.width), h * (1.0f - p.y / v.height)};
}

void ProcessTouches(const PlatformTouch* changed, int changedCount, const void* const* all, int allCount)
{
    // An ending stamped in this frame keeps its slot until the counter advances; releasing it
    // sooner would hide it from readers.
    for (TouchSlot& s : s_Slots)
        if (s.frame < s_FrameCount && (s.platformTouch == nullptr || IsFinished(s.touch.phase)))
            s.platformTouch = nullptr;

    for (int i = 0; i < changedCount; ++i)
    {
        const PlatformTouch& t = changed[i];
        if (s_IgnoredViews.count(t.view))
            continue;
        TouchSlot* slot = FindSlot(t.identity);
        if (!slot)
            continue;
        const int p = t.phase;
        if (p == kTouchBegan)
        {
            slot->timestamp = (float)t.timestamp;
            ResetSlotForPhase(*slot, p);
        }
        else if (slot->frame < s_FrameCount)
            ResetSlotForPhase(*slot, p);
        else if (IsFinished(p))
        {
            // A tap that begins and ends within one frame is spread over two: with both events at
            // count 7, readers see Began at 8 and Ended at 9.
            if (slot->touch.phase == kTouchBegan)
                slot->pendingPhase = p;
            else
                slot->touch.phase = p;
        }
        else if (p == kTouchMoved && slot->touch.phase == kTouchStationary)
            slot->touch.phase = kTouchMoved;

        const TouchView* view = t.view;
        if (s_RedirectedViews.count(view) && s_GameView)
            view = s_GameView;
        if (view)
        {
            const Vector2f pos = ConvertViewPointToScreen(t.location, *view);
            const Vector2f prev = ConvertViewPointToScreen(t.previousLocation, *view);
            slot->touch.position = pos;
            // Sums over the frame's events, so moves of 3 and 4 pixels report 7.
            slot->touch.deltaPosition = slot->touch.deltaPosition + (pos - prev);
        }
        slot->touch.rawPosition = t.location;
        slot->touch.tapCount = t.tapCount;

        const float d = (float)(t.timestamp - (double)slot->timestamp);
        slot->touch.deltaTime += std::max(0.0f, d);
        slot->frame = s_FrameCount;
        slot->timestamp = (float)std::max(0.0, t.timestamp);
        slot->touch.deltaTime = std::max(0.0f, slot->touch.deltaTime);
    }

    for (TouchSlot& s : s_Slots)
    {
        // Finished touches may already be gone from the platform's list, so only live ones are
        // checked against it.
        if (s.platformTouch == nullptr || IsFinished(s.touch.phase) || IsFinished(s.pendingPhase))
            continue;
        bool present = false;
        for (int i = 0; i < allCount && !present; ++i)
            present = all[i] == s.platformTouch;
        if (!present)
        {
            s.touch.phase = kTouchCanceled;
            LogMessage("Stale touch detected!", 0, "", 311, kLogModeError, 0, 0);
        }
    }
}

void UpdateTouchPhasesForFrame()
{
    // Held endings go before the stationary pass, which would otherwise stamp these slots first
    // and make this loop pass them over.
    for (TouchSlot& s : s_Slots)
        if (s.frame < s_FrameCount && s.platformTouch && !IsFinished(s.touch.phase) && IsFinished(s.pendingPhase))
        {
            s.touch.phase = s.pendingPhase;
            s.pendingPhase = 0;
            s.touch.deltaPosition = {0, 0};
            s.frame = s_FrameCount;
        }
    for (TouchSlot& s : s_Slots)
        if (s.frame < s_FrameCount && s.platformTouch && !IsFinished(s.touch.phase))
        {
            s.touch.phase = kTouchStationary;
            s.touch.deltaPosition = {0, 0};
            s.frame = s_FrameCount;
        }
    // Advancing the count makes the slots stamped above readable, so the hook has to come after it
    // to see this frame's touches.
    ++s_FrameCount;
    if (s_FrameHook)
        s_FrameHook();
}

void SetTouchFrameHook(TouchFrameHook hook) { s_FrameHook = hook; }

int GetTouchCount()
{
    int n = 0;
    for (const TouchSlot& s : s_Slots)
        n += IsVisible(s) ? 1 : 0;
    return n;
}

bool GetTouch(int index, Touch& out)
{
    if (index < 0)
        return false;
    // The index counts visible slots only: with slots 0, 2 and 5 visible, index 1 gives slot 2. It
    // is lowered only on a visible slot.
    for (const TouchSlot& s : s_Slots)
        if (IsVisible(s) && index-- == 0)
        {
            out = s.touch;
            return true;
        }
    return false;
}

int GetActiveTouchCount()
{
    int n = 0;
    for (const TouchSlot& s : s_Slots)
        n += (s.platformTouch && !IsFinished(s.touch.phase)) ? 1 : 0;
    return n;
}

unsigned GetTouchFrameCount() { return s_FrameCount; }

void SetTouchScreenSize(int width, int height)
{
    s_ScreenWidth = width;
    s_ScreenHeight = height;
}

void SetTouchGameView(const TouchView* view) { s_GameView = view; }

void RegisterViewForTouches(const TouchView* view, int mode)
{
    // Removing first keeps a view in at most one set, so registering it again switches its mode.
    UnregisterViewForTouches(view);
    if (mode == 0)
        s_IgnoredViews.insert(view);
    else if (mode == 1)
        s_RedirectedViews.insert(view);
}

void UnregisterViewForTouches(const TouchView* view)
{
    s_IgnoredViews.erase(view);
    s_RedirectedViews.erase(view);
}

bool IsMultiTouchEnabled() { return s_MultiTouch; }
void SetMultiTouchEnabled(bool enabled) { s_MultiTouch = enabled; }
