#include "GLContext/GLContext.h"
#include "Foundation/Logging/LogAssert.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <new>
#include <vector>

class GLContext
{
public:
    int apiLevel = 0;
    int width = 0;
    int height = 0;
    bool headless = true;

    // headless
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint depthStencilBuffer = 0;

    // window
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
};

namespace
{
bool g_SDLProcs = false;   // which loader LookupGLContextProc asks
// Every headless context shares the one surfaceless display; terminating it would end the
// other contexts too, so it is terminated with the last of them.
int g_HeadlessDisplayUsers = 0;
// The live contexts, so that the one the driver has current can be named.
std::vector<GLContext*> g_Contexts;

EGLDisplay OpenSurfacelessDisplay()
{
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!getPlatformDisplay || !clientExtensions || !SDL_strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
    {
        ErrorStringMsg("EGL: the surfaceless platform is not available");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        ErrorStringMsg("EGL: cannot initialise the surfaceless display (error 0x%x)", eglGetError());
        return EGL_NO_DISPLAY;
    }
    return display;
}

EGLContext CreateEGLContextAtLevel(EGLDisplay display, int level, EGLContext share)
{
    const EGLint configAttribs[] = {
        EGL_RENDERABLE_TYPE, level >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0)
        config = nullptr;   // EGL_KHR_no_config_context: a surfaceless context needs no config
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, level, EGL_NONE};
    return eglCreateContext(display, config, share, contextAttribs);
}

// The back buffer a window system would give: colour plus packed 24-bit depth and 8-bit stencil.
bool CreateBackBuffer(GLContext& context)
{
    glGenFramebuffers(1, &context.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, context.framebuffer);
    glGenRenderbuffers(1, &context.colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, context.colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, context.width, context.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context.colorBuffer);
    glGenRenderbuffers(1, &context.depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, context.depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, context.width, context.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, context.depthStencilBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, context.depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        ErrorStringMsg("GL: the headless back buffer is incomplete (status 0x%x)", status);
        return false;
    }
    glViewport(0, 0, context.width, context.height);
    return true;
}

} // namespace

// The CPU rasteriser renders on worker threads of its own by default, one per core. Each of them
// tells a scene's fence that its share is drawn by taking the fence's lock, counting itself in,
// waking the waiters and letting the lock go; the thread that makes the GL calls may see the count
// complete before the last worker has let the lock go, and free the fence: the worker's unlock
// then writes a zero into a block the C library's heap has taken back (the word of its free list
// at the block's offset 8), and a later allocation on any thread crashes on the broken list or
// hangs on the heap's lock. Seen about once in a thousand replays of the menu into Level01 (and
// once in a whole suite run): the broken block is the driver's own, allocated and freed by it on
// the calling thread and laid out as its fence (the lock at offset 8, the wake-up condition, then
// issued 1, two workers to count, two counted). Rendering on the thread that makes the GL calls has no worker to race and gives
// the same images for the same CPU time; the frames take longer on the wall clock (the
// rasterising is no longer spread over the cores), which a user who wants them faster can trade
// back: a value the user set is kept. It must be in the environment before the driver starts, so
// the player calls this first thing, before it starts any thread (changing the environment while
// another thread reads it is itself unsafe); context creation calls it too, for the programs that
// do not.
void PrepareGLDriverEnvironment()
{
    static const bool s_Set = [] {
        setenv("LP_NUM_THREADS", "0", 0);
        return true;
    }();
    (void)s_Set;
}

namespace
{
// The driver takes and gives back blocks of 64 to 128 KB in every frame (its per-frame draw data).
// With the C library's default heap policy a free that leaves more than 128 KB at the top of the
// heap returns that memory to the system, and the next frame's blocks take it back as fresh pages:
// a heap shrink, a heap growth and a page fault per page in every frame, about two fifths of a
// batched frame's main-thread time. Up to 16 MB at the top of the heap is kept instead; as setting
// a threshold stops the library adjusting them itself, blocks from 4 MB still get pages of their
// own and go back to the system when freed. Set once, before the first context.
void KeepHeapTopForDriverFrames()
{
    static const bool s_Set = [] {
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 16 << 20);
        return true;
    }();
    (void)s_Set;
}

