#pragma once

// The engine's native classes in the order the player enters them: the core list, then the
// graphics, camera, renderer, text, animation and particle classes above it; everything but the
// script host and what sits above it.
void RegisterNativeEngineClasses();
// The optional modules' class lists (physics, audio), entered through the module table.
void RegisterEngineModuleClasses();
