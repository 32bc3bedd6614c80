#pragma once

#include <cstdint>

class Component;
struct Matrix4x4f;

// What the skinned mesh renderer needs of the animator runtime when its bones come from the
// game object's animator (class 95) instead of bone transforms. The animator module installs
// it; without one such renderers have no bone matrices. Main thread only.
class SkinnedMeshAnimatorInterface
{
public:
    enum { kAnimatorClassID = 95 };

    // Skin-matrix work computed on a worker: skin matrix i = root x world(skeleton bone i) x
    // bind pose i, written to matrices.
    struct SkinMatrixJob
    {
        Component* animator = nullptr;
        const int32_t* skeletonIndices = nullptr;
        const Matrix4x4f* rootMatrix = nullptr;
        int bindPoseCount = 0;
        const Matrix4x4f* bindPoses = nullptr;
        Matrix4x4f* matrices = nullptr;
    };
    typedef int (*SkinMatrixJobFunction)(void* job);

    virtual ~SkinnedMeshAnimatorInterface() = default;
    // Fills one skeleton index per bone name hash; false when the skeleton lacks one.
    virtual bool BindSkeleton(Component& animator, const uint32_t* boneNameHashes, int count, int32_t* outSkeletonIndices) = 0;
    // World matrices of the skeleton bones.
    virtual bool GetSkeletonPoseMatrices(Component& animator, const int32_t* skeletonIndices, int count, Matrix4x4f* outWorldMatrices) = 0;
    // The job that computes skin matrices on workers (its data a SkinMatrixJob), or null.
    virtual SkinMatrixJobFunction GetSkinMatrixJob(Component& animator) { (void)animator; return nullptr; }
};
void SetSkinnedMeshAnimatorInterface(SkinnedMeshAnimatorInterface* animators);
SkinnedMeshAnimatorInterface* GetSkinnedMeshAnimatorInterface();

// What the skinned mesh renderer hands the physics module's skinned cloth: the freshly skinned
// vertices of the cloth pass (normals and tangents null when the mesh has none).
class SkinnedClothInterface
{
public:
    virtual ~SkinnedClothInterface() = default;
    virtual void SetSkinnedVertices(void* cloth, const void* vertices, const void* normals, const void* tangents, int stride) = 0;
};
void SetSkinnedClothInterface(SkinnedClothInterface* cloth);
SkinnedClothInterface* GetSkinnedClothInterface();
