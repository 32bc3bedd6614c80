#pragma once

// GL context and surface of the player: a headless surface (surfaceless EGL on the CPU
// rasteriser, with a framebuffer object as back buffer) by default, or an SDL2 window.
// The app shell makes one context, makes it current, creates the graphics device on it
// and presents through it once per frame.

typedef void (*GLProc)();
typedef GLProc (*GLProcLookup)(const char* name);

class GLContext;

struct GLContextSettings
{
    int apiLevel = 3;           // OpenGL ES level the player asks for (2 or 3); 3 falls back to 2 when refused
    bool window = false;        // an SDL2 window instead of the headless surface
    int width = 960;
    int height = 640;
    const char* title = "Orbel";
    // A context whose share group the new one joins (its API level is taken), or null.
    GLContext* share = nullptr;
    int displayIndex = 0;       // the window system's display a window opens on
};

// Sets the driver's environment the player renders with (the CPU rasteriser on the calling
// thread, unless the user chose otherwise): to be called before any other thread starts.
// CreateGLContext calls it as well.
void PrepareGLDriverEnvironment();

// Null (after logging why) when no context could be made at the asked level or below it.
GLContext* CreateGLContext(const GLContextSettings& settings);
void DestroyGLContext(GLContext* context);

// The API level the context was made at: 3 or 2. The device is chosen by this, not by the
// version string the driver reports (which may be higher than asked).
int GetGLContextAPILevel(const GLContext* context);
bool IsGLContextHeadless(const GLContext* context);
int GetGLContextWidth(const GLContext* context);
int GetGLContextHeight(const GLContext* context);

// Framebuffer the device renders the frame into: the platform layer's own framebuffer
// object (24-bit depth, 8-bit stencil) headless, 0 in a window.
unsigned GetGLContextBackBuffer(const GLContext* context);

// Gives the back buffer a new size (the window's drawable, or the headless buffers; the context
// must be current). False when the size could not be had; the context keeps what it got.
bool ResizeGLContext(GLContext* context, int width, int height);

bool MakeGLContextCurrent(GLContext* context);
// The context of this module the driver has current on this thread, or null.
GLContext* GetCurrentGLContext();

// GL work on another context's objects: makes the context current for the scope when another
// one is, and at its end makes the one that was current before current again when it is not.
// A null context switches nothing.
class ScopedContextSwitch
{
public:
    explicit ScopedContextSwitch(GLContext* context);
    ~ScopedContextSwitch();
    ScopedContextSwitch(const ScopedContextSwitch&) = delete;
    ScopedContextSwitch& operator=(const ScopedContextSwitch&) = delete;

private:
    GLContext* m_Previous;
};

// Shows the frame: swaps the window, or finishes rendering of the headless surface.
void PresentGLContext(GLContext* context);

// Looks a GL entry point up through the context's loader (EGL or SDL). Such loaders answer
// non-null even for names that do not exist, so callers trust an answer only for entry
// points whose extension the context advertises.
GLProc LookupGLContextProc(const char* name);
