#pragma once
// The demo's walker: a capsule that a navigation agent walks along the ground strip's navigation
// mesh to the ground's far end, past a crate that carves itself out of the mesh. The walker's
// script adds the agent and the crate's carving obstacle as the level starts.

#include "DemoData/DemoDataWriter.h"

#include <vector>

// The crate, then the walker (the level's content file names the crate as the walker's).
std::vector<DemoSceneNode> DemoWalkerNodes();
