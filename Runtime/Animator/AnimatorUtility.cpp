/*
 * Switches an animated character between a full transform hierarchy and a stripped one, and
 * answers bone queries in either state. Stripping unhooks the skinned meshes from their bones,
 * flattens the transforms under the avatar root, then prunes those nothing holds. Restoring walks
 * the avatar skeleton, finds or creates a transform for nodes with a path, then binds the meshes
 * again by path hash. The animator's transform hierarchy flag is the shared state: it gates both
 * switches, is written as their last step, and picks how the bone queries search.
 */
#include "Animator/AnimatorUtility.h"

#include "Animator/Animator.h"
#include "Animator/AnimatorBindings.h"
#include "Animator/Avatar.h"
#include "Animator/AvatarRootSearch.h"
#include "Meshes/Mesh.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"

#include <unordered_map>

namespace
{
std::vector<SkinnedMeshRenderer*> SkinnedMeshesBelow(GameObject& gameObject)
{
    std::vector<Component*> found;
    CollectComponentsInChildren(gameObject, true, SkinnedMeshRenderer::kClassID, found);
    std::vector<SkinnedMeshRenderer*> skins;
    for (Component* component : found)
        skins.push_back(static_cast<SkinnedMeshRenderer*>(component));
    return skins;
}

// Every transform below child moves directly under root, depth first, keeping its world pose.
void FlattenUnderRoot(Transform& child, Transform& root)
{
    // Moving the first child away lowers the child count, so the loop ends. A refused move would
    // leave the count as it was, hence the return instead of another try. With child A holding B,
    // and B holding C, root ends up with A, B and C.
    while (child.GetChildCount() > 0)
    {
        Transform* first = child.GetChild(0);
        if (first == nullptr || !first->SetParent(&root, kWorldPositionStays))
            return;
        FlattenUnderRoot(*first, root);
    }
}

// The animator the operations act on, with its avatar and avatar root, when it is in the
// wanted state.
Animator* AnimatorToSwitch(GameObject& gameObject, bool hasHierarchy)
{
    Animator* animator = gameObject.GetComponent<Animator>();
    if (animator == nullptr || animator->GetAvatar() == nullptr || animator->GetHasTransformHierarchy() != hasHierarchy)
        return nullptr;
    return animator;
}

std::string PathLastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// Marks first and destroys in a later pass. keep runs parallel to transforms, and after the first
// loop marks are only added, so the tests may come in any order as long as the ancestor pass
// follows them. A null boneNames also skips extraName.
void RemoveUnneededTransforms(GameObject& gameObject, const std::vector<std::string>* boneNames, const std::string& extraName,
                              const std::string* exposedNames, int count, bool keepSkinnedBones)
{
    Transform* top = gameObject.GetComponent<Transform>();
    if (top == nullptr)
        return;
    std::vector<Transform*> transforms;
    CollectHierarchyTransforms(*top, transforms);
    std::unordered_map<const Transform*, size_t> position;
    std::vector<char> keep(transforms.size());
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        position[transforms[i]] = i;
        GameObject* owner = transforms[i]->GetGameObjectPtr();
        keep[i] = owner != nullptr && owner->GetComponentCount() > 1;
    }
    // A null transform, or one outside the collected hierarchy, has no position and is ignored.
    // The ancestor pass relies on this when it hands over the parent of the top.
    auto markKept = [&](const Transform* transform) {
        const auto at = position.find(transform);
        if (at != position.end())
            keep[at->second] = 1;
    };
    if (boneNames != nullptr)
        for (size_t i = 0; i < transforms.size(); ++i)
        {
            GameObject* owner = transforms[i]->GetGameObjectPtr();
            const std::string name = owner ? owner->GetName() : "";
            for (const std::string& bone : *boneNames)
                keep[i] = keep[i] || name == bone;
            keep[i] = keep[i] || (!extraName.empty() && name == extraName);
        }
    for (int k = 0; k < count; ++k)
    {
        Transform* exposed = top->FindByPath(exposedNames[k].c_str());
        if (exposed != nullptr)
            markKept(exposed);
        else
        {
            // The transform the name meant would otherwise vanish without a word.
            const std::string message = "OptimizeTransformHierarchy: the exposed transform '" + exposedNames[k] + "' names no transform below '" +
                                        gameObject.GetName() + "'; nothing is kept for it.";
            WarningStringObject(message.c_str(), gameObject.GetInstanceID());
        }
    }
    if (keepSkinnedBones)
        for (SkinnedMeshRenderer* skin : SkinnedMeshesBelow(gameObject))
            for (const PPtr<Transform>& bone : skin->GetBones())
                if (Transform* transform = bone.Resolve())
                    markKept(transform);
    // Going backwards meets children before parents, so one pass carries a mark all the way up.
    // With Root 0, Hips 1, Spine 2 and only Spine marked, i = 2 marks 1, then i = 1 marks 0.
    for (size_t i = transforms.size(); i-- > 0;)
        if (keep[i])
            markKept(transforms[i]->GetParent());
    // Children before parents: a dropped parent has only dropped children, gone already.
    for (size_t i = transforms.size(); i-- > 0;)
        if (!keep[i])
            DestroyObjectWithChecks(transforms[i]->GetGameObjectPtr(), false);
}

