/*
 * Turns a transform hierarchy and a human description into a compiled avatar constant. The
 * transforms are listed depth first with their paths, thinned to those that become skeleton nodes,
 * and checked; then the skeleton, its poses and either a human rig or a root motion chain are
 * built from that list. A position in the kept list is also the skeleton node's index, which ties
 * parents, poses and bones together. The records live in a temporary allocator, so the avatar
 * adopts a copy as the last step. Problems travel as text, where an empty string means success.
 */
#include "Animator/AvatarBuilder.h"

#include "Animator/Avatar.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Human/HumanTrait.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// Named, as the module's sources are compiled in batches.
namespace avatar_builder
{
using motivo::math::float4;
using motivo::math::xform;

// The build's records come from one chained allocator of this block size, freed on return.
constexpr size_t kBuildBlockSize = 30720;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kBodyBones = motivo::kHumanBoneCount;
constexpr int kHandBones = motivo::kHumanHandBoneCount;
constexpr int kAllBones = motivo::kHumanTraitBoneCount;
// Human bones are numbered body first, then left hand, then right. With 24 body bones and 15 a
// hand, the left hand starts at 24, the right at 39, and the last number is 53.
constexpr int kLeftHandFirst = kBodyBones;
constexpr int kRightHandFirst = kBodyBones + kHandBones;
constexpr int kHips = 0;

// One transform of the hierarchy: its game object's name, its path and the transform.
struct Entry
{
    std::string name;
    std::string path;
    Transform* transform;
};

const char* NameOf(const Transform& transform)
{
    return const_cast<Transform&>(transform).GetGameObject().GetName();
}

std::string JoinPath(const std::string& path, const char* name)
{
    return path.empty() ? std::string(name) : path + "/" + name;
}

// The path of a transform starts below the topmost transform above it.
std::string PathOf(const Transform& transform)
{
    // The walk stops at the transform without a parent and leaves its name out. For C in A/B/C it
    // collects C, then B, and joins them backwards to "B/C"; A itself has an empty path.
    std::vector<const char*> names;
    for (const Transform* at = &transform; at->GetParent(); at = at->GetParent())
        names.push_back(NameOf(*at));
    std::string path;
    for (size_t i = names.size(); i-- > 0;)
        path = JoinPath(path, names[i]);
    return path;
}

// Depth first, each transform before its children, children in their order (without
// recursion: hierarchies from scripts may be deep).
void CollectEntries(Transform& root, std::vector<Entry>& out)
{
    std::vector<std::pair<Transform*, std::string>> pending{{&root, PathOf(root)}};
    while (!pending.empty())
    {
        auto [transform, path] = std::move(pending.back());
        pending.pop_back();
        out.push_back({NameOf(*transform), path, transform});
        // Pushed last child first, because the stack returns the latest entry. With children A and
        // B, A and all its descendants come out before B. Parents therefore get lower indices than
        // their children, and the skeleton's node order rests on that.
        for (int c = transform->GetChildCount(); c-- > 0;)
            if (Transform* child = transform->GetChild(c))
                pending.emplace_back(child, JoinPath(path, NameOf(*child)));
    }
}

// Empty names never match: an unnamed bone names no transform, however the transform is named.
int FindEntry(const std::vector<Entry>& entries, const std::string& name, size_t from = 0)
{
    if (name.empty())
        return -1;
    // Of several transforms with the same name the first in depth-first order wins; from lets a
    // search pass over the root.
    for (size_t i = from; i < entries.size(); ++i)
        if (entries[i].name == name)
            return int(i);
    return -1;
}

int FindEntry(const std::vector<Entry>& entries, const Transform* transform)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].transform == transform)
            return int(i);
    return -1;
}

// The human bone (0-53) of the name, -1 for a name no human bone has.
int HumanBoneIndex(const std::string& name)
{
    const std::vector<std::string>& names = motivo::HumanTraitBoneNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return int(i);
    return -1;
}

