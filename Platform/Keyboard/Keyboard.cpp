/*
 * Runs text entry through an on-screen keyboard, simulated here, and the input field and toolbar
 * that go with it. Showing fills the field at once, but attaches the views and takes the focus in
 * a deferred call; the focus change settles later still and is announced through notifications,
 * from which the delegate places its views and learns the keyboard's area. Hiding clears the
 * delegate's state at once and lets the announcement follow. The typing functions act on the
 * focused field and answer false when there is none. State lives in unlocked globals, so calls
 * belong on one thread.
 */
#include "Keyboard/Keyboard.h"

#include "Application/NotificationCenter.h"
#include "Application/PlatformValue.h"
#include "Foundation/Logging/LogAssert.h"
#include "PlatformInput/ScriptedInput.h"

#include <algorithm>
#include <cmath>

const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace
{
// The built-in host: a small landscape view and a queue of deferred calls.
class DefaultKeyboardHost : public KeyboardHost
{
public:
    KeyboardViewFacts GetKeyboardViewFacts() const override
    {
        KeyboardViewFacts facts;
        facts.viewW = 480;
        facts.viewH = 320;
        facts.targetW = 480;
        facts.targetH = 320;
        return facts;
    }
    // Nothing runs by itself: the calls wait until RunKeyboardDeferredCalls is called.
    void PerformOnMainRunLoop(std::function<void()> call) override { deferred.push_back(std::move(call)); }
    std::vector<std::function<void()>> deferred;
};

DefaultKeyboardHost gDefaultHost;
// Never null, as SetKeyboardHost replaces null with the default host; callers use it unchecked.
KeyboardHost* gHost = &gDefaultHost;

KeyboardDelegate* gInstance = nullptr;
// The request outlives a single keyboard: show applies it to the next input as well.
bool gHideInputRequested = false;
// Set with each request and cleared once updateInputHidden has applied it.
bool gHideInputChanged = false;

void PlatformAssertionFailed(const char* message)
{
    ErrorStringMsg("Assertion failed: %s", message);
}

// The platform's keyboard: up while an input holds the focus, its frame at the bottom of the
// view. It settles a turn after the focus moved, so a focus given up and taken again by the next
// entry moves the keyboard rather than hiding it; each change is announced then.
struct SystemKeyboard
{
    // What was last announced; wanted is the state to reach, and settling brings the two together.
    bool shown = false;
    bool wanted = false;
    // Asks for the frame to be announced again although the keyboard stays up.
    bool relayout = false;
    // Keeps several focus moves in one turn down to a single settle, which sees just the final
    // state.
    bool settlePending = false;
    KeyboardRect frame;
};
SystemKeyboard gSystemKeyboard;

// A square view counts as portrait. Off screen, the top edge lies exactly on the view's bottom
// edge, which is what keyboardDidChangeFrame tests for.
KeyboardRect SystemKeyboardFrame(bool onScreen)
{
    const KeyboardViewFacts facts = gHost->GetKeyboardViewFacts();
    const float height = facts.viewW > facts.viewH ? kKeyboardHeightLandscape : kKeyboardHeightPortrait;
    KeyboardRect r;
    r.width = facts.viewW;
    r.height = height;
    r.y = onScreen ? facts.viewH - height : facts.viewH;
    return r;
}

// The frame travels as an array of four numbers in the order x, y, width, height; EndFrame reads
// it back in that order.
void PostKeyboardNotification(const char* name, const KeyboardRect& frame)
{
    PlatformValueRef info = PlatformValue::Dictionary();
    PlatformValueRef rect = PlatformValue::Array();
    for (float v : {frame.x, frame.y, frame.width, frame.height})
        rect->Append(PlatformValue::Double(v));
    info->Set(kKeyboardFrameEndUserInfoKey, rect);
    NotificationCenter::Default().Post(name, nullptr, info);
}

void SettleSystemKeyboard()
{
    SystemKeyboard& k = gSystemKeyboard;
    // Cleared before anything is posted, so an observer that moves the focus can schedule another
    // settle.
    k.settlePending = false;
    if (k.wanted && !k.shown)
    {
        k.shown = true;
        k.frame = SystemKeyboardFrame(true);
        gHost->KeyboardFocusChanged(true);
        // Observers get the frame change first and the show second, both with the same frame, so
        // the delegate positions its views twice with the same result.
        PostKeyboardNotification(kKeyboardDidChangeFrameNotification, k.frame);
        PostKeyboardNotification(kKeyboardDidShowNotification, k.frame);
    }
    else if (!k.wanted && k.shown)
    {
        k.shown = false;
        gHost->KeyboardFocusChanged(false);
        // Posted with the frame still on screen; the off-screen frame is computed and announced
        // afterwards.
        PostKeyboardNotification(kKeyboardWillHideNotification, k.frame);
        k.frame = SystemKeyboardFrame(false);
        PostKeyboardNotification(kKeyboardDidChangeFrameNotification, k.frame);
    }
    else if (k.wanted && k.relayout)
    {
        // Reached when the focus was given up and taken again before settling: wanted and shown
        // are both true, so only a new frame goes out and no hide.
        k.frame = SystemKeyboardFrame(true);
        PostKeyboardNotification(kKeyboardDidChangeFrameNotification, k.frame);
    }
    k.relayout = false;
}

void ScheduleSystemKeyboardSettle()
{
    if (gSystemKeyboard.settlePending)
        return;
    gSystemKeyboard.settlePending = true;
    // Two hops: calls queued on this turn (an entry's deferred views) run before it settles.
    gHost->PerformOnMainRunLoop([] { gHost->PerformOnMainRunLoop(SettleSystemKeyboard); });
}

// Sets relayout even when the keyboard is already up, so every new focus leads to a fresh frame.
void Focus(KeyboardTextInput& input)
{
    input.focused = true;
    gSystemKeyboard.wanted = true;
    gSystemKeyboard.relayout = true;
    ScheduleSystemKeyboardSettle();
}

void Resign(KeyboardTextInput& input)
{
    // An input without the focus must not clear wanted, which may by now stand for another input.
    if (!input.focused)
        return;
    input.focused = false;
    gSystemKeyboard.wanted = false;
    ScheduleSystemKeyboardSettle();
}

// The end frame of a notification in the game view's coordinates (the view fills the screen),
// or a zero rectangle when it has none.
KeyboardRect EndFrame(const PlatformNotification& n)
{
    KeyboardRect r;
    PlatformValueRef rect = n.userInfo ? n.userInfo->Get(kKeyboardFrameEndUserInfoKey) : nullptr;
    // Anything but an array of exactly four elements gives the zero rectangle.
    if (!rect || !rect->Is(PlatformValue::kArray) || rect->size() != 4)
        return r;
    float v[4];
    for (int i = 0; i < 4; ++i)
    {
        const PlatformValueRef& e = rect->elements()[i];
        const double d = e && e->Is(PlatformValue::kNumber) ? e->doubleValue() : 0.0;
        // Elements that are not numbers count as 0, and so do infinities and NaN, which would
        // otherwise spread through the layout.
        v[i] = std::isfinite(d) ? float(d) : 0.0f;
    }
    r.x = v[0];
    r.y = v[1];
    r.width = v[2];
    r.height = v[3];
    return r;
}

// Only these types, and only in single-line mode, let the field be hidden; for 4, 5 and 6 a
// request is ignored.
bool SingleLineTypeMayHideInput(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 7;
}

KeyboardTextInput* FocusedInput()
{
    // Existing rather than Instance, so asking about the focus does not create the delegate.
    KeyboardDelegate* d = KeyboardDelegate::Existing();
    KeyboardTextInput* input = d ? d->inputView() : nullptr;
    return input && input->focused ? input : nullptr;
}
} // namespace

