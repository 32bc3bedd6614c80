#pragma once

#include <cstdint>

// The status word of every operation of the tile library: a kind bit (failure, success, in
// progress) combined with detail bits in the low 24 bits.
typedef uint32_t NavStatus;

static const NavStatus NavFailure = 0x80000000u;
static const NavStatus NavSuccess = 0x40000000u;
static const NavStatus NavInProgress = 0x20000000u;

static const NavStatus NavWrongMagic = 0x00000001u;
static const NavStatus NavWrongVersion = 0x00000002u;
static const NavStatus NavOutOfMemory = 0x00000004u;
static const NavStatus NavInvalidParam = 0x00000008u;
static const NavStatus NavBufferTooSmall = 0x00000010u;
static const NavStatus NavOutOfNodes = 0x00000020u;
static const NavStatus NavPartialResult = 0x00000040u;

inline bool NavStatusFailed(NavStatus status)
{
    return (status & NavFailure) != 0;
}
inline bool NavStatusSucceeded(NavStatus status)
{
    return (status & NavSuccess) != 0;
}
inline bool NavStatusInProgress(NavStatus status)
{
    return (status & NavInProgress) != 0;
}
