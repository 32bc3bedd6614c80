#pragma once

// GL headers of the GLES device code. Include only from .cpp files that call GL.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#ifndef GL_MAX_SAMPLES_IMG
#define GL_MAX_SAMPLES_IMG 0x9135
#endif
#ifndef GL_MAX_SAMPLES_APPLE
#define GL_MAX_SAMPLES_APPLE 0x8D57
#endif