// The host is not owned: it must live until another one, or null for the built-in one, is set.
void SetKeyboardHost(KeyboardHost* host)
{
    gHost = host ? host : &gDefaultHost;
}

int RunKeyboardDeferredCalls()
{
    std::vector<std::function<void()>> calls;
    // The queue is swapped out first, so calls queued by these calls wait for the next run and
    // each run is one turn. With this host a KeyboardShow needs three: the first runs showUI, the
    // second makes the extra hop, the third settles.
    calls.swap(gDefaultHost.deferred);
    for (std::function<void()>& call : calls)
        call();
    return int(calls.size());
}

// ---------------------------------------------------------------------------------------------

KeyboardDelegate::KeyboardDelegate()
{
    if (gInstance)
        PlatformAssertionFailed("You can have only one instance of KeyboardDelegate");

    // Starting values: positionInput later replaces this frame and the toolbar's, but of the text
    // field's only the width.
    m_TextView.frame = {0, 480, 480, 30};
    m_TextView.fontSize = 18;
    m_TextView.hidden = true;

    m_TextField.frame = {0, 0, 120, 30};
    m_TextField.borderStyle = kTextBorderRoundedRect;
    m_TextField.fontSize = 20;
    m_TextField.clearButtonMode = kClearButtonWhileEditing;

    m_Toolbar.frame = {0, 160, 320, 64};
    m_Toolbar.hidden = true;

    m_ViewToolbarItems = {KeyboardToolbar::kDoneItem, KeyboardToolbar::kCancelItem};
    m_FieldToolbarItems = {KeyboardToolbar::kTextFieldItem, KeyboardToolbar::kDoneItem, KeyboardToolbar::kCancelItem};

    NotificationCenter& center = NotificationCenter::Default();
    // The observers capture this, so the destructor must remove them before the object is gone.
    center.AddObserver(this, kKeyboardDidShowNotification, nullptr, [this](const PlatformNotification& n) { keyboardDidShow(&n); });
    center.AddObserver(this, kKeyboardWillHideNotification, nullptr, [this](const PlatformNotification& n) { keyboardWillHide(&n); });
    center.AddObserver(this, kKeyboardDidChangeFrameNotification, nullptr,
                       [this](const PlatformNotification& n) { keyboardDidChangeFrame(&n); });
}