bool CreateHeadless(GLContext& context, const GLContextSettings& settings)
{
    context.display = OpenSurfacelessDisplay();
    if (context.display == EGL_NO_DISPLAY)
        return false;
    ++g_HeadlessDisplayUsers;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        ErrorStringMsg("EGL: OpenGL ES is not available");
        return false;
    }
    // A shared context joins the share group at the group's level.
    const bool shared = settings.share && settings.share->headless;
    const int first = shared ? settings.share->apiLevel : settings.apiLevel;
    const int last = shared ? first : 2;
    for (int level = first; level >= last && context.eglContext == EGL_NO_CONTEXT; --level)
    {
        context.eglContext = CreateEGLContextAtLevel(context.display, level, shared ? settings.share->eglContext : EGL_NO_CONTEXT);
        if (context.eglContext != EGL_NO_CONTEXT)
            context.apiLevel = level;
    }
    if (context.eglContext == EGL_NO_CONTEXT)
    {
        ErrorStringMsg("EGL: cannot create an OpenGL ES %d context (error 0x%x)", settings.apiLevel, eglGetError());
        return false;
    }
    if (!eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context.eglContext))
    {
        ErrorStringMsg("EGL: cannot make the context current (error 0x%x)", eglGetError());
        return false;
    }
    g_SDLProcs = false;
    return CreateBackBuffer(context);
}

bool CreateWindowed(GLContext& context, const GLContextSettings& settings)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ErrorStringMsg("SDL: cannot start video: %s", SDL_GetError());
        return false;
    }
    // A shared context is made while the context it shares with is current, at its level.
    const bool shared = settings.share && !settings.share->headless;
    if (shared && !MakeGLContextCurrent(settings.share))
        return false;
    const int first = shared ? settings.share->apiLevel : settings.apiLevel;
    const int last = shared ? first : 2;
    for (int level = first; level >= last && !context.sdlContext; --level)
    {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shared ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, level);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (!context.window)
            context.window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_UNDEFINED_DISPLAY(settings.displayIndex),
                                              SDL_WINDOWPOS_UNDEFINED_DISPLAY(settings.displayIndex),
                                              settings.width, settings.height, SDL_WINDOW_OPENGL);
        if (!context.window)
        {
            ErrorStringMsg("SDL: cannot create the window: %s", SDL_GetError());
            return false;
        }
        context.sdlContext = SDL_GL_CreateContext(context.window);
        if (context.sdlContext)
            context.apiLevel = level;
        else
        {
            // The window's pixel format was chosen for the refused level: make it anew.
            SDL_DestroyWindow(context.window);
            context.window = nullptr;
        }
    }
    if (!context.sdlContext)
    {
        ErrorStringMsg("SDL: cannot create an OpenGL ES %d context: %s", settings.apiLevel, SDL_GetError());
        return false;
    }
    g_SDLProcs = true;
    SDL_GL_GetDrawableSize(context.window, &context.width, &context.height);
    return true;
}
}

GLContext* CreateGLContext(const GLContextSettings& settings)
{
    if (settings.apiLevel < 2 || settings.width <= 0 || settings.height <= 0)
    {
        ErrorStringMsg("GL: invalid context settings (level %d, %dx%d)", settings.apiLevel, settings.width, settings.height);
        return nullptr;
    }
    KeepHeapTopForDriverFrames();
    PrepareGLDriverEnvironment();
    GLContext* context = new (std::nothrow) GLContext();
    if (!context)
        return nullptr;
    context->headless = !settings.window;
    context->width = settings.width;
    context->height = settings.height;
    bool ok = context->headless ? CreateHeadless(*context, settings) : CreateWindowed(*context, settings);
    if (!ok)
    {
        DestroyGLContext(context);
        return nullptr;
    }
    g_Contexts.push_back(context);
    return context;
}

