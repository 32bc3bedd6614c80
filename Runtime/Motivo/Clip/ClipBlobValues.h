#pragma once

// Muscle records without links go into a blob copy as their bytes; every file that copies them
// (clips, the animator's memory images) sees the same rule.
#include "Motivo/Clip/ClipMuscle.h"

#include "Serialization/Blob/BlobWriter.h"

template<> struct BlobPlainValue<motivo::HumanPose>
{
    static constexpr bool value = true;
};
template<> struct BlobPlainValue<motivo::ValueDelta>
{
    static constexpr bool value = true;
};
