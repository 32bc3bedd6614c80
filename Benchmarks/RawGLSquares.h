#pragma once

// 1000 small squares on a 40 x 25 grid, each its own colour, and the same draws of them made
// with plain GL (one by one, and merged by hand into one array), for the benchmarks that draw
// them through the engine.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Color.h"

#include "Foundation/Math/Matrix4x4.h"
#include "GLContext/GLContext.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RawGLSquares
{
inline const int kMeshes = 1000;
inline const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};

inline const char* const kVertex =
    "in vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 v_color;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n";
inline const char* const kFragment = "in lowp vec4 v_color;\nout lowp vec4 color;\nvoid main() { color = v_color; }\n";
// The same shaders in the words of GLSL ES 1.0, for the ES 2.0 device.
inline const char* const kVertex100 =
    "attribute vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 v_color;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n";
inline const char* const kFragment100 = "varying lowp vec4 v_color;\nvoid main() { gl_FragColor = v_color; }\n";

struct Vertex
{
    float x, y, z;
    uint8_t color[4];
};

// Mesh i: a small square on a 40 x 25 grid, its own colour.
inline void MeshVertices(int i, Vertex out[4])
{
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int v = 0; v < 4; ++v)
        out[v] = Vertex{corners[v][0], corners[v][1], 0, {255, uint8_t(i * 7), 128, 255}};
}

inline Matrix4x4f MeshWorld(int i)
{
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[0] = world.m_Data[5] = 0.04f;
    world.m_Data[12] = -0.975f + 0.05f * (i % 40);
    world.m_Data[13] = -0.96f + 0.08f * (i / 40);
    return world;
}

// The same program, buffers and draws with plain GL.
inline VertexChannelBinding PositionColor()
{
    VertexChannelBinding binding;
    binding.Bind(kShaderChannelVertex, 1);
    binding.Bind(kShaderChannelColor, 2);
    return binding;
}

// The engine's GLSL program text of the squares' shaders.
inline std::string DeviceProgramText()
{
    return std::string("!!GLES3#version 300 es\n#ifdef VERTEX\n") + kVertex + "#endif\n#ifdef FRAGMENT\n" + kFragment + "#endif\n";
}

// The squares' program made on the device with plain opaque states; null when it cannot be.
inline GpuProgram* MakeDeviceProgram(GfxThreadableDevice& device, GpuProgramCreateOutput& output)
{
    device.InvalidateState();
    GpuProgram* program = device.CreateGpuProgram(DeviceProgramText().c_str(), output);
    if (!program || !program->IsSupported())
        return nullptr;
    device.SetDepthState(device.CreateDepthState(DepthStateDesc()));
    device.SetRasterState(device.CreateRasterState(RasterStateDesc()));
    return program;
}

// One whole frame; a function of its own, so an instruction count can be limited to the frames of
// either side (valgrind --tool=callgrind --toggle-collect='*CountedFrame*'; the driver's threads
// are not counted, the main thread's calls into it are).
template<class Whole>
__attribute__((noinline)) void CountedFrame(Whole& whole)
{
    whole();
}

// One frame of the squares on the engine's device: cleared, drawn by `frame`, finished.
template<class Frame>
void DeviceFrame(GfxDevice& device, Frame& frame)
{
    const ColorRGBAf clear{0, 0, 0, 1};
    device.Clear(kGfxClearColor, clear, 1.0f, 0);
    frame();
    device.FinishRendering();
    device.EndFrame();
}

// Frames of the squares on the engine's device.
template<class Frame>
void RunDeviceFrames(benchmark::State& state, GfxDevice& device, Frame frame)
{
    auto whole = [&]() { DeviceFrame(device, frame); };
    // The driver compiles its variants on the first frame.
    whole();
    for (auto _ : state)
        CountedFrame(whole);
    state.SetItemsProcessed(state.iterations() * kMeshes);
}

struct RawScene
{
    GLuint program = 0, vs = 0, fs = 0;
    GLint mvp = -1;
    std::vector<GLuint> vertexBuffers = std::vector<GLuint>(kMeshes), indexBuffers = std::vector<GLuint>(kMeshes);
    GLuint vertexArray = 0;
    GLuint backBuffer = 0;

    static GLuint Compile(GLenum kind, const char* body)
    {
        GLuint shader = glCreateShader(kind);
        const std::string text = kHeadlessBenchmarkLevel >= 3 ? std::string("#version 300 es\n") + body : std::string(body);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    bool Make()
    {
        GLContext* context = EnsureHeadlessGfxDevice(960, 640);
        if (!context)
            return false;
        const bool es3 = kHeadlessBenchmarkLevel >= 3;
        vs = Compile(GL_VERTEX_SHADER, es3 ? kVertex : kVertex100);
        fs = Compile(GL_FRAGMENT_SHADER, es3 ? kFragment : kFragment100);
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "_glesVertex");
        glBindAttribLocation(program, 1, "_glesColor");
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
        backBuffer = GetGLContextBackBuffer(context);
        // ES 2.0 has no vertex array objects: its draws use the default vertex state.
        if (es3)
            glGenVertexArrays(1, &vertexArray);
        Apply();
        glGenBuffers(kMeshes, vertexBuffers.data());
        glGenBuffers(kMeshes, indexBuffers.data());
        for (int i = 0; i < kMeshes; ++i)
        {
            Vertex vertices[4];
            MeshVertices(i, vertices);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[i]);
            glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[i]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
        }
        return true;
    }
    // The target, states, program and vertex state of the raw draws, set again after another user
    // of the context (the engine's device) changed them.
    void Apply() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(program);
        if (vertexArray)
            glBindVertexArray(vertexArray);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
    }
    ~RawScene()
    {
        if (vertexArray)
        {
            glBindVertexArray(0);
            glDeleteVertexArrays(1, &vertexArray);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDeleteBuffers(kMeshes, vertexBuffers.data());
        glDeleteBuffers(kMeshes, indexBuffers.data());
        glUseProgram(0);
        glDeleteProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->InvalidateState();
    }
};