void DestroyGLContext(GLContext* context)
{
    if (!context)
        return;
    g_Contexts.erase(std::remove(g_Contexts.begin(), g_Contexts.end(), context), g_Contexts.end());
    if (context->headless)
    {
        if (context->eglContext != EGL_NO_CONTEXT)
        {
            if (eglGetCurrentContext() == context->eglContext)
            {
                if (context->framebuffer)
                {
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                    glDeleteFramebuffers(1, &context->framebuffer);
                }
                GLuint buffers[2] = {context->colorBuffer, context->depthStencilBuffer};
                glDeleteRenderbuffers(2, buffers);
                eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            }
            eglDestroyContext(context->display, context->eglContext);
        }
        if (context->display != EGL_NO_DISPLAY && --g_HeadlessDisplayUsers == 0)
        {
            eglTerminate(context->display);
            eglReleaseThread();
        }
    }
    else
    {
        if (context->sdlContext)
            SDL_GL_DeleteContext(context->sdlContext);
        if (context->window)
            SDL_DestroyWindow(context->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL in use, end it whole: that also closes its message-bus connection.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    delete context;
}

bool ResizeGLContext(GLContext* context, int width, int height)
{
    if (!context || width <= 0 || height <= 0)
        return false;
    if (context->width == width && context->height == height)
        return true;
    if (context->headless)
    {
        // The framebuffer keeps its name; its two buffers get storage of the new size.
        glBindRenderbuffer(GL_RENDERBUFFER, context->colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, context->depthStencilBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        context->width = width;
        context->height = height;
        return glGetError() == GL_NO_ERROR;
    }
    SDL_SetWindowSize(context->window, width, height);
    SDL_GL_GetDrawableSize(context->window, &context->width, &context->height);
    return context->width == width && context->height == height;
}

int GetGLContextAPILevel(const GLContext* context) { return context ? context->apiLevel : 0; }
bool IsGLContextHeadless(const GLContext* context) { return context && context->headless; }
int GetGLContextWidth(const GLContext* context) { return context ? context->width : 0; }
int GetGLContextHeight(const GLContext* context) { return context ? context->height : 0; }
unsigned GetGLContextBackBuffer(const GLContext* context) { return context ? context->framebuffer : 0; }

bool MakeGLContextCurrent(GLContext* context)
{
    if (!context)
        return false;
    if (context->headless)
        return eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->eglContext) == EGL_TRUE;
    return SDL_GL_MakeCurrent(context->window, context->sdlContext) == 0;
}

GLContext* GetCurrentGLContext()
{
    const EGLContext egl = eglGetCurrentContext();
    const SDL_GLContext sdl = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentContext() : nullptr;
    for (GLContext* context : g_Contexts)
        if (context->headless ? (egl != EGL_NO_CONTEXT && context->eglContext == egl) : (sdl && context->sdlContext == sdl))
            return context;
    return nullptr;
}

ScopedContextSwitch::ScopedContextSwitch(GLContext* context) : m_Previous(GetCurrentGLContext())
{
    if (context && context != m_Previous)
        MakeGLContextCurrent(context);
}

ScopedContextSwitch::~ScopedContextSwitch()
{
    if (m_Previous && GetCurrentGLContext() != m_Previous)
        MakeGLContextCurrent(m_Previous);
}

void PresentGLContext(GLContext* context)
{
    if (!context)
        return;
    if (context->headless)
        glFlush();
    else
        SDL_GL_SwapWindow(context->window);
}

GLProc LookupGLContextProc(const char* name)
{
    if (!name)
        return nullptr;
    if (g_SDLProcs)
        return (GLProc)SDL_GL_GetProcAddress(name);
    return (GLProc)eglGetProcAddress(name);
}
