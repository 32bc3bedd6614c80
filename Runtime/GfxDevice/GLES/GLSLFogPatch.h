#pragma once

#include <string>

// The ES devices have no fixed-function fog: a GLSL program drawn with fog gets a variant whose
// texts this rewrites. Fog modes 1 linear, 2 exponential, 3 exponential squared read
// "_orbel_FogParams" (z and w, y, x respectively, applied to the clip-space depth) and
// "_orbel_FogColor". The premultiplied form computes the fog colour per vertex and needs two
// more varyings than the plain one.
//
// False when the texts cannot be patched (no "gl_Position" statement with something after it,
// no fragment output, no "main" body); the texts may then be partly changed.
bool PatchGLSLFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool premultiplied);

// True when the device's varying vectors fit the vertex text's "varying " declarations and
// the two of the premultiplied form.
bool GLSLHasRoomForFogVaryings(const char* vertexText);

// An active uniform reported by GL is an array when its size is above 1 or its name (of at
// least 4 characters) ends with "[0]"; outEndsWithZeroIndex tells the latter.
bool IsGLSLArrayUniformName(const char* name, int nameLength, int arraySize, bool& outEndsWithZeroIndex);
