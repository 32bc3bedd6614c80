/*
 * Turns SDL window events into touches for the view, key states for the input manager and typing
 * for the on-screen keyboard. Mouse and fingers meet in SendTouch, which keeps the last point and
 * the down state of each touch, reports to the recorder and then tells the view. Scripted events
 * take the opposite way first: they are rebuilt as SDL events and put through the same handler, so
 * they follow the same rules as real ones. The two key mappings must stay inverses of each other
 * for that to work.
 */
#include "GameView/WindowInput.h"

#include "Application/Screen.h"
#include "GameView/OrbelView.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "Keyboard/Keyboard.h"
#include "PlatformInput/ScriptedInput.h"
#include "Foundation/Logging/LogAssert.h"

#include <SDL.h>

#include <cmath>
#include <set>

namespace
{
// Touch identities: index 0 is the mouse, 1..16 the touch screen's fingers.
enum { kMouseTouch = 0, kFingerTouches = kMaxTouchSlots };
// Only the addresses matter: each element gives one touch an identity that stays the same from
// press to release.
char gIdentities[1 + kFingerTouches];
// Entry i belongs to touch 1 + i and means something only while gDown[1 + i] is set.
SDL_FingerID gFingerIds[kFingerTouches];
bool gDown[1 + kFingerTouches];
// Last point sent for each touch, in view points; it becomes the next event's previousLocation.
Vector2f gLast[1 + kFingerTouches];
WindowInputRecordFunc gRecord = nullptr;

// The last finger's index equals kMaxTouchSlots, so that finger still reaches the view but is not
// recorded.
void RecordTouch(int index, Vector2f point, int phase)
{
    if (!gRecord || index >= kMaxTouchSlots)
        return;
    ScriptedInputEvent e;
    e.kind = ScriptedInputEvent::kTouch;
    e.finger = index;
    e.phase = phase;
    e.point = point;
    gRecord(e);
}

void RecordKey(int sdlKey, int code, bool down)
{
    if (!gRecord)
        return;
    const std::string name = code != 0 ? KeyNameFromCode(code) : std::string();
    if (name.empty())
    {
        static std::set<int> warned;
        // insert().second is true only the first time a key is added, so held or repeated presses
        // do not flood the log.
        if (warned.insert(sdlKey).second)
            WarningStringMsg("The key '%s' has no input manager name: it is not recorded", SDL_GetKeyName(sdlKey));
        return;
    }
    ScriptedInputEvent e;
    e.kind = ScriptedInputEvent::kKey;
    e.keyName = name;
    e.keyDown = down;
    gRecord(e);
}

// Finds the touch index of a finger that is down, or with take reserves the lowest free one; -1
// when there is none. The slot is not marked as down here: SendTouch does that, so a reserved
// index must be sent as began right away.
int FingerIndex(SDL_FingerID id, bool take)
{
    for (int i = 0; i < kFingerTouches; ++i)
        if (gDown[1 + i] && gFingerIds[i] == id)
            return 1 + i;
    if (!take)
        return -1;
    for (int i = 0; i < kFingerTouches; ++i)
        if (!gDown[1 + i])
        {
            gFingerIds[i] = id;
            return 1 + i;
        }
    return -1;
}

// The order matters: gLast is read for previousLocation before it is overwritten, and gDown is
// updated before the list of touches is built from it.
void SendTouch(OrbelView& view, int index, Vector2f point, int phase, uint32_t milliseconds)
{
    PlatformTouch t;
    t.identity = &gIdentities[index];
    t.view = &view.touchView();
    t.location = point;
    t.previousLocation = phase == kTouchBegan ? point : gLast[index];
    t.timestamp = milliseconds / 1000.0;
    t.tapCount = 1;
    t.phase = phase;
    gLast[index] = point;
    gDown[index] = phase != kTouchEnded && phase != kTouchCanceled;
    RecordTouch(index, point, phase);
    // The event's touches: every one still down, and this one.
    const void* all[1 + kFingerTouches];
    int count = 0;
    // An ending touch has just lost its gDown flag, so the index test keeps it in the list for its
    // last event.
    for (int i = 0; i <= kFingerTouches; ++i)
        if (gDown[i] || i == index)
            all[count++] = &gIdentities[i];
    view.touchesChanged(&t, 1, all, count);
}

// Window pixels to view points.
Vector2f MousePoint(const OrbelView& view, int x, int y)
{
    // An unset scale of 0 would divide by zero, so it counts as 1. At scale 2, pixel 301 is point
    // 150.5.
    const float scale = view.contentScaleFactor() > 0 ? view.contentScaleFactor() : 1.0f;
    return {x / scale, y / scale};
}
}

