/*
 * Connects script GUI calls to the process-wide GUI state: an entry point fetches the state, turns
 * script arguments into native ones and forwards to a control, window or clip function. Styles and
 * contents are converted by helpers from the style bindings, and a null style raises an exception
 * there, after which the control is skipped. In the other direction, a static object hands the
 * window code a table of callbacks that make and free GC handles, look up styles and run window
 * functions. An exception out of a window function is offered to the script side first and logged
 * only if it is not taken.
 */
#include "IMGUI/Bindings/GUIBindings.h"

#include "IMGUI/Bindings/GUIStyleBindings.h"
#include "IMGUI/GUIControls.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIResources.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/GUIWindows.h"
#include "IMGUI/ObjectGUIState.h"
#include "Input/InputManager.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectToNative.h"

namespace
{
ScriptingObjectPtr NewStringOrNull(const std::u16string* text)
{
    // A tooltip that is not set reaches script as null, which differs from an empty string.
    if (text == nullptr)
        return nullptr;
    return reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromUTF16(text->c_str()));
}

// A GC handle stays allocated until it is freed, so each one made here has to go back through
// FreeWindowHandle.
uint32_t NewWindowHandle(void* object)
{
    return ScriptingGCHandleNew(static_cast<ScriptingObjectPtr>(object));
}

void FreeWindowHandle(uint32_t handle)
{
    ScriptingGCHandleFree(handle);
}

const GUIStyle* WindowStyleOf(uint32_t handle)
{
    // The target is looked up again on each call, and a handle without one gives null, so the
    // window code has to cope with a missing style.
    ScriptingObjectPtr style = ScriptingGCHandleGetTarget(handle);
    return style != nullptr ? ScriptingObjectGetNativeData<GUIStyle>(style) : nullptr;
}

// An exception out of a window function goes to GUIUtility.EndGUIFromException; what that does
// not take (or when the script GUI has no such method) is logged without a context object.
void HandleWindowException(ScriptingExceptionPtr exception)
{
    ScriptingHost& host = GetScriptingHost();
    // The handler is found by name each time, as this path runs only after an exception. A missing
    // class or method leaves handler null and the exception goes straight to the log.
    ScriptingClassPtr utility = host.types.GetType("OrbelEngine.dll", "OrbelEngine", "GUIUtility");
    ScriptingMethodPtr handler = utility != nullptr ? host.methods.GetMethod(utility, "EndGUIFromException") : nullptr;
    if (handler != nullptr)
    {
        ScriptingInvocation invocation(handler);
        invocation.Arguments().AddObject(exception);
        ScriptingExceptionPtr thrown = nullptr;
        // The call has to stand left of the &&, because it fills thrown, which the right side then
        // reads. A handler that returns true but also throws has not taken the exception, so the
        // first one is still logged.
        if (IsBoxedTrue(invocation.InvokeWithException(&thrown)) && thrown == nullptr)
            return;
    }
    LogScriptingException(exception, 0, "");
}

// Runs a window function through the script method that takes the delegate, its window ID, skin
// and style. Without that method the window function is not run and nothing is reported.
void CallWindowFunction(uint32_t function, int id, uint32_t skin, bool forceRect, float width, float height, uint32_t style)
{
    ScriptingMethodPtr caller = GetScriptingHost().common.Method(kCommonCallWindowDelegate);
    if (caller == nullptr)
        return;
    ScriptingInvocation invocation(caller);
    // Logging by the invocation is off because HandleWindowException decides below whether the
    // exception is logged; with it on, one that the script side takes would be logged too.
    invocation.logExceptions = false;
    ScriptingArguments& arguments = invocation.Arguments();
    // Arguments are matched by position, so this order has to follow the parameters of the script
    // method. The handles are turned back into objects only here, just before the call.
    arguments.AddObject(ScriptingGCHandleGetTarget(function));
    arguments.AddInt(id);
    arguments.AddObject(ScriptingGCHandleGetTarget(skin));
    arguments.AddInt(forceRect ? 1 : 0);
    arguments.AddFloat(width);
    arguments.AddFloat(height);
    arguments.AddObject(ScriptingGCHandleGetTarget(style));
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeWithException(&exception);
    if (exception != nullptr)
        HandleWindowException(exception);
}

// The entries are matched to the struct's fields by position. The table is registered by address,
// so it has to live as long as the windows can call it, and it stands above the installer because
// statics in one source file are initialised in order.
const GUIWindowScriptCalls kWindowScriptCalls = {NewWindowHandle, FreeWindowHandle, WindowStyleOf, CallWindowFunction};

