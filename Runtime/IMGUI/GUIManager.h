#pragma once
// The dispatcher of the immediate-mode GUI. Its clients are the script behaviours with a GUI
// function. Each frame the input pass sends every queued event through them, front-most first,
// until one uses it; the repaint pass, after the cameras, sends one repaint back to front. Before
// either, a layout pass gives the clients that use automatic layout a layout event and orders
// them by the GUI depth they end with. Between passes it keeps the keyboard focus, the named
// controls and the windows. One per process, made and destroyed with the engine; main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"

class GUIWindowState;
class ObjectGUIState;
struct GUIKeyboardNavigation;

// The links of the manager's client list.
struct GUIClientLinks
{
    GUIClientLinks* m_Previous = nullptr;
    GUIClientLinks* m_Next = nullptr;
};

// A client of the GUI manager: the script host embeds one in each behaviour whose script has a
// GUI function. A node unlinks itself when it is destroyed, and a pass under way calls it no more
// (a GUI function may destroy its own behaviour or another client's at once).
class GUIClientNode : private GUIClientLinks
{
public:
    GUIClientNode() = default;
    GUIClientNode(const GUIClientNode&) = delete;
    GUIClientNode& operator=(const GUIClientNode&) = delete;
    virtual ~GUIClientNode();

    // Runs the client's GUI code for the GUI state's current event, with automatic layout when
    // layout is 1; true when the event ended as used.
    virtual bool InvokeGUI(int layout, int skinMode) = 0;
    // The client's control IDs and focus bookkeeping, made on first request, living as long as
    // the client.
    virtual ObjectGUIState& GetObjectGUIState() = 0;
    // True puts the client into the layout pass; false has it called directly, without layout.
    virtual bool UsesGUILayout() = 0;

    bool IsInList() const { return m_Next != nullptr; }
    void RemoveFromList();

private:
    friend class GUIManager;
};

// The part of the GUI state that lives here between passes.
struct GUIKeyboardState
{
    int32_t m_KeyboardControl = 0;
    int32_t m_ShowKeyboardControl = 1;
    GUIWindowState* m_Windows = nullptr;
    NamedControlMap* m_NamedControls = nullptr;
};

class GUIManager
{
public:
    // While a user-authorization request is pending: the dialog's client, which then alone takes
    // part in the passes; null otherwise. The authorization code installs it.
    typedef GUIClientNode* (*UserAuthorizationDialogFunc)();
    static void SetUserAuthorizationDialog(UserAuthorizationDialogFunc function);

    // Makes the manager and the GUI state and installs the input and repaint steps of the player
    // loop; Destroy undoes it and detaches every client.
    static void Create();
    static void Destroy();

    // Appends the client (unlinked first when it is in a list).
    void AddClient(GUIClientNode& node);
    // The input pass: every queued event but mouse moves, in queue order.
    void ProcessInputEvents();
    // The repaint pass: one repaint event made from the last queued event.
    void Repaint();
    // One event through the clients: mode 1 dispatches input, mode 0 repaints.
    enum { kRepaintMode = 0, kInputMode = 1 };
    void DoGUI(const GUIEvent& event, int mode);

    // Whether the GUI used the last mouse event or drew a control under the mouse.
    bool GetMouseUsed() const { return m_MouseUsed; }
    float GetLastInputTime() const { return m_LastInputTime; }
    void SetDidWindowsEatLastEvent(bool eaten) { m_DidWindowsEatLastEvent = eaten; }
    const GUIKeyboardState& GetKeyboardState() const { return m_KeyboardState; }
    const GUIEvent& GetLastEvent() const { return m_LastEvent; }

    struct GUIDepthNode
    {
        int32_t depth;
        GUIClientNode* client; // null once the client was destroyed during the pass
    };

    // A client destroyed while a pass runs drops out of the pass (called from its destructor).
    void ForgetClient(const GUIClientNode& node);
    // Control-ID state of a client destroyed while a pass runs: the GUI state may still point at
    // it until the client's call returns, so it is freed when the pass ends.
    void ReleaseObjectGUIState(std::unique_ptr<ObjectGUIState> state);

private:
    GUIManager();
    ~GUIManager();
    void MoveKeyboardStateIn(GUIState& state);
    void MoveKeyboardStateOut(GUIState& state);
    bool RunClientsWithoutLayout(GUIClientNode* dialog);
    void LayoutAndSortClients(GUIState& state, bool hasModal);
    void DoGUIPass(const GUIEvent& event, int mode);
    bool DispatchInput(GUIState& state, bool hasModal);
    void Repaint(GUIState& state, bool hasModal);

    GUIClientLinks m_Clients; // the list's head (circular once the manager exists)
    bool m_MouseUsed = false;
    bool m_DidWindowsEatLastEvent = false;
    std::vector<GUIDepthNode> m_SortedClients;
    // The clients of this pass's layout, in list order (null once destroyed during the pass).
    std::vector<GUIClientNode*> m_LayoutClients;
    bool m_InPass = false;
    std::vector<std::unique_ptr<ObjectGUIState>> m_ReleasedStates;
    float m_LastInputTime = 0.0f;
    GUIEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
};

// The process-wide manager; null outside the engine's lifetime.
GUIManager* GetGUIManagerPtr();
GUIManager& GetGUIManager();

// The next keyboard control for Tab (forward) or shift-Tab among the clients' records; 0 when
// none can take focus.
int FindNextKeyboardControl(const std::vector<GUIKeyboardNavigation*>& records, bool forward);
