#pragma once
// Native side of the avatar's and the human skeleton model's script members. Bone, muscle and
// axis indexes outside the tables give -1, false or 0; an avatar without a human rig answers
// with the neutral values (length 0, identity rotations, signs 1).
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

#include <string>
#include <vector>

class Avatar;

bool ScriptAvatar_IsHuman(Avatar* self);
void ScriptAvatar_SetMuscleMinMax(Avatar* self, int muscleId, float minimum, float maximum);
void ScriptAvatar_SetParameter(Avatar* self, int parameterId, float value);
float ScriptAvatar_GetAxisLength(Avatar* self, int humanId);
Quaternionf ScriptAvatar_GetPreRotation(Avatar* self, int humanId);
Quaternionf ScriptAvatar_GetPostRotation(Avatar* self, int humanId);
Quaternionf ScriptAvatar_GetZYPostQ(Avatar* self, int humanId, Quaternionf* parentQ, Quaternionf* q);
Quaternionf ScriptAvatar_GetZYRoll(Avatar* self, int humanId, Vector3f* uvw);
Vector3f ScriptAvatar_GetLimitSign(Avatar* self, int humanId);

// Null or destroyed avatars raise NullReferenceException with an empty message.
bool ScriptHumanTrait_HasCollider(Avatar* avatar, int boneIndex);
std::vector<std::string> ScriptHumanTrait_MuscleNames();
std::vector<std::string> ScriptHumanTrait_BoneNames();
