/*
 * Turns window declarations into stored records and plays GUI events back into their script
 * functions. DoWindow captures the rectangle, GUI state and script handles. BeginWindows then
 * hands an input event to one chosen window before the clients draw, while EndWindows runs the
 * functions for layout and repaint after they have declared their windows. CallWindow does the
 * actual running and marks the current window, which DragWindow depends on. Handles made in a
 * layout pass stay alive after it, because the next event's BeginWindows needs them before any
 * window has been declared again.
 */
#include "IMGUI/GUIWindows.h"

#include <algorithm>
#include <vector>

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/ObjectGUIState.h"

namespace
{
// The table is borrowed, not copied, so it has to outlive its use here. While it is null NewHandle
// yields 0, and a window without a function handle is never run.
const GUIWindowScriptCalls* gScriptCalls = nullptr;

// Where the mouse held a window when its drag began, and the window's size then: one drag at a
// time for the whole process.
Vector2f s_DragStartOffset{0, 0};
// Each drag step writes this size back, so a rectangle that changes size during the drag does not
// resize the window being dragged.
Vector2f s_DragSize{0, 0};
} // namespace

// The record of one window ID. It owns its three script handles and is itself owned by either the
// window list or the modal slot, never both.
struct GUIWindow
{
    int32_t m_ID = 0;
    ObjectGUIState m_ObjectGUIState;
    Rectf m_Position{0, 0, 0, 0};
    // -1 puts a new window ahead of the sorted ones, whose depths start at 0. Smaller is nearer
    // the front.
    int32_t m_Depth = -1;
    GUIContent m_Title;
    // Cleared by BeginWindows in a layout pass and set by DoWindow; a record still clear in
    // EndWindows of that pass is deleted.
    bool m_Used = false;
    // Set when native code changed the rectangle; makes the next DoWindow ignore the script's
    // rectangle once.
    bool m_Moved = false;
    bool m_ForceRect = false;
    // The script window function. 0 means the window keeps its place but is skipped when functions
    // are run.
    uint32_t m_Delegate = 0;
    uint32_t m_Skin = 0;
    uint32_t m_Style = 0;
    ColorRGBAf m_Color{1, 1, 1, 1};
    ColorRGBAf m_BackgroundColor{1, 1, 1, 1};
    ColorRGBAf m_ContentColor{1, 1, 1, 1};
    // The GUI matrix at declaration. m_Position is expressed in this space, so hit tests, drawing
    // and dragging must apply it first.
    Matrix4x4f m_Matrix;
    bool m_Enabled = true;

    GUIWindow() { m_Matrix.SetIdentity(); }
    ~GUIWindow() { ReleaseHandles(); }
    // A copy would hold the same handles and free them a second time.
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    void ReleaseHandles()
    {
        for (uint32_t* handle : {&m_Delegate, &m_Skin, &m_Style})
        {
            // Zeroing after the release makes a repeated call do nothing. That matters because
            // DoWindow, ReleaseScriptReferences and the destructor all come through here.
            if (*handle != 0 && gScriptCalls != nullptr)
                gScriptCalls->freeHandle(*handle);
            *handle = 0;
        }
    }
};

// All windows of one GUIState. List index 0 is the front-most window once Sort has run; between a
// change of depth and the next Sort, list order and depths may disagree, which m_LayersChanged
// records.
class GUIWindowState
{
public:
    ~GUIWindowState()
    {
        for (GUIWindow* window : m_WindowList)
            delete window;
        delete m_ModalWindow;
    }

    // Leaves out the modal window. The reordering calls use this lookup, since the modal window
    // has no place among the layers.
    GUIWindow* FindInList(int id) const
    {
        for (GUIWindow* window : m_WindowList)
            if (window->m_ID == id)
                return window;
        return nullptr;
    }
    // The list first, then the modal slot.
    GUIWindow* Find(int id) const
    {
        if (GUIWindow* window = FindInList(id))
            return window;
        return m_ModalWindow != nullptr && m_ModalWindow->m_ID == id ? m_ModalWindow : nullptr;
    }

