#pragma once

// Name of a GL error code ("GL_INVALID_ENUM", ...), or null for an unknown one.
const char* GetGLErrorName(unsigned error);

// Reads every pending GL error and logs each by name with the call that raised it.
// Returns the number of errors found.
int CheckOpenGLError(const char* call, const char* file, int line);

// The debug check of one device call: hands the call's text to the recorder (when one is
// installed), then checks the GL error. The recorder lets tests see which calls the device's
// caches let through.
typedef void (*GLCallRecorder)(const char* callText);
void SetGLCallRecorder(GLCallRecorder recorder);
void CheckGLCall(const char* callText, const char* file, int line);

// Debug builds check (and record) each wrapped call.
#ifndef NDEBUG
#define GLES_CHK(call) do { call; CheckGLCall(#call, __FILE__, __LINE__); } while (0)
#else
#define GLES_CHK(call) do { call; } while (0)
#endif
