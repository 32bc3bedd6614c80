#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"

#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvent.h"
#include "Animation/AnimationState.h"
#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/ClassRegistry.h"

#include <cmath>
#include <cstring>
#include <iterator>

ClipAssets::ClipAssets(MadeObjects& made, bool game)
{
    const char* path = game ? kGameRiderUpperBodyPath : kDemoRiderFrontBonePath;
    // The game's idle pose is the bone's stored one (upright), which the rider rig puts back.
    const float idle = game ? 0.0f : 20.0f;
    m_Clips.push_back(MakeClip(made, "Idle", idle, idle, 1.0f, path));
    if (game)
    {
        m_Clips.push_back(MakeClip(made, "Launch", 0.0f, 15.0f, 0.76f, path));
        m_Clips.push_back(MakeClip(made, "RideOff", 15.0f, 0.0f, 0.5f, path));
        m_Clips.push_back(MakeClip(made, "Finish", 0.0f, 30.0f, 1.2f, path));
        // Held wherever its time is put (a clip that stops at its end would fade out near it).
        AnimationClip* strip = MakeClip(made, "RideLean", -30.0f, 30.0f, 62.0f / 30.0f, path);
        strip->SetWrapMode(kWrapClampForever);
        m_Clips.push_back(strip);
        m_Clips.push_back(MakeClip(made, "TrickPose", 0.0f, 40.0f, 0.8f, path));
        // The direction tricks' start and end clips (0.5 s and 0.4 s), the linked ones' loop
        // (0.4 s) too: the trick animator's clip bases "Trick<id>" with "Start", "Loop", "End";
        // then the air tricks' and the linked tricks' repeats' shared bases, "TrickAir" and
        // "TrickRepeat", each with all three.
        static const int kTrickIds[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 29, 34, 39, 0, 0};
        for (size_t i = 0; i < std::size(kTrickIds); ++i)
        {
            const int id = kTrickIds[i];
            const std::string base = id != 0 ? "Trick" + std::to_string(id) : i + 2 == std::size(kTrickIds) ? "TrickAir" : "TrickRepeat";
            m_Clips.push_back(MakeClip(made, (base + "Start").c_str(), 0.0f, 40.0f, 0.5f, path));
            if (id == 24 || id == 29 || id == 34 || id == 39 || id == 0)
                m_Clips.push_back(MakeClip(made, (base + "Loop").c_str(), 40.0f, 40.0f, 0.4f, path));
            m_Clips.push_back(MakeClip(made, (base + "End").c_str(), 40.0f, 0.0f, 0.4f, path));
        }
    }
    AnimationClip* lean = MakeClip(made, "Lean", 20.0f, 40.0f, 0.3f, path);
    AnimationEvent leaned;
    leaned.time = 0.25f;
    leaned.functionName = "Leaned";
    leaned.floatParameter = 40.0f;
    lean->GetEvents().push_back(leaned);
    lean->SetWrapMode(kWrapClampForever);
    m_Clips.push_back(lean);
    // The demo HUD's pause icon tilts and back when it is pressed (not the rider's: its own).
    if (!game)
        m_InterfaceClips.push_back(MakeTurn(made, kDemoPauseTiltClip, "",
                                            {{0.0f, 0.0f}, {kDemoPauseTiltSeconds * 0.5f, kDemoPauseTiltDegrees}, {kDemoPauseTiltSeconds, 0.0f}}));
}

void ClipAssets::Collect(std::vector<Object*>& assets) const
{
    assets.insert(assets.end(), m_Clips.begin(), m_Clips.end());
    assets.insert(assets.end(), m_InterfaceClips.begin(), m_InterfaceClips.end());
}

AnimationClip* ClipAssets::Find(const char* name) const
{
    for (const std::vector<Object*>* list : {&m_Clips, &m_InterfaceClips})
        for (Object* clip : *list)
            if (name && std::strcmp(clip->GetName(), name) == 0)
                return static_cast<AnimationClip*>(clip);
    return nullptr;
}

AnimationClip* ClipAssets::MakeClip(MadeObjects& made, const char* name, float fromDegrees, float toDegrees, float seconds, const char* path)
{
    return MakeTurn(made, name, path, {{0.0f, fromDegrees}, {seconds, toDegrees}});
}

AnimationClip* ClipAssets::MakeTurn(MadeObjects& made, const char* name, const char* path, std::vector<std::pair<float, float>> keys)
{
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    made.Add(*clip);
    clip->SetName(name);
    auto turn = [](float degrees) {
        const float half = degrees * 3.14159265f / 360.0f;
        return Quaternionf{0.0f, 0.0f, std::sin(half), std::cos(half)};
    };
    auto slope = [&](size_t from, size_t to) {
        const Quaternionf a = turn(keys[from].second);
        const Quaternionf b = turn(keys[to].second);
        const float seconds = keys[to].first - keys[from].first;
        return Quaternionf{0.0f, 0.0f, (b.z - a.z) / seconds, (b.w - a.w) / seconds};
    };
    QuaternionCurve curve;
    curve.path = path;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        KeyframeTpl<Quaternionf> key(keys[i].first, turn(keys[i].second));
        key.inSlope = slope(i > 0 ? i - 1 : 0, i > 0 ? i : 1);
        key.outSlope = slope(i + 1 < keys.size() ? i : i - 1, i + 1 < keys.size() ? i + 1 : i);
        curve.curve.AddKey(key);
    }
    clip->GetRotationCurves().push_back(curve);
    return clip;
}