    // By ascending depth, equal depths keeping their order; then the depths are the positions.
    void Sort()
    {
        // Example: depths 0, 1 and a new window at -1 become new, first, second, renumbered 0, 1,
        // 2. Stability matters when two windows are created in one pass: both have -1, and the one
        // declared first stays in front.
        std::stable_sort(m_WindowList.begin(), m_WindowList.end(),
                         [](const GUIWindow* a, const GUIWindow* b) { return a->m_Depth < b->m_Depth; });
        for (size_t i = 0; i < m_WindowList.size(); ++i)
            m_WindowList[i]->m_Depth = int32_t(i);
        m_LayersChanged = false;
    }

    std::vector<GUIWindow*> m_WindowList;
    // An ID rather than a pointer, so it may name a window that does not exist; lookups then find
    // nothing.
    int32_t m_FocusedWindow = -1;
    bool m_LayersChanged = false;
    // Non-null only while CallWindow is running a window. It also stops EndWindows from deleting
    // records in a nested layout.
    GUIWindow* m_CurrentWindow = nullptr;
    GUIWindow* m_ModalWindow = nullptr;
};

namespace
{
uint32_t NewHandle(void* object)
{
    return object != nullptr && gScriptCalls != nullptr ? gScriptCalls->newHandle(object) : 0;
}

// The GUI state's colours, enabled flag and matrix, put back after the windows ran.
struct SavedGUIState
{
    explicit SavedGUIState(const GUIState& state)
        : color(state.m_Color), backgroundColor(state.m_BackgroundColor), contentColor(state.m_ContentColor),
          enabled(state.m_Enabled), matrix(state.m_Clip.GetMatrix())
    {
    }
    void Restore(GUIState& state) const
    {
        state.m_Color = color;
        state.m_BackgroundColor = backgroundColor;
        state.m_ContentColor = contentColor;
        state.m_Enabled = enabled;
        state.m_Clip.SetMatrix(state.GetCurrentEvent(), matrix);
    }
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
    Matrix4x4f matrix;
};

// The window whose rectangle holds the mouse: the modal window first, else the list front to
// back, each tried in the GUI space it was declared in. Leaves the GUI matrix at the last tried.
GUIWindow* FindWindowUnderMouse(GUIState& state, GUIWindowState& windows)
{
    // A copy, so that switching to each window's matrix works on the probe and leaves the current
    // event alone.
    GUIEvent probe = state.GetCurrentEvent();
    if (windows.m_ModalWindow != nullptr && GUIRectContains(windows.m_ModalWindow->m_Position, probe.m_MousePosition))
        return windows.m_ModalWindow;
    // The list runs front to back, so where windows overlap the first hit is the one on top. This
    // needs a sorted list.
    for (GUIWindow* window : windows.m_WindowList)
    {
        state.m_Clip.SetMatrix(probe, window->m_Matrix);
        if (GUIRectContains(window->m_Position, probe.m_MousePosition))
            return window;
    }
    return nullptr;
}

GUIWindow* FindFocused(const GUIWindowState& windows)
{
    return windows.Find(windows.m_FocusedWindow);
}

// Runs one window function: the window's saved GUI state, its frame on repaints, a clip for its
// rectangle and its own control IDs; everything is unwound however the function ends.
void ApplyWindowColours(GUIState& state, const GUIWindow& window)
{
    state.m_Color = window.m_Color;
    state.m_BackgroundColor = window.m_BackgroundColor;
    state.m_ContentColor = window.m_ContentColor;
    state.m_Enabled = window.m_Enabled ? 1 : 0;
}

void CallWindow(GUIState& state, GUIWindowState& windows, GUIWindow& window)
{
    GUIEvent& event = state.GetCurrentEvent();
    ApplyWindowColours(state, window);
    state.m_Clip.SetMatrix(event, window.m_Matrix);
    windows.m_CurrentWindow = &window;

    const bool repaint = event.m_Type == GUIEvent::kRepaint;
    // Tested after the window's matrix is set and before its clip is pushed, because m_Position is
    // in the space outside the clip.
    const bool inside = GUIRectContains(window.m_Position, event.m_MousePosition);
    if (repaint && inside)
        state.m_MouseUsed = 1;
    const bool focused = windows.m_FocusedWindow == window.m_ID;
    const int32_t showKeyboardControl = state.m_ShowKeyboardControl;
    // The frame shows keyboard focus only if the GUI was already showing it and this window is
    // focused. The incoming value is kept and put back at the end, so one window does not affect
    // the next.
    state.m_ShowKeyboardControl = (showKeyboardControl != 0 && focused) ? 1 : 0;
    if (repaint && gScriptCalls != nullptr && window.m_Style != 0)
    {
        if (const GUIStyle* style = gScriptCalls->styleOf(window.m_Style))
            style->Draw(state, window.m_Position, window.m_Title, inside, false, focused, false);
    }

    // From here on coordinates are local to the window, which is why DragWindow takes a
    // window-local rectangle.
    state.m_Clip.Push(event, window.m_Position, Vector2f{0, 0}, Vector2f{0, 0}, false);
    // BeginCallback switches to the window's own object state. The previous one is remembered
    // here, as window functions run in the middle of another object's GUI.
    ObjectGUIState* objectState = state.m_ObjectGUIState;
    state.BeginCallback(&window.m_ObjectGUIState);
    // Opening the callback resets the colours and the enabled flag; the function runs with those
    // recorded at its window's call.
    ApplyWindowColours(state, window);
    state.m_ShowKeyboardControl = focused ? 1 : 0;
    if (gScriptCalls != nullptr)
        gScriptCalls->callWindowFunction(window.m_Delegate, window.m_ID, window.m_Skin, window.m_ForceRect,
                                         window.m_Position.width, window.m_Position.height, window.m_Style);
    // The unwinding is plain statements, not a guard object. It relies on callWindowFunction
    // keeping script exceptions to itself.
    state.EndCallback();
    state.m_ObjectGUIState = objectState;
    state.m_Clip.Pop(state.GetCurrentEvent());
    windows.m_CurrentWindow = nullptr;
    state.m_ShowKeyboardControl = showKeyboardControl;
}

void CallIfItHasAFunction(GUIState& state, GUIWindowState& windows, GUIWindow* window)
{
    if (window != nullptr && window->m_Delegate != 0)
        CallWindow(state, windows, *window);
}
} // namespace

