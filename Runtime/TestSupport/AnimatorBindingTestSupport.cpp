/*
 * Builds animator clips, controllers and avatars for tests. Clips and controllers take the storage
 * path: object bytes are composed in memory, written to a serialized file and read back as a
 * level. A clip needs two steps, since AnimatorClipData stores its bindings and FinishAnimatorClip
 * puts the curve counts and constants into the muscle clip after the read. MakeAnimatorClip runs
 * both for one clip, LoadController for a controller whose bytes come from ControllerData.
 * MakeChainRig uses no file and assembles its avatar directly.
 */
#include "TestSupport/AnimatorBindingTestSupport.h"

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/LevelFile.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include "Animation/AnimationClip.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "ObjectModel/ClassRegistry.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Controller/ControllerTransfer.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "TestSupport/TransferTestSupport.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Memory/Allocator.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <new>
#include <unistd.h>

namespace animator_test
{
Transform* MakeTransform(const char* name, Transform* parent)
{
    const char* plain[] = {"Transform", nullptr};
    GameObject& object = CreateGameObject(name, plain);
    object.Activate();
    Transform* transform = object.GetComponent<Transform>();
    if (parent)
        transform->SetParent(parent);
    return transform;
}

uint32_t Crc(const char* text) { return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text)))); }

GenericBinding TransformCurve(uint32_t path, uint32_t attribute)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    binding.classID = 4;
    return binding;
}

GenericBinding FieldCurve(uint32_t path, int classID, uint32_t attribute)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    // The cast keeps the low 16 bits, so class IDs must lie in 0 to 65535.
    binding.classID = uint16_t(classID);
    return binding;
}

std::vector<uint8_t> AnimatorClipData(const ClipSpec& spec, const std::string& name)
{
    AnimationClip* source = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    source->SetName(name.c_str());
    source->SetAnimationType(2);
    for (const GenericBinding& binding : spec.bindings)
        source->GetBindingConstant().genericBindings.push_back(binding);
    SerializedFileWriter writer;
    std::vector<uint8_t> data = writer.WriteObjectData(*source);
    // The bytes are already in a vector of their own, so the source clip can go before they are
    // patched.
    DeleteObjectNow(source);
    // The stored muscle size (the field before the muscle record, after the name padded to 4
    // bytes) makes the read keep it.
    const size_t sizeField = 4 + ((name.size() + 3) & ~size_t(3)) + 4 + 4 + 6 * 4 + 4 + 4 + 24;
    // For the name "clip0" the offset is 4 + 8 + 4 + 4 + 24 + 4 + 4 + 24 = 76, its five letters
    // padded to eight. A change to the fields stored ahead of the muscle record shifts it.
    const uint32_t size = 4096;
    std::memcpy(data.data() + sizeField, &size, 4);
    return data;
}

// Takes a null clip too, so callers can pass the result of a failed read or cast straight in and
// get the test failure here.
AnimationClip* FinishAnimatorClip(AnimationClip* clip, const ClipSpec& spec)
{
    motivo::ClipMuscleConstant* muscle = clip ? clip->GetRuntimeAsset() : nullptr;
    if (!muscle)
    {
        ADD_FAILURE() << "the clip did not read back with its muscle clip (clip " << (clip != nullptr) << ")";
        return nullptr;
    }
    EXPECT_EQ(clip->GetBindingConstant().genericBindings.size(), spec.bindings.size());
    motivo::memory::Allocator& allocator = clip->GetClipAllocator();
    motivo::Clip* curves = muscle->m_Clip.Get();
    if (!curves)
    {
        // Constructed in memory from the clip's own allocator, as the constants below are, so
        // neither is to be freed with delete.
        curves = new (allocator.Allocate(sizeof(motivo::Clip), alignof(motivo::Clip))) motivo::Clip();
        muscle->m_Clip.Set(curves);
    }
    // Just the counts are set for streamed and dense curves; no key data is made for them. With 2
    // streamed and 1 dense curve, constants {5, 6} are the values of curves 3 and 4.
    curves->m_StreamedClip.curveCount = spec.streamedCurves;
    curves->m_DenseClip.m_CurveCount = spec.denseCurves;
    curves->m_ConstantClip.dataSize = uint32_t(spec.constants.size());
    // One spare element keeps the request above zero when the spec has no constants; dataSize
    // still holds the real count.
    float* constants = motivo::memory::AllocateArray<float>(allocator, spec.constants.size() + 1);
    if (!spec.constants.empty())
        std::memcpy(constants, spec.constants.data(), spec.constants.size() * sizeof(float));
    curves->m_ConstantClip.data.Set(constants);
    return clip;
}

AnimationClip* MakeAnimatorClip(const ClipSpec& spec, const std::string& file)
{
    SerializedFileWriter raw;
    raw.AddRawObject(1, AnimationClip::kClassID, AnimatorClipData(spec, file));
    // The process ID keeps test processes running at the same time from overwriting each other's
    // file. The file argument also serves as the clip's name.
    const std::string path = std::string(testing::TempDir()) + "/animator-" + std::to_string(getpid()) + "-" + file;
    EXPECT_TRUE(raw.WriteToFile(path));
    std::vector<Object*> objects = ReadLevelFile(path);
    unlink(path.c_str());
    return FinishAnimatorClip(objects.size() == 1 ? dynamic_cast<AnimationClip*>(objects[0]) : nullptr, spec);
}

