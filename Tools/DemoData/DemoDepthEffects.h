#pragma once

#include "DemoData/DemoDataWriter.h"

// The demo's depth of field on the first level's camera: focused on the rider, the billboard
// behind it and the far ground blurred.
DemoCameraEffect DemoDepthOfFieldCameraEffect();
