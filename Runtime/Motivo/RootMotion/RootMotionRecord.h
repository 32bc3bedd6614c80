#pragma once

// The root motion of one clip or layer and the transforms the avatar steps read, with the four
// kernels that copy, blend and layer such records. Each kernel touches a group of fields only
// under that group's condition on the avatar (root-motion node, human) and the layer's human
// mask; a group whose condition fails stays as it was.
#include "Motivo/Human/HumanPoseMask.h"
#include "Motivo/Math/xform.h"

#include <cstdint>

class BlobWriter;

namespace motivo
{
struct RootMotionRecord
{
    math::xform m_DX;
    math::xform m_MotionX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;

    void Transfer(BlobWriter& writer);
};

void RootMotionCopy(RootMotionRecord& destination, const RootMotionRecord& source, bool rootNode, bool human, const HumanPoseMask& mask);
// The weighted blend of count records (weights need not sum to 1: the rest is identity).
void RootMotionBlend(RootMotionRecord& destination, const RootMotionRecord* const* sources, const float* weights, uint32_t count, bool rootNode,
                     bool human, const HumanPoseMask& mask);
// source over destination with the weight (1 or more: a copy).
void RootMotionOverrideLayer(RootMotionRecord& destination, const RootMotionRecord& source, float weight, bool rootNode, bool human,
                             const HumanPoseMask& mask);
// source, scaled by the weight, composed onto destination.
void RootMotionAdditiveLayer(RootMotionRecord& destination, const RootMotionRecord& source, float weight, bool rootNode, bool human,
                             const HumanPoseMask& mask);
} // namespace motivo