const HumanBone* FindHumanBone(const HumanDescription& description, int bone)
{
    // The bone indexes the name table unchecked, so it must be from 0 to 53. The first mapping
    // with the name counts, and null means that the description does not mention the bone.
    const std::string& name = motivo::HumanTraitBoneNames()[size_t(bone)];
    for (const HumanBone& human : description.m_Human)
        if (human.m_HumanName == name)
            return &human;
    return nullptr;
}

// The first entry the human bone's mapping names, -1 when unmapped.
int BoneEntry(const HumanDescription& description, const std::vector<Entry>& entries, int bone)
{
    const HumanBone* human = FindHumanBone(description, bone);
    return human ? FindEntry(entries, human->m_BoneName) : -1;
}

bool IsAncestorOrSelf(const Transform* ancestor, const Transform* transform)
{
    for (; transform; transform = transform->GetParent())
        if (transform == ancestor)
            return true;
    return false;
}

std::string Format(const char* format, const std::string& a, const std::string& b = std::string(), const std::string& c = std::string())
{
    // The first call measures and the second writes; the extra byte is for the terminator.
    // Arguments the format has no place for are ignored, so one format may use fewer strings than
    // another. A failed measurement gives an empty text.
    const int length = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), c.c_str());
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str(), c.c_str());
    return text;
}

// The first mapping i with a later mapping j holding the same field; only mappings of a
// transform to a known human bone count.
bool FindDuplicate(const std::vector<HumanBone>& human, std::string HumanBone::*field, size_t& i, size_t& j)
{
    // Two bones listed with an empty transform name would otherwise count as sharing a transform.
    // The caller may use i and j only when the result is true.
    auto counts = [](const HumanBone& bone) { return !bone.m_BoneName.empty() && HumanBoneIndex(bone.m_HumanName) >= 0; };
    for (i = 0; i < human.size(); ++i)
        if (counts(human[i]))
            for (j = i + 1; j < human.size(); ++j)
                if (counts(human[j]) && human[j].*field == human[i].*field)
                    return true;
    return false;
}

// Steps 1-3 of the humanoid checks: the required bones are described, no human bone or
// transform is named twice. Mappings to names no human bone has take no part.
std::string CheckHumanMappings(const HumanDescription& description)
{
    // A mapping is enough here, even one with an empty transform name; whether the transform
    // exists is settled in the later checks.
    for (int bone = 0; bone < kBodyBones; ++bone)
        if (motivo::IsRequiredHumanBone(bone) && !FindHumanBone(description, bone))
            return Format("Required human bone '%s' not found", motivo::HumanTraitBoneNames()[size_t(bone)]);
    const std::vector<HumanBone>& human = description.m_Human;
    size_t i = 0, j = 0;
    // The later mapping's transform is named first: with Hips mapped to A at index 0 and to B at
    // index 2, the text ends with 'B' and 'A'.
    if (FindDuplicate(human, &HumanBone::m_HumanName, i, j))
        return Format("Found duplicate human bone '%s' with transform '%s' and '%s'", human[i].m_HumanName, human[j].m_BoneName,
                      human[i].m_BoneName);
    if (FindDuplicate(human, &HumanBone::m_BoneName, i, j))
        return Format("Found duplicate transform '%s' for human bone '%s' and '%s'", human[i].m_BoneName, human[j].m_HumanName,
                      human[i].m_HumanName);
    return std::string();
}

