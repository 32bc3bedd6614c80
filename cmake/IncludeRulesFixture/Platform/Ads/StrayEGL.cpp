// A platform layer other than the GL context may not include EGL.
#include <EGL/egl.h>
