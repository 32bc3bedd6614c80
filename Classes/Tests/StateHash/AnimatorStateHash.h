#pragma once
// The animators' part of the state hash (StateHash.h's table names it "animators"): what the
// animator test program links without the other modules' parts.

#include "StateHasher.h"

#include <cstdint>

// Every animator's memory between steps: its root placement, each state machine's states, times
// and transition, the layer weights and the parameter values; with its speed, recorder mode and
// the root motion of its last step.
void HashAnimators(StateHasher& hasher, const GameObjectOrder& order);
// That part's hash of the live animators, as HashStateParts() gives it.
uint64_t HashAnimatorStatePart();