// Step 6 of the humanoid checks, against the transforms kept as skeleton nodes.
std::string CheckHumanHierarchy(const HumanDescription& description, const std::vector<Entry>& kept)
{
    const std::vector<std::string>& names = motivo::HumanTraitBoneNames();
    for (int bone = 0; bone < kBodyBones; ++bone)
    {
        if (!motivo::IsRequiredHumanBone(bone))
            continue;
        const HumanBone* human = FindHumanBone(description, bone);
        if (!human)
            return Format("Required human bone '%s' not found", names[size_t(bone)]);
        if (FindEntry(kept, human->m_BoneName) < 0)
            return Format("Transform '%s' for human bone '%s' not found", human->m_BoneName, names[size_t(bone)]);
    }
    const Transform& hips = *kept[size_t(BoneEntry(description, kept, kHips))].transform;
    // BuildHuman makes the hips' parent node 0 of the rig, so that parent has to be a skeleton
    // node itself. As the parent of the root is not in the list, hips mapped to the root are
    // refused here too.
    const Transform* hipsParent = hips.GetParent();
    if (!hipsParent)
        return Format("Hips bone '%s' must have a parent", NameOf(hips));
    if (FindEntry(kept, hipsParent) < 0)
        return Format("Hips bone parent '%s' must be included in the HumanDescription Skeleton", NameOf(*hipsParent));
    for (int bone = 0; bone < kAllBones; ++bone)
    {
        const int entry = BoneEntry(description, kept, bone);
        if (entry < 0)
            continue;
        // Climbs over optional bones to the nearest required one, which the first loop has shown
        // to be mapped. If a bone's parent is optional and the next one up is required, the
        // transform is tested against the latter. At the top ancestor is -1 and nothing is tested.
        // BuildHuman depends on the outcome, as its climb from a mapped bone has to reach the
        // hips.
        int ancestor = motivo::HumanBoneParent(bone);
        while (ancestor >= 0 && !motivo::IsRequiredHumanBone(ancestor))
            ancestor = motivo::HumanBoneParent(ancestor);
        const int ancestorEntry = ancestor >= 0 ? BoneEntry(description, kept, ancestor) : -1;
        if (ancestorEntry >= 0 && !IsAncestorOrSelf(kept[size_t(ancestorEntry)].transform, kept[size_t(entry)].transform))
            return Format("Transform '%s' is not an ancestor of '%s'", kept[size_t(ancestorEntry)].name, kept[size_t(entry)].name);
    }
    return std::string();
}

// The transforms that become skeleton nodes. The root is always one, so that every node has a
// node above it (a dropped transform's children hang from the nearest kept one).
std::vector<Entry> KeepEntries(const std::vector<Entry>& all, const HumanDescription& description, uint32_t flags)
{
    if (!(flags & kAvatarBuildSkeletonBonesOnly))
        return all;
    // Names compare by length and bytes; an empty name names nothing.
    std::unordered_set<std::string> named;
    for (const SkeletonBone& bone : description.m_Skeleton)
        if (!bone.m_Name.empty())
            named.insert(bone.m_Name);
    // The order is preserved, so parents still come before their children among the kept entries.
    std::vector<Entry> kept;
    for (size_t i = 0; i < all.size(); ++i)
        if (i == 0 || named.count(all[i].name))
            kept.push_back(all[i]);
    return kept;
}

std::string Validate(const HumanDescription& description, const std::vector<Entry>& all, const std::vector<Entry>& kept, bool humanoid)
{
    if (humanoid)
    {
        std::string problem = CheckHumanMappings(description);
        if (!problem.empty())
            return problem;
        // The dereference counts on the hips being a required bone, since CheckHumanMappings has
        // just refused a description that lacks one. This search covers all transforms; the
        // hierarchy check then wants the hips among the kept ones.
        const HumanBone& hips = *FindHumanBone(description, kHips);
        if (FindEntry(all, hips.m_BoneName) < 0)
            return Format("Transform '%s' for human bone '%s' not found", hips.m_BoneName, "Hips");
        return CheckHumanHierarchy(description, kept);
    }
    if (!description.m_RootMotionBoneName.empty() && FindEntry(all, description.m_RootMotionBoneName) < 0)
        return Format("Cannot find root motion transform '%s'", description.m_RootMotionBoneName);
    return std::string();
}

bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A usable rotation: finite and not of zero length (which no normalisation can mend).
bool UsableRotation(const Quaternionf& q)
{
    // One test covers all four components, because a NaN or infinity in any of them carries into
    // the sum. The limit applies to the squared length, so lengths up to about 0.000001 are
    // refused: w = 1e-7 alone gives 1e-14.
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(lengthSquared) && lengthSquared > 1e-12f;
}

