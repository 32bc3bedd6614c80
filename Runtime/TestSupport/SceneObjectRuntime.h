#pragma once
// The object runtime with the program's classes (RegisterAllClasses: the scene runtime's and the
// script host's from SceneObjectClasses.cpp, or the player's whole list), the message table built
// and, when the script runtime runs, the class-ID tables rebuilt. Shared by the script host's
// tests and the C# test host.
#include <vector>

// extraClasses: registrations of further classes, run with the others before the message table is built.
void StartSceneObjectRuntime(const std::vector<void (*)()>& extraClasses = {});
// Deletes every live object (script behaviours first, while the rest they may touch still stands),
// then cleans the object runtime up.
void StopSceneObjectRuntime();