void OptimizeTransformHierarchy(GameObject& gameObject, const std::string* exposedNames, int count)
{
    Animator* animator = AnimatorToSwitch(gameObject, true);
    if (animator == nullptr)
        return;
    Transform& root = animator->GetAvatarRoot();
    for (SkinnedMeshRenderer* skin : SkinnedMeshesBelow(root.GetGameObject()))
    {
        Transform& own = *skin->GetGameObject().GetComponent<Transform>();
        // The mesh object takes over its root bone's world pose while the bone still exists; the
        // reference is cleared next and the bone may be pruned.
        if (Transform* rootBone = skin->GetRootBoneReference().Resolve())
            own.SetPositionAndRotation(rootBone->GetPosition(), rootBone->GetRotation());
        skin->SetRootBone(PPtr<Transform>());
        skin->SetBones(SkinnedMeshRenderer::BoneArray());
    }
    // Flattening adds children to the root, so its own are listed first; a live walk would also
    // visit the transforms just moved there.
    std::vector<Transform*> children;
    for (int i = 0; i < root.GetChildCount(); ++i)
        children.push_back(root.GetChild(i));
    for (Transform* child : children)
        if (child != nullptr)
            FlattenUnderRoot(*child, root);
    // Pruning follows flattening, so an exposed bone no longer drags its former ancestors along as
    // kept parents. With the game object as avatar root, the exposed name is "Hand", not
    // "Hips/Spine/Hand". The animator is a component besides the transform, which keeps its own
    // game object.
    RemoveUnneededTransforms(gameObject, nullptr, std::string(), exposedNames, count, false);
    animator->SetHasTransformHierarchy(false);
}

void DeoptimizeTransformHierarchy(GameObject& gameObject)
{
    Animator* animator = AnimatorToSwitch(gameObject, false);
    if (animator == nullptr)
        return;
    Avatar& avatar = *animator->GetAvatar();
    const motivo::AvatarConstant* constant = avatar.GetAsset();
    const motivo::Skeleton* skeleton = constant ? constant->m_AvatarSkeleton.Get() : nullptr;
    const motivo::SkeletonPose* pose = constant ? constant->m_DefaultPose.Get() : nullptr;
    // One pose entry is read per skeleton node below, so a shorter pose is refused before anything
    // changes.
    if (skeleton == nullptr || pose == nullptr || pose->m_Count < skeleton->m_Count)
        return;
    Transform& root = animator->GetAvatarRoot();
    std::vector<std::string> paths(skeleton->m_Count);
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
    {
        const auto found = avatar.GetTOS().find(skeleton->m_ID[i]);
        if (found != avatar.GetTOS().end())
            paths[i] = found->second;
    }
    // Node 0 is the avatar root, which exists already. Parents come at lower indices than their
    // children, so a parent's path can be found by the time a child needs it.
    for (uint32_t i = 1; i < skeleton->m_Count; ++i)
    {
        // A node without a path has no name to find or make.
        if (paths[i].empty())
            continue;
        const std::string name = PathLastComponent(paths[i]);
        // A transform that survived stripping is found by name wherever it was flattened to and
        // moved back, so its components stay in use.
        Transform* transform = root.FindDescendantByName(name.c_str());
        if (transform == &root)
            continue;
        if (transform == nullptr)
        {
            const char* components[] = {"Transform", nullptr};
            transform = CreateGameObjectWithHideFlags(name.c_str(), true, 0, components).GetComponent<Transform>();
        }
        // For "Hips/Spine/Chest" the parent is sought at "Hips/Spine"; "Hips" has no slash and
        // goes under the root, as does a node whose parent path finds nothing.
        const size_t slash = paths[i].rfind('/');
        Transform* parent = slash == std::string::npos ? &root : root.FindByPath(paths[i].substr(0, slash).c_str());
        transform->SetParent(parent != nullptr ? parent : &root, kWorldPositionStays);
        // Written after the parent is set, because keeping the world pose across that call changes
        // the local values.
        const motivo::math::xform& x = pose->m_X[i];
        transform->SetLocalRotationWithoutNotification({x.q.x, x.q.y, x.q.z, x.q.w});
        transform->SetLocalPositionWithoutNotification({x.t.x, x.t.y, x.t.z});
        transform->SetLocalScaleWithoutNotification({x.s.x, x.s.y, x.s.z});
        transform->RecalculateScaleKind();
    }
    auto transformOfNode = [&](uint32_t hash) -> Transform* {
        const int32_t node = motivo::SkeletonFindNodeIndex(*skeleton, hash);
        return node < 0 || paths[size_t(node)].empty() ? nullptr : root.FindByPath(paths[size_t(node)].c_str());
    };
    for (SkinnedMeshRenderer* skin : SkinnedMeshesBelow(root.GetGameObject()))
    {
        Mesh* mesh = skin->GetMesh();
        Transform* rootBone = mesh != nullptr && mesh->GetRootBoneNameHash() != 0 ? transformOfNode(mesh->GetRootBoneNameHash()) : nullptr;
        // A root bone that is the mesh object's own transform is not written; null is, and clears
        // the reference.
        if (rootBone != skin->GetGameObject().GetComponent<Transform>())
            skin->SetRootBone(PPtr<Transform>(rootBone));
        if (mesh == nullptr)
            continue;
        // One entry per bone hash, null when no transform is found, so each bone keeps its place
        // in the mesh's order.
        SkinnedMeshRenderer::BoneArray bones;
        for (uint32_t hash : mesh->GetBoneNameHashes())
            bones.push_back(PPtr<Transform>(transformOfNode(hash)));
        skin->SetBones(bones);
    }
    animator->SetHasTransformHierarchy(true);
}