KeyboardDelegate::~KeyboardDelegate()
{
    NotificationCenter::Default().RemoveObserver(this);
}

// Has to run before anything calls Instance; a later call only logs the error and keeps the
// existing delegate.
void KeyboardDelegate::Initialize()
{
    if (gInstance)
    {
        PlatformAssertionFailed("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    gInstance = new KeyboardDelegate();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (!gInstance)
        gInstance = new KeyboardDelegate();
    return gInstance;
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return gInstance;
}

void KeyboardDelegate::Destroy()
{
    // Resigning needs the input, so it comes before the delete.
    if (gInstance && gInstance->m_InputView)
        Resign(*gInstance->m_InputView);
    delete gInstance;
    gInstance = nullptr;
    gHideInputRequested = false;
    gHideInputChanged = false;
    // The reset below drops the shown state, so no later settle would tell the host; it is told
    // here, and no notification is posted. A settle already queued then finds nothing shown or
    // wanted and does nothing.
    if (gSystemKeyboard.shown)
        gHost->KeyboardFocusChanged(false);
    gSystemKeyboard = SystemKeyboard();
}

// Hides the toolbar and a multiline input while the view turns, without touching the focus.
// FinishReorientation must follow to bring them back.
void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* d = gInstance;
    if (!d || !d->m_Active)
        return;
    if (d->m_Multiline && d->m_InputView)
        d->m_InputView->hidden = true;
    d->m_Toolbar.hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* d = gInstance;
    if (!d || !d->m_Active || !d->m_InputView)
        return;
    if (d->m_Multiline)
        d->m_InputView->hidden = false;
    d->m_Toolbar.hidden = false;
    // Both happen in one turn, so settling finds the keyboard still wanted and announces its frame
    // for the new orientation instead of hiding it.
    Resign(*d->m_InputView);
    Focus(*d->m_InputView);
}

void KeyboardDelegate::show(const KeyboardShowParams& p)
{
    // Must come before m_InputView changes: hide resigns the old input through it. It also sets
    // m_Done, which is reset further down.
    if (m_Active)
        hide();
    m_InitialText = p.text ? SanitizeKeyboardText(p.text) : std::string();
    m_Multiline = p.multiline;

    KeyboardTextInput& input = m_Multiline ? m_TextView : m_TextField;
    if (!m_Multiline)
        input.placeholder = p.placeholder ? SanitizeKeyboardText(p.placeholder) : std::string();
    // m_InitialText keeps its own copy, which getText returns after a cancel.
    input.text = m_InitialText;
    input.keyboardType = p.keyboardType;
    input.autocorrectionType = p.autocorrectionType;
    input.appearance = p.appearance;
    input.secure = p.secure;
    // Set before shouldHideInput below, which decides from this type and m_Multiline.
    m_KeyboardType = p.keyboardType;
    m_InputView = &input;

    m_Toolbar.items = m_Multiline ? m_ViewToolbarItems : m_FieldToolbarItems;
    shouldHideInput(gHideInputRequested);
    // Stays hidden until positionInput knows where the keyboard is.
    m_Toolbar.hidden = true;

    m_Done = false;
    m_Canceled = false;
    // Already true when the caller returns, although the keyboard appears some turns later.
    m_Active = true;

    // The views are attached once the caller has returned.
    gHost->PerformOnMainRunLoop([] {
        if (gInstance)
            gInstance->showUI();
    });
}

void KeyboardDelegate::showUI()
{
    if (!m_InputView)
        return;
    m_Toolbar.attached = true;
    if (m_Multiline)
        m_InputView->attached = true;
    Focus(*m_InputView);
}

void KeyboardDelegate::HideViews()
{
    m_Toolbar.hidden = true;
    m_TextView.hidden = true;
}

void KeyboardDelegate::hide()
{
    // Called directly so that the area and active state are reset now, not when the focus change
    // settles. The later notification repeats it without harm.
    keyboardWillHide(nullptr);
    if (m_InputView)
    {
        Resign(*m_InputView);
        if (m_Multiline)
            m_InputView->attached = false;
    }
    m_Toolbar.attached = false;
    // Set however the input ended; after a cancel both done and canceled are true.
    m_Done = true;
}

void KeyboardDelegate::updateInputHidden()
{
    // Applies a request that came in since the last layout, before the lines below use the result.
    if (gHideInputChanged)
    {
        shouldHideInput(gHideInputRequested);
        gHideInputChanged = false;
    }
    m_TextField.returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    m_Toolbar.hidden = m_InputHidden;
}

// Stacks the views upwards from the keyboard's top edge. With y = 200 in multiline mode the
// toolbar starts at 152; the text view is 75 high above 300 dpi and starts at 77, otherwise it is
// 100 high and starts at 52.
void KeyboardDelegate::positionInput(const KeyboardRect& r, float x, float y)
{
    const float kToolbarHeight = 48;
    if (m_Multiline)
    {
        m_Toolbar.frame = {0, y - kToolbarHeight, r.width, kToolbarHeight};
        const float h = gHost->GetKeyboardViewFacts().screenDPI > 300 ? 75.0f : 100.0f;
        m_TextView.frame = {0, y - kToolbarHeight - h, r.width, h};
        m_TextView.hidden = false;
    }
    else
    {
        const float statusBar = std::trunc(gHost->GetKeyboardViewFacts().statusBarHeight);
        m_Toolbar.frame = {0, y - kToolbarHeight - statusBar, r.width, kToolbarHeight};
        // Room for the two buttons beside the field.
        m_TextField.frame.width = r.width - (54 + 100);
    }
    m_Area = {x, y, r.width, r.height};
    // Comes last because it decides whether the toolbar placed above is shown at all.
    updateInputHidden();
}

// Joins keyboard and toolbar while the toolbar is visible. A keyboard at y 200, 120 high, with a
// toolbar at 152, 48 high, gives y 152 and height 320 - 152 = 168. A multiline text view is not
// counted.
KeyboardRect KeyboardDelegate::queryArea() const
{
    if (m_Toolbar.hidden)
        return m_Area;
    const KeyboardRect& a = m_Area;
    const KeyboardRect& t = m_Toolbar.frame;
    KeyboardRect u;
    u.x = std::min(a.x, t.x);
    u.y = std::min(a.y, t.y);
    u.width = std::max(a.x + a.width, t.x + t.width) - u.x;
    u.height = std::max(a.y + a.height, t.y + t.height) - u.y;
    return u;
}

std::string KeyboardDelegate::getText() const
{
    // The field itself still holds the edited text; a cancel only changes what is reported.
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView.text : m_TextField.text;
}

void KeyboardDelegate::setText(const std::string& text)
{
    (m_Multiline ? m_TextView : m_TextField).text = SanitizeKeyboardText(text);
}

void KeyboardDelegate::shouldHideInput(bool hideInput)
{
    m_InputHidden = !m_Multiline && hideInput && SingleLineTypeMayHideInput(m_KeyboardType);
}

bool KeyboardDelegate::textFieldShouldReturn()
{
    hide();
    return true;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

void KeyboardDelegate::textInputCancel()
{
    // Only the flag is added to what Done does; the text is not restored in the field.
    m_Canceled = true;
    hide();
}

void KeyboardDelegate::keyboardDidShow(const PlatformNotification* n)
{
    if (!n || !n->userInfo || !m_InputView)
        return;
    const KeyboardRect r = EndFrame(*n);
    positionInput(r, r.x, r.y);
    m_Active = true;
}

// Ignores its argument, which is why hide can pass null.
void KeyboardDelegate::keyboardWillHide(const PlatformNotification*)
{
    m_Area = KeyboardRect();
    if (m_InputView)
    {
        HideViews();
        m_Active = false;
    }
}

void KeyboardDelegate::keyboardDidChangeFrame(const PlatformNotification* n)
{
    if (!n)
        return;
    m_Active = true;
    const KeyboardRect r = EndFrame(*n);
    // A frame that starts at or below the view's bottom edge is off screen: in a view 320 high, a
    // hidden keyboard has y 320.
    if (r.y >= gHost->GetKeyboardViewFacts().viewH)
    {
        m_Active = false;
        HideViews();
        return;
    }
    positionInput(r, r.x, r.y);
}

// ---------------------------------------------------------------------------------------------

void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text, const char* placeholder)
{
    KeyboardShowParams p;
    p.text = text;
    p.placeholder = placeholder ? placeholder : "";
    // The platform has eight keyboard types; any other value would index past them.
    p.keyboardType = keyboardType >= 0 && keyboardType <= 7 ? keyboardType : 0;
    p.autocorrectionType = autocorrection ? kKeyboardAutocorrectionDefault : kKeyboardAutocorrectionNo;
    p.appearance = alert ? kKeyboardAppearanceAlert : kKeyboardAppearanceDefault;
    p.multiline = multiline;
    p.secure = secure;
    KeyboardDelegate::Instance()->show(p);
}

void KeyboardHide()
{
    // Does not create a delegate just to hide it.
    if (gInstance)
        gInstance->hide();
}

void KeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance()->setText(text ? text : "");
}

