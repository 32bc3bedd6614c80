#pragma once
// The object runtime with the base scene classes (EditorExtension, GameObject, Component), the
// given classes after them, the message table and a persistent manager; stopping deletes every
// live object first.
#include <initializer_list>

void StartSceneRuntime(std::initializer_list<void (*)()> classes);
void StopSceneRuntime();
// Deletes every live object at once.
void DeleteLiveObjects();
