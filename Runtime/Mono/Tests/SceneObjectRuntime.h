#pragma once
// The object runtime with the scene classes (game objects, components, transforms, behaviours) and the
// script host's classes, the message table built and, when the script runtime runs, the
// class-ID tables rebuilt. Shared by the script host's tests and the C# test host.
void StartSceneObjectRuntime();
