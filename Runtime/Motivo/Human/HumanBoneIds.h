#pragma once

// Body bone numbers by name, for code that names single bones (the order of the body bones).
#include <cstdint>

namespace motivo
{
namespace bone
{
enum : int32_t
{
    kHips = 0,
    kLeftUpperLeg = 1,
    kRightUpperLeg = 2,
    kLeftLowerLeg = 3,
    kRightLowerLeg = 4,
    kLeftFoot = 5,
    kRightFoot = 6,
    kSpine = 7,
    kChest = 8,
    kNeck = 9,
    kHead = 10,
    kLeftShoulder = 11,
    kRightShoulder = 12,
    kLeftUpperArm = 13,
    kRightUpperArm = 14,
    kLeftLowerArm = 15,
    kRightLowerArm = 16,
    kLeftHand = 17,
    kRightHand = 18,
    kLeftToes = 19,
    kRightToes = 20,
    kLeftEye = 21,
    kRightEye = 22,
    kJaw = 23,
};
} // namespace bone
} // namespace motivo
