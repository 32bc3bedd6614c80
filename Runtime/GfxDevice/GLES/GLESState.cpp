/*
 * Keeps a CPU-side copy of GL state so that repeated program binds can be skipped. One block is
 * registered through SetCurrentGLESState, and the functions that work on the current block fall
 * back to plain GL calls while none is set. A program bound by other means leaves the copy stale
 * until it is invalidated.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GLES/GLESDebug.h"

namespace
{
DeviceStateGLES* g_CurrentState = nullptr;
}

void TextureUnitStateGLES::Invalidate()
{
    matrix.SetIdentity();
    for (float& c : color)
        c = -1.0f;
    bias = 1000000.0f;
    texture = -1;
    colorCombiner = -1;
    alphaCombiner = -1;
    dimension = 0;
    texGen = -1;
    identityMatrix = true;
    projected = false;
    needsPosition = false;
    needsNormal = false;
}

void DeviceStateGLES::Invalidate()
{
    // Everything back to its unknown value except the rectangles and the state objects.
    DeviceStateGLES fresh;
    for (int i = 0; i < 4; ++i)
    {
        fresh.viewport[i] = viewport[i];
        fresh.scissor[i] = scissor[i];
    }
    // A fresh block holds null here, so these pointers have to be carried over by hand.
    fresh.blendState = blendState;
    fresh.depthState = depthState;
    fresh.stencilState = stencilState;
    fresh.rasterState = rasterState;
    fresh.uniformBuffers = uniformBuffers;
    *this = fresh;
}

DeviceStateGLES* GetCurrentGLESState() { return g_CurrentState; }
void SetCurrentGLESState(DeviceStateGLES* state) { g_CurrentState = state; }

void UseProgramCached(DeviceStateGLES& state, unsigned program)
{
    // After Invalidate the cached value is -1, so even binding program 0 reaches GL.
    if (state.program == static_cast<int>(program))
        return;
    GLES_CHK(glUseProgram(program));
    state.program = static_cast<int>(program);
}

void UseProgramCurrent(unsigned program)
{
    if (g_CurrentState)
        UseProgramCached(*g_CurrentState, program);
    else
        GLES_CHK(glUseProgram(program));
}

void DeleteProgramCurrent(unsigned program)
{
    // Returning here also keeps a cached 0 from being reset to -1.
    if (!program)
        return;
    if (g_CurrentState && g_CurrentState->program == static_cast<int>(program))
        g_CurrentState->program = -1;
    GLES_CHK(glDeleteProgram(program));
}

void SetCurrentTopology(DeviceStateGLES& state, int topology)
{
    state.topology = topology;
}
