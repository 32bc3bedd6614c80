#pragma once
// The demo's capture-device script on the billboard (a camera picture, a microphone recording).
#include <vector>

struct DemoSceneNode;

void AddDemoCaptureScript(std::vector<DemoSceneNode>& nodes);
