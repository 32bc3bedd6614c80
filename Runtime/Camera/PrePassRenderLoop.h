#pragma once

// The light pre-pass path: the opaque part of a camera's render queue drawn in three steps. The
// base pass writes every object's normal into a screen-size normals texture and tags its pixels
// in the stencil buffer; the lighting pass adds each per-pixel light into a screen-size light
// buffer by drawing the light's volume (sphere, pyramid or screen quad) over the normals and the
// camera depth; the final pass draws every object again with the light buffer, lightmaps, ambient
// and light probes. Entries whose shader has no pre-pass subshader go back to the render loop,
// which draws them with the forward path.

#include "Camera/RenderLoop.h"

#include <cstdint>

class RenderTexture;

// What the pre-pass hands back to the render loop.
struct PrePassOutput
{
    // The entries without a pre-pass subshader, for the forward path.
    RenderQueue leftovers;
    RenderTexture* depthTexture = nullptr;
    // Made only when the camera asks for a depth-normals texture.
    RenderTexture* depthNormalsTexture = nullptr;
    // The main directional light's screen-space shadows; null when it casts none.
    RenderTexture* mainLightShadows = nullptr;
    // The depth texture is a render texture of its own, not the camera target's depth.
    bool depthIsOwnTexture = false;
};

// Draws the opaque part; every texture it makes joins the loop's temporary textures.
void RenderPrePass(RenderLoop& loop, RenderQueue& queue, bool linearColorSpace, PrePassOutput& out);

// The layers that some light's culling mask leaves out (lights with a zero mask ignored): the
// first four, in layer order, get stencil bits 3, 2, 1 and 0, every other layer none (-1); the
// count goes on counting past four.
struct LightLayerTable
{
    int stencilBit[32];
    int count;
};
void BuildLightLayerTable(const uint32_t* cullingMasks, int lightCount, LightLayerTable& out);
// The stencil bits of the table's layers that the mask leaves out.
uint32_t ExcludedLayerStencilBits(const LightLayerTable& table, uint32_t cullingMask);

// The stencil reference the base pass writes for an object: 0x80 for every object, 0x40 more
// when it is lit dynamically (neither lightmapped nor lit by light probes), 0x20 when it lies
// beyond the shadow range, and its layer's bit of the table.
uint32_t PrePassStencilReference(bool dynamicallyLit, bool inShadowRange, const LightLayerTable& table, int layer);

// How often a light draws into the light buffer and with which stencil reference and read mask
// (the excluded-layer bits not yet added): from its lightmapping (0 none, 1 baked into the
// lightmaps, 2 an area light) and whether the lightmaps are dual.
struct PrePassLightDraw
{
    uint32_t reference;
    uint32_t readMask;
    // Lightmapped objects within the shadow range, which keep this light's real-time shadows.
    bool lightmappedInRange;
};
int GetPrePassLightDraws(int lightmapping, bool dualLightmaps, PrePassLightDraw out[2]);
