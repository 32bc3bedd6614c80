#include "IMGUI/GUIManager.h"

#include <algorithm>

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/ScreenManager.h"
#include "IMGUI/GUIDrawing.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIWindows.h"
#include "IMGUI/ObjectGUIState.h"
#include "IMGUI/ScriptGUIClients.h"
#include "Input/InputManager.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Scene/TimeManager.h"

namespace
{
GUIManager* gGUIManager = nullptr;
GUIManager::UserAuthorizationDialogFunc gUserAuthorizationDialog = nullptr;

const uint16_t kTabCharacter = 9, kBackTabCharacter = 25;

void Unlink(GUIClientLinks& node)
{
    if (node.m_Next == nullptr)
        return;
    node.m_Previous->m_Next = node.m_Next;
    node.m_Next->m_Previous = node.m_Previous;
    node.m_Previous = node.m_Next = nullptr;
}

// Links node before position (at the end when position is the head).
void LinkBefore(GUIClientLinks& position, GUIClientLinks& node)
{
    node.m_Previous = position.m_Previous;
    node.m_Next = &position;
    position.m_Previous->m_Next = &node;
    position.m_Previous = &node;
}

void GUIInputStep()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->ProcessInputEvents();
}

// Once per frame after the cameras; once per eye, after the eye's target is chosen, when the
// screen shows in stereo.
void GUIRepaintStep()
{
    GUIManager* manager = GetGUIManagerPtr();
    if (manager == nullptr)
        return;
    const ScreenManager* screen = GetScreenManagerUnchecked();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (screen != nullptr && device != nullptr && screen->IsStereoscopic())
    {
        for (int eye = 0; eye < 2; ++eye)
        {
            device->SetStereoTarget(eye);
            manager->Repaint();
        }
        return;
    }
    manager->Repaint();
}
} // namespace

GUIClientNode::~GUIClientNode()
{
    RemoveFromList();
    if (gGUIManager != nullptr)
        gGUIManager->ForgetClient(*this);
}

void GUIClientNode::RemoveFromList()
{
    Unlink(*this);
}

void GUIManager::SetUserAuthorizationDialog(UserAuthorizationDialogFunc function)
{
    gUserAuthorizationDialog = function;
}

GUIManager::GUIManager()
{
    m_Clients.m_Previous = m_Clients.m_Next = &m_Clients;
}

GUIManager::~GUIManager()
{
    m_ReleasedStates.clear();
    // The clients stay as they are; only their links are cleared.
    while (m_Clients.m_Next != &m_Clients)
        Unlink(*m_Clients.m_Next);
    m_Clients.m_Previous = m_Clients.m_Next = nullptr;
    delete m_KeyboardState.m_NamedControls;
    DestroyGUIWindowState(m_KeyboardState.m_Windows);
}

void GUIManager::Create()
{
    if (gGUIManager != nullptr)
        return;
    gGUIManager = new GUIManager();
    DestroyGUIState();
    GetGUIState();
    SetPlayerLoopStep(kStepGUIInput, &GUIInputStep);
    SetPlayerLoopStep(kStepGUIRepaint, &GUIRepaintStep);
    // Repaints draw into each clip on the device.
    InstallGUIClipDeviceSetup();
    InstallScriptGUIClients();
}

void GUIManager::Destroy()
{
    UninstallScriptGUIClients();
    SetPlayerLoopStep(kStepGUIInput, nullptr);
    SetPlayerLoopStep(kStepGUIRepaint, nullptr);
    DestroyGUIState();
    delete gGUIManager;
    gGUIManager = nullptr;
}

GUIManager* GetGUIManagerPtr()
{
    return gGUIManager;
}

GUIManager& GetGUIManager()
{
    return *gGUIManager;
}

void GUIManager::ForgetClient(const GUIClientNode& node)
{
    for (GUIClientNode*& client : m_LayoutClients)
        if (client == &node)
            client = nullptr;
    for (GUIDepthNode& sorted : m_SortedClients)
        if (sorted.client == &node)
            sorted.client = nullptr;
}

void GUIManager::ReleaseObjectGUIState(std::unique_ptr<ObjectGUIState> state)
{
    if (m_InPass && state)
        m_ReleasedStates.push_back(std::move(state));
}

void GUIManager::AddClient(GUIClientNode& node)
{
    GUIClientLinks& links = node;
    Unlink(links);
    LinkBefore(m_Clients, links);
}

void GUIManager::ProcessInputEvents()
{
    GUIEventQueue& queue = GetGUIEventQueue();
    if (queue.GetCount() > 0)
        m_LastEvent = queue.GetEvent(queue.GetCount() - 1);
    // The count is read each round: a client may pop events.
    for (int i = 0; i < queue.GetCount(); ++i)
    {
        const GUIEvent event = queue.GetEvent(i);
        if (event.m_Type == GUIEvent::kMouseMove)
            continue;
        if (event.m_Type == GUIEvent::kMouseDown || event.m_Type == GUIEvent::kMouseUp || event.m_Type == GUIEvent::kKeyDown)
            if (const TimeManager* time = GetTimeManagerPtr())
                m_LastInputTime = float(time->GetRealtimeSinceStartup());
        DoGUI(event, kInputMode);
    }
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->textFieldInput = false;
    GUIEvent event = m_LastEvent;
    event.m_Type = GUIEvent::kRepaint;
    DoGUI(event, kRepaintMode);
}

