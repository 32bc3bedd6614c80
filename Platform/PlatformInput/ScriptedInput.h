#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "PlatformInput/TouchInput.h"

// A scripted input file: per-frame touches, keys and accelerometer readings, one event a line.
//   frame <n> touch <finger 0-15> began|moved|stationary|ended|canceled <x> <y> [<taps>]
//   frame <n> key down|up <key name>
//   frame <n> accel <x> <y> <z>
//   frame <n> orientation <0-6>
//   frame <n> controller <id 0-15> connect extended|basic wired|wireless <vendor>
//   frame <n> controller <id> axis leftx|lefty|rightx|righty <-1..1>
//   frame <n> controller <id> button <element> down|up
//   frame <n> controller <id> pause|disconnect
//   frame <n> location <latitude> <longitude> <altitude> <horizontal accuracy> <vertical accuracy> [<time>]
//   frame <n> heading <magnetic> <true> <accuracy> <x> <y> <z> [<time>]
//   frame <n> location-failure
//   frame <n> screen connect <width> <height>
//   frame <n> screen disconnect
//   frame <n> local-notification <alert text>
//   frame <n> remote-notification <JSON payload>
//   frame <n> open-url <address> [<source application>]
//   frame <n> keyboard text <text>
//   frame <n> keyboard return|done|cancel|hide
//   frame <n> ad banner click [leave]|done|load
//   frame <n> ad interstitial done|unload|load
//   frame <n> ad banner|interstitial fail <description>
//   frame <n> quit
//   frame <n> loaded|added <level name>
//   seed <0-4294967295>
// Touch coordinates are view points, origin at the view's upper-left corner; a touch's taps
// default to 1. A key name is the rest of the line, its words joined by one space ("left shift",
// "mouse 0"), and must be one of the input manager's key names. Accelerometer readings are in
// standard gravity units. Blank lines and lines starting with '#' are skipped. Frames count from
// 0, the first frame the player presents, and must not go backwards; several events may share a
// frame, and the touches of one frame arrive as one batch. The alert text and the payload are
// the rest of the line as written; the payload is read when it is delivered. Keyboard lines act
// on the on-screen keyboard: typing the text (the rest of the line as written), its return key,
// its Done and Cancel buttons, and dismissing it. Advertisement lines are what a user or the ad
// service does with the newest banner or full-screen advertisement (the description of a failure
// is the rest of the line as written). Screen lines connect an external screen of that many
// pixels (1 to 4096 a side) and disconnect the newest external screen. A quit line ends the run
// in that frame, as a script's quit request would.
// What a recording keeps of the run beside its input: the seed of the scripts' random numbers (one
// seed line, before the first frame line) and each level load that completed while it ran
// ("loaded" replacing the scene, "added" to it; the level's name is the rest of the line as
// written), at the frame whose input followed the player-loop step that completed it. A replay
// draws from that seed and holds its loads to those frames.

struct ScriptedInputEvent
{
    enum Kind
    {
        kTouch,
        kKey,
        kAccel,
        kOrientation,
        kController,
        kLocation,
        kHeading,
        kLocationFailure,
        kLocalNotification,
        kRemoteNotification,
        kOpenURL,
        kKeyboard,
        kAd,
        kScreen,
        kQuit,
        kLevelLoaded,
        kSeed
    };
    enum AdTarget
    {
        kAdBanner,
        kAdInterstitial
    };
    enum AdAction
    {
        kAdClick,
        kAdClickLeave,
        kAdDone,
        kAdLoad,
        kAdUnload,
        kAdFail
    };
    enum KeyboardAction
    {
        kKeyboardText,
        kKeyboardReturn,
        kKeyboardDone,
        kKeyboardCancel,
        kKeyboardHide
    };
    enum ControllerAction
    {
        kConnect,
        kAxis,
        kButton,
        kPause,
        kDisconnect
    };
    int frame = 0;
    int line = 0; // of the file, for messages
    Kind kind = kTouch;
    int finger = 0;
    int phase = kTouchBegan;
    Vector2f point = {0, 0};
    int tapCount = 1;
    std::string keyName;
    bool keyDown = false;
    Vector3f acceleration = {0, 0, 0};
    // Device lines: the orientation, the controller's id, action, element and value, its
    // profile, link and vendor; the location or heading numbers in their line's order, and
    // whether the line gave the time (seconds since 1970; else the time of delivery).
    int orientation = 0;
    int controller = 0;
    int controllerAction = kConnect;
    int element = 0; // also the keyboard and advertisement lines' action
    int adTarget = kAdBanner;
    float value = 0;
    bool pressed = false;
    bool extended = true;
    bool wired = false;
    std::string vendor;
    double numbers[7] = {};
    bool hasTime = false;
    // Screen lines: connect (else disconnect) and the connected screen's size in pixels.
    bool screenConnect = false;
    int screenWidth = 0, screenHeight = 0;
    // Notification and address lines: the alert text, payload or address, and the source
    // application of an address ("" when none).
    std::string text;
    std::string source;
    // Level load lines: the level's name is the text; whether it was added to the scene.
    bool additive = false;
    // The seed line's seed.
    uint32_t seed = 0;
};

