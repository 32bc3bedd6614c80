/*
 * Disables attribute arrays location by location, then zeroes the current state's record so that
 * both agree.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES20/VertexAttributesGLES2.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GraphicsCaps.h"

void ResetVertexAttributesGLES2()
{
    for (int location : {0, 2, 1})
        GLES_CHK(glDisableVertexAttribArray(location));
    // With 8 units and 8 attributes, the loop stops after location 7, unit 4.
    for (int unit = 0; unit < gGraphicsCaps.maxTexUnits && 3 + unit < gGraphicsCaps.maxVertexAttribs; ++unit)
        GLES_CHK(glDisableVertexAttribArray(3 + unit));
    if (DeviceStateGLES* state = GetCurrentGLESState())
        state->enabledAttributes = 0;
}