// One raw frame: cleared, drawn by `frame`, finished.
template<class Frame>
void RawFrame(Frame& frame)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame();
    glFinish();
}

template<class Frame>
void RunRawFrames(benchmark::State& state, Frame& frame)
{
    auto whole = [&]() { RawFrame(frame); };
    whole();
    for (auto _ : state)
        CountedFrame(whole);
    state.SetItemsProcessed(state.iterations() * kMeshes);
}

// The draws one by one: a matrix, the mesh's buffers and a draw each.
struct OneByOneDraws
{
    explicit OneByOneDraws(const RawScene& drawn) : scene(drawn) {}
    const RawScene& scene;
    void operator()() const
    {
        for (int i = 0; i < kMeshes; ++i)
        {
            const Matrix4x4f world = MeshWorld(i);
            glUniformMatrix4fv(scene.mvp, 1, GL_FALSE, world.m_Data);
            glBindBuffer(GL_ARRAY_BUFFER, scene.vertexBuffers[i]);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(12));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.indexBuffers[i]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
    }
};

// The draws one by one of one mesh every square shares, as mesh renderers of one shared mesh
// draw: the mesh's buffers bound once, then a matrix and a draw each.
struct SharedMeshDraws
{
    explicit SharedMeshDraws(const RawScene& drawn) : scene(drawn) {}
    const RawScene& scene;
    void operator()() const
    {
        glBindBuffer(GL_ARRAY_BUFFER, scene.vertexBuffers[0]);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(12));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.indexBuffers[0]);
        for (int i = 0; i < kMeshes; ++i)
        {
            const Matrix4x4f world = MeshWorld(i);
            glUniformMatrix4fv(scene.mvp, 1, GL_FALSE, world.m_Data);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
    }
};

// The batch by hand: every mesh's corners moved on the CPU into one array, uploaded and drawn.
class BatchedDraws
{
public:
    explicit BatchedDraws(const RawScene& scene) : m_Scene(scene)
    {
        glGenBuffers(2, m_Buffers);
        m_Identity.SetIdentity();
    }
    ~BatchedDraws() { glDeleteBuffers(2, m_Buffers); }
    BatchedDraws(const BatchedDraws&) = delete;
    BatchedDraws& operator=(const BatchedDraws&) = delete;

    void operator()()
    {
        for (int i = 0; i < kMeshes; ++i)
        {
            Vertex mesh[4];
            MeshVertices(i, mesh);
            const Matrix4x4f world = MeshWorld(i);
            for (int v = 0; v < 4; ++v)
            {
                Vertex& out = m_Vertices[size_t(i) * 4 + v];
                out = mesh[v];
                out.x = world.m_Data[0] * mesh[v].x + world.m_Data[4] * mesh[v].y + world.m_Data[8] * mesh[v].z + world.m_Data[12];
                out.y = world.m_Data[1] * mesh[v].x + world.m_Data[5] * mesh[v].y + world.m_Data[9] * mesh[v].z + world.m_Data[13];
                out.z = world.m_Data[2] * mesh[v].x + world.m_Data[6] * mesh[v].y + world.m_Data[10] * mesh[v].z + world.m_Data[14];
            }
            for (int k = 0; k < 6; ++k)
                m_Indices[size_t(i) * 6 + k] = uint16_t(kIndices[k] + i * 4);
        }
        glUniformMatrix4fv(m_Scene.mvp, 1, GL_FALSE, m_Identity.m_Data);
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_Vertices.size() * sizeof(Vertex)), m_Vertices.data(), GL_DYNAMIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(12));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_Indices.size() * 2), m_Indices.data(), GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }

private:
    const RawScene& m_Scene;
    std::vector<Vertex> m_Vertices = std::vector<Vertex>(size_t(kMeshes) * 4);
    std::vector<uint16_t> m_Indices = std::vector<uint16_t>(size_t(kMeshes) * 6);
    GLuint m_Buffers[2];
    Matrix4x4f m_Identity;
};

// Raw frames of the squares drawn by `Draws` (made from the scene).
template<class Draws>
void RunRawDraws(benchmark::State& state)
{
    RawScene scene;
    if (!scene.Make())
        return state.SkipWithError("no GL context");
    Draws draws(scene);
    RunRawFrames(state, draws);
}

inline void OneByOne(benchmark::State& state) { RunRawDraws<OneByOneDraws>(state); }
inline void OneByOneSharedMesh(benchmark::State& state) { RunRawDraws<SharedMeshDraws>(state); }
inline void Batched(benchmark::State& state) { RunRawDraws<BatchedDraws>(state); }
} // namespace RawGLSquares