namespace
{
struct SDLKeyCode
{
    int sdl;
    int code;
};
// Keys outside the runs that are mapped by arithmetic. The table is searched in both directions
// and the first match wins, so a key or a code may appear only once. Keypad 0 is here because SDL
// places it after keypad 9, while its code 256 comes before that of keypad 1.
const SDLKeyCode kKeyTable[] = {
    {SDLK_PAUSE, 19},         {SDLK_KP_0, 256},         {SDLK_KP_PERIOD, 266},   {SDLK_KP_DIVIDE, 267},
    {SDLK_KP_MULTIPLY, 268},  {SDLK_KP_MINUS, 269},     {SDLK_KP_PLUS, 270},     {SDLK_KP_ENTER, 271},
    {SDLK_KP_EQUALS, 272},    {SDLK_UP, 273},           {SDLK_DOWN, 274},        {SDLK_RIGHT, 275},
    {SDLK_LEFT, 276},         {SDLK_INSERT, 277},       {SDLK_HOME, 278},        {SDLK_END, 279},
    {SDLK_PAGEUP, 280},       {SDLK_PAGEDOWN, 281},     {SDLK_NUMLOCKCLEAR, 300}, {SDLK_CAPSLOCK, 301},
    {SDLK_SCROLLLOCK, 302},   {SDLK_RSHIFT, 303},       {SDLK_LSHIFT, 304},      {SDLK_RCTRL, 305},
    {SDLK_LCTRL, 306},        {SDLK_RALT, 307},         {SDLK_LALT, 308},        {SDLK_RGUI, 309},
    {SDLK_LGUI, 310},         {SDLK_MODE, 313},         {SDLK_HELP, 315},        {SDLK_PRINTSCREEN, 316},
    {SDLK_SYSREQ, 317},       {SDLK_MENU, 319},         {SDLK_POWER, 320},       {SDLK_UNDO, 322},
};

// The SDL key whose input manager code is the given one; 0 for none.
int SDLKeyFromKeyCode(int code)
{
    if (code <= 0)
        return 0;
    if (code == 12)
        return SDLK_CLEAR;
    for (int key : {int(SDLK_BACKSPACE), int(SDLK_TAB), int(SDLK_RETURN), int(SDLK_ESCAPE), int(SDLK_DELETE)})
        if (code == key)
            return key;
    // Codes 65 to 90 are left out: SDL names letter keys by their lowercase characters, so A is
    // 97.
    if ((code >= 32 && code <= 64) || (code >= 91 && code <= 122))
        return code;
    // Code 261 gives SDLK_KP_1 + 4, which is keypad 5.
    if (code >= 257 && code <= 265)
        return SDLK_KP_1 + (code - 257);
    // SDL numbers F1 to F12 and F13 to F15 in two separate runs, so one offset cannot cover them.
    if (code >= 282 && code <= 293)
        return SDLK_F1 + (code - 282);
    if (code >= 294 && code <= 296)
        return SDLK_F13 + (code - 294);
    for (const SDLKeyCode& entry : kKeyTable)
        if (entry.code == code)
            return entry.sdl;
    return 0;
}
}

// Inverse of SDLKeyFromKeyCode: a range or special case changed here must change there as well, or
// scripted keys arrive with a different code.
int KeyCodeFromSDLKey(int key)
{
    if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_CLEAR || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_DELETE)
        return key == SDLK_CLEAR ? 12 : key;
    if ((key >= 32 && key <= 64) || (key >= 91 && key <= 122))
        return key;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 257 + (key - SDLK_KP_1);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 282 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return 294 + (key - SDLK_F13);
    for (const SDLKeyCode& entry : kKeyTable)
        if (entry.sdl == key)
            return entry.code;
    return 0;
}

