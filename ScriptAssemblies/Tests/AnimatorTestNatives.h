#pragma once
// The animator's generic bindings reached from the C# tests: a curve of a script's field bound
// on its behaviour as an animator clip names it.
#include <string>

#include "Mono/ScriptingTypes.h"

// Binds a float curve on the behaviour's script field (class 114, the behaviour's own script,
// the CRC-32 of the dotted field path) and, when it binds, writes the value through it. The bind
// result: 100002 float, 100001 boolean, -1 unbound.
int AnimatorTest_BindScriptFloat(ScriptingObjectPtr behaviour, const std::string& field, float value);

class RuntimeAnimatorController;
// The data builder's two-layer controller, made on first use and again when it was destroyed.
RuntimeAnimatorController* AnimatorTest_LayeredController();
// A one-state controller whose parameters are the bools the game's key-driven animators set:
// "Moving", "Jumping", "Active", "Forward", "Backward".
RuntimeAnimatorController* AnimatorTest_KeysController();
class Avatar;
Avatar* AnimatorTest_EmptyAvatar();
#include <vector>
class Animator;
// The look-at weights the animator's pose holds: clamp, body, head, eyes; none without a pose.
std::vector<float> AnimatorTest_LookAtWeights(Animator* animator);
// The limits of a human bone of the avatar, degrees: min x, y, z, max x, y, z; none without one.
std::vector<float> AnimatorTest_BoneLimits(Avatar* avatar, int humanBone);
