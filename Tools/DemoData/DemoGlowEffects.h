#pragma once

#include "DemoData/DemoDataWriter.h"

// The demo's glow and vignette on the first level's camera: a soft glow round the bright parts
// (the white crate) and darker corners with a little colour fringing towards the edges.
DemoCameraEffect DemoBloomCameraEffect();
DemoCameraEffect DemoVignetteCameraEffect();
