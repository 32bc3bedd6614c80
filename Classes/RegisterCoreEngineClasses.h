#pragma once

// Enters the callbacks of the engine's own classes below the script host in the class
// registry: the object and manager bases, the scene classes and every settings manager.
void RegisterCoreEngineClasses();
