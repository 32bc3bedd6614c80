#pragma once
// The object runtime with the scene's real Transform, the given extra classes, the message
// table and a persistent manager; stopping deletes every live object first.
#include <initializer_list>

void StartTransformSceneRuntime(std::initializer_list<void (*)()> extraClasses);
void StopTransformSceneRuntime();