// ---- Bone queries

bool Animator::IsBoneTransform(const Transform& transform) const
{
    if (m_AvatarMemory == nullptr || m_AvatarConstant == nullptr || m_AvatarRoot == nullptr)
        return false;
    // In the stripped state only the exposed entries can answer; one with node index -1 matches no
    // skeleton node.
    if (!m_HasTransformHierarchy)
    {
        for (uint32_t i = 0; m_ExposedTransforms != nullptr && i < m_ExposedTransforms->count; ++i)
            if (m_ExposedTransforms->entries[i].transform == &transform && m_ExposedTransforms->entries[i].nodeIndex != -1)
                return true;
        return false;
    }
    const motivo::Skeleton* skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    // The path hash is relative to the avatar root, so transforms outside it are turned away
    // before hashing.
    if (skeleton == nullptr || (&transform != m_AvatarRoot && !transform.IsChildOf(m_AvatarRoot)))
        return false;
    return motivo::SkeletonFindNodeIndex(*skeleton, ComputeTransformPathHash(*m_AvatarRoot, transform)) != -1;
}

// Passes through two index maps: human bone to human skeleton node, then that node to an avatar
// skeleton node. If bone 5 gives human node 7 and entry 7 of the array holds 12, avatar node 12 is
// sought. A -1 or out-of-range index at either stage gives null.
Transform* Animator::GetBoneTransform(int humanBone)
{
    Avatar* avatar = m_Avatar.Resolve();
    const motivo::AvatarConstant* constant = avatar ? avatar->GetAsset() : nullptr;
    if (m_AvatarMemory == nullptr || constant == nullptr || m_AvatarRoot == nullptr || constant->m_Human.IsNull() ||
        constant->m_Human->m_Skeleton.IsNull() || constant->m_Human->m_Skeleton->m_Count == 0)
        return nullptr;
    const int human = avatar->GetHumanSkeletonIndex(humanBone);
    if (human < 0 || uint32_t(human) >= constant->m_HumanSkeletonIndexCount)
        return nullptr;
    const int32_t node = constant->m_HumanSkeletonIndexArray[uint32_t(human)];
    const motivo::Skeleton* skeleton = constant->m_AvatarSkeleton.Get();
    if (node < 0 || skeleton == nullptr || uint32_t(node) >= skeleton->m_Count)
        return nullptr;
    if (!m_HasTransformHierarchy)
    {
        for (uint32_t i = 0; m_ExposedTransforms != nullptr && i < m_ExposedTransforms->count; ++i)
            if (m_ExposedTransforms->entries[i].poseNodeIndex == node)
                return m_ExposedTransforms->entries[i].transform;
        return nullptr;
    }
    // The node's transform is the one its path hash finds below the avatar root.
    std::vector<Transform*> transforms;
    CollectHierarchyTransforms(*m_AvatarRoot, transforms);
    for (Transform* transform : transforms)
        if (ComputeTransformPathHash(*m_AvatarRoot, *transform) == skeleton->m_ID[uint32_t(node)])
            return transform;
    return nullptr;
}
