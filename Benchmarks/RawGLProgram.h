#pragma once

// A GLSL program built with plain GL for the raw baselines, and the run that times a round of
// its draws beside the engine's; the device's cached state is dropped afterwards.
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GfxDevice.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <string>

struct RawGLProgram
{
    GLuint vs = 0, fs = 0, program = 0;

    // False, with the benchmark skipped, when it does not link.
    bool Build(benchmark::State& state, const std::string& vertex, const std::string& fragment)
    {
        vs = glCreateShader(GL_VERTEX_SHADER);
        fs = glCreateShader(GL_FRAGMENT_SHADER);
        CompileShaderGLES(vs, kGLSLLogVertex, vertex);
        CompileShaderGLES(fs, kGLSLLogFragment, fragment);
        program = glCreateProgram();
        if (LinkProgramGLES(program, vs, fs))
            return true;
        state.SkipWithError("the raw program did not link");
        return false;
    }
    // One warm-up round, then the timed ones, `items` each; the program is deleted afterwards.
    template<class Round>
    void Run(benchmark::State& state, int items, Round round)
    {
        round();
        for (auto _ : state)
            round();
        state.SetItemsProcessed(state.iterations() * items);
        glUseProgram(0);
        glDeleteProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GetGfxDevice().InvalidateState();
    }
};
