#pragma once

// Table of GL entry points that are extensions on OpenGL ES 2.0 and core on 3.0. Internal to
// the GLES device code (it brings the GL headers): include only from .cpp files that call GL.

#include "GfxDevice/GLES/GLESIncludes.h"

struct GraphicsCaps;

typedef void (*GLProc)();
typedef GLProc (*GLFunctionLookup)(const char* name);

struct GLExtensionFunctions
{
    // Debug markers, alpha test, timer queries and debug output.
    PFNGLPUSHGROUPMARKEREXTPROC glPushGroupMarkerEXT = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC glPopGroupMarkerEXT = nullptr;
    GLProc glAlphaFuncQCOM = nullptr;
    PFNGLQUERYCOUNTEREXTPROC glQueryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC glGetQueryObjectui64v = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC glDebugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC glDebugMessageCallback = nullptr;

    PFNGLGENQUERIESEXTPROC glGenQueries = nullptr;
    PFNGLDELETEQUERIESEXTPROC glDeleteQueries = nullptr;
    PFNGLBEGINQUERYEXTPROC glBeginQuery = nullptr;
    PFNGLENDQUERYEXTPROC glEndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC glGetQueryObjectuiv = nullptr;
    PFNGLGETPROGRAMBINARYOESPROC glGetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYOESPROC glProgramBinary = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKIVPROC glGetActiveUniformBlockiv = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC glGetActiveUniformBlockName = nullptr;
    PFNGLUNIFORMBLOCKBINDINGPROC glUniformBlockBinding = nullptr;
    PFNGLGETACTIVEUNIFORMSIVPROC glGetActiveUniformsiv = nullptr;
    PFNGLBINDBUFFERBASEPROC glBindBufferBase = nullptr;
    PFNGLMAPBUFFERRANGEEXTPROC glMapBufferRange = nullptr;
    PFNGLUNMAPBUFFEROESPROC glUnmapBuffer = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC glFlushMappedBufferRange = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC glRenderbufferStorageMultisample = nullptr;
};

// ES 2.0 only pointers.
struct GLES2ExtensionPointers
{
    PFNGLDISCARDFRAMEBUFFEREXTPROC glDiscardFramebufferEXT = nullptr;
    PFNGLMAPBUFFEROESPROC glMapBufferOES = nullptr;
    PFNGLDRAWBUFFERSNVPROC glDrawBuffersNV = nullptr;
    GLProc glResolveMultisampleFramebufferAPPLE = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC glFramebufferTexture2DMultisample = nullptr;
};

// The table of the current device.
extern GLExtensionFunctions gGL;
extern GLES2ExtensionPointers gGLES2;

// Process-wide lookup of a GL entry point by name (default: the symbols of the program and
// its libraries). The app shell installs its context's loader; tests install fakes. Null
// restores the default.
void SetGLFunctionLookup(GLFunctionLookup lookup);
GLProc LookupGLFunction(const char* name);

// The entry point of an extension: looked up only when the extension is advertised, because
// context loaders answer non-null even for names that do not exist.
GLProc LookupGLExtensionFunction(const char* name, const char* extension);

void LoadGLDebugAndTimerFunctions(GLExtensionFunctions& table);
void LoadGLExtensionFunctionsGLES2();
void LoadGLExtensionFunctionsGLES3();

struct MultisampleBinding
{
    bool appleMultisample = false;
    bool multisampledRenderToTexture = false;
    unsigned maxSamplesQuery = 0;
};
MultisampleBinding BindMultisampleExtensions();

void SetupExtensionCapabilitiesGLES2(GraphicsCaps& caps);
void SetupExtensionCapabilitiesGLES3(GraphicsCaps& caps);
