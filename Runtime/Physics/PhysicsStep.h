#pragma once

// The physics passes of the player loop, installed as its physics hooks at start-up. Each does
// nothing while the kit could not be started. Main thread only.

// Before the fixed-step loop of a frame whose time scale is (nearly) 0: a step of no length,
// whose reports are delivered.
void PhysicsPausedFrameStep();
// Before the first fixed step of a frame: interpolated bodies show their true pose again.
void ResetInterpolatedPoses();
// One fixed step: simulate, write the poses back (parents first), deliver the reports.
void PhysicsFixedStep();
// After the fixed steps: interpolated and extrapolated bodies are placed for this frame.
void PhysicsInterpolateFrame();
// Late in the frame: the cloth scenes step.
void PhysicsClothFrameStep();

// Switches the collider classes' handling of "OnTransformChanged" off or on and records it in
// the physics manager.
void SetColliderTransformNotifications(bool enabled);
