#pragma once

// The baked form of a clip made for the animator runtime: the muscle clip record with its root
// motion and loop settings, and the clip of streamed, dense and constant curves it points to.
// Everything lives in one allocator's memory, linked by offsets.

#include "Motivo/Math/xform.h"
#include "Motivo/OffsetPtr.h"
#include "Motivo/Values/ValueArray.h"

#include <cstdint>

class BlobWriter;

namespace motivo
{
namespace memory
{
class Allocator;
}

enum
{
    kHumanGoalCount = 4,
    kHandDoFCount = 20,
    kHumanDoFCount = 52,
    kClipIndexCount = 134,
};

struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct HandPose
{
    math::xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* GetTypeString() { return "HandPose"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Identity root and goals, zero weights and look-at, default hands, zero degrees of freedom.
struct HumanPose
{
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanDoFCount] = {};

    static const char* GetTypeString() { return "HumanPose"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static const char* GetTypeString() { return "ValueDelta"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Key frames of cubic segments, as words: time, key count, then per key the curve index and
// the four coefficients from the cubic one down to the constant one.
struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;

    void Transfer(BlobWriter& writer);
};

// m_FrameCount frames of m_CurveCount floats, sampled m_SampleRate times a second from
// m_BeginTime.
struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    void Transfer(BlobWriter& writer);
};

struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;

    void Transfer(BlobWriter& writer);
};

// Curves are numbered streamed first, then dense, then constant.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    void Transfer(BlobWriter& writer);
};

struct ClipMuscleConstant
{
    ClipMuscleConstant();
    ClipMuscleConstant(const ClipMuscleConstant&) = delete;
    ClipMuscleConstant& operator=(const ClipMuscleConstant&) = delete;

    HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    int32_t m_IndexArray[kClipIndexCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    // Stored form, version 2. Every block it needs (the clip, its binding and each array) comes
    // from the allocator; reading takes new blocks and leaves the old ones to the allocator.
    // Counts are checked against the stored bytes before a block is taken; an array's count
    // that does not fit leaves it empty. Fixed arrays take at most their capacity, and what a
    // stored count holds beyond it is read and dropped.
    template<class TransferFunction> void Transfer(TransferFunction& transfer, memory::Allocator& allocator);
    // The layout of a position-independent copy (CopyBlob).
    void Transfer(BlobWriter& writer);
};

// The record whose transfer gives an owner's muscle clip to a transfer as one field, with the
// allocator its blocks come from.
struct ClipMuscleConstantField
{
    ClipMuscleConstant* constant;
    memory::Allocator* allocator;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { constant->Transfer(transfer, *allocator); }
};

// A new muscle clip with its defaults, in the allocator's memory (null when it gives none).
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator);
} // namespace motivo