void SetGUIWindowScriptCalls(const GUIWindowScriptCalls* calls)
{
    gScriptCalls = calls;
}

// Finds or creates the record, then overwrites everything the script supplies. The function does
// not run here: BeginWindows or EndWindows calls it later with the state captured now.
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, void* function, const GUIContent& title, void* style,
               void* skin, bool forceRect, bool isModal)
{
    if (state.m_Windows == nullptr)
        state.m_Windows = new GUIWindowState();
    GUIWindowState& windows = *state.m_Windows;
    GUIWindow* window = windows.Find(id);
    if (window == nullptr)
    {
        // A second modal window under a new ID gets no record, so its function never runs and the
        // caller gets its own rectangle back.
        if (isModal && windows.m_ModalWindow != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return clientRect;
        }
        window = new GUIWindow();
        window->m_ID = id;
        if (isModal)
            windows.m_ModalWindow = window;
        else
        {
            windows.m_WindowList.push_back(window);
            windows.m_LayersChanged = true;
        }
    }
    else if (isModal && window != windows.m_ModalWindow)
    {
        if (windows.m_ModalWindow == nullptr)
        {
            // An existing window becoming modal moves from the list to the slot. Find returned it
            // and it is not the modal one, so it must be in the list and the erase has a valid
            // position.
            windows.m_WindowList.erase(std::find(windows.m_WindowList.begin(), windows.m_WindowList.end(), window));
            windows.m_LayersChanged = true;
            windows.m_ModalWindow = window;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }

    // Example: a window declared at x 10 is dragged to x 25. The next declaration still passes 10
    // but returns 25, and a script that stores the result passes 25 from then on. A script that
    // ignores the result sees the window jump back to 10 one declaration later.
    if (window->m_Moved)
        window->m_Moved = false;
    else
        window->m_Position = clientRect;
    window->m_Title = title;
    // The old handles go before new ones are made; otherwise each declaration would leak three.
    window->ReleaseHandles();
    window->m_Style = NewHandle(style);
    window->m_Delegate = NewHandle(function);
    window->m_Skin = NewHandle(skin);
    window->m_Used = true;
    // Colours, enabled flag and matrix are captured because the function runs later, when the GUI
    // state may have moved on.
    window->m_Enabled = state.m_Enabled != 0;
    window->m_Color = state.m_Color;
    window->m_BackgroundColor = state.m_BackgroundColor;
    window->m_ContentColor = state.m_ContentColor;
    window->m_Matrix = state.m_Clip.GetMatrix();
    window->m_ForceRect = forceRect;
    return window->m_Position;
}

void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindowState* windows = state.m_Windows;
    if (windows == nullptr || windows->m_CurrentWindow == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    GUIWindow& window = *windows->m_CurrentWindow;
    // Taken for every event type, before any branching, so that the IDs of controls after it stay
    // the same from one event to the next.
    const int id = state.GetControlID(0, kFocusPassive);
    GUIEvent& event = state.GetCurrentEvent();
    GUIEternalState& eternal = *state.m_Eternal;
    const Vector2f absolute = state.m_Clip.GetAbsoluteMousePosition();
    switch (GetEventTypeForControl(state, event, id))
    {
    case GUIEvent::kMouseDown:
        if (GUIRectContains(dragRect, event.m_MousePosition))
        {
            // While a control is hot, BeginWindows sends moves, drags and releases to the focused
            // window. The drag therefore continues even when the pointer outruns the window.
            eternal.m_HotControl = id;
            event.m_Type = GUIEvent::kUsed;
            // The offset is kept in absolute space, because the window-local mouse position shifts
            // with the window itself. With an identity matrix, a window at (100, 50) grabbed at
            // (110, 55) gives an offset of (10, 5).
            const Vector2f origin = TransformGUIPoint(window.m_Matrix, Vector2f{window.m_Position.x, window.m_Position.y});
            s_DragStartOffset = Vector2f{absolute.x - origin.x, absolute.y - origin.y};
            s_DragSize = Vector2f{window.m_Position.width, window.m_Position.height};
        }
        break;
    case GUIEvent::kMouseDrag:
        if (eternal.m_HotControl == id)
        {
            Matrix4x4f inverse;
            if (!InvertMatrix4x4Full(window.m_Matrix, inverse))
                inverse.SetIdentity();
            // Continuing that example, a pointer at (150, 80) gives (140, 75). The inverse matrix
            // brings the absolute point back into the space m_Position uses; a matrix that cannot
            // be inverted is treated as identity.
            const Vector2f p = TransformGUIPoint(inverse, Vector2f{absolute.x - s_DragStartOffset.x, absolute.y - s_DragStartOffset.y});
            window.m_Position = Rectf{p.x, p.y, s_DragSize.x, s_DragSize.y};
            window.m_Moved = true;
            event.m_Type = GUIEvent::kUsed;
        }
        break;
    case GUIEvent::kMouseUp:
        if (eternal.m_HotControl == id)
        {
            eternal.m_HotControl = 0;
            event.m_Type = GUIEvent::kUsed;
        }
        break;
    default:
        break;
    }
}

void BringWindowToFront(GUIState& state, int windowID)
{
    GUIWindowState* windows = state.m_Windows;
    GUIWindow* window = windows != nullptr ? windows->FindInList(windowID) : nullptr;
    if (window == nullptr)
        return;
    int32_t smallest = 0;
    for (const GUIWindow* other : windows->m_WindowList)
        smallest = std::min(smallest, other->m_Depth);
    // Depths 0, 1, 2 give -1. A second call before the next Sort sees that -1 and gives -2, so the
    // latest window raised ends up in front.
    window->m_Depth = smallest - 1;
    windows->m_LayersChanged = true;
}

void BringWindowToBack(GUIState& state, int windowID)
{
    GUIWindowState* windows = state.m_Windows;
    GUIWindow* window = windows != nullptr ? windows->FindInList(windowID) : nullptr;
    if (window == nullptr)
        return;
    int32_t largest = 0;
    for (const GUIWindow* other : windows->m_WindowList)
        largest = std::max(largest, other->m_Depth);
    // Depths 0, 1, 2 give 3. The list itself is reordered only by the next Sort.
    window->m_Depth = largest + 1;
    windows->m_LayersChanged = true;
}

Rectf GetWindowRect(const GUIState& state, int windowID)
{
    const GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->Find(windowID) : nullptr;
    return window != nullptr ? window->m_Position : Rectf{0, 0, 0, 0};
}

void MoveWindow(GUIState& state, int windowID, const Rectf& rect)
{
    GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->Find(windowID) : nullptr;
    if (window == nullptr)
        return;
    const Rectf& p = window->m_Position;
    // An unchanged rectangle must not set m_Moved, or the script's next rectangle would be ignored
    // for no reason.
    if (p.x == rect.x && p.y == rect.y && p.width == rect.width && p.height == rect.height)
        return;
    window->m_Position = rect;
    window->m_Moved = true;
}

Rectf GetWindowsBounds(const GUIState& state)
{
    const GUIWindowState* windows = state.m_Windows;
    if (windows == nullptr)
        return Rectf{0, 0, 0, 0};
    // The running right and bottom edges start at max + (-max) = 0.
    const float kMax = 3.4028235e38f;
    Rectf bounds{kMax, kMax, -kMax, -kMax};
    auto add = [&bounds](const GUIWindow* window) {
        const Rectf& r = window->m_Position;
        // Right and bottom are worked out before x and y change, as they depend on the old origin.
        // Example: bounds (10, 20, 100, 50) and a window (5, 30, 20, 100) give right 110 and
        // bottom 130, hence (5, 20, 105, 110).
        const float right = std::max(bounds.x + bounds.width, r.x + r.width);
        const float bottom = std::max(bounds.y + bounds.height, r.y + r.height);
        bounds.x = std::min(bounds.x, r.x);
        bounds.y = std::min(bounds.y, r.y);
        bounds.width = right - bounds.x;
        bounds.height = bottom - bounds.y;
    };
    for (const GUIWindow* window : windows->m_WindowList)
        add(window);
    if (windows->m_ModalWindow != nullptr)
        add(windows->m_ModalWindow);
    return bounds;
}

// Runs before the clients' own controls, so the window on top gets the first chance to use an
// input event. Layout and repaint run no function here; they wait for EndWindows.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowState& windows = *state.m_Windows;
    const SavedGUIState saved(state);
    GUIEvent& event = state.GetCurrentEvent();
    if (setupClipping)
        state.m_Clip.BeginPass(event);
    // Pending depth changes are applied before hit testing, so the search meets the windows in
    // their new order.
    if (windows.m_LayersChanged)
        windows.Sort();

    GUIWindow* modal = !ignoreModalWindow ? windows.m_ModalWindow : nullptr;
    GUIWindow* target = nullptr;
    const int type = event.m_Type;
    switch (type)
    {
    case GUIEvent::kMouseDown:
        // Cleared first, so pressing outside every window takes the focus away.
        windows.m_FocusedWindow = -1;
        target = modal != nullptr ? modal : FindWindowUnderMouse(state, windows);
        if (target != nullptr)
        {
            // Raises the pressed window: pressing the third of depths 0, 1, 2 gives 0, 1, -1, and
            // sorting moves it to index 0. A modal window is outside the list and is not
            // renumbered.
            target->m_Depth = -1;
            windows.m_FocusedWindow = target->m_ID;
            windows.Sort();
        }
        break;
    case GUIEvent::kMouseUp:
    case GUIEvent::kMouseMove:
    case GUIEvent::kMouseDrag:
        // With a hot control the focused window gets the event wherever the pointer is, so a
        // control being dragged also receives its release.
        if (modal != nullptr)
            target = modal;
        else if (state.m_Eternal->m_HotControl != 0)
            target = FindFocused(windows);
        else
            target = FindWindowUnderMouse(state, windows);
        break;
    case GUIEvent::kScrollWheel:
    case 9:
    case 10:
    case 15:
        // These go by pointer position even while a control is hot.
        target = modal != nullptr ? modal : FindWindowUnderMouse(state, windows);
        break;
    case GUIEvent::kRepaint:
        // No window function runs: only whether the controls behind the windows may show hover.
        state.m_Eternal->m_AllowHover = modal == nullptr && FindWindowUnderMouse(state, windows) == nullptr;
        // The probe moved the GUI matrix to a window's; the clip stays for the next pass to replace.
        state.m_Clip.SetMatrix(event, saved.matrix);
        return;
    case GUIEvent::kLayout:
        for (GUIWindow* window : windows.m_WindowList)
            window->m_Used = false;
        if (!ignoreModalWindow && windows.m_ModalWindow != nullptr)
            windows.m_ModalWindow->m_Used = false;
        break;
    default:
        // Events not tied to the pointer, such as key presses, go to the modal or the focused
        // window.
        target = modal != nullptr ? modal : FindFocused(windows);
        break;
    }

    if (target != nullptr && target->m_Delegate != 0)
    {
        CallWindow(state, windows, *target);
        if (!ignoreModalWindow && windows.m_ModalWindow != nullptr)
        {
            // Nothing behind the modal window sees the pointer.
            const int after = event.m_Type;
            // The type is read again because the function may have used the event. Release, move
            // and drag are left alone while a control is hot, so a control outside the modal
            // window can finish its drag. The range test relies on the three types being
            // consecutive.
            if (after == GUIEvent::kMouseDown || after == GUIEvent::kScrollWheel ||
                (after >= GUIEvent::kMouseUp && after <= GUIEvent::kMouseDrag && state.m_Eternal->m_HotControl == 0))
                event.m_Type = GUIEvent::kIgnore;
        }
    }
    saved.Restore(state);
    if (setupClipping)
        state.m_Clip.EndPass(state.GetCurrentEvent());
}

