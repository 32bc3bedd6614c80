/*
 * Times WriteTransformValues writing a hundred bones' positions, rotations and scales against a
 * plain loop storing the same values. Both benchmarks take the one rig from GetBoneRig, so they
 * read the same value arrays and write the same transforms. The rig's constructor does the set-up
 * in an order that matters: bones, then the records that point at them, then the value arrays laid
 * out to match. Neither timed loop allocates values or builds objects itself.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Animator/AnimatorBindings.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Values/ValueArray.h"
#include "SceneBenchmarkRuntime.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

namespace
{
const int kBones = 100;

// Ten chains of ten bones below one root, bound as an animator binds them: records of every
// bone's position, then every rotation, then every scale; and a value set of those values.
struct BoneRig
{
    BoneRig()
    {
        const char* components[] = {"Transform", nullptr};
        root = CreateGameObject("Rig", components).GetComponent<Transform>();
        for (int chain = 0; chain < 10; ++chain)
        {
            // The first bone hangs from the root and each later one from the bone before it. Chain
            // 3, bone 4 lands at index 34 of `bones`.
            Transform* parent = root;
            for (int bone = 0; bone < 10; ++bone)
            {
                const std::string name = "Chain" + std::to_string(chain) + "Bone" + std::to_string(bone);
                Transform* transform = CreateGameObject(name.c_str(), components).GetComponent<Transform>();
                transform->SetParent(parent);
                parent = transform;
                bones.push_back(transform);
            }
        }
        // Kind is the outer loop, so record (kind - 1) * 100 + bone belongs to that bone: record
        // 234 is the scale of bone 34.
        for (int kind = 1; kind <= 3; ++kind)
            for (Transform* bone : bones)
                records.push_back({kind, bone});
        bound.transformCount = uint32_t(records.size());
        // Points into the vector's own storage, so `records` must not grow or be reassigned after
        // this.
        bound.transforms = records.data();
        std::vector<uint32_t> types;
        for (uint32_t kind : {motivo::kPositionType, motivo::kQuaternionType, motivo::kScaleType})
            types.insert(types.end(), kBones, kind);
        constant = motivo::BuildValueArrayConstant(types.data(), uint32_t(types.size()), allocator);
        values = motivo::BuildValueArray(*constant, allocator);
        for (int i = 0; i < kBones; ++i)
        {
            const float angle = 0.01f * float(i);
            values->m_PositionValues[i] = motivo::math::float4(float(i), 1.0f, 0.0f, 0.0f);
            // Not of unit length: bone 0 gets (0, 0, 0, 2), so normalising changes the value. Sine
            // and cosine are never both zero, so the length never is either.
            values->m_QuaternionValues[i] = motivo::math::float4(0.0f, std::sin(angle), 0.0f, std::cos(angle) * 2.0f);
            values->m_ScaleValues[i] = motivo::math::float4(1.0f, 1.0f + angle, 1.0f, 0.0f);
        }
    }
    ~BoneRig()
    {
        // The destructor body runs before any member is destroyed, so the allocator is still there
        // for both calls.
        motivo::FreeValueArray(values, allocator);
        motivo::FreeValueArrayConstant(constant, allocator);
    }
    SceneBenchmarkRuntime runtime;   // first, so it is torn down last
    motivo::memory::MotivoAllocator allocator{kMemAnimation};
    Transform* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<BoundTransformRecord> records;
    AnimatorBoundValues bound;
    motivo::ValueArrayConstant* constant = nullptr;
    motivo::ValueArray* values = nullptr;
};

BoneRig& GetBoneRig()
{
    static BoneRig rig;
    return rig;
}
} // namespace

static void BM_WriteTransformValuesHundredBones(benchmark::State& state)
{
    BoneRig& rig = GetBoneRig();
    for (auto _ : state)
    {
        WriteTransformValues(rig.bound, *rig.values, nullptr);
        // Makes the compiler assume memory is observed here, so the stores cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    // An item is one bone with all three of its values, not one store.
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_WriteTransformValuesHundredBones);

// Raw: the same stores from the bones' own list, rotations normalised the same way.
static void BM_PlainLoopHundredBones(benchmark::State& state)
{
    BoneRig& rig = GetBoneRig();
    const motivo::ValueArray& values = *rig.values;
    for (auto _ : state)
    {
        for (int i = 0; i < kBones; ++i)
        {
            const motivo::math::float4& p = values.m_PositionValues[i];
            rig.bones[i]->SetLocalPositionWithoutNotification(Vector3f{p.x, p.y, p.z});
        }
        for (int i = 0; i < kBones; ++i)
        {
            const motivo::math::float4& q = values.m_QuaternionValues[i];
            // For bone 0 this is 1 / 2, which turns w = 2 into 1.
            const float scale = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            rig.bones[i]->SetLocalRotationWithoutNotification(Quaternionf{q.x * scale, q.y * scale, q.z * scale, q.w * scale});
        }
        for (int i = 0; i < kBones; ++i)
        {
            const motivo::math::float4& s = values.m_ScaleValues[i];
            rig.bones[i]->SetLocalScaleWithoutNotification(Vector3f{s.x, s.y, s.z});
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_PlainLoopHundredBones);
