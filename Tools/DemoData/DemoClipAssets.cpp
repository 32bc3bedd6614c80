// The legacy animation clips of the clips file: the rider's, and the demo HUD's pause tilt.
#include "DemoData/DemoAssets.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneBuilder.h"

#include "Animation/AnimationClip.h"
#include "Animation/AnimationState.h"
#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/ClassRegistry.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The clips file of the demo's content folder, or (for the game's folder) of the game's.
constexpr char kClipsContentFile[] = "Clips.yaml";

bool ClipFault(std::string* error, const ContentMark& mark, const std::string& field, const std::string& clip, const std::string& text)
{
    return ContentFaultAt(error, mark, "field '" + field + "' of clip " + clip + ": " + text);
}

// The `turn` of a clip: `{path: PATH, keys: [[SECONDS, DEGREES], ...]}`, a rotation about z of
// the transform at the path (from the animated object; "" for the object itself) through two or
// more keys in increasing time.
bool ReadTurn(const ContentNode& turn, const std::string& clip, std::string& path, std::vector<std::pair<float, float>>& keys,
              std::string* error)
{
    if (turn.kind != ContentNode::kMap)
        return ClipFault(error, turn.mark, "turn", clip, "expects {path: PATH, keys: [[SECONDS, DEGREES], ...]}");
    if (!CheckContentKeys(turn, {"path", "keys"}, "field 'turn' of clip " + clip, error))
        return false;
    const ContentNode* pathNode = turn.Get("path");
    if (pathNode == nullptr || pathNode->kind != ContentNode::kScalar)
        return ClipFault(error, pathNode != nullptr ? pathNode->mark : turn.mark, "turn.path", clip,
                         "a turn names the bone's path from the animated object ('' for the object itself)");
    path = pathNode->text;
    const ContentNode* list = turn.Get("keys");
    if (list == nullptr || list->kind != ContentNode::kList || list->items.size() < 2)
        return ClipFault(error, list != nullptr ? list->mark : turn.mark, "turn.keys", clip, "a turn has a list of two or more keys [SECONDS, DEGREES]");
    keys.clear();
    for (size_t i = 0; i < list->items.size(); ++i)
    {
        const ContentNode& item = list->items[i];
        const std::string field = "turn.keys[" + std::to_string(i) + "]";
        if (item.kind != ContentNode::kList || item.items.size() != 2)
            return ClipFault(error, item.mark, field, clip, "a key is a pair of numbers [SECONDS, DEGREES]");
        std::pair<float, float> key;
        const std::string what = "field '" + field + "' of clip " + clip;
        if (!ReadContentFloat(&item.items[0], item.mark, what, key.first, error) ||
            !ReadContentFloat(&item.items[1], item.mark, what, key.second, error))
            return false;
        if (!keys.empty() && !(key.first > keys.back().first))
            return ClipFault(error, item.mark, field, clip, "its time is not after the key before it");
        keys.push_back(key);
    }
    return true;
}

// A rotation about z of the transform at the path through keys of (time, degrees), linear in each
// quaternion component between two keys: each key's slopes are those of its segments (the first's
// and last's the one segment they have).
QuaternionCurve TurnCurve(const std::string& path, const std::vector<std::pair<float, float>>& keys)
{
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
    return curve;
}

bool IsStoredWrapMode(int mode)
{
    return mode == kWrapDefault || mode == kWrapOnce || mode == kWrapLoop || mode == kWrapPingPong || mode == kWrapClampForever;
}
} // namespace

bool ClipAssets::Make(MadeObjects& made, const DemoDataOptions& options, std::string* error)
{
    const std::string file = (options.game ? options.gameContentFolder : options.demoContentFolder) + "/" + kClipsContentFile;
    std::vector<ContentAsset> assets;
    if (!ReadContentAssetsFile(file, "AnimationClip", assets, error))
        return false;
    for (ContentAsset& asset : assets)
    {
        // The turn is the file's form of the rotation curve; the other fields are stored ones.
        ContentNode stored = std::move(asset.fields);
        ContentNode turnNode;
        const bool hasTurn = TakeContentField(stored, "turn", turnNode);
        AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
        made.Add(*clip);
        clip->SetName(asset.name.c_str());
        m_Clips.push_back(clip);
        if (!SceneBuilder::SetContentObjectFields(*clip, stored, "clip " + asset.name, error, nullptr))
            return false;
        if (!IsStoredWrapMode(clip->GetWrapMode()))
            return ClipFault(error, stored.Get("m_WrapMode")->mark, "m_WrapMode", asset.name,
                             std::to_string(clip->GetWrapMode()) + " is no wrap mode (0 default, 1 once, 2 loop, 4 ping-pong, 8 clamp forever)");
        // A clip's events stand in time order, as a script's added ones are put.
        const AnimationClip::Events& events = clip->GetEvents();
        for (size_t i = 1; i < events.size(); ++i)
            if (events[i].time < events[i - 1].time)
                return ClipFault(error, stored.Get("m_Events")->items[i].mark, "m_Events[" + std::to_string(i) + "].time", asset.name,
                                 "an event comes before the one given ahead of it (a clip's events stand in time order)");
        if (!hasTurn)
            return SetError(error, asset.mark.Text() + ": clip " + asset.name + " has no 'turn: {path: PATH, keys: [[SECONDS, DEGREES], ...]}'"),
                   false;
        std::string path;
        std::vector<std::pair<float, float>> keys;
        if (!ReadTurn(turnNode, asset.name, path, keys, error))
            return false;
        clip->GetRotationCurves().push_back(TurnCurve(path, keys));
    }
    return true;
}

void ClipAssets::Collect(std::vector<Object*>& assets) const
{
    assets.insert(assets.end(), m_Clips.begin(), m_Clips.end());
}

AnimationClip* ClipAssets::Find(const char* name) const
{
    return FindAssetNamed(m_Clips, name);
}
