#pragma once
// The demo's capture-device script (a camera picture on the billboard, a microphone recording),
// on the last node with a script of its own, so the other scripts keep their order.
#include <vector>

struct DemoSceneNode;

void AddDemoCaptureScript(std::vector<DemoSceneNode>& nodes);