// Fields that are not usable keep what x holds.
void SetLocal(xform& x, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // Each field is judged by itself, so an unusable scale does not discard a good position. The
    // rotation is stored as given, not normalised.
    if (Finite(position))
        x.t = float4(position.x, position.y, position.z, 0.0f);
    if (UsableRotation(rotation))
        x.q = float4(rotation.x, rotation.y, rotation.z, rotation.w);
    if (Finite(scale))
        x.s = float4(scale.x, scale.y, scale.z, 1.0f);
}

xform CurrentLocal(const Transform& transform)
{
    xform x;
    SetLocal(x, transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
    return x;
}

void CopySetting(float& into, float value)
{
    // A NaN or infinite setting leaves the value the rig already has.
    if (std::isfinite(value))
        into = value;
}

// The records of one build, all in its allocator.
struct BuildState
{
    const HumanDescription& description;
    const std::vector<Entry>& kept;
    motivo::memory::ChainedAllocator& allocator;
    Avatar::TOSMap& tos;
    // For each kept entry the index of its nearest kept ancestor, -1 for the root.
    std::vector<int32_t> parent;
    // These point into the allocator, are null until BuildSkeletonAndPoses fills them, and must
    // not be used after the allocator is gone.
    motivo::Skeleton* skeleton = nullptr;
    motivo::SkeletonPose* builtPose = nullptr;
    motivo::SkeletonPose* globalPose = nullptr;
    motivo::SkeletonPose* currentPose = nullptr;
};

// The skeleton over the kept entries, its built pose (local and global) and the current pose.
bool BuildSkeletonAndPoses(BuildState& state, uint32_t flags)
{
    const std::vector<Entry>& kept = state.kept;
    const uint32_t count = uint32_t(kept.size());
    state.skeleton = motivo::CreateSkeleton(count, 0, state.allocator);
    if (!state.skeleton || !state.skeleton->m_Node.Get() || !state.skeleton->m_ID.Get())
        return false;
    state.parent.assign(count, -1);
    std::unordered_map<const Transform*, int32_t> nodeOf;
    for (uint32_t i = 0; i < count; ++i)
        nodeOf.emplace(kept[i].transform, int32_t(i));
    for (uint32_t i = 0; i < count; ++i)
    {
        // The nearest kept transform above; the root's is none.
        for (const Transform* above = kept[i].transform->GetParent(); above && i > 0; above = above->GetParent())
        {
            // A dropped transform is not in the map, so the climb goes on past it. With
            // Root/Hips/Mid/Spine and Mid dropped, Spine is node 2 and its parent is node 1. Its
            // ID still hashes the full path, Mid included.
            const auto found = nodeOf.find(above);
            if (found != nodeOf.end())
            {
                state.parent[i] = found->second;
                break;
            }
        }
        state.skeleton->m_Node[i].m_ParentId = state.parent[i];
        state.skeleton->m_ID[i] = InsertPathHash(state.tos, kept[i].path);
    }
    state.builtPose = motivo::CreateSkeletonPose(*state.skeleton, state.allocator);
    state.globalPose = motivo::CreateSkeletonPose(*state.skeleton, state.allocator);
    state.currentPose = motivo::CreateSkeletonPose(*state.skeleton, state.allocator);
    if (!state.builtPose || !state.globalPose || !state.currentPose || !state.builtPose->m_X.Get() || !state.globalPose->m_X.Get() ||
        !state.currentPose->m_X.Get())
        return false;
    // The current pose is read from the scene whatever the flags. The built pose starts from the
    // same values only when the flag asks for it, and otherwise from a default xform, before the
    // described bones are laid over it.
    for (uint32_t i = 0; i < count; ++i)
    {
        state.currentPose->m_X[i] = CurrentLocal(*kept[i].transform);
        state.builtPose->m_X[i] = (flags & kAvatarBuildReadTransforms) ? state.currentPose->m_X[i] : xform();
    }
    const std::vector<SkeletonBone>& bones = state.description.m_Skeleton;
    for (size_t b = 0; b < bones.size(); ++b)
    {
        // The first described bone stands for the root and can match entry 0 alone; the others
        // search from entry 1, so a lower transform that shares the root's name can still be
        // reached. A first bone whose name is not the root's is passed over. When two later bones
        // share a name, the last one's usable values stand.
        const int entry = b == 0 ? (FindEntry(kept, bones[0].m_Name) == 0 ? 0 : -1) : FindEntry(kept, bones[b].m_Name, 1);
        if (entry >= 0)
            SetLocal(state.builtPose->m_X[uint32_t(entry)], bones[b].m_Position, bones[b].m_Rotation, bones[b].m_Scale);
    }
    motivo::SkeletonPoseComputeGlobal(*state.skeleton, *state.builtPose, *state.globalPose);
    return true;
}

// Replaces the default limits of bones whose description says so (all three lanes finite).
void ApplyCustomLimits(const HumanDescription& description, const motivo::Skeleton& humanSkeleton, const int32_t* humanNode, int first, int count)
{
    for (int bone = first; bone < first + count; ++bone)
    {
        const HumanBone* human = FindHumanBone(description, bone);
        // Both limits change or neither does: one number that is not finite in either vector keeps
        // the bone's defaults.
        if (!human || !human->m_Limit.m_Modified || humanNode[bone] < 0 || !Finite(human->m_Limit.m_Min) || !Finite(human->m_Limit.m_Max))
            continue;
        const int32_t axes = humanSkeleton.m_Node[uint32_t(humanNode[bone])].m_AxesId;
        if (axes < 0)
            continue;
        motivo::Limit& limit = humanSkeleton.m_AxesArray[uint32_t(axes)].m_Limit;
        const Vector3f& min = human->m_Limit.m_Min;
        const Vector3f& max = human->m_Limit.m_Max;
        // The description holds degrees and the rig radians, so -90 becomes about -1.5708. The w
        // lanes are carried over unchanged.
        limit.m_Min = float4(min.x * kDegreesToRadians, min.y * kDegreesToRadians, min.z * kDegreesToRadians, limit.m_Min.w);
        limit.m_Max = float4(max.x * kDegreesToRadians, max.y * kDegreesToRadians, max.z * kDegreesToRadians, limit.m_Max.w);
    }
}

// Null has two meanings, told apart by failed: a hand without mapped bones is simply absent, while
// a failed allocation sets the flag. It is never cleared here, so one variable serves both hands
// and the caller tests it once.
motivo::Hand* MakeHand(const int32_t* humanNode, int first, motivo::memory::Allocator& allocator, bool& failed)
{
    bool mapped = false;
    for (int i = 0; i < kHandBones; ++i)
        mapped = mapped || humanNode[first + i] >= 0;
    if (!mapped)
        return nullptr;
    motivo::Hand* hand = motivo::HandCreate(allocator);
    failed = failed || !hand;
    if (hand)
        for (int i = 0; i < kHandBones; ++i)
            hand->m_HandBoneIndex[i] = humanNode[first + i];
    return hand;
}

// The human rig over the mapped nodes, null when an allocation fails.
motivo::Human* BuildHuman(const BuildState& state)
{
    const std::vector<Entry>& kept = state.kept;
    const uint32_t count = uint32_t(kept.size());
    // The node of each human bone (the first transform of its name) and the nodes of the rig:
    // the mapped ones and those between them and the hips.
    int32_t boneNode[kAllBones];
    // carried tells which nodes hold a human bone and so get an axes record, and mappedCount sizes
    // the array of those records. The two agree because duplicate transforms were refused earlier;
    // two bones on one node would count twice but use a single record.
    std::vector<int32_t> carried(count, -1);
    uint32_t mappedCount = 0;
    for (int bone = 0; bone < kAllBones; ++bone)
    {
        boneNode[bone] = BoneEntry(state.description, kept, bone);
        if (boneNode[bone] >= 0)
        {
            carried[uint32_t(boneNode[bone])] = bone;
            ++mappedCount;
        }
    }
    const int32_t hips = boneNode[kHips];
    std::vector<char> marked(count, 0);
    // Climbs from each mapped bone to the hips and marks the nodes passed. An unmapped transform
    // between two bones thus joins the rig, leaving no gap in the chain of parents.
    for (int bone = 0; bone < kAllBones; ++bone)
        for (int32_t n = boneNode[bone]; n >= 0; n = state.parent[uint32_t(n)])
        {
            marked[uint32_t(n)] = 1;
            if (n == hips)
                break;
        }
    std::vector<int32_t> humanIndex(count, -1);
    // Counting starts at 1 because rig node 0 is reserved for the hips' parent. With Root 0, Hips
    // 1, Extra 2 and Spine 3, and only Hips and Spine marked, humanIndex becomes -1, 1, -1, 2 and
    // humanCount ends at 3.
    uint32_t humanCount = 1;
    for (uint32_t n = 0; n < count; ++n)
        if (marked[n])
            humanIndex[n] = int32_t(humanCount++);

    motivo::memory::Allocator& allocator = state.allocator;
    motivo::Skeleton* humanSkeleton = motivo::CreateSkeleton(humanCount, mappedCount, allocator);
    if (!humanSkeleton || !humanSkeleton->m_Node.Get() || !humanSkeleton->m_ID.Get() || !humanSkeleton->m_AxesArray.Get())
        return nullptr;
    // Not -1, because CheckHumanHierarchy refuses hips whose parent is not among the kept
    // transforms.
    const int32_t hipsParent = state.parent[uint32_t(hips)];
    humanSkeleton->m_ID[0] = state.skeleton->m_ID[uint32_t(hipsParent)];
    humanSkeleton->m_Node[0].m_ParentId = -1;
    humanSkeleton->m_Node[0].m_AxesId = -1;
    int32_t axes = 0;
    for (uint32_t n = 0; n < count; ++n)
    {
        if (!marked[n])
            continue;
        const uint32_t h = uint32_t(humanIndex[n]);
        // The parent of a marked node other than the hips is marked too, so it has a rig index.
        // The hips hang from node 0.
        const int32_t above = int32_t(n) == hips ? -1 : humanIndex[uint32_t(state.parent[n])];
        humanSkeleton->m_ID[h] = state.skeleton->m_ID[n];
        humanSkeleton->m_Node[h].m_ParentId = above < 0 ? 0 : above;
        // Records are handed out in node order to nodes that hold a bone; nodes that merely lie
        // between bones get -1.
        humanSkeleton->m_Node[h].m_AxesId = carried[n] >= 0 ? axes++ : -1;
    }
    motivo::SkeletonPose* pose = motivo::CreateSkeletonPose(*humanSkeleton, allocator);
    motivo::SkeletonPose* globalDefault = motivo::CreateSkeletonPose(*humanSkeleton, allocator);
    if (!pose || !globalDefault || !pose->m_X.Get() || !globalDefault->m_X.Get())
        return nullptr;
    motivo::Human* human = motivo::HumanCreate(humanSkeleton, pose, 0, mappedCount, allocator);
    if (!human)
        return nullptr;

    int32_t humanNode[kAllBones];
    // From here on a bone refers to a rig node instead of an avatar skeleton node: a bone on
    // avatar node 3 whose humanIndex is 2 stores 2, and an unmapped bone stores -1.
    for (int bone = 0; bone < kAllBones; ++bone)
        humanNode[bone] = boneNode[bone] < 0 ? -1 : humanIndex[uint32_t(boneNode[bone])];
    for (int bone = 0; bone < kBodyBones; ++bone)
        human->m_HumanBoneIndex[bone] = humanNode[bone];
    bool failed = false;
    motivo::Hand* left = MakeHand(humanNode, kLeftHandFirst, allocator, failed);
    motivo::Hand* right = MakeHand(humanNode, kRightHandFirst, allocator, failed);
    if (failed)
        return nullptr;
    human->m_LeftHand.Set(left);
    human->m_RightHand.Set(right);
    human->m_HasLeftHand = left != nullptr;
    human->m_HasRightHand = right != nullptr;
    const HumanDescription& description = state.description;
    CopySetting(human->m_ArmTwist, description.m_ArmTwist);
    CopySetting(human->m_ForeArmTwist, description.m_ForeArmTwist);
    CopySetting(human->m_UpperLegTwist, description.m_UpperLegTwist);
    CopySetting(human->m_LegTwist, description.m_LegTwist);
    CopySetting(human->m_ArmStretch, description.m_ArmStretch);
    CopySetting(human->m_LegStretch, description.m_LegStretch);
    CopySetting(human->m_FeetSpacing, description.m_FeetSpacing);

    // The rig's default pose in the space of the hips' parent.
    for (uint32_t n = 0; n < count; ++n)
        if (marked[n])
            globalDefault->m_X[uint32_t(humanIndex[n])] = state.globalPose->m_X[n];
    globalDefault->m_X[0] = xform();
    motivo::HumanAdjustMass(*human);
    motivo::HumanSetupAxes(*human, *globalDefault);
    motivo::HumanSetupCollider(*human, *globalDefault);
    if (left)
        motivo::HandSetupAxes(*left, *globalDefault, *humanSkeleton, true);
    if (right)
        motivo::HandSetupAxes(*right, *globalDefault, *humanSkeleton, false);
    // Custom limits follow the setup calls, so the described values are the last ones written to
    // the axes records.
    ApplyCustomLimits(description, *humanSkeleton, humanNode, 0, kBodyBones);
    if (left)
        ApplyCustomLimits(description, *humanSkeleton, humanNode, kLeftHandFirst, kHandBones);
    if (right)
        ApplyCustomLimits(description, *humanSkeleton, humanNode, kRightHandFirst, kHandBones);
    return human;
}

// The chain from the root to the root-motion node, in skeleton order.
motivo::Skeleton* BuildRootMotionSkeleton(const BuildState& state, int32_t node, bool& failed)
{
    std::vector<int32_t> chain;
    // The climb yields the node first and the root last, and inserting at the front turns that
    // round. For node 5 below 2 below 0 the chain is 0, 2, 5, and the parents written below are
    // -1, 0, 1.
    for (int32_t n = node; n >= 0; n = state.parent[uint32_t(n)])
        chain.insert(chain.begin(), n);
    motivo::Skeleton* skeleton = motivo::CreateSkeleton(uint32_t(chain.size()), 0, state.allocator);
    failed = !skeleton || !skeleton->m_Node.Get() || !skeleton->m_ID.Get();
    if (failed)
        return nullptr;
    for (uint32_t k = 0; k < chain.size(); ++k)
    {
        skeleton->m_Node[k].m_ParentId = int32_t(k) - 1;
        skeleton->m_ID[k] = state.skeleton->m_ID[uint32_t(chain[k])];
    }
    return skeleton;
}

// The constant from the checked description; false when an allocation fails.
bool Build(Avatar& avatar, const HumanDescription& description, const std::vector<Entry>& kept, bool humanoid, uint32_t flags)
{
    // Freed on return with every record in it, so nothing built here may be kept by pointer;
    // SetAsset takes copies. Each return of false comes before that call and leaves the avatar's
    // former constant in place.
    motivo::memory::ChainedAllocator allocator(kBuildBlockSize);
    Avatar::TOSMap tos;
    BuildState state{description, kept, allocator, tos, {}};
    if (!BuildSkeletonAndPoses(state, flags))
        return false;
    const uint32_t count = uint32_t(kept.size());
    uint32_t* nameIDs = motivo::memory::AllocateArray<uint32_t>(allocator, count, 4);
    if (!nameIDs)
        return false;
    // Hashes the bare name, whereas the skeleton's IDs hash the path: for "Hips/Spine" only
    // "Spine" goes in. Nodes with equal names therefore share a name ID.
    for (uint32_t i = 0; i < count; ++i)
        nameIDs[i] = Crc32End(Crc32Update(Crc32Begin(), kept[i].name.data(), kept[i].name.size()));

    motivo::Human* human = nullptr;
    motivo::Skeleton* rootMotion = nullptr;
    // Stays -1 for a humanoid, and for a generic avatar whose root motion name is empty or not
    // among the kept nodes.
    int32_t rootMotionNode = -1;
    xform rootMotionX;
    if (humanoid)
    {
        human = BuildHuman(state);
        if (!human)
            return false;
    }
    else if ((rootMotionNode = FindEntry(kept, description.m_RootMotionBoneName)) >= 0)
    {
        bool failed = false;
        rootMotion = BuildRootMotionSkeleton(state, rootMotionNode, failed);
        if (failed)
            return false;
        rootMotionX = state.globalPose->m_X[uint32_t(rootMotionNode)];
    }
    motivo::AvatarConstant* constant = motivo::BuildAvatarConstant(state.skeleton, state.builtPose, state.currentPose, human, rootMotion,
                                                                   rootMotionNode, rootMotionX, allocator);
    if (!constant)
        return false;
    // The name IDs are attached before SetAsset, since the copy is made there.
    constant->m_SkeletonNameIDCount = count;
    constant->m_SkeletonNameIDArray.Set(nameIDs);
    avatar.SetAsset(*constant, tos);
    return true;
}
} // namespace avatar_builder

