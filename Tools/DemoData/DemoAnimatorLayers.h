#pragma once

// A small two-layer controller for scripts to drive, "Layered": the parameters "Speed" (float),
// "Grounded" (bool), "Count" (int), "Jump" (trigger) and "Blend" (float, driven by a curve of the
// "LayeredIdle" clip at 0.75); "Base Layer" holds "Idle" (looping, tag "Calm", the default) and
// "Walk" (not looping), "Upper" holds "Wave". No transitions: states change only when asked.
class RuntimeAnimatorController;

// Null when the animator classes are not registered or a stored form does not read back.
RuntimeAnimatorController* MakeDemoLayeredController();

// The value the "Blend" curve holds.
constexpr float kDemoLayeredBlendValue = 0.75f;