// The windows reach the script runtime once the bindings are linked in.
struct InstallWindowScriptCalls
{
    InstallWindowScriptCalls() { SetGUIWindowScriptCalls(&kWindowScriptCalls); }
} gInstallWindowScriptCalls;
} // namespace

ScriptingObjectPtr ScriptGUI_GetTooltip()
{
    GUIState& state = GetGUIState();
    // The mouse tooltip wins: with both set, the keyboard one is returned only after the mouse one
    // is gone.
    return NewStringOrNull(state.m_MouseTooltip != nullptr ? state.m_MouseTooltip : state.m_KeyboardTooltip);
}

void ScriptGUI_SetTooltip(const std::string& tooltip)
{
    const UTF16String text(tooltip);
    // The length is passed explicitly and counts UTF-16 units, so a character outside the basic
    // plane counts as two. Both tooltips get the same text, so GetTooltip gives it whichever one
    // it picks.
    const std::u16string units(reinterpret_cast<const char16_t*>(text.text), size_t(text.length));
    GetGUIState().SetMouseTooltip(units);
    GetGUIState().SetKeyboardTooltip(units);
}

ScriptingObjectPtr ScriptGUI_GetMouseTooltip()
{
    return NewStringOrNull(GetGUIState().m_MouseTooltip);
}

void ScriptGUI_DoLabel(Rectf* position, ScriptingObjectPtr content, void* style)
{
    // The style is checked first, so with a null style the content is not converted and gives no
    // warning of its own.
    if (GUIStyle* target = ScriptGUIStyle_Target(style))
        DoLabel(GetGUIState(), *position, GUIContentFromScript(content), *target);
}

bool ScriptGUI_DoButton(Rectf* position, ScriptingObjectPtr content, void* style)
{
    GUIStyle* target = ScriptGUIStyle_Target(style);
    // A null style reads as a button that was not pressed.
    return target != nullptr && DoButton(GetGUIState(), *position, GUIContentFromScript(content), *target);
}

bool ScriptGUI_DoToggle(Rectf* position, int id, bool value, ScriptingObjectPtr content, void* style)
{
    GUIStyle* target = ScriptGUIStyle_Target(style);
    // Without a style the toggle hands back the value it was given, so the caller's state does not
    // flip.
    if (target == nullptr)
        return value;
    return DoToggle(GetGUIState(), *position, value, GUIContentFromScript(content), *target, id);
}

Rectf ScriptGUI_DoModalWindow(int id, Rectf* clientRect, ScriptingObjectPtr func, ScriptingObjectPtr content,
                              ScriptingObjectPtr style, ScriptingObjectPtr skin)
{
    // The last flag marks the window as modal. A modal window also forces its rect on layout,
    // which an ordinary window leaves to the caller.
    return DoWindow(GetGUIState(), id, *clientRect, func, GUIContentFromScript(content), style, skin, true, true);
}

Rectf ScriptGUI_DoWindow(int id, Rectf* clientRect, ScriptingObjectPtr func, ScriptingObjectPtr title, ScriptingObjectPtr style,
                         ScriptingObjectPtr skin, bool forceRectOnLayout)
{
    return DoWindow(GetGUIState(), id, *clientRect, func, GUIContentFromScript(title), style, skin, forceRectOnLayout, false);
}

void ScriptGUI_DoNothing()
{
}

void ScriptGUI_SetNextControlName(const std::string& name)
{
    GetGUIState().SetNextControlName(name);
}

std::string ScriptGUI_GetNameOfFocusedControl()
{
    return GetGUIState().GetNameOfFocusedControl();
}

void ScriptGUI_FocusControl(const std::string& name)
{
    GetGUIState().FocusControl(name);
}

void ScriptGUI_DragWindow(Rectf* position)
{
    DragWindow(GetGUIState(), *position);
}

void ScriptGUI_BringWindowToFront(int windowID)
{
    BringWindowToFront(GetGUIState(), windowID);
}

void ScriptGUI_BringWindowToBack(int windowID)
{
    BringWindowToBack(GetGUIState(), windowID);
}

void ScriptGUI_FocusWindow(int windowID)
{
    FocusWindow(GetGUIState(), windowID);
}

void ScriptGUI_UnfocusWindow()
{
    // The ID -1 stands for no window here.
    FocusWindow(GetGUIState(), -1);
}