// A piece of an input line as messages quote it: in single quotes, cut after 80 characters.
std::string QuoteScriptedInputText(const std::string& text);
// The device lines (orientation, controller, location, heading, location-failure, screen) of the file;
// the words after the frame number. Empty when the line parsed, else the reason it did not.
bool IsScriptedDeviceEvent(const std::string& kind);
std::string ParseScriptedDeviceEvent(const std::vector<std::string>& words, ScriptedInputEvent& e);

// Parses the whole text; on a bad line returns false with "line <n>: <reason>" in error and no events.
bool ParseScriptedInput(const std::string& text, std::vector<ScriptedInputEvent>& events, std::string& error);

// The event as one line of the file ("frame <n> ..." without the line end), for the kinds a
// recording holds: touches, keys, accelerometer readings, orientations, level loads, the quit and
// the seed ("seed <n>"). Numbers are
// written in their shortest form that reads back as the same value, so a file read and written
// again is the same text. Empty for other kinds.
std::string FormatScriptedInputEvent(const ScriptedInputEvent& e);

// Records a run's input as a scripted input file. The file is written only when the run ends:
// Begin makes a temporary file beside the path (so a path that cannot be written is known before
// the run starts), Finish writes the events and a last "frame <n> quit" line into it and puts it
// in the path's place; a run that never finishes leaves an existing file as it was.
class ScriptedInputRecorder
{
public:
    ~ScriptedInputRecorder();
    // False with the reason in error when the path cannot be written.
    bool Begin(const std::string& path, std::string& error);
    bool IsRecording() const { return m_File != nullptr; }
    // The seed line, written before the first frame line.
    void SetSeed(uint32_t seed);
    // Kinds a recording does not hold are left out.
    void Record(const ScriptedInputEvent& e);
    // Writes the file; false with the reason in error when it could not be written.
    bool Finish(int quitFrame, std::string& error);

private:
    std::string m_Path;
    std::string m_TemporaryPath;
    std::FILE* m_File = nullptr;
    std::string m_Text;
    std::string m_SeedLine;
};

// Replays parsed events frame by frame into the touch slots.
class ScriptedInputPlayer
{
public:
    ScriptedInputPlayer(std::vector<ScriptedInputEvent> events, const TouchView& view, double frameSeconds = 1.0 / 60.0);

    // Feeds the touch events of one frame to ProcessTouches (one batch) and returns that frame's
    // key and accelerometer events for the caller to apply. Call before UpdateTouchPhasesForFrame.
    // Without deliverTouches the frame's touches are only followed (they landed elsewhere) and
    // returned with the rest for the caller to deliver where they landed.
    // All the frame's events, in the file's order, go into fed when given.
    std::vector<ScriptedInputEvent> FeedFrame(int frame, bool deliverTouches = true, std::vector<ScriptedInputEvent>* fed = nullptr);
    bool Finished() const { return m_Next >= m_Events.size(); }

private:
    std::vector<ScriptedInputEvent> m_Events;
    size_t m_Next = 0;
    const TouchView& m_View;
    double m_FrameSeconds;
    char m_Identities[kMaxTouchSlots] = {};
    bool m_Down[kMaxTouchSlots] = {};
    Vector2f m_Last[kMaxTouchSlots] = {};
};
