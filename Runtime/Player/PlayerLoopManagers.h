#pragma once

// Fills the player loop's empty time and delayed-call slots with the managers of the manager
// context, and takes them out again.
void InstallContextManagersInPlayerLoop();
void RemoveContextManagersFromPlayerLoop();