namespace
{
// Appends the four bytes in the machine's own byte order.
void AppendControllerWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&word);
    bytes.insert(bytes.end(), p, p + 4);
}

void AppendControllerString(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendControllerWord(bytes, uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // Pads the whole buffer, not the text, to a multiple of 4, which works because each append
    // starts aligned. "abc" in an empty buffer takes 4 + 3 = 7 bytes and one zero.
    while (bytes.size() % 4)
        bytes.push_back(0);
}
} // namespace

// The order of the appends is the stored layout and must match what the controller's read expects.
// declaredSize is written as given, not measured from the constant's bytes, so a test can choose
// it freely.
std::vector<uint8_t> ControllerData(const char* name, motivo::ControllerConstant* constant, const std::map<uint32_t, std::string>& tos,
                                    const std::vector<int32_t>& clipIDs, uint32_t declaredSize)
{
    std::vector<uint8_t> data;
    AppendControllerString(data, name);
    AppendControllerWord(data, declaredSize);
    motivo::memory::ChainedAllocator scratch(4096);
    motivo::ControllerConstantField field{&constant, &scratch};
    const std::vector<uint8_t> bytes = WriteTransferBytes(field);
    data.insert(data.end(), bytes.begin(), bytes.end());
    AppendControllerWord(data, uint32_t(tos.size()));
    // The map yields the IDs in ascending order, whatever order the test added them in.
    for (const auto& [id, text] : tos)
    {
        AppendControllerWord(data, id);
        AppendControllerString(data, text);
    }
    AppendControllerWord(data, uint32_t(clipIDs.size()));
    // Each clip reference is two words, a 0 and then the clip's local ID.
    for (int32_t id : clipIDs)
        AppendControllerWord(data, 0), AppendControllerWord(data, uint32_t(id));
    return data;
}

// The clip IDs inside controllerData have to be 2, 3, ... in the order of clips to refer to the
// clips written here. The file stays at path afterwards; removing it is up to the caller.
AnimatorController* LoadController(const std::vector<uint8_t>& controllerData, const std::vector<ClipSpec>& clips, const std::string& path,
                                   std::vector<AnimationClip*>* loadedClips)
{
    SerializedFileWriter writer;
    writer.AddRawObject(1, AnimatorController::kClassID, controllerData);
    for (size_t i = 0; i < clips.size(); ++i)
        writer.AddRawObject(int32_t(2 + i), AnimationClip::kClassID, AnimatorClipData(clips[i], "clip" + std::to_string(i)));
    EXPECT_TRUE(writer.WriteToFile(path));
    AnimatorController* controller = nullptr;
    std::vector<AnimationClip*> read;
    for (Object* object : ReadLevelFile(path))
    {
        if (AnimatorController* c = dynamic_cast<AnimatorController*>(object))
            controller = c;
        if (AnimationClip* c = dynamic_cast<AnimationClip*>(object))
            read.push_back(c);
    }
    // Clips come back in file order; each gets its spec's curves, announced as a changed clip does.
    for (size_t i = 0; i < read.size() && i < clips.size(); ++i)
    {
        // A clip that cannot be finished leaves a null in its place, so the indices of loadedClips
        // still match those of the specs.
        read[i] = FinishAnimatorClip(read[i], clips[i]);
        if (read[i])
            read[i]->ClipWasModified(false);
    }
    if (loadedClips)
        *loadedClips = read;
    EXPECT_NE(controller, nullptr);
    return controller;
}

Avatar* MakeChainRig(const char* avatarName, const char* root, const char* first, const char* second, float firstY, float secondY,
                     motivo::memory::ChainedAllocator& allocator)
{
    const std::string firstPath = first, secondPath = firstPath + "/" + second;
    motivo::Skeleton* skeleton = motivo::CreateSkeleton(3, 0, allocator);
    // Node IDs are hashes of paths that leave out the root's name. With first "Body" and second
    // "Arm" they are 0, Crc("Body") and Crc("Body/Arm").
    const uint32_t ids[] = {0, Crc(firstPath.c_str()), Crc(secondPath.c_str())};
    for (uint32_t i = 0; i < 3; ++i)
    {
        skeleton->m_ID[i] = ids[i];
        // Gives parents -1, 0 and 1: the root has none and each later node hangs from the one
        // before.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
    }
    motivo::SkeletonPose* pose = motivo::CreateSkeletonPose(*skeleton, allocator);
    // Translations are relative to the parent, so heights 1 and 2 put the last node 3 above the
    // root.
    pose->m_X[1].t = {0.0f, firstY, 0.0f, 0.0f};
    pose->m_X[2].t = {0.0f, secondY, 0.0f, 0.0f};
    motivo::AvatarConstant* constant = motivo::BuildAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, motivo::math::xform(), allocator);
    uint32_t* names = motivo::memory::AllocateArray<uint32_t>(allocator, 3);
    // Unlike the node IDs, these hash the bare names, the root's included, in the same node order.
    names[0] = Crc(root), names[1] = Crc(first), names[2] = Crc(second);
    constant->m_SkeletonNameIDArray.Set(names);
    constant->m_SkeletonNameIDCount = 3;
    Avatar* avatar = CreateObjectFromCode<Avatar>(kDidCreateFromCode);
    avatar->SetName(avatarName);
    avatar->SetAsset(*constant, {{ids[1], firstPath}, {ids[2], secondPath}});
    return avatar;
}
} // namespace animator_test