void EndWindows(GUIState& state, bool ignoreModalWindow)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowState& windows = *state.m_Windows;
    const SavedGUIState saved(state);
    GUIEvent& event = state.GetCurrentEvent();
    if (event.m_Type == GUIEvent::kRepaint)
    {
        GUIWindow* hover = windows.m_ModalWindow != nullptr ? windows.m_ModalWindow : FindWindowUnderMouse(state, windows);
        // A window function may declare windows: run over the list as it was.
        const std::vector<GUIWindow*> order = windows.m_WindowList;
        // Back to front, so that nearer windows paint over farther ones. The modal window is left
        // to RepaintModalWindow.
        for (size_t i = order.size(); i-- > 0;)
        {
            // Only the window under the pointer may show hover, and none in the list may while a
            // modal window exists.
            state.m_Eternal->m_AllowHover = order[i] == hover && windows.m_ModalWindow == nullptr;
            CallIfItHasAFunction(state, windows, order[i]);
        }
        state.m_Eternal->m_AllowHover = ignoreModalWindow || windows.m_ModalWindow == nullptr;
    }
    else if (event.m_Type == GUIEvent::kLayout)
    {
        // Windows are only collected outside window functions, so none is freed while it runs.
        if (windows.m_CurrentWindow == nullptr)
        {
            // Walking backwards keeps the remaining indices valid after each erase.
            for (size_t i = windows.m_WindowList.size(); i-- > 0;)
            {
                if (windows.m_WindowList[i]->m_Used)
                    continue;
                delete windows.m_WindowList[i];
                windows.m_WindowList.erase(windows.m_WindowList.begin() + std::ptrdiff_t(i));
                windows.m_LayersChanged = true;
            }
            if (!ignoreModalWindow && windows.m_ModalWindow != nullptr && !windows.m_ModalWindow->m_Used)
            {
                delete windows.m_ModalWindow;
                windows.m_ModalWindow = nullptr;
            }
        }
        // Focus is checked after the collection, so the ID of a deleted window does not linger and
        // pass to a later window that reuses it.
        if (windows.FindInList(windows.m_FocusedWindow) == nullptr)
            windows.m_FocusedWindow = -1;
        // Deletions leave gaps in the depths and declarations add windows at -1; both are settled
        // before the functions run.
        if (windows.m_LayersChanged)
            windows.Sort();
        if (!ignoreModalWindow)
            CallIfItHasAFunction(state, windows, windows.m_ModalWindow);
        // Copied for the same reason as on repaint: a declaration inside a function can grow the
        // list and invalidate its iterators.
        const std::vector<GUIWindow*> order = windows.m_WindowList;
        for (GUIWindow* window : order)
            CallIfItHasAFunction(state, windows, window);
    }
    saved.Restore(state);
    // After layout the handles are kept for the next event. With a modal window that is not
    // ignored they are also kept, because RepaintModalWindow still needs its function and does the
    // release itself.
    if (state.GetCurrentEvent().m_Type != GUIEvent::kLayout && (ignoreModalWindow || windows.m_ModalWindow == nullptr))
        ReleaseScriptReferences(windows);
}

