#pragma once

// One headless context and graphics device for a whole benchmark program, made on first use;
// null when no context could be made. The device level is ES 3.0 unless the program is compiled
// with ORBEL_BENCH_GL_LEVEL=2 (the ES 2.0 device).
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"

#include "GLContext/GLContext.h"
#include "ObjectModel/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#ifndef ORBEL_BENCH_GL_LEVEL
#define ORBEL_BENCH_GL_LEVEL 3
#endif
inline constexpr int kHeadlessBenchmarkLevel = ORBEL_BENCH_GL_LEVEL;

inline GLContext*& HeadlessBenchmarkContext()
{
    static GLContext* s_Context = nullptr;
    return s_Context;
}

inline GLContext* EnsureHeadlessGfxDevice(int width, int height)
{
    GLContext*& context = HeadlessBenchmarkContext();
    if (context)
        return context;
    if (kHeadlessBenchmarkLevel >= 3)
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    GLContextSettings settings;
    settings.apiLevel = kHeadlessBenchmarkLevel;
    settings.width = width;
    settings.height = height;
    context = CreateGLContext(settings);
    if (!context)
        return nullptr;
    SetGLFunctionLookup(LookupGLContextProc);
    SetCreateGfxDeviceForContext([]() { return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(HeadlessBenchmarkContext())); });
    if (!InitializeGfxDevice())
        return nullptr;
    RegisterGLESBackBuffer(GetGfxDevice(), GetGLContextBackBuffer(context), width, height);
    return context;
}

// The headless device (64 x 64) and the object runtime with the classes registerClasses enters,
// registered and started once; false, with the benchmark skipped, when there is no context.
inline bool EnsureHeadlessObjectRuntime(benchmark::State& state, void (*registerClasses)())
{
    static bool ready = false;
    if (!ready)
    {
        if (!EnsureHeadlessGfxDevice(64, 64))
        {
            state.SkipWithError("no headless GL context");
            return false;
        }
        InitObjectRuntime();
        registerClasses();
        RunClassRegistrations();
        RunClassInitCallbacks();
        ready = true;
    }
    return true;
}
