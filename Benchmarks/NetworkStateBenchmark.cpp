// One send interval of 1,000 Transform views in reliable delta-compressed mode: each view's local
// position, rotation and scale packed against its baseline into a fresh stream, the new baseline
// kept. Every other view moves along x each interval; the rest send their 10 unchanged bits. The
// raw baseline writes the same bits by hand: a change test per float against a plain array, a bit
// and the float's 32 bits when it moved.
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/BitStream.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int kViews = 1000;
constexpr float kMaxDelta[10] = {0.00001f, 0.00001f, 0.00001f, 0.0001f, 0.0001f,
                                 0.0001f,  0.0001f,  0.00001f, 0.00001f, 0.00001f};

struct Pose
{
    float values[10]; // position, rotation, scale
};

std::vector<Pose> StartPoses()
{
    std::vector<Pose> poses(kViews);
    for (int i = 0; i < kViews; ++i)
        poses[size_t(i)] = Pose{{float(i), 1.0f, 2.0f, 0.0f, 0.6f, 0.0f, 0.8f, 1.0f, 1.0f, 1.0f}};
    return poses;
}

void Move(std::vector<Pose>& poses)
{
    for (size_t i = 0; i < poses.size(); i += 2)
        poses[i].values[0] += 0.01f;
}

void PackWithPacker(std::vector<Pose>& poses, std::vector<std::vector<uint8_t>>& baselines, size_t& bits)
{
    for (size_t i = 0; i < poses.size(); ++i)
    {
        BitStream stream;
        std::vector<uint8_t> next;
        StateDeltaPacker packer(stream, &baselines[i], &next, false);
        Pose& pose = poses[i];
        Vector3f position{pose.values[0], pose.values[1], pose.values[2]};
        Quaternionf rotation{pose.values[3], pose.values[4], pose.values[5], pose.values[6]};
        Vector3f scale{pose.values[7], pose.values[8], pose.values[9]};
        packer.SerializeVector3(position, 0.00001f);
        packer.SerializeQuaternion(rotation, 0.0001f);
        packer.SerializeVector3(scale, 0.00001f);
        baselines[i].swap(next);
        bits += stream.GetNumberOfBitsUsed();
    }
}

void PackByHand(std::vector<Pose>& poses, std::vector<Pose>& baselines, size_t& bits)
{
    for (size_t i = 0; i < poses.size(); ++i)
    {
        BitStream stream;
        for (int v = 0; v < 10; ++v)
        {
            const float value = poses[i].values[v];
            float& base = baselines[i].values[v];
            const bool changed = std::fabs(value - base) >= kMaxDelta[v];
            stream.WriteBit(changed);
            if (changed)
            {
                uint32_t raw;
                std::memcpy(&raw, &value, 4);
                stream.WriteU32(raw);
                base = value;
            }
        }
        bits += stream.GetNumberOfBitsUsed();
    }
}

void BM_PackTransformViewsDelta(benchmark::State& state)
{
    std::vector<Pose> poses = StartPoses();
    std::vector<std::vector<uint8_t>> baselines(kViews);
    size_t bits = 0;
    for (auto _ : state)
    {
        Move(poses);
        PackWithPacker(poses, baselines, bits);
    }
    state.counters["bits_per_interval"] = double(bits) / double(state.iterations());
}

void BM_PackTransformViewsByHand(benchmark::State& state)
{
    std::vector<Pose> poses = StartPoses();
    std::vector<Pose> baselines(kViews, Pose{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    size_t bits = 0;
    for (auto _ : state)
    {
        Move(poses);
        PackByHand(poses, baselines, bits);
    }
    state.counters["bits_per_interval"] = double(bits) / double(state.iterations());
}
} // namespace

BENCHMARK(BM_PackTransformViewsDelta);
BENCHMARK(BM_PackTransformViewsByHand);