// Comes after EndWindows, so the modal window paints over all the others. It also has a part on
// other events: it releases the handles EndWindows held back.
void RepaintModalWindow(GUIState& state)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowState& windows = *state.m_Windows;
    if (state.GetCurrentEvent().m_Type == GUIEvent::kRepaint)
    {
        state.m_Eternal->m_AllowHover = true;
        CallIfItHasAFunction(state, windows, windows.m_ModalWindow);
    }
    if (state.GetCurrentEvent().m_Type != GUIEvent::kLayout)
        ReleaseScriptReferences(windows);
}

bool HasModalWindow(const GUIWindowState* windows)
{
    return windows != nullptr && windows->m_ModalWindow != nullptr;
}

bool HasModalWindow(const GUIState& state)
{
    return HasModalWindow(state.m_Windows);
}

GUIKeyboardNavigation* FindFocusedWindow(GUIState& state)
{
    GUIWindow* window = state.m_Windows != nullptr ? FindFocused(*state.m_Windows) : nullptr;
    // Points into the window's record, so it is valid only until that window is collected or the
    // state destroyed.
    return window != nullptr ? &window->m_ObjectGUIState.m_KeyboardNavigation : nullptr;
}

void FocusWindow(GUIState& state, int windowID)
{
    GUIWindowState* windows = state.m_Windows;
    if (windows == nullptr)
    {
        if (windowID == -1)
            return;
        // Creating the state lets a script ask for focus before it declares its first window. The
        // request lasts until a layout pass ends without that window in the list.
        windows = state.m_Windows = new GUIWindowState();
    }
    if (windows->m_ModalWindow != nullptr && windows->m_ModalWindow->m_ID != windowID)
        return;
    windows->m_FocusedWindow = windowID;
}

