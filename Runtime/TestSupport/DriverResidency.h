#pragma once

// Keeps the GL driver's libraries loaded until the process ends, so that the leak check at
// exit can still name the driver as the owner of its own allocations (the driver is unloaded
// when the display is terminated, and leaks of an unloaded library have no name to match).
void KeepGLDriverResident();