void ScriptGUI_BeginWindows()
{
    BeginWindows(GetGUIState(), false, true);
}

void ScriptGUI_EndWindows()
{
    EndWindows(GetGUIState(), true);
}

Rectf ScriptGUILayoutUtility_GetWindowRect(int windowID)
{
    return GetWindowRect(GetGUIState(), windowID);
}

void ScriptGUILayoutUtility_MoveWindow(int windowID, Rectf* rect)
{
    MoveWindow(GetGUIState(), windowID, *rect);
}

Rectf ScriptGUILayoutUtility_GetWindowsBounds()
{
    return GetWindowsBounds(GetGUIState());
}

int ScriptGUIUtility_GetControlID(int hint, int focus)
{
    return GetGUIState().GetControlID(hint, focus);
}

int ScriptGUIUtility_GetControlIDInRect(int hint, int focus, Rectf* rect)
{
    return GetGUIState().GetControlID(hint, focus, *rect);
}

int ScriptGUIUtility_GetHotControl()
{
    // The hot control is kept in the eternal state, apart from the GUI state the other calls use;
    // getter and setter have to go to the same place.
    return GetGUIEternalState().m_HotControl;
}

void ScriptGUIUtility_SetHotControl(int value)
{
    GetGUIEternalState().m_HotControl = value;
}

int ScriptGUIUtility_GetGUIDepth()
{
    return GetGUIState().m_CallbackDepth;
}

// The mode argument is ignored, so each mode gives the same skin.
Object* ScriptGUIUtility_GetDefaultSkin(int)
{
    return GetDefaultSkin();
}

void ScriptGUIUtility_SetDidWindowsEatLastEvent(bool value)
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidWindowsEatLastEvent(value);
}

bool ScriptGUIUtility_GetTextFieldInput()
{
    InputManager* input = GetInputManagerPtr();
    // Without an input manager this reads false, and the setter below drops its value.
    return input != nullptr && input->textFieldInput;
}

void ScriptGUIUtility_SetTextFieldInput(bool value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->textFieldInput = value;
}

void ScriptGUIClip_Push(Rectf* screenRect, Vector2f* scrollOffset, Vector2f* renderOffset, bool resetOffset)
{
    GUIState& state = GetGUIState();
    // The clip stack gets the current event along with the rect, as it does for pop, reapply and a
    // matrix change. All three pointers are read, so none may be null.
    state.m_Clip.Push(state.GetCurrentEvent(), *screenRect, *scrollOffset, *renderOffset, resetOffset);
}

void ScriptGUIClip_Pop()
{
    GUIState& state = GetGUIState();
    state.m_Clip.Pop(state.GetCurrentEvent());
}

void ScriptGUIClip_Reapply()
{
    GUIState& state = GetGUIState();
    state.m_Clip.Reapply(state.GetCurrentEvent());
}

void ScriptGUIClip_SetMatrix(Matrix4x4f* matrix)
{
    GUIState& state = GetGUIState();
    state.m_Clip.SetMatrix(state.GetCurrentEvent(), *matrix);
}

Rectf ScriptGUIClip_GetTopRect()
{
    return GetGUIState().m_Clip.GetTopRect();
}

// Converts in place: the point is both input and output, so a caller that still needs the old
// value has to copy it first. The next three functions work the same way.
void ScriptGUIClip_UnclipPoint(Vector2f* point)
{
    *point = GetGUIState().m_Clip.Unclip(*point);
}

void ScriptGUIClip_UnclipRect(Rectf* rect)
{
    *rect = GetGUIState().m_Clip.Unclip(*rect);
}

void ScriptGUIClip_ClipPoint(Vector2f* point)
{
    *point = GetGUIState().m_Clip.Clip(*point);
}

void ScriptGUIClip_ClipRect(Rectf* rect)
{
    *rect = GetGUIState().m_Clip.Clip(*rect);
}

Matrix4x4f ScriptGUIClip_GetMatrix()
{
    return GetGUIState().m_Clip.GetMatrix();
}

// Only writes through the pointer; what it held before is not read.
void ScriptGUIClip_GetAbsoluteMousePosition(Vector2f* out)
{
    *out = GetGUIState().m_Clip.GetAbsoluteMousePosition();
}

float ScriptGUISettings_GetCursorFlashSpeed()
{
    // The speed is fixed, with no stored setting behind it.
    return 2.0f;
}
