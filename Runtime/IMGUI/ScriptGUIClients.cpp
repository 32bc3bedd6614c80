#include "IMGUI/ScriptGUIClients.h"

#include <memory>

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/ObjectGUIState.h"
#include "ObjectModel/ModuleInterfaces.h"

namespace
{
// A behaviour's client: the manager's calls go back to the behaviour through the host's
// functions; its control-ID state is made when first asked for and lives with the client.
class ScriptGUIClient : public GUIClientNode, public IScriptGUIClient
{
public:
    ScriptGUIClient(Component& behaviour, IScriptGUI::InvokeGUIFunc invoke, IScriptGUI::UsesGUILayoutFunc usesLayout)
        : m_Behaviour(behaviour), m_Invoke(invoke), m_UsesLayout(usesLayout)
    {
    }
    // A behaviour destroyed by a GUI function (its own or another's) takes its client along while
    // the GUI state may still use the client's control-ID state: the manager keeps that to the
    // pass's end.
    ~ScriptGUIClient() override
    {
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->ReleaseObjectGUIState(std::move(m_State));
    }

    bool InvokeGUI(int layout, int skinMode) override { return m_Invoke(m_Behaviour, layout, skinMode); }
    bool UsesGUILayout() override { return m_UsesLayout(m_Behaviour); }
    ObjectGUIState& GetObjectGUIState() override
    {
        if (!m_State)
            m_State = std::make_unique<ObjectGUIState>();
        return *m_State;
    }

private:
    Component& m_Behaviour;
    IScriptGUI::InvokeGUIFunc m_Invoke;
    IScriptGUI::UsesGUILayoutFunc m_UsesLayout;
    std::unique_ptr<ObjectGUIState> m_State;
};

ScriptGUIClient& ClientOf(IScriptGUIClient& client) { return static_cast<ScriptGUIClient&>(client); }

class ScriptGUI : public IScriptGUI
{
public:
    IScriptGUIClient* CreateClient(Component& behaviour, InvokeGUIFunc invoke, UsesGUILayoutFunc usesLayout) override
    {
        return new ScriptGUIClient(behaviour, invoke, usesLayout);
    }
    void AddClient(IScriptGUIClient& client) override
    {
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->AddClient(ClientOf(client));
    }
    void RemoveClient(IScriptGUIClient& client) override { ClientOf(client).RemoveFromList(); }
    void BeginClientGUI(IScriptGUIClient& client) override
    {
        GUIState& state = GetGUIState();
        state.m_Clip.BeginPass(state.GetCurrentEvent());
        state.BeginCallback(&ClientOf(client).GetObjectGUIState());
    }
    void EndClientGUI(IScriptGUIClient&, bool afterException) override
    {
        GUIState& state = GetGUIState();
        if (afterException)
        {
            state.m_Clip.AbortPass();
            state.EndCallback();
            return;
        }
        state.EndCallback();
        state.m_Clip.EndPass(state.GetCurrentEvent());
    }
    int GetCurrentEventType() override { return GetGUIState().GetCurrentEvent().m_Type; }
};

ScriptGUI gScriptGUI;
} // namespace

void InstallScriptGUIClients() { SetScriptGUIInterface(&gScriptGUI); }

void UninstallScriptGUIClients()
{
    if (GetScriptGUIInterface() == &gScriptGUI)
        SetScriptGUIInterface(nullptr);
}
