/*
 * Fills the global tables gGL and gGLES2 with the GL entry points the current context offers, and
 * derives capability flags from what was found. Each setup function loads its tables first, then
 * runs the common capability filler, then sets the flags that depend on its ES version. The ES 2.0
 * path finds entries by name after an extension check, while the ES 3.0 path takes the core
 * functions straight from the linked library. Name lookups go through one replaceable function
 * pointer, so a custom lookup has to be installed before the tables are loaded.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GLES/ProgramBinaryCache.h"
#include "GfxDevice/GraphicsCaps.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

GLExtensionFunctions gGL;
GLES2ExtensionPointers gGLES2;

const char* QueryCurrentContextExtensions()
{
    // The string belongs to GL and must not be freed by the caller.
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

namespace
{
void* g_ProcessHandle = nullptr;
std::once_flag g_ProcessHandleOnce;

GLProc LookupProcessSymbol(const char* name)
{
    // A null path opens the running program itself together with the libraries loaded at its
    // start, so dlsym can find GL entries that are already linked in. call_once makes concurrent
    // first callers share one open, and the handle is kept from then on.
    std::call_once(g_ProcessHandleOnce, [] { g_ProcessHandle = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY); });
    if (!g_ProcessHandle || !name)
        return nullptr;
    return reinterpret_cast<GLProc>(dlsym(g_ProcessHandle, name));
}

GLFunctionLookup g_Lookup = LookupProcessSymbol;

template <class T>
void Assign(T& slot, GLProc proc)
{
    slot = reinterpret_cast<T>(proc);
}

// An entry that ES 2.0 reaches through extensions: the base name and, per suffix in the
// order tried (KHR, OES, EXT, NV), the extension that provides that name (null: none).
// The plain name is core ES 3.0 and is not trusted on a 2.0 context, where loaders hand out
// stubs for it.
struct SuffixedEntry
{
    const char* baseName;
    // There are two slots per suffix because either of two extensions can provide the same name.
    // Empty braces leave both slots null.
    const char* extensions[4][2];
};

const char* const kSuffixes[4] = {"KHR", "OES", "EXT", "NV"};

// Returns the first entry that is both advertised and found. With only GL_EXT_disjoint_timer_query
// advertised, kGenQueries passes the empty KHR and OES rows, skips the first EXT extension and
// looks up "glGenQueriesEXT" for the second. An advertised extension whose lookup gives null does
// not end the search; null comes back once all four rows are used up.
GLProc LookupSuffixed(const SuffixedEntry& entry)
{
    for (int s = 0; s < 4; ++s)
    {
        for (const char* extension : entry.extensions[s])
        {
            if (!extension || !IsGLExtensionSupported(extension))
                continue;
            const std::string name = std::string(entry.baseName) + kSuffixes[s];
            if (GLProc proc = LookupGLFunction(name.c_str()))
                return proc;
        }
    }
    return nullptr;
}

const SuffixedEntry kGenQueries = {"glGenQueries", {{}, {}, {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}, {}}};
const SuffixedEntry kDeleteQueries = {"glDeleteQueries", {{}, {}, {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}, {}}};
const SuffixedEntry kBeginQuery = {"glBeginQuery", {{}, {}, {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}, {}}};
const SuffixedEntry kEndQuery = {"glEndQuery", {{}, {}, {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}, {}}};
const SuffixedEntry kGetQueryObjectuiv = {"glGetQueryObjectuiv", {{}, {}, {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}, {}}};
const SuffixedEntry kMapBufferRange = {"glMapBufferRange", {{}, {}, {"GL_EXT_map_buffer_range"}, {}}};
const SuffixedEntry kUnmapBuffer = {"glUnmapBuffer", {{}, {"GL_OES_mapbuffer"}, {}, {}}};
const SuffixedEntry kFlushMappedBufferRange = {"glFlushMappedBufferRange", {{}, {}, {"GL_EXT_map_buffer_range"}, {}}};
}

void SetGLFunctionLookup(GLFunctionLookup lookup)
{
    // Null restores the process lookup, so g_Lookup is never null and LookupGLFunction can call it
    // unchecked.
    g_Lookup = lookup ? lookup : LookupProcessSymbol;
}

GLProc LookupGLFunction(const char* name)
{
    return g_Lookup(name);
}

GLProc LookupGLExtensionFunction(const char* name, const char* extension)
{
    // The extension test comes first because a non-null pointer alone does not prove that the
    // context supports the function.
    if (!IsGLExtensionSupported(extension))
        return nullptr;
    return LookupGLFunction(name);
}

void LoadGLDebugAndTimerFunctions(GLExtensionFunctions& table)
{
    Assign(table.glPushGroupMarkerEXT, LookupGLExtensionFunction("glPushGroupMarkerEXT", "GL_EXT_debug_marker"));
    Assign(table.glPopGroupMarkerEXT, LookupGLExtensionFunction("glPopGroupMarkerEXT", "GL_EXT_debug_marker"));
    table.glAlphaFuncQCOM = LookupGLExtensionFunction("glAlphaFuncQCOM", "GL_QCOM_alpha_test");

    GLProc counter = LookupGLExtensionFunction("glQueryCounterEXT", "GL_EXT_disjoint_timer_query");
    // The NV name is tried only when the EXT one gave nothing; one slot serves both, so callers
    // need not know which was bound.
    if (!counter)
        counter = LookupGLExtensionFunction("glQueryCounterNV", "GL_NV_timer_query");
    Assign(table.glQueryCounter, counter);
    GLProc result64 = LookupGLExtensionFunction("glGetQueryObjectui64vEXT", "GL_EXT_disjoint_timer_query");
    if (!result64)
        result64 = LookupGLExtensionFunction("glGetQueryObjectui64vNV", "GL_NV_timer_query");
    Assign(table.glGetQueryObjectui64v, result64);

    GLProc control = LookupGLExtensionFunction("glDebugMessageControlKHR", "GL_KHR_debug");
    GLProc callback = LookupGLExtensionFunction("glDebugMessageCallbackKHR", "GL_KHR_debug");
    // The plain names are tried only when both KHR names are missing, so the pair never mixes the
    // two naming schemes.
    if (!control && !callback)
    {
        control = LookupGLExtensionFunction("glDebugMessageControl", "GL_KHR_debug");
        callback = LookupGLExtensionFunction("glDebugMessageCallback", "GL_KHR_debug");
    }
    Assign(table.glDebugMessageControl, control);
    Assign(table.glDebugMessageCallback, callback);
}

void LoadGLExtensionFunctionsGLES2()
{
    // The table is built locally and copied over gGL at the end, so no entry from an earlier load
    // survives in it.
    GLExtensionFunctions table;
    LoadGLDebugAndTimerFunctions(table);
    Assign(table.glGenQueries, LookupSuffixed(kGenQueries));
    Assign(table.glDeleteQueries, LookupSuffixed(kDeleteQueries));
    Assign(table.glBeginQuery, LookupSuffixed(kBeginQuery));
    Assign(table.glEndQuery, LookupSuffixed(kEndQuery));
    Assign(table.glGetQueryObjectuiv, LookupSuffixed(kGetQueryObjectuiv));
    Assign(table.glGetProgramBinary, LookupGLExtensionFunction("glGetProgramBinaryOES", "GL_OES_get_program_binary"));
    Assign(table.glProgramBinary, LookupGLExtensionFunction("glProgramBinaryOES", "GL_OES_get_program_binary"));
    Assign(table.glMapBufferRange, LookupSuffixed(kMapBufferRange));
    Assign(table.glUnmapBuffer, LookupSuffixed(kUnmapBuffer));
    Assign(table.glFlushMappedBufferRange, LookupSuffixed(kFlushMappedBufferRange));

    GLES2ExtensionPointers pointers;
    Assign(pointers.glDiscardFramebufferEXT, LookupGLExtensionFunction("glDiscardFramebufferEXT", "GL_EXT_discard_framebuffer"));
    Assign(pointers.glMapBufferOES, LookupGLExtensionFunction("glMapBufferOES", "GL_OES_mapbuffer"));
    Assign(pointers.glDrawBuffersNV, LookupGLExtensionFunction("glDrawBuffersNV", "GL_NV_draw_buffers"));
    gGL = table;
    gGLES2 = pointers;
}

void LoadGLExtensionFunctionsGLES3()
{
    GLExtensionFunctions table;
    LoadGLDebugAndTimerFunctions(table);
    // These functions are core in ES 3.0, so they are linked directly and need neither an
    // extension test nor a lookup.
    table.glGenQueries = glGenQueries;
    table.glDeleteQueries = glDeleteQueries;
    table.glBeginQuery = glBeginQuery;
    table.glEndQuery = glEndQuery;
    table.glGetQueryObjectuiv = glGetQueryObjectuiv;
    table.glGetProgramBinary = glGetProgramBinary;
    table.glProgramBinary = glProgramBinary;
    table.glGetActiveUniformBlockiv = glGetActiveUniformBlockiv;
    table.glGetActiveUniformBlockName = glGetActiveUniformBlockName;
    table.glUniformBlockBinding = glUniformBlockBinding;
    table.glGetActiveUniformsiv = glGetActiveUniformsiv;
    table.glBindBufferBase = glBindBufferBase;
    table.glMapBufferRange = glMapBufferRange;
    table.glUnmapBuffer = glUnmapBuffer;
    table.glFlushMappedBufferRange = glFlushMappedBufferRange;
    table.glRenderbufferStorageMultisample = glRenderbufferStorageMultisample;
    gGL = table;
    // Resets the ES 2.0 table so that pointers loaded for an earlier ES 2.0 context are not
    // carried over.
    gGLES2 = GLES2ExtensionPointers();
}

// Has to run after LoadGLExtensionFunctionsGLES2, which replaces both tables and would discard the
// entries patched in here. A family is reported in the result only when both of its functions were
// found.
MultisampleBinding BindMultisampleExtensions()
{
    MultisampleBinding binding;
    if (IsGLExtensionSupported("GL_APPLE_framebuffer_multisample"))
    {
        GLProc storage = LookupGLFunction("glRenderbufferStorageMultisampleAPPLE");
        GLProc resolve = LookupGLFunction("glResolveMultisampleFramebufferAPPLE");
        // Storage and resolve are needed together: without the resolve call, the multisampled
        // contents could not be brought into a normal framebuffer.
        if (storage && resolve)
        {
            Assign(gGL.glRenderbufferStorageMultisample, storage);
            gGLES2.glResolveMultisampleFramebufferAPPLE = resolve;
            binding.appleMultisample = true;
            binding.maxSamplesQuery = GL_MAX_SAMPLES_APPLE;
        }
        else
        {
            gGL.glRenderbufferStorageMultisample = nullptr;
            gGLES2.glResolveMultisampleFramebufferAPPLE = nullptr;
        }
    }
    // IMG wins when both extensions are advertised. The same flag then picks the function names
    // and the sample-count enum, which keeps all three from one family.
    const bool img = IsGLExtensionSupported("GL_IMG_multisampled_render_to_texture");
    if (img || IsGLExtensionSupported("GL_EXT_multisampled_render_to_texture"))
    {
        GLProc storage = LookupGLFunction(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        GLProc attach = LookupGLFunction(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (storage && attach)
        {
            Assign(gGL.glRenderbufferStorageMultisample, storage);
            Assign(gGLES2.glFramebufferTexture2DMultisample, attach);
            binding.multisampledRenderToTexture = true;
            binding.maxSamplesQuery = img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES_EXT;
        }
        else
        {
            // The render-to-texture pair is dropped; a working APPLE storage entry stays.
            if (!binding.appleMultisample)
                gGL.glRenderbufferStorageMultisample = nullptr;
            gGLES2.glFramebufferTexture2DMultisample = nullptr;
        }
    }
    return binding;
}

void SetupExtensionCapabilitiesGLES2(GraphicsCaps& caps)
{
    LoadGLExtensionFunctionsGLES2();
    const MultisampleBinding binding = BindMultisampleExtensions();
    caps.hasMultisampleBlit = binding.appleMultisample;
    caps.hasMultisampleRenderToTexture = binding.multisampledRenderToTexture;
    // Zero means that no query enum was chosen, and the value already in caps is left alone.
    if (binding.maxSamplesQuery)
        caps.maxSamplesQuery = binding.maxSamplesQuery;
    // Render-to-texture resolves implicitly, whereas the APPLE path needs an explicit resolve
    // call. With APPLE alone, hasMultiSample is true and hasMultiSampleAutoResolve is false.
    caps.hasMultiSampleAutoResolve = caps.hasMultisampleRenderToTexture;
    caps.hasMultiSample = caps.hasMultisampleBlit || caps.hasMultisampleRenderToTexture;
    InitGLESCommonCaps(caps);
    caps.halfFloatType = GL_HALF_FLOAT_OES;
    // The extension test short-circuits, so InitProgramBinaryCache is not run at all when the
    // extension is absent.
    caps.hasBinaryShaders = IsGLExtensionSupported("GL_OES_get_program_binary") && InitProgramBinaryCache(caps);
    caps.hasGLSL300 = false;
    // True for Tegra or Adreno, false for any other GPU.
    caps.defaultHighpFloat = caps.isTegra ? true : caps.isAdreno;
}

void SetupExtensionCapabilitiesGLES3(GraphicsCaps& caps)
{
    LoadGLExtensionFunctionsGLES3();
    caps.hasMultiSample = true;
    InitGLESCommonCaps(caps);
    // This is only an upper bound: 16 becomes 11, while 8 stays 8. It follows the common filler so
    // that a count written there is limited too.
    if (caps.maxVertexAttribs > 11)
        caps.maxVertexAttribs = 11;
    caps.halfFloatType = GL_HALF_FLOAT;
    // Program binaries are core in ES 3.0, so the flag rests on the cache's own result without an
    // extension test.
    caps.hasBinaryShaders = InitProgramBinaryCache(caps);
    caps.hasGLSL300 = true;
    caps.defaultHighpFloat = true;
}
