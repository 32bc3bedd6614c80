/*
 * Maps combined indexes onto separate body and hand tables and back. An index is checked against
 * the whole range, its section is found by comparing it with the section starts, and a hand lookup
 * runs on the index less its start, with the target section's start added to the answer. Both
 * hands share the same hand tables. The name lists are filled in the same section order, so a
 * combined index is also a position in them.
 */
#include "Motivo/Human/HumanTrait.h"

#include "Motivo/Human/HumanTables.h"

namespace motivo
{
namespace
{
// Each start is also the end of the section before it, so one comparison per boundary picks the
// section.
constexpr int32_t kLeftHandBone = kHumanBoneCount;
constexpr int32_t kRightHandBone = kHumanBoneCount + kHumanHandBoneCount;
constexpr int32_t kLeftHandMuscle = kHumanMuscleCount;
constexpr int32_t kRightHandMuscle = kHumanMuscleCount + kHumanHandMuscleCount;

struct NameLists
{
    std::vector<std::string> muscles;
    std::vector<std::string> bones;

    NameLists()
    {
        for (int32_t m = 0; m < kHumanMuscleCount; ++m)
            muscles.emplace_back(HumanMuscleName(m));
        for (const char* side : {"Left ", "Right "})
            for (int32_t i = 0; i < kHumanHandMuscleCount; ++i)
                muscles.push_back(std::string(side) + HandFingerName(i / kHumanFingerDoFCount) + " " + HandFingerDoFName(i % kHumanFingerDoFCount));
        for (int32_t b = 0; b < kHumanBoneCount; ++b)
            bones.emplace_back(HumanBoneName(b));
        // Finger by finger: the quotient picks the finger and the remainder its phalange, so the
        // bones of one finger are adjacent.
        for (const char* side : {"Left ", "Right "})
            for (int32_t i = 0; i < kHumanHandBoneCount; ++i)
                bones.push_back(std::string(side) + HandFingerName(i / kHumanPhalangeCount) + " " + HandPhalangeName(i % kHumanPhalangeCount));
    }
};

const NameLists& Names()
{
    // Built on the first call, with initialisation the language makes thread-safe; the references
    // handed out stay valid because the lists are const.
    static const NameLists names;
    return names;
}

bool InRange(int32_t index, int32_t count)
{
    // A negative index turns into a huge unsigned value (-1 becomes 4294967295), so one comparison
    // rejects both ends.
    return uint32_t(index) < uint32_t(count);
}

// -1 stays -1 when an offset is added.
int32_t Offset(int32_t base, int32_t index)
{
    return index < 0 ? -1 : base + index;
}

float MuscleDefault(int32_t muscle, bool max)
{
    // This also screens the muscle: an index out of range has no degree of freedom, so the table
    // rows below are reached only with a valid bone.
    const int32_t dof = HumanTraitDoFFromMuscle(muscle);
    if (dof < 0)
        return 0.0f;
    const int32_t bone = HumanTraitBoneFromMuscle(muscle);
    const DefaultAxesInfo& row = muscle < kLeftHandMuscle    ? DefaultBodyAxesInfo(bone)
                                 : muscle < kRightHandMuscle ? DefaultHandAxesInfo(bone - kLeftHandBone)
                                                             : DefaultHandAxesInfo(bone - kRightHandBone);
    return max ? row.m_Max[dof] : row.m_Min[dof];
}
} // namespace

const std::vector<std::string>& HumanTraitMuscleNames()
{
    return Names().muscles;
}

const std::vector<std::string>& HumanTraitBoneNames()
{
    return Names().bones;
}

const std::string& HumanTraitHandBoneName(bool left, int32_t handBone)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    if (!InRange(handBone, kHumanHandBoneCount))
        return empty;
    return Names().bones[size_t((left ? kLeftHandBone : kRightHandBone) + handBone)];
}

int32_t HumanTraitMuscleFromBone(int32_t bone, int32_t dof)
{
    if (!InRange(bone, kHumanTraitBoneCount) || !InRange(dof, 3))
        return -1;
    if (bone < kLeftHandBone)
        return BodyMuscleFromBone(bone, dof);
    if (bone < kRightHandBone)
        return Offset(kLeftHandMuscle, HandMuscleFromBone(bone - kLeftHandBone, dof));
    // For example bone 40 is hand bone 40 - 39 = 1; if its hand muscle were 5, the answer would be
    // 72 + 5 = 77.
    return Offset(kRightHandMuscle, HandMuscleFromBone(bone - kRightHandBone, dof));
}

int32_t HumanTraitBoneFromMuscle(int32_t muscle)
{
    if (!InRange(muscle, kHumanTraitMuscleCount))
        return -1;
    if (muscle < kLeftHandMuscle)
        return BodyBoneFromMuscle(muscle);
    if (muscle < kRightHandMuscle)
        return Offset(kLeftHandBone, HandBoneFromMuscle(muscle - kLeftHandMuscle));
    return Offset(kRightHandBone, HandBoneFromMuscle(muscle - kRightHandMuscle));
}

int32_t HumanTraitDoFFromMuscle(int32_t muscle)
{
    const int32_t bone = HumanTraitBoneFromMuscle(muscle);
    // Inverts HumanTraitMuscleFromBone by trying the bone's three axes; a bone of -1 skips the
    // loop and gives -1.
    for (int32_t dof = 0; bone >= 0 && dof < 3; ++dof)
        if (HumanTraitMuscleFromBone(bone, dof) == muscle)
            return dof;
    return -1;
}

bool HumanTraitRequiredBone(int32_t bone)
{
    return IsRequiredHumanBone(bone);
}

int32_t HumanTraitRequiredBoneCount()
{
    int32_t count = 0;
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
        count += IsRequiredHumanBone(b) ? 1 : 0;
    return count;
}

float HumanTraitMuscleDefaultMin(int32_t muscle)
{
    return MuscleDefault(muscle, false);
}

float HumanTraitMuscleDefaultMax(int32_t muscle)
{
    return MuscleDefault(muscle, true);
}
} // namespace motivo