void GUIManager::MoveKeyboardStateIn(GUIState& state)
{
    state.m_KeyboardControl = m_KeyboardState.m_KeyboardControl;
    state.m_ShowKeyboardControl = m_KeyboardState.m_ShowKeyboardControl;
    state.m_NamedControls = m_KeyboardState.m_NamedControls;
    state.m_Windows = m_KeyboardState.m_Windows;
    m_KeyboardState.m_Windows = nullptr;
}

void GUIManager::MoveKeyboardStateOut(GUIState& state)
{
    m_KeyboardState.m_KeyboardControl = state.m_KeyboardControl;
    m_KeyboardState.m_ShowKeyboardControl = state.m_ShowKeyboardControl;
    m_KeyboardState.m_NamedControls = state.m_NamedControls;
    m_KeyboardState.m_Windows = state.m_Windows;
    state.m_NamedControls = nullptr;
    state.m_Windows = nullptr;
}

// The clients without automatic layout run at once, in list order, until one uses the event;
// the others (or the authorization dialog alone) wait for the layout pass. The walk survives
// clients that leave or join the list meanwhile. Answers whether a client used the event.
bool GUIManager::RunClientsWithoutLayout(GUIClientNode* dialog)
{
    bool used = false;
    if (dialog != nullptr)
    {
        m_LayoutClients.push_back(dialog);
        return false;
    }
    GUIClientLinks pending;
    pending.m_Previous = pending.m_Next = &pending;
    while (m_Clients.m_Next != &m_Clients)
    {
        GUIClientLinks* node = m_Clients.m_Next;
        Unlink(*node);
        LinkBefore(pending, *node);
    }
    while (pending.m_Next != &pending)
    {
        GUIClientLinks* links = pending.m_Next;
        Unlink(*links);
        LinkBefore(m_Clients, *links);
        GUIClientNode* client = static_cast<GUIClientNode*>(links);
        if (client->UsesGUILayout())
            m_LayoutClients.push_back(client);
        else if (!used)
            used = client->InvokeGUI(0, 0);
    }
    return used;
}

// The layout pass over the layout clients, with the windows; the clients are then sorted by the
// depth each left. A client destroyed before its turn, or by its own call, takes no part.
void GUIManager::LayoutAndSortClients(GUIState& state, bool hasModal)
{
    m_SortedClients.clear();
    if (m_LayoutClients.empty())
        return;
    GUIEvent& event = state.GetCurrentEvent();
    const int savedType = event.m_Type;
    m_SortedClients.reserve(m_LayoutClients.size());
    event.m_Type = GUIEvent::kLayout;
    BeginWindows(state, true, !hasModal);
    for (size_t i = 0; i < m_LayoutClients.size(); ++i)
    {
        if (m_LayoutClients[i] == nullptr)
            continue;
        m_LayoutClients[i]->InvokeGUI(1, 0);
        if (GUIClientNode* client = m_LayoutClients[i])
            m_SortedClients.push_back(GUIDepthNode{state.m_Depth, client});
    }
    state.m_Clip.BeginPass(event);
    EndWindows(state, !hasModal);
    state.m_Clip.EndPass(event);
    // The windows' functions may have destroyed clients already sorted.
    m_SortedClients.erase(std::remove_if(m_SortedClients.begin(), m_SortedClients.end(),
                                         [](const GUIDepthNode& node) { return node.client == nullptr; }),
                          m_SortedClients.end());
    std::stable_sort(m_SortedClients.begin(), m_SortedClients.end(),
                     [](const GUIDepthNode& a, const GUIDepthNode& b) { return a.depth < b.depth; });
    event.m_Type = savedType;
}

// An input event goes front to back until a client uses it. The windows take their turn with one
// client: the first with a modal window, else the first of depth 1 or more, else the last. A
// client destroyed meanwhile is passed over; the windows keep their turn at its place.
bool GUIManager::DispatchInput(GUIState& state, bool hasModal)
{
    const int count = int(m_SortedClients.size());
    bool used = false;
    int windowsAt = count - 1;
    if (hasModal)
        windowsAt = 0;
    else
        for (int i = 0; i < count; ++i)
            if (m_SortedClients[size_t(i)].depth >= 1)
            {
                windowsAt = i;
                break;
            }
    for (int i = 0; i < count && !used; ++i)
    {
        GUIClientNode* client = m_SortedClients[size_t(i)].client;
        if (i == windowsAt)
        {
            BeginWindows(state, true, !hasModal);
            used = client != nullptr && client->InvokeGUI(1, 0);
            EndWindows(state, !hasModal);
        }
        else if (client != nullptr)
            used = client->InvokeGUI(1, 0);
    }
    return used;
}