// The answer depends on the kind of event, not on its effect: a right click or an emulated mouse
// event is dropped and still gives true.
bool HandleWindowInputEvent(const void* sdlEvent, OrbelView& view)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touch screens also report an emulated mouse: their fingers arrive on their own.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return true;
        SendTouch(view, kMouseTouch, MousePoint(view, e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN ? kTouchBegan : kTouchEnded,
                  e.button.timestamp);
        return true;
    case SDL_MOUSEMOTION:
        // Without a pressed left button, motion is mere hovering and makes no touch.
        if (e.motion.which != SDL_TOUCH_MOUSEID && gDown[kMouseTouch])
            SendTouch(view, kMouseTouch, MousePoint(view, e.motion.x, e.motion.y), kTouchMoved, e.motion.timestamp);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Only a press may take a slot. Motion or release of a finger that got none, because the
        // slots were full, gives -1 and is dropped.
        const int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (index < 0)
            return true;
        // SDL reports fingers as fractions of the window: 0.25 across a view 480 wide is 120.
        const Vector2f point = {e.tfinger.x * view.touchView().width, e.tfinger.y * view.touchView().height};
        const int phase = e.type == SDL_FINGERDOWN ? kTouchBegan : e.type == SDL_FINGERUP ? kTouchEnded : kTouchMoved;
        SendTouch(view, index, point, phase, e.tfinger.timestamp);
        return true;
    }
    case SDL_TEXTINPUT:
        KeyboardTypeText(e.text.text);
        return true;
    case SDL_DISPLAYEVENT:
        // Displays other than the first are external screens.
        if (e.display.display > 0 && e.display.event == SDL_DISPLAYEVENT_CONNECTED)
        {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(int(e.display.display), &bounds) == 0)
            {
                PlatformScreen screen;
                screen.width = bounds.w;
                screen.height = bounds.h;
                screen.displayIndex = int(e.display.display);
                PostScreenDidConnect(screen);
            }
        }
        else if (e.display.display > 0 && e.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
            PostScreenDidDisconnect(int(e.display.display));
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // While the on-screen keyboard has the focus, keys type into it instead: return (with
        // control: Done), escape (Cancel) and backspace; letters arrive as text input.
        if (KeyboardHasFocus())
        {
            // Releases are swallowed as well, so the input manager sees no keys while the keyboard
            // has the focus.
            if (e.type == SDL_KEYDOWN)
            {
                const SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                    (e.key.keysym.mod & KMOD_CTRL) ? KeyboardPressDone() : KeyboardPressReturn();
                else if (key == SDLK_ESCAPE)
                    KeyboardPressCancel();
                else if (key == SDLK_BACKSPACE)
                    KeyboardDeleteBackward();
            }
            return true;
        }
        // Tested after the keyboard branch on purpose: a held backspace goes on deleting text,
        // while game keys change state once per press.
        if (e.key.repeat)
            return true;
        const int code = KeyCodeFromSDLKey(e.key.keysym.sym);
        InputManager* input = GetInputManagerPtr();
        if (code != 0 && input)
            input->SetKeyState(code, e.type == SDL_KEYDOWN);
        // Runs even when the code is 0, since that is where the warning about a nameless key comes
        // from.
        RecordKey(e.key.keysym.sym, code, e.type == SDL_KEYDOWN);
        return true;
    }
    default:
        return false;
    }
}

void SetWindowTextInput(bool on)
{
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SetWindowInputRecorder(WindowInputRecordFunc record)
{
    gRecord = record;
}

// True means the event was passed on, even if the handler then dropped it.
bool DeliverScriptedEventToWindow(const ScriptedInputEvent& e, OrbelView& view, double seconds)
{
    SDL_Event event;
    // The zeroes are relied on: which 0 is not the emulated mouse, repeat 0 lets keys through, and
    // no modifiers means return is never taken as Done.
    SDL_zero(event);
    const Uint32 milliseconds = Uint32(seconds * 1000.0);
    if (e.kind == ScriptedInputEvent::kKey)
    {
        const int key = SDLKeyFromKeyCode(KeyCodeFromName(e.keyName));
        if (key == 0)
            return false;
        event.type = e.keyDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.timestamp = milliseconds;
        event.key.state = e.keyDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        HandleWindowInputEvent(&event, view);
        return true;
    }
    if (e.kind != ScriptedInputEvent::kTouch)
        return false;
    // A stationary finger is no window event.
    if (e.phase == kTouchStationary)
        return true;
    // A window has no canceled phase, so a canceled touch is replayed as a release and reaches the
    // view as ended.
    const bool up = e.phase == kTouchEnded || e.phase == kTouchCanceled;
    if (e.finger == 0)
    {
        const float scale = view.contentScaleFactor() > 0 ? view.contentScaleFactor() : 1.0f;
        // Undoes MousePoint: 150.5 at scale 2 is pixel 301. At scale 1 it rounds to 151, so half
        // points are lost there.
        const int x = int(std::lround(e.point.x * scale)), y = int(std::lround(e.point.y * scale));
        if (e.phase == kTouchMoved)
        {
            event.type = SDL_MOUSEMOTION;
            event.motion.timestamp = milliseconds;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        }
        else
        {
            event.type = up ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            event.button.timestamp = milliseconds;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = up ? SDL_RELEASED : SDL_PRESSED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        HandleWindowInputEvent(&event, view);
        return true;
    }
    // The division undoes the handler's multiplication, 120 / 480 = 0.25; a view without size must
    // not divide by zero.
    const float width = view.touchView().width > 0 ? float(view.touchView().width) : 1.0f;
    const float height = view.touchView().height > 0 ? float(view.touchView().height) : 1.0f;
    event.type = e.phase == kTouchBegan ? SDL_FINGERDOWN : up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.timestamp = milliseconds;
    // Serves only as an id: FingerIndex picks the slot, so finger 3 pressed alone becomes touch 1.
    event.tfinger.fingerId = e.finger;
    event.tfinger.x = e.point.x / width;
    event.tfinger.y = e.point.y / height;
    HandleWindowInputEvent(&event, view);
    return true;
}