void KeyboardGetText(std::string& text)
{
    text = KeyboardDelegate::Instance()->getText();
}

bool KeyboardIsActive()
{
    return gInstance && gInstance->active();
}

bool KeyboardIsDone()
{
    return gInstance && gInstance->done();
}

bool KeyboardWasCanceled()
{
    return gInstance && gInstance->canceled();
}

void KeyboardSetInputHidden(bool hidden)
{
    // Stored even without an active keyboard, so that the next show picks it up; an active one
    // follows at once.
    gHideInputRequested = hidden;
    gHideInputChanged = true;
    if (gInstance && gInstance->active())
        gInstance->updateInputHidden();
}

bool KeyboardIsInputHidden()
{
    return gHideInputRequested;
}

void KeyboardGetArea(float* x, float* y, float* width, float* height)
{
    // Converts view units to target pixels, each axis by its own ratio: y 152 in a view 320 high
    // with a target of 640 gives 304. Without a delegate or a view size the result is zero, and x
    // is 0 in any case.
    const KeyboardRect r = gInstance ? gInstance->queryArea() : KeyboardRect();
    const KeyboardViewFacts facts = gHost->GetKeyboardViewFacts();
    const bool sized = facts.viewW > 0 && facts.viewH > 0;
    *x = 0;
    *y = sized ? r.y * float(facts.targetH) / facts.viewH : 0;
    *width = sized ? r.width * float(facts.targetW) / facts.viewW : 0;
    *height = sized ? r.height * float(facts.targetH) / facts.viewH : 0;
}

