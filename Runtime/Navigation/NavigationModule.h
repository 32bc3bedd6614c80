#pragma once

// The navigation module's classes, in the module table's order: the layers, the mesh asset,
// the agent and the scene settings (whose class brings up the navigation manager).
void RegisterNavigationClasses();
