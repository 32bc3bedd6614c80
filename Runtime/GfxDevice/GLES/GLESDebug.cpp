/*
 * Drains pending GL errors into the log and gives the debug call wrapper one function to run after
 * a device call. CheckGLCall hands the call's text to the recorder, then CheckOpenGLError reads
 * the errors and takes their names from GetGLErrorName. The recorder is a single global pointer,
 * so installing one replaces the last.
 */
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESIncludes.h"

#include "Foundation/Logging/LogAssert.h"

const char* GetGLErrorName(unsigned error)
{
    switch (error)
    {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        // Null makes CheckOpenGLError log the number instead, so an unlisted 0x0507 appears as
        // "0x0507".
        default: return nullptr;
    }
}

int CheckOpenGLError(const char* call, const char* file, int line)
{
    int count = 0;
    // A lost context keeps answering errors; stop after a few.
    for (GLenum error = glGetError(); error != GL_NO_ERROR && count < 8; error = glGetError(), ++count)
    {
        const char* name = GetGLErrorName(error);
        if (name)
            LogMessageFormatted(kLogModeError, 0, line, "OpenGL error %s after %s (%s:%d)", name, call ? call : "GL call", file ? file : "", line);
        else
            LogMessageFormatted(kLogModeError, 0, line, "OpenGL error 0x%04x after %s (%s:%d)", error, call ? call : "GL call", file ? file : "", line);
    }
    return count;
}

namespace
{
GLCallRecorder g_CallRecorder = nullptr;
}

void SetGLCallRecorder(GLCallRecorder recorder)
{
    // Null is accepted and turns recording off.
    g_CallRecorder = recorder;
}

void CheckGLCall(const char* callText, const char* file, int line)
{
    if (g_CallRecorder)
        g_CallRecorder(callText);
    CheckOpenGLError(callText, file, line);
}
