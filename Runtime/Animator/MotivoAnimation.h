#pragma once

// The animator runtime's side of skinning: what a skinned mesh renderer without bone transforms
// asks of the animator above it — the skeleton nodes its bones stand for, the bones' world
// matrices, and the job that turns them into skin matrices on a worker. Installed for the
// renderers while the Animator class is registered.
#include "Renderers/SkinnedMeshInterfaces.h"

#include <cstdint>

class Animator;
struct Matrix4x4f;
namespace motivo
{
struct SkeletonPose;
}

class MotivoAnimation : public SkinnedMeshAnimatorInterface
{
public:
    // The evaluated global pose of an animator without a transform hierarchy; null until its
    // first write filled it.
    static const motivo::SkeletonPose* GetGlobalSkeletonPose(Animator& animator);
    // One skeleton node per bone path hash, in bone order. False for an animator with a
    // transform hierarchy (its bones are real transforms) or without an avatar skeleton; a hash
    // the skeleton lacks is logged naming the avatar, and the indices before it stay filled.
    static bool GetBoneIndices(Animator& animator, const uint32_t* hashes, int count, int32_t* outIndices);
    // World matrices of the nodes: from the evaluated pose when there is one, else from the
    // avatar's default pose placed at the animator's transform. Binds on demand on the main
    // thread only.
    static bool GetBoneMatrices(Animator& animator, const int32_t* indices, int count, Matrix4x4f* outMatrices);
    // The skinning job (its data a SkinMatrixJob). It never binds: on a worker an unbound
    // animator gives the avatar's default pose.
    static int ComputeSkinningMatrices(void* job);

    bool BindSkeleton(Component& animator, const uint32_t* boneNameHashes, int count, int32_t* outSkeletonIndices) override;
    bool GetSkeletonPoseMatrices(Component& animator, const int32_t* skeletonIndices, int count, Matrix4x4f* outWorldMatrices) override;
    SkinMatrixJobFunction GetSkinMatrixJob(Component& animator) override;
};

// Called from the Animator class's set-up and clean-up.
void InstallMotivoAnimation();
void RemoveMotivoAnimation();
