#pragma once

// The audio module: its classes, the player loop's audio steps and the IAudio interface through
// which the core reaches audio. The initialise and clean-up routines are the AudioManager class's
// hooks: they install and remove the interface and the steps. Main thread only.
void AudioModuleInitialize();
void AudioModuleCleanup();

// The module's class-registration routine for the module table.
void RegisterAudioClasses();