uint32_t InsertPathHash(std::map<uint32_t, std::string>& tos, const std::string& path)
{
    const uint32_t hash = Crc32End(Crc32Update(Crc32Begin(), path.data(), path.size()));
    // emplace does nothing when the key exists, so the first path to claim a hash keeps it and
    // adding the same path again changes nothing. The hash is returned either way.
    tos.emplace(hash, path);
    return hash;
}

void BuildAvatar(std::string& result, Avatar& avatar, GameObject& root, const HumanDescription& description, int type, uint32_t flags)
{
    using namespace avatar_builder;
    // Cleared first and written only when there is a problem, so callers can read an empty result
    // as success.
    result.clear();
    Transform* rootTransform = root.GetComponent<Transform>();
    // Any type other than kHumanoidAvatar is built as a generic avatar.
    const bool humanoid = type == kHumanoidAvatar;
    std::vector<Entry> all;
    if (rootTransform)
        CollectEntries(*rootTransform, all);
    std::string problem;
    if (all.empty())
        problem = "the game object has no transform";
    // The root is kept whatever the flags, so a non-empty list stays non-empty and the build has
    // at least one node.
    const std::vector<Entry> kept = all.empty() ? all : KeepEntries(all, description, flags);
    if (problem.empty())
        problem = Validate(description, all, kept, humanoid);
    // Build comes after validation because it uses the mapped hips and their parent as indices
    // without checking them again.
    if (problem.empty() && !Build(avatar, description, kept, humanoid, flags))
        problem = "not enough memory to build the avatar";
    if (!problem.empty())
        result = Format("AvatarBuilder '%s': %s", root.GetName(), problem);
}

