#pragma once

// The human tables in the combined index space scripts see: bones 0-23 body, 24-38 left hand,
// 39-53 right hand; muscles 0-51 body, 52-71 left hand, 72-91 right hand; degree of freedom
// 0, 1, 2 the x, y, z axis of a limit frame. Out-of-range indexes give -1, false or 0.
#include <cstdint>
#include <string>
#include <vector>

namespace motivo
{
// The 92 muscle and 54 bone names ("Left Thumb 1 Stretched", "Right Little Distal"), built
// once on first use and kept for the program's life.
const std::vector<std::string>& HumanTraitMuscleNames();
const std::vector<std::string>& HumanTraitBoneNames();
// A hand bone's name without the hand's offset (0-14), empty outside.
const std::string& HumanTraitHandBoneName(bool left, int32_t handBone);

int32_t HumanTraitMuscleFromBone(int32_t bone, int32_t dof);
int32_t HumanTraitBoneFromMuscle(int32_t muscle);
// The degree of freedom of the muscle's bone that it moves, -1 when none.
int32_t HumanTraitDoFFromMuscle(int32_t muscle);
// Only body bones are ever required.
bool HumanTraitRequiredBone(int32_t bone);
int32_t HumanTraitRequiredBoneCount();
// The default range of the muscle in degrees, 0 outside the muscles.
float HumanTraitMuscleDefaultMin(int32_t muscle);
float HumanTraitMuscleDefaultMax(int32_t muscle);
} // namespace motivo
