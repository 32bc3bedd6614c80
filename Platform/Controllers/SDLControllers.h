#pragma once
#include <vector>

struct PlatformController;

// The controllers SDL's game-controller support finds: opened when they appear, dropped from
// the list when they go, their state read on every update.

// False when SDL's game-controller subsystem cannot start.
bool StartSDLControllers();
// Syncs the list with SDL's devices and reads every pad; a start-button press calls the
// controller's pause handler.
void UpdateSDLControllers(std::vector<PlatformController>& list);
void StopSDLControllers();