int GetCurrentWindowID(const GUIState& state)
{
    const GUIWindowState* windows = state.m_Windows;
    return windows != nullptr && windows->m_CurrentWindow != nullptr ? windows->m_CurrentWindow->m_ID : -1;
}

void ReleaseScriptReferences(GUIWindowState& windows)
{
    // The records stay, with rectangle, depth and focus. Without a function handle a window is
    // skipped until DoWindow declares it again.
    for (GUIWindow* window : windows.m_WindowList)
        window->ReleaseHandles();
    if (windows.m_ModalWindow != nullptr)
        windows.m_ModalWindow->ReleaseHandles();
}

void DestroyGUIWindowState(GUIWindowState* windows)
{
    // Deletion has to happen in this file, where GUIWindowState is a complete type and its
    // destructor can free the windows. The caller's pointer is not cleared.
    delete windows;
}

bool GetGUIWindowInfo(const GUIState& state, int windowID, GUIWindowInfo& info)
{
    const GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->Find(windowID) : nullptr;
    if (window == nullptr)
        return false;
    info.position = window->m_Position;
    // The stored depth, which may be -1 or another unsorted value until the next Sort.
    info.depth = window->m_Depth;
    info.modal = window == state.m_Windows->m_ModalWindow;
    info.moved = window->m_Moved;
    return true;
}

int GetGUIWindowOrder(const GUIState& state, int* ids, int capacity)
{
    if (state.m_Windows == nullptr)
        return 0;
    int count = 0;
    // IDs beyond the capacity are dropped, so a result equal to the capacity may mean there are
    // more. A raise or lower still waiting for Sort does not show yet.
    for (const GUIWindow* window : state.m_Windows->m_WindowList)
        if (count < capacity)
            ids[count++] = window->m_ID;
    return count;
}

int GetFocusedWindowID(const GUIState& state)
{
    return state.m_Windows != nullptr ? state.m_Windows->m_FocusedWindow : -1;
}