namespace avatar_builder
{
Avatar* BuildNewAvatar(GameObject& root, const HumanDescription& description, int type, uint32_t flags)
{
    Avatar* avatar = static_cast<Avatar*>(Object::CreateObjectOfClass(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!avatar)
        return nullptr;
    avatar->Reset();
    std::string result;
    BuildAvatar(result, *avatar, root, description, type, flags);
    // A failed build is logged and the avatar is still returned, without a constant, which callers
    // can tell by IsValid. Null means that the object itself could not be created.
    if (!result.empty())
        ErrorString(result.c_str());
    avatar->OnLoadedOrCreated(kDidCreateFromCode);
    return avatar;
}
} // namespace avatar_builder

Avatar* BuildHumanAvatar(GameObject& root, const HumanDescription& description)
{
    // Only the described skeleton bones and the root become nodes. The flag to read transforms is
    // not set, so the built pose comes from the description and not from the scene.
    return avatar_builder::BuildNewAvatar(root, description, kHumanoidAvatar, kAvatarBuildSkeletonBonesOnly);
}

Avatar* BuildGenericAvatar(GameObject& root, const std::string& rootMotionBoneName)
{
    // Holds nothing but the root motion name, and the flags of 0 below make every transform a
    // node.
    HumanDescription description;
    description.m_RootMotionBoneName = rootMotionBoneName;
    return avatar_builder::BuildNewAvatar(root, description, kGenericAvatar, 0);
}
