#pragma once
// A hash of the simulated state: two runs of the same data and input must give the same hash at
// the end of every player-loop step, whatever the device level, the worker count or the machine's
// load. The player prints it with --state-hash (docs/player.md says what it covers); the
// determinism tests compare it. It covers, in instance-ID order and of the exact bits (a game
// object stands for itself by its place in that order):
//   objects  every live game object's active state, local transform and parent
//   bodies   every rigid body's position, rotation and linear and angular velocities
//   bodies2D every 2D rigid body's position, angle, velocities and sleep state, the touching collider pairs and the joints
//   cloths   every cloth's particle positions
//   animations  every animation component's states: time, weight, fade, speed, layer, events
//   animators   every animator's memory: root placement, state machines, layer weights, parameters
//   particles every particle system's running state and particles
//   scripts  every script behaviour's enabled state and stored fields (references by what they
//            refer to), and the script utilities' managed state: trail points, running echo tweens
//   legacyParticles  every legacy emitter in the update list: its particles and carried fraction
//   agents   every navigation agent's crowd position, velocities, target, corners and heading
//   random   the state of the scripts' random numbers and of the cloths' shared generator
//   time     the time manager's times and frame count
// Simulation added later hashes its state as a part of its own (the table in StateHash.cpp).

#include "StateHasher.h"

#include <cstdint>
#include <string>
#include <vector>

// One part of the state and its hash.
struct StateHashPart
{
    const char* name;
    uint64_t hash;
};

// Every part of the live state, in the table's order.
std::vector<StateHashPart> HashStateParts();
// All parts in one value.
uint64_t CombineStateHashParts(const std::vector<StateHashPart>& parts);
uint64_t HashState();
// "state frame <frame>: <all parts> (objects <hash>, bodies <hash>, ...)", hashes in 16 hex
// digits: the line the player prints.
std::string FormatStateHashLine(int frame, const std::vector<StateHashPart>& parts);
// The parts at the end of each frame of one run.
typedef std::vector<std::vector<StateHashPart>> StateHistory;
// Where two runs first differ ("frame 12 on bodies, time"), empty when they agree.
std::string FirstStateDifference(const StateHistory& a, const StateHistory& b);
// The names of the parts whose hashes differ ("objects, time"), empty when none does.
std::string DifferingStateHashParts(const std::vector<StateHashPart>& a, const std::vector<StateHashPart>& b);