// Back to front: lower depths are drawn later and end on top; the windows go in front of depths
// of 1 or more and behind depths of 0 or less, a modal window over everything.
void GUIManager::Repaint(GUIState& state, bool hasModal)
{
    GUIEvent& event = state.GetCurrentEvent();
    const int count = int(m_SortedClients.size());
    BeginWindows(state, true, !hasModal);
    bool windowsDrawn = false;
    for (int i = count - 1; i >= 0; --i)
    {
        if (GUIClientNode* client = m_SortedClients[size_t(i)].client)
            client->InvokeGUI(1, 0);
        if (!windowsDrawn && (i == 0 || m_SortedClients[size_t(i - 1)].depth < 1))
        {
            windowsDrawn = true;
            state.m_Clip.BeginPass(event);
            EndWindows(state, !hasModal);
            state.m_Clip.EndPass(event);
        }
    }
    if (hasModal)
    {
        state.m_Clip.BeginPass(event);
        RepaintModalWindow(state);
        state.m_Clip.EndPass(event);
    }
}

void GUIManager::DoGUI(const GUIEvent& source, int mode)
{
    // Only the player loop runs passes; one cannot start inside another's client calls, whose
    // lists it would replace.
    if (m_InPass)
        return;
    m_InPass = true;
    DoGUIPass(source, mode);
    m_InPass = false;
    m_LayoutClients.clear();
    m_ReleasedStates.clear();
}

void GUIManager::DoGUIPass(const GUIEvent& source, int mode)
{
    GUIState& state = GetGUIState();
    state.SetEvent(source);
    GUIEvent& event = state.GetCurrentEvent();
    MoveKeyboardStateIn(state);
    GUIClientNode* dialog = gUserAuthorizationDialog != nullptr ? gUserAuthorizationDialog() : nullptr;
    if (m_Clients.m_Next == &m_Clients && dialog == nullptr)
    {
        MoveKeyboardStateOut(state);
        m_MouseUsed = false;
        return;
    }

    const int savedType = event.m_Type;
    int tabStep = 0;
    if (savedType == GUIEvent::kKeyDown && (event.m_Character == kTabCharacter || event.m_Character == kBackTabCharacter))
        tabStep = (event.m_Modifiers & 1) ? -1 : 1;

    m_LayoutClients.clear();
    m_LayoutClients.reserve(16);
    bool used = RunClientsWithoutLayout(dialog);
    const bool hasModal = state.m_Windows != nullptr && HasModalWindow(state);
    LayoutAndSortClients(state, hasModal);

    const bool haveClients = !m_SortedClients.empty();
    if (mode == kInputMode)
    {
        state.m_MouseUsed = m_MouseUsed;
        if (!used && haveClients)
            used = DispatchInput(state, hasModal);
        // A click on empty space removes keyboard focus.
        if (savedType == GUIEvent::kMouseDown && !used)
            state.m_KeyboardControl = 0;
        if (savedType == GUIEvent::kMouseDown || savedType == GUIEvent::kMouseUp)
            state.m_MouseUsed = state.m_MouseUsed || used;
    }
    else
    {
        state.m_MouseUsed = 0;
        m_MouseUsed = false;
        Repaint(state, hasModal);
    }

    if (tabStep != 0 && !used && haveClients)
    {
        std::vector<GUIKeyboardNavigation*> records;
        if (GUIKeyboardNavigation* window = FindFocusedWindow(state))
            records.push_back(window);
        else
            for (const GUIDepthNode& node : m_SortedClients)
                if (node.client != nullptr)
                    records.push_back(&node.client->GetObjectGUIState().m_KeyboardNavigation);
        state.m_KeyboardControl = FindNextKeyboardControl(records, tabStep == 1);
    }

    MoveKeyboardStateOut(state);
    if (m_KeyboardState.m_Windows != nullptr)
        ReleaseScriptReferences(*m_KeyboardState.m_Windows);
    m_MouseUsed = state.m_MouseUsed != 0;
}

int FindNextKeyboardControl(const std::vector<GUIKeyboardNavigation*>& records, bool forward)
{
    const int n = int(records.size());
    if (n == 0)
        return 0;
    int focused = -1;
    for (int i = 0; i < n && focused < 0; ++i)
        if (records[size_t(i)]->m_HasKeyboardControl)
            focused = i;
    if (forward)
    {
        if (focused >= 0 && records[size_t(focused)]->m_NextKeyboardControl != -1)
            return records[size_t(focused)]->m_NextKeyboardControl;
        const int start = focused >= 0 ? (focused + 1) % n : 0;
        for (int k = 0; k < n; ++k)
        {
            const int first = records[size_t((start + k) % n)]->m_FirstKeyboardControl;
            if (first != -1)
                return first;
        }
        return 0;
    }
    if (focused >= 0 && records[size_t(focused)]->m_PreviousKeyboardControl != -1)
        return records[size_t(focused)]->m_PreviousKeyboardControl;
    // From the record before the focused one backwards, wrapping, ending with the focused one;
    // without one from the last record down.
    const int start = focused >= 0 ? focused - 1 : n - 1;
    for (int k = 0; k < n; ++k)
    {
        const int last = records[size_t(((start - k) % n + n) % n)]->m_LastKeyboardControl;
        if (last != -1)
            return last;
    }
    return 0;
}
