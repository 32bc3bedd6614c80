/*
 * Drives the GUI manager, the pointer input and the GUI element registry directly, without a
 * running player loop. Events need a manager, so HookTest_StartGUIManager comes before
 * HookTest_DispatchGUIEvent.
 */
#include "HookTestNatives.h"

#include "IMGUI/GUIElement.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIManager.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "ObjectModel/GameManager.h"

bool HookTest_StartGUIManager()
{
    // False tells the caller that the manager was there already and is not its own to stop.
    if (GetGUIManagerPtr() != nullptr)
        return false;
    GUIManager::Create();
    return true;
}

void HookTest_StopGUIManager()
{
    GUIManager::Destroy();
}

bool HookTest_DispatchGUIEvent(int type, float mouseX, float mouseY, int mode)
{
    GUIEvent event;
    event.m_Type = type;
    event.m_MousePosition = {mouseX, mouseY};
    GUIManager& manager = GetGUIManager();
    manager.DoGUI(event, mode);
    return manager.GetMouseUsed();
}

void HookTest_SetPointer(float x, float y, bool buttonHeld)
{
    if (GetInputManagerPtr() == nullptr)
        SetManagerInContext(kInputManagerIndex, CreateGameManagerFromCode(InputManager::kClassID));
    InputManager* input = GetInputManagerPtr();
    // The old frame ends before the new button state is set; the other way round, EndFrame would
    // run over the press just made.
    input->EndFrame();
    input->SetKeyState(kMouseButton0, buttonHeld);
    input->mousePosition = {x, y};
}

void HookTest_FlushGUIElements()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->Flush();
}
