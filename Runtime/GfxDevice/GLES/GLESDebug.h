#pragma once

// Name of a GL error code ("GL_INVALID_ENUM", ...), or null for an unknown one.
const char* GetGLErrorName(unsigned error);

// Reads every pending GL error and logs each by name with the call that raised it.
// Returns the number of errors found.
int CheckOpenGLError(const char* call, const char* file, int line);

// Debug builds check the GL error after each wrapped call.
#ifndef NDEBUG
#define GLES_CHK(call) do { call; CheckOpenGLError(#call, __FILE__, __LINE__); } while (0)
#else
#define GLES_CHK(call) do { call; } while (0)
#endif
