#pragma once

// The stored form of the avatar constant: read, write, remap and type tree of every record, a
// validation pass over a constant read from outside data, and the older field names.
#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct AvatarConstant;

// The constant as one field of its owner ("m_Avatar", version 3): reading and writing create
// what is missing (the constant itself included) from the allocator; reading into an existing
// constant reuses its records and gives every array new storage. readError names the first
// field that could not be read into memory, null when none.
struct AvatarConstantField
{
    AvatarConstant** constant;
    memory::Allocator* allocator;
    const char* readError = nullptr;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Null for a constant whose skeletons, poses, indexes and maps all hold; else the name of the
// first field that does not.
const char* ValidateAvatarConstant(const AvatarConstant& constant);

// After reading an avatar's constant: keeps it when it was read whole and holds, else drops it
// (the pointer becomes null: the avatar is not valid) with one error naming the avatar and the
// field. The records stay in the allocator's blocks.
bool AcceptReadAvatarConstant(AvatarConstantField& field, const char* avatarName);

// "m_Skeleton" and "m_SkeletonPose" of "AvatarConstant": the names older data stores the
// avatar skeleton and its pose under.
void RegisterAvatarConstantFieldRenames();
} // namespace motivo
