#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct PlatformNotification;
struct ScriptedInputEvent;

// The on-screen keyboard for script text entry: an input line inside a toolbar with Done and
// Cancel, or a multi-line box above such a toolbar, placed just above the keyboard. The
// platform's views and its keyboard are modelled here: the keyboard takes the full width of the
// game view and a fixed height per orientation, and announces itself through the default
// notification centre on the next run-loop turn, as the platform's keyboard does. Text reaches
// it from the window's text input or from the scripted input file. Main thread only.

struct KeyboardRect
{
    float x = 0, y = 0, width = 0, height = 0;
};

// What the keyboard needs of the app shell.
struct KeyboardViewFacts
{
    float viewW = 0, viewH = 0;        // the game view's bounds, points
    unsigned targetW = 0, targetH = 0; // the main surface's render target, pixels
    float statusBarHeight = 0;         // points (0: no status bar shown)
    float screenDPI = 160;
};

class KeyboardHost
{
public:
    virtual KeyboardViewFacts GetKeyboardViewFacts() const = 0;
    // Runs the call on a later turn of the main run loop.
    virtual void PerformOnMainRunLoop(std::function<void()> call) = 0;
    // The platform keyboard came up or went away (a window turns its text input on and off).
    virtual void KeyboardFocusChanged(bool /*focused*/) {}

protected:
    ~KeyboardHost() = default;
};
// Null restores the built-in host: a 480 x 320 view, its deferred calls kept until
// RunKeyboardDeferredCalls.
void SetKeyboardHost(KeyboardHost* host);
// Runs the built-in host's deferred calls (those queued while they run wait for the next call);
// answers how many ran.
int RunKeyboardDeferredCalls();

// The platform's notifications of its keyboard; the end frame is the user-information entry
// kKeyboardFrameEndUserInfoKey, an array of four numbers (x, y, width, height) in screen points.
extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidChangeFrameNotification;
extern const char* const kKeyboardFrameEndUserInfoKey;

// Heights of the modelled keyboard, points.
const float kKeyboardHeightPortrait = 216;
const float kKeyboardHeightLandscape = 162;

// Platform values the keyboard uses.
enum
{
    kKeyboardAutocorrectionDefault = 0,
    kKeyboardAutocorrectionNo = 1,
    kKeyboardAppearanceDefault = 0,
    kKeyboardAppearanceAlert = 1,
    kReturnKeyDefault = 0,
    kReturnKeyDone = 9,
    kTextBorderRoundedRect = 3,
    kClearButtonWhileEditing = 1
};

// One of the platform's text inputs: the multi-line text view or the single-line field.
struct KeyboardTextInput
{
    KeyboardRect frame;
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = kKeyboardAutocorrectionDefault;
    int appearance = kKeyboardAppearanceDefault;
    int returnKeyType = kReturnKeyDefault;
    int borderStyle = 0;
    int clearButtonMode = 0;
    float fontSize = 0;
    bool secure = false;
    bool hidden = false;
    bool attached = false; // in the game view's hierarchy
    bool focused = false;  // holds the keyboard focus
};

struct KeyboardToolbar
{
    enum Item
    {
        kTextFieldItem,
        kDoneItem,
        kCancelItem
    };
    KeyboardRect frame;
    std::vector<Item> items;
    bool hidden = true;
    bool attached = false;
};

struct KeyboardShowParams
{
    const char* text = nullptr; // null: empty
    const char* placeholder = "";
    int keyboardType = 0;
    int autocorrectionType = kKeyboardAutocorrectionDefault;
    int appearance = kKeyboardAppearanceDefault;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate
{
public:
    // Creates the shared delegate; a second call fails an assertion and does nothing more.
    static void Initialize();
    // The shared delegate, created on first use; Existing does not create it.
    static KeyboardDelegate* Instance();
    static KeyboardDelegate* Existing();
    // Ends the shared delegate (the app shell's teardown, tests).
    static void Destroy();
    // Around a forced re-orientation: the input and toolbar hide, then show again and the input
    // retakes the focus so the keyboard is laid out for the new orientation.
    static void StartReorientation();
    static void FinishReorientation();

    void show(const KeyboardShowParams& params);
    void showUI();
    void hide();
    void updateInputHidden();
    void positionInput(const KeyboardRect& rect, float x, float y);
    KeyboardRect queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    void shouldHideInput(bool hide);
    bool active() const { return m_Active; }
    bool done() const { return m_Done; }
    bool canceled() const { return m_Canceled; }
    bool inputHidden() const { return m_InputHidden; }

    // The user's actions: the text field's return key, the Done and Cancel buttons.
    bool textFieldShouldReturn();
    void textInputDone();
    void textInputCancel();
    // The platform's notifications (null: called directly, without one).
    void keyboardDidShow(const PlatformNotification* notification);
    void keyboardWillHide(const PlatformNotification* notification);
    void keyboardDidChangeFrame(const PlatformNotification* notification);

    // The platform views, for the window's drawing and for tests.
    const KeyboardTextInput& textView() const { return m_TextView; }
    const KeyboardTextInput& textField() const { return m_TextField; }
    const KeyboardToolbar& toolbar() const { return m_Toolbar; }
    bool multiline() const { return m_Multiline; }
    // The input of the current entry, or null before the first one.
    KeyboardTextInput* inputView() { return m_InputView; }

    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

private:
    KeyboardDelegate();
    void HideViews();

    KeyboardTextInput m_TextView;
    KeyboardTextInput m_TextField;
    KeyboardTextInput* m_InputView = nullptr;
    KeyboardToolbar m_Toolbar;
    KeyboardRect m_Area;
    std::vector<KeyboardToolbar::Item> m_ViewToolbarItems;
    std::vector<KeyboardToolbar::Item> m_FieldToolbarItems;
    std::string m_InitialText;
    int m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
};

// Entry points of the script keyboard (main thread). Keyboard types are script values 0 to 7,
// the platform's values of the same number; any other counts as 0.
void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text, const char* placeholder);
void KeyboardHide();
void KeyboardSetText(const char* text);
void KeyboardGetText(std::string& text);
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hidden);
bool KeyboardIsInputHidden();
// The covered area in render-target pixels, y from the top of the screen.
void KeyboardGetArea(float* x, float* y, float* width, float* height);
// Called at the start of every level load that replaces the scene.
void HideKeyboardForLevelLoad();

// The native object behind a script keyboard: the settings it was made with; making it shows
// the keyboard.
class KeyboardHandle
{
public:
    KeyboardHandle(const char* initialText, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                   const char* placeholder);
    // true: shows the keyboard again with these settings and an empty text; false: hides it.
    void SetActive(bool active);

private:
    int m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection, m_Multiline, m_Secure, m_Alert;
};

// What the user does on the keyboard: typing (appended to the focused input), the return key
// (a new line in the box; finishes a line), the Done and Cancel buttons, and dismissing the
// keyboard. Nothing happens while no input holds the focus; answers whether it reached one.
bool KeyboardHasFocus();
bool KeyboardTypeText(const std::string& text);
// Removes the last character of the focused input.
bool KeyboardDeleteBackward();
bool KeyboardPressReturn();
bool KeyboardPressDone();
bool KeyboardPressCancel();
bool KeyboardDismiss();
// Text as an input holds it: invalid UTF-8 sequences become U+FFFD, the text ends at a NUL.
std::string SanitizeKeyboardText(const std::string& text);

// A scripted "keyboard" line of the input file: answers whether the event was one.
bool DeliverScriptedKeyboardEvent(const ScriptedInputEvent& event);
