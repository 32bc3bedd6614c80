#pragma once

// The human avatar's steps after the controller evaluation: the blended human pose turned into
// the human skeleton (retargeting), the feet held toward their goals no faster than the avatar
// and the feet move, the IK goals and look-at applied, and the human skeleton written under the
// avatar's node of the human root. Nothing here allocates.
namespace motivo
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;

// Nothing without a controller or for an avatar without a human.
void EvaluateAvatarIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace& workspace,
                      const ControllerConstant* controller);
// The stored foot moved toward its goal, then the feet spacing; goal 0 left, 1 right.
void StabilizeFootGoal(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory, AvatarWorkspace& workspace,
                       AvatarOutput& output);
void ApplyHumanGoals(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace& workspace,
                     const ControllerConstant* controller);
void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                            AvatarWorkspace& workspace);
} // namespace motivo
