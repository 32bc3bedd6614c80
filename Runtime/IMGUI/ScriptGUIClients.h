#pragma once
// The GUI manager's clients for script behaviours, offered to the script host through its slot
// while the manager exists.
void InstallScriptGUIClients();
void UninstallScriptGUIClients();
