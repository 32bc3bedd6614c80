#pragma once
// Native side of the avatar's and the human skeleton model's script members. Bone, muscle and
// axis indexes outside the tables give -1, false or 0; an avatar without a human rig answers
// with the neutral values (length 0, identity rotations, signs 1).
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"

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

// The avatar builder over a flattened description: per human bone its names, ten limit floats
// (min, max, centre, axis length) and whether its own limits apply (1) or the defaults (0); per
// skeleton bone its name, ten pose floats (position, rotation, scale) and its modified flag;
// the seven settings. Lengths that disagree use what every array holds. A null game object
// raises NullReferenceException with an empty message.
class GameObject;
Avatar* ScriptAvatarBuilder_BuildHumanAvatar(GameObject* gameObject, const std::vector<std::string>& boneNames,
                                             const std::vector<std::string>& humanNames, const dynamic_array<float>& limits,
                                             const dynamic_array<int>& modified, const std::vector<std::string>& skeletonNames,
                                             const dynamic_array<float>& poses, const dynamic_array<int>& transformModified,
                                             const dynamic_array<float>& settings);
Avatar* ScriptAvatarBuilder_BuildGenericAvatar(GameObject* gameObject, const std::string& rootMotionTransformName);
