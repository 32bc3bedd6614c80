#pragma once

// The vertex-lit path: one part of a camera's render queue drawn with per-vertex lighting only,
// each object through the vertex passes of its shader's vertex-lit subshader for its lightmapped
// state, lit by up to eight lights through the device's fixed-function lights; draws of equal
// state skip their set-up and are merged by the dynamic batcher.

#include "Camera/RenderLoop.h"

#include <cstdint>

// Whether a vertex-lit pass runs: every option it requires is enabled, and "Vertex" runs
// unlightmapped, "VertexLM" lightmapped without RGBM lightmaps, "VertexLMRGBM" lightmapped with
// them, "Always" always; any other light mode never.
bool VertexLitPassFilter(uint32_t enabledOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps);

// Draws the part. `clear` clears the camera first (the first opaque draw).
void RenderVertexLitPart(RenderLoop& loop, RenderQueue& queue, bool opaque, bool linearColorSpace, bool clear);