void HideKeyboardForLevelLoad()
{
    KeyboardHide();
}

KeyboardHandle::KeyboardHandle(const char* initialText, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                               const char* placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder ? placeholder : ""), m_Autocorrection(autocorrection),
      m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    // The settings are kept in members because SetActive opens the keyboard again with them.
    KeyboardShow(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, initialText, m_Placeholder.c_str());
}

void KeyboardHandle::SetActive(bool active)
{
    // The text is null here, so a reopened keyboard starts empty rather than with what was typed
    // before.
    if (active)
        KeyboardShow(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, nullptr, m_Placeholder.c_str());
    else
        KeyboardHide();
}

// ---------------------------------------------------------------------------------------------

std::string SanitizeKeyboardText(const std::string& text)
{
    // U+FFFD, the replacement character, in UTF-8.
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    // Text ends at the first zero byte, as it would for a C string.
    const std::size_t n = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
    for (std::size_t i = 0; i < n;)
    {
        const unsigned char c = (unsigned char)text[i];
        // The lead byte gives the length; 0 marks a byte that cannot start a character, such as a
        // stray continuation byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is invalid and its missing bytes are never
        // read.
        bool valid = length > 0 && i + length <= n;
        uint32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; valid && k < length; ++k)
        {
            const unsigned char cc = (unsigned char)text[i + k];
            valid = (cc & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 130, then 8364, which
            // is U+20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMinimum is indexed by length: C0 80 decodes to 0, below the 0x80 that needs two bytes,
        // and is refused.
        if (valid && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (valid)
        {
            out.append(text, i, length);
            i += length;
        }
        else
        {
            out += kReplacement;
            // Moves on by one byte only, so a valid character right after a bad byte is kept. C0
            // 80 yields two replacements.
            ++i;
        }
    }
    return out;
}

bool KeyboardHasFocus()
{
    return FocusedInput() != nullptr;
}

bool KeyboardDeleteBackward()
{
    KeyboardTextInput* input = FocusedInput();
    if (!input)
        return false;
    std::string& t = input->text;
    std::size_t end = t.size();
    // Steps back over continuation bytes to the lead byte, so a whole character goes: in "a"
    // followed by E2 82 AC, end drops from 4 to 2 and erasing from 1 leaves "a". Empty text stays
    // empty and still answers true.
    while (end > 0 && ((unsigned char)t[end - 1] & 0xC0) == 0x80)
        --end;
    t.erase(end > 0 ? end - 1 : 0);
    return true;
}

bool KeyboardTypeText(const std::string& text)
{
    KeyboardTextInput* input = FocusedInput();
    if (!input)
        return false;
    input->text += SanitizeKeyboardText(text);
    return true;
}

bool KeyboardPressReturn()
{
    KeyboardTextInput* input = FocusedInput();
    if (!input)
        return false;
    // gInstance needs no test, since a focused input exists only with a delegate.
    if (gInstance->multiline())
        input->text += "\n";
    else
        gInstance->textFieldShouldReturn();
    return true;
}

bool KeyboardPressDone()
{
    if (!FocusedInput())
        return false;
    gInstance->textInputDone();
    return true;
}

bool KeyboardPressCancel()
{
    if (!FocusedInput())
        return false;
    gInstance->textInputCancel();
    return true;
}

bool KeyboardDismiss()
{
    KeyboardTextInput* input = FocusedInput();
    if (!input)
        return false;
    // Gives up the focus without setting done or canceled; the delegate turns inactive once the
    // hide is announced.
    Resign(*input);
    return true;
}

// True means the event was a keyboard event, even if no focused input took it; that case only logs
// a warning.
bool DeliverScriptedKeyboardEvent(const ScriptedInputEvent& e)
{
    if (e.kind != ScriptedInputEvent::kKeyboard)
        return false;
    bool reached = false;
    switch (e.element)
    {
        case ScriptedInputEvent::kKeyboardText: reached = KeyboardTypeText(e.text); break;
        case ScriptedInputEvent::kKeyboardReturn: reached = KeyboardPressReturn(); break;
        case ScriptedInputEvent::kKeyboardDone: reached = KeyboardPressDone(); break;
        case ScriptedInputEvent::kKeyboardCancel: reached = KeyboardPressCancel(); break;
        // Every element not named above dismisses the keyboard.
        default: reached = KeyboardDismiss(); break;
    }
    if (!reached)
        WarningStringMsg("Scripted input line %d: no on-screen keyboard is showing", e.line);
    return true;
}
